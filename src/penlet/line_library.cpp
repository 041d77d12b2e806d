/*
 * Binds the drawing library in one step or not at all. The entry points are first collected in a
 * local table and reach the public pointers only when the last name has been found, so bound()
 * being true means that load() found all of them.
 */
#include "penlet/line_library.h"

#include <dlfcn.h>

namespace penlet {

// The old module goes first, so after a failed load nothing is bound, even if a library was
// before.
bool LineLibrary::load(const std::string& path)
{
    unload();
    // RTLD_NOW makes unresolved functions fail here, not at a later call in the middle of a paint.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    void* entries[14] = {};
    for (int i = 0; i < 14; ++i) {
        entries[i] = ::dlsym(module, linora::kExportNames[i]);
        if (!entries[i]) {
            ::dlclose(module);
            return false;
        }
    }
    module_ = module;
    // Slot numbers follow the order of linora::kExportNames. The casts hide a mismatch from the
    // compiler, so change both together.
    GetCount = reinterpret_cast<linora::GetCountFn>(entries[0]);
    GetLineName = reinterpret_cast<linora::GetLineNameFn>(entries[1]);
    SetInfo = reinterpret_cast<linora::SetInfoFn>(entries[2]);
    GetInfoSize = reinterpret_cast<linora::GetInfoSizeFn>(entries[3]);
    GetInfo = reinterpret_cast<linora::GetInfoFn>(entries[4]);
    DrawLine = reinterpret_cast<linora::DrawLineFn>(entries[5]);
    InitDrawRes = reinterpret_cast<linora::InitDrawResFn>(entries[6]);
    CreateLine = reinterpret_cast<linora::CreateLineFn>(entries[7]);
    DeleteLine = reinterpret_cast<linora::DeleteLineFn>(entries[8]);
    SetWidthCol = reinterpret_cast<linora::SetWidthColFn>(entries[9]);
    GetWidthCol = reinterpret_cast<linora::GetWidthColFn>(entries[10]);
    SetFont = reinterpret_cast<linora::SetFontFn>(entries[11]);
    GetFont = reinterpret_cast<linora::GetFontFn>(entries[12]);
    SetTypeCol = reinterpret_cast<linora::SetTypeColFn>(entries[13]);
    return true;
}

// May be called repeatedly. Lines the library created must be deleted beforehand, since that takes
// its code.
void LineLibrary::unload()
{
    if (module_)
        ::dlclose(module_);
    module_ = nullptr;
    GetCount = nullptr;
    GetLineName = nullptr;
    SetInfo = nullptr;
    GetInfoSize = nullptr;
    GetInfo = nullptr;
    DrawLine = nullptr;
    InitDrawRes = nullptr;
    CreateLine = nullptr;
    DeleteLine = nullptr;
    SetWidthCol = nullptr;
    GetWidthCol = nullptr;
    SetFont = nullptr;
    GetFont = nullptr;
    SetTypeCol = nullptr;
}

} // namespace penlet
