// Thirteen of the drawing-line library's fourteen exports (SetTypeCol is missing), each doing
// nothing: a module the tool object must refuse to bind.
#include <cstdint>

#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))

PARTIAL_EXPORT int GetCount() { return 9; }
PARTIAL_EXPORT const char16_t* GetLineName(int) { return u"x"; }
PARTIAL_EXPORT void SetInfo(void*) {}
PARTIAL_EXPORT int GetInfoSize() { return 0; }
PARTIAL_EXPORT void* GetInfo() { return nullptr; }
PARTIAL_EXPORT int DrawLine(void*) { return -1; }
PARTIAL_EXPORT void* InitDrawRes(void*) { return nullptr; }
PARTIAL_EXPORT void CreateLine(int) {}
PARTIAL_EXPORT void DeleteLine() {}
PARTIAL_EXPORT void SetWidthCol(int, std::uint32_t) {}
PARTIAL_EXPORT void GetWidthCol(int*, std::uint32_t*) {}
PARTIAL_EXPORT void SetFont(const void*, std::uint32_t) {}
PARTIAL_EXPORT void GetFont(void*, std::uint32_t*) {}
