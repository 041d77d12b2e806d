/*
 * Opens two shared libraries at run time and keeps the addresses of their exports for callers to
 * use. Each load drops the earlier binding first, so it can be repeated. Each unload clears the
 * addresses before it closes the library, because they point into its code.
 */
#include "quonda/libraries.h"

#include <dlfcn.h>

namespace quonda {
namespace {

template <class F>
F symbol(void* module, const char* name)
{
    return reinterpret_cast<F>(::dlsym(module, name));
}

} // namespace

bool CodecLibrary::load(const std::string& folder)
{
    unload();
    // Joined without a separator: the folder must bring its own trailing slash.
    const std::string path = folder + "libWardex.so";
    module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        const char* e = ::dlerror();
        error_ = e != nullptr ? e : path;
        return false;
    }
    makeLoginCommand = symbol<MakeLoginCommandFn>(module_, "MakeLoginCommand");
    quoteDecode = symbol<QuoteDecodeFn>(module_, "QuoteDecode");
    error_.clear();
    return true;
}

void CodecLibrary::unload()
{
    makeLoginCommand = nullptr;
    quoteDecode = nullptr;
    if (module_ != nullptr) {
        ::dlclose(module_);
        module_ = nullptr;
    }
}

// The order is part of the binding: entries_[i] holds the export kNames[i], and the calls below
// use 0 and 3 by number.
const char* const LogLibrary::kNames[kExports] = {
    "KtSetLogPath",  "KtSetFileMode",     "KtWriteToLog",         "KtWriteToLog2",  "KtAddLogToCodeFun",
    "KtAddLogToCodeFun_Path", "KtSetAddLogCallBackFun", "KtAddStringLast", "KtAddStringLast_Path",
    "KtConnectServer", "KtDisconnect",    "KtBindLogServer",      "KtCloseLogServer", "KtSetCallBackLogServer",
};

bool LogLibrary::load(const std::string& folder)
{
    unload();
    module_ = ::dlopen((folder + "libLogrell.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) return false;
    bool all = true;
    for (int i = 0; i < kExports; ++i) {
        entries_[i] = ::dlsym(module_, kNames[i]);
        // Exports 9 to 13 may be absent and stay null; a null among 0 to 8 leaves the library open
        // but unbound.
        if (i < kRequired && entries_[i] == nullptr) all = false;
    }
    bound_ = all;
    return bound_;
}

void LogLibrary::unload()
{
    bound_ = false;
    for (void*& e : entries_) e = nullptr;
    if (module_ != nullptr) {
        ::dlclose(module_);
        module_ = nullptr;
    }
}

void LogLibrary::setLogPath(const std::string& path) const
{
    if (bound_) reinterpret_cast<void (*)(const char*)>(entries_[0])(path.c_str());
}

bool LogLibrary::writeLine(const char* text) const
{
    if (!bound_) return false;
    // The export's own result is ignored: true means only that the call was made.
    reinterpret_cast<int (*)(const char*)>(entries_[3])(text);
    return true;
}

} // namespace quonda
