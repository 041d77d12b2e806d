/*
 * Two ways of working with a file through stdio: an object that holds at most one open stream, and
 * a free function that replaces a whole file by way of a temporary. Opening with UTF-16 arguments
 * converts them and hands over to the narrow overload, which closes the previous stream first.
 */
#include "basic/ktfile.h"

#include "platform/codepage.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

bool _KtFile::Open(const char* path, const char* mode)
{
    Close();
    if (path == nullptr || mode == nullptr)
        return false;
    file = std::fopen(path, mode);
    return file != nullptr;
}

bool _KtFile::Open(const char16_t* path, const char16_t* mode)
{
    // Closing here keeps the two overloads alike: a null argument still ends the stream that was
    // open.
    if (path == nullptr || mode == nullptr) {
        Close();
        return false;
    }
    return Open(KtFilePath(path).c_str(), platform::toNarrow(mode, platform::CP_UTF8).c_str());
}

bool _KtFile::Close()
{
    if (file == nullptr)
        return false;
    std::fclose(file);
    file = nullptr;
    return true;
}

int64_t _KtFile::GetSize()
{
    if (file == nullptr)
        return 0;
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0)
        return 0;
    const off_t end = ftello(file);
    // The position goes back even when the end could not be told, so a caller in mid-read carries
    // on where it was.
    fseeko(file, here, SEEK_SET);
    return end < 0 ? 0 : end;
}

bool _KtFile::Seek(int64_t offset, int origin)
{
    return file != nullptr && fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

int _KtFile::Read(void* buffer, size_t n)
{
    if (file == nullptr)
        return 0;
    // fread with a size of 0 returns 0, so an empty block needs its own success answer.
    if (n == 0)
        return 1;
    return std::fread(buffer, n, 1, file) == 1 ? 1 : 0;
}

int _KtFile::Write(const void* data, size_t n)
{
    if (file == nullptr)
        return 0;
    if (n == 0)
        return 1;
    return std::fwrite(data, n, 1, file) == 1 ? 1 : 0;
}

std::string KtFilePath(const char16_t* path)
{
    return path ? platform::toNarrow(path, platform::CP_UTF8) : std::string();
}

bool KtSaveFileAtomically(const std::string& path, const void* data, size_t size)
{
    if (path.empty())
        return false;
    // A name of its own per save: the process id and a counter, created exclusively ("x").
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    FILE* f = std::fopen(temp.c_str(), "wbx");
    // With "x" an existing name makes fopen fail, and that file is not this call's to remove.
    if (f == nullptr)
        return false;
    bool ok = size == 0 || std::fwrite(data, size, 1, f) == 1;
    // Each call stands left of && so that it runs even after an earlier failure; fclose must
    // release the stream in any case. fflush precedes fsync, which sees only data that has left
    // the stdio buffer.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}
