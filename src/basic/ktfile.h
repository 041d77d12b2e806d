#pragma once
// _KtFile: a thin owner of one stdio stream.
//
// Wide paths and modes are UTF-16 and are converted to UTF-8 for the file system; narrow paths
// are passed through as they are.

#include <cstdint>
#include <cstdio>
#include <string>

class _KtFile {
public:
    _KtFile() = default;
    virtual ~_KtFile() { Close(); }
    _KtFile(const _KtFile&) = delete;
    _KtFile& operator=(const _KtFile&) = delete;

    // Closes any open stream, then opens path with the stdio mode; true when the stream opened.
    bool Open(const char* path, const char* mode);
    bool Open(const char16_t* path, const char16_t* mode);
    // Closes the stream; true when one was open.
    bool Close();
    bool IsOpen() const { return file != nullptr; }

    // The stream's length in bytes (the position is kept); 0 without a stream.
    int64_t GetSize();
    // Seeks as fseek does (SEEK_SET, SEEK_CUR, SEEK_END); true when it succeeded, false without
    // a stream.
    bool Seek(int64_t offset, int origin);
    // Reads one block of n bytes; 1 when the whole block was read, 0 otherwise.
    int Read(void* buffer, size_t n);
    // Writes one block of n bytes; 1 when written, 0 otherwise.
    int Write(const void* data, size_t n);

protected:
    FILE* file = nullptr;
};

// The file-system form of a wide path (UTF-8).
std::string KtFilePath(const char16_t* path);

// Replaces the file at path by size bytes of data, or leaves it as it was: the data goes to a
// new temporary file beside it, is flushed to disk, and only then renamed over path. False (and
// no temporary left behind) when any step fails.
bool KtSaveFileAtomically(const std::string& path, const void* data, size_t size);
