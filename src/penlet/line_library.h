#pragma once
// The binding of the drawing-line library: the module and its fourteen exports by name. The
// library is loaded by its full path in the program folder, never through the search order; a
// module that lacks one of the exports is let go and binds nothing.

#include "linora/lineinfo.h"

#include <string>

namespace penlet {

class LineLibrary {
public:
    static constexpr char kFileName[] = "libLinora.so";

    LineLibrary() = default;
    ~LineLibrary() { unload(); }
    LineLibrary(const LineLibrary&) = delete;
    LineLibrary& operator=(const LineLibrary&) = delete;

    // Loads the library at `path`; true when every export was found.
    bool load(const std::string& path);
    void unload();
    bool bound() const { return module_ != nullptr; }

    linora::GetCountFn GetCount = nullptr;
    linora::GetLineNameFn GetLineName = nullptr;
    linora::SetInfoFn SetInfo = nullptr;
    linora::GetInfoSizeFn GetInfoSize = nullptr;
    linora::GetInfoFn GetInfo = nullptr;
    linora::DrawLineFn DrawLine = nullptr;
    linora::InitDrawResFn InitDrawRes = nullptr;
    linora::CreateLineFn CreateLine = nullptr;
    linora::DeleteLineFn DeleteLine = nullptr;
    linora::SetWidthColFn SetWidthCol = nullptr;
    linora::GetWidthColFn GetWidthCol = nullptr;
    linora::SetFontFn SetFont = nullptr;
    linora::GetFontFn GetFont = nullptr;
    linora::SetTypeColFn SetTypeCol = nullptr;

private:
    void* module_ = nullptr;
};

} // namespace penlet
