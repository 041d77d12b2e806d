// Test stand-in for the screenshot library: writes "desktop" into the given file.
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int SaveDesktopToJpeFileA(const char* path, int quality)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return 0;
    std::fprintf(f, "desktop %d", quality);
    std::fclose(f);
    return 1;
}
