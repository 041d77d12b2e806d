#pragma once
// The two libraries the control loads by file name from the program's folder and binds by
// export name: the codec (libWardex.so) and the log library (libLogrell.so).

#include "wardex/wardex.h"

#include <string>

namespace quonda {

class CodecLibrary {
public:
    CodecLibrary() = default;
    ~CodecLibrary() { unload(); }
    CodecLibrary(const CodecLibrary&) = delete;
    CodecLibrary& operator=(const CodecLibrary&) = delete;

    // Loads <folder>libWardex.so and resolves MakeLoginCommand and QuoteDecode; false, with
    // the loader's text in error(), when it cannot.
    bool load(const std::string& folder);
    void unload();
    bool loaded() const { return module_ != nullptr; }
    const std::string& error() const { return error_; }

    MakeLoginCommandFn makeLoginCommand = nullptr;
    QuoteDecodeFn quoteDecode = nullptr;

private:
    void* module_ = nullptr;
    std::string error_;
};

// The log library binding: fourteen exports; bound when the first nine resolve.
class LogLibrary {
public:
    static constexpr int kExports = 14;
    static constexpr int kRequired = 9;
    static const char* const kNames[kExports];

    LogLibrary() = default;
    ~LogLibrary() { unload(); }
    LogLibrary(const LogLibrary&) = delete;
    LogLibrary& operator=(const LogLibrary&) = delete;

    bool load(const std::string& folder);
    void unload();
    bool bound() const { return bound_; }
    void* entry(int i) const { return i >= 0 && i < kExports ? entries_[i] : nullptr; }

    void setLogPath(const std::string& path) const;
    // Writes one line; false when unbound (the line is dropped).
    bool writeLine(const char* text) const;

private:
    bool bound_ = false;
    void* module_ = nullptr;
    void* entries_[kExports] = {};
};

} // namespace quonda
