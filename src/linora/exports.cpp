// The library's fourteen C exports, forwarding to its one Library object.
#include "linora/library.h"

// C linkage keeps each symbol equal to the bare function name, and default visibility exports it
// even if the library is built with hidden visibility. The symbol carries no argument types, so a
// caller built against another parameter list still links and goes wrong only at run time.
#define LINORA_EXPORT extern "C" __attribute__((visibility("default")))

using linora::Library;

LINORA_EXPORT int GetCount()
{
    return Library::instance().getCount();
}

LINORA_EXPORT const char16_t* GetLineName(int index)
{
    return Library::instance().getLineName(index);
}

LINORA_EXPORT void SetInfo(void* record)
{
    Library::instance().setInfo(record);
}

LINORA_EXPORT int GetInfoSize()
{
    return Library::instance().getInfoSize();
}

LINORA_EXPORT void* GetInfo()
{
    return Library::instance().getInfo();
}

LINORA_EXPORT int DrawLine(linora::DrawContext* context)
{
    return Library::instance().drawLine(context);
}

LINORA_EXPORT void* InitDrawRes(void* stored)
{
    return Library::instance().initDrawRes(stored);
}

LINORA_EXPORT void CreateLine(int index)
{
    Library::instance().createLine(index);
}

LINORA_EXPORT void DeleteLine()
{
    Library::instance().deleteLine();
}

LINORA_EXPORT void SetWidthCol(int width, platform::COLORREF color)
{
    Library::instance().setWidthCol(width, color);
}

LINORA_EXPORT void GetWidthCol(int* width, platform::COLORREF* color)
{
    Library::instance().getWidthCol(width, color);
}

// The font comes in by value, so its structure layout is part of the binary interface; GetFont
// hands the same structure back through a pointer.
LINORA_EXPORT void SetFont(platform::LOGFONTW font, platform::COLORREF color)
{
    Library::instance().setFont(font, color);
}

LINORA_EXPORT void GetFont(platform::LOGFONTW* font, platform::COLORREF* color)
{
    Library::instance().getFont(font, color);
}

LINORA_EXPORT void SetTypeCol(std::uint8_t kind, platform::COLORREF color)
{
    Library::instance().setTypeCol(kind, color);
}
