#pragma once
// The line records of the drawing-line library and the draw context its painters read.
//
// A line record is a plain block whose first twelve bytes are common to all nine types; the
// tool object keeps it as opaque bytes of the size the library reports and the line file stores
// it byte for byte, so every layout here is fixed and checked. The 32-bit handle slots (hit
// region, pen, font, working regions) hold ids of the library's per-process object table
// (handles.h), never addresses: they are valid only in the process that made them, and
// InitDrawRes makes new ones for a stored record.
//
// The draw context is the caller's and lives only in memory: its window and DC slots carry
// whole addresses.

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <cstddef>
#include <cstdint>

namespace platform {
class Dc;
}

namespace linora {

using platform::COLORREF;

// Line types (tool index + 1) and the record state word.
enum LineType : std::uint32_t {
    kText = 1, kSegment = 2, kStraight = 3, kRay = 4, kArrow = 5, kParallel = 6, kDoubleParallel = 7,
    kGannFan = 8, kFibonacci = 9,
};
enum LineState : std::uint16_t { kSelected = 1, kPlacing = 2, kDeleted = 3, kIdle = 0xFFFF };

// Grab values of types 2-9: not grabbed, or the point or line of the tool being moved.
constexpr std::int32_t kNotGrabbed = -1, kGrabFirst = -2, kGrabSecond = -3, kGrabThird = -4;

struct LineHeader {
    std::uint32_t type;
    std::uint32_t hRgn;        // hit region id; 0 until first painted
    std::uint16_t state;
    std::uint8_t ready;        // the record's drawing objects exist in this process
    std::uint8_t zero11;
};
static_assert(sizeof(LineHeader) == 12);

struct TextLine {
    LineHeader h;
    std::uint32_t zero12;
    std::int64_t anchorTime;   // 0: not placed
    double anchorPrice;
    char16_t text[50];
    COLORREF textColor;
    platform::LOGFONTW font;
    std::uint32_t hFont;
    std::int32_t extentCx, extentCy;
    std::int32_t focusX, focusY; // where the focus frame was last drawn; -1, -1: none
    std::uint32_t hDc;         // the measuring context (the font measures alone here: 0)
    std::uint32_t hBitmap;
};
static_assert(sizeof(TextLine) == 256);
static_assert(offsetof(TextLine, anchorTime) == 16 && offsetof(TextLine, text) == 32);
static_assert(offsetof(TextLine, textColor) == 132 && offsetof(TextLine, font) == 136);
static_assert(offsetof(TextLine, hFont) == 228 && offsetof(TextLine, extentCx) == 232);
static_assert(offsetof(TextLine, focusX) == 240 && offsetof(TextLine, hDc) == 248);

// Types 2 to 5, and the first 96 bytes of types 6 to 9.
struct Line {
    LineHeader h;
    std::uint32_t zero12;
    std::int64_t time1, time2; // 0: not placed
    double price1, price2;
    COLORREF color;
    std::int32_t width;
    std::uint32_t hPen;
    std::int32_t rb[4];        // rubber-band segment drawn last; -1: none
    std::int32_t grabX, grabY;
    std::uint8_t zero84[12];
};
static_assert(sizeof(Line) == 96);
static_assert(offsetof(Line, time1) == 16 && offsetof(Line, price1) == 32 && offsetof(Line, color) == 48);
static_assert(offsetof(Line, hPen) == 56 && offsetof(Line, rb) == 60 && offsetof(Line, grabX) == 76);

struct ParallelLine {
    Line l;
    std::uint32_t hWork;
    std::uint32_t zero100;
    std::int64_t time3, time4;
    double price3, price4;
    std::int32_t rb2[4];       // the parallel's segment drawn last
    std::int32_t rb3[4];       // the mirror line's (type 7)
};
static_assert(sizeof(ParallelLine) == 168);
static_assert(offsetof(ParallelLine, time3) == 104 && offsetof(ParallelLine, price3) == 120);
static_assert(offsetof(ParallelLine, rb2) == 136 && offsetof(ParallelLine, rb3) == 152);

struct GannLine {
    Line l;
    std::uint32_t hWork;
    std::uint32_t zero100;
    std::int64_t farTime1, farTime2;   // under (x1, far row of 1:1) and (far column of 1:1, y1)
    std::int64_t fanTimes[8];          // n = 8, 4, 2, 3: under the n:1 point, then the 1:n point
    double farPrice1, farPrice2;
    double fanPrices[8];
    std::int32_t ends[20];             // vertical, horizontal, then n:1 and 1:n rays for n = 8, 4, 2, 3
};
static_assert(sizeof(GannLine) == 344);
static_assert(offsetof(GannLine, farTime1) == 104 && offsetof(GannLine, fanTimes) == 120);
static_assert(offsetof(GannLine, farPrice1) == 184 && offsetof(GannLine, fanPrices) == 200);
static_assert(offsetof(GannLine, ends) == 264);

struct FibonacciLine {
    Line l;
    std::uint8_t zero96[8];
    std::int64_t time3, time4;         // the 100% line
    double price3, price4;
    std::int32_t rb100[4];
    std::uint8_t zero152[20];
    std::uint32_t hWork;
    std::int64_t levelTimes[14];       // two points per level
    double levelPrices[14];
    std::int32_t levelRb[28];
};
static_assert(sizeof(FibonacciLine) == 512);
static_assert(offsetof(FibonacciLine, time3) == 104 && offsetof(FibonacciLine, rb100) == 136);
static_assert(offsetof(FibonacciLine, hWork) == 172 && offsetof(FibonacciLine, levelTimes) == 176);
static_assert(offsetof(FibonacciLine, levelPrices) == 288 && offsetof(FibonacciLine, levelRb) == 400);

// The record size of a type; 0 for a type outside 1..9.
constexpr std::int32_t recordSize(std::uint32_t type)
{
    constexpr std::int32_t sizes[] = {0, 256, 96, 96, 96, 96, 168, 168, 344, 512};
    return type >= 1 && type <= 9 ? sizes[type] : 0;
}

struct RectI {
    std::int32_t left, top, right, bottom;
};
static_assert(sizeof(RectI) == 16);

// Messages a painter is given.
enum : std::uint32_t {
    WM_PAINT = 0x000F, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONUP = 0x0205, WM_DRAWLINE_REPAINT = 0xB401, WM_DRAWLINE_EDIT = 0xB402,
};

// The draw context. The window is the caller's: the library only hands it back to the
// invalidate callback (the whole client area, with its picture drawn again).
struct DrawContext {
    void* window;
    platform::Dc* dc;
    std::uint32_t message;
    std::int32_t x, y;         // mouse position; -1, -1 with paint messages
    std::uint32_t keys;
    RectI plot;
    RectI outer;               // idle lines are clipped to it, placed or edited ones to the plot
    double pitch;              // one bar slot in pixels
    std::int32_t first;        // first visible bar
    const void* bars;          // count records of 40 bytes, the 64-bit time at byte 32, ascending
    std::int32_t count;
    double top, bottom;        // prices at the plot's top and bottom edges
    void (*invalidate)(void* window);
    // What the library drew outside a paint message (rubber bands, focus frames), as one
    // bounding rectangle the caller shows; left > right: nothing. The caller resets it.
    RectI drawn;
};

// A bar record as the painters read it.
struct BarRecord {
    double open, high, low, close;
    std::int64_t time;
};
static_assert(sizeof(BarRecord) == 40 && offsetof(BarRecord, time) == 32);

// The 14 exports, in the order the tool object binds them.
inline constexpr const char* kExportNames[14] = {
    "GetCount", "GetLineName", "SetInfo", "GetInfoSize", "GetInfo", "DrawLine", "InitDrawRes",
    "CreateLine", "DeleteLine", "SetWidthCol", "GetWidthCol", "SetFont", "GetFont", "SetTypeCol",
};

using GetCountFn = int (*)();
using GetLineNameFn = const char16_t* (*)(int index);
using SetInfoFn = void (*)(void* record);
using GetInfoSizeFn = int (*)();
using GetInfoFn = void* (*)();
using DrawLineFn = int (*)(DrawContext* context);
using InitDrawResFn = void* (*)(void* stored);
using CreateLineFn = void (*)(int index);
using DeleteLineFn = void (*)();
using SetWidthColFn = void (*)(int width, COLORREF color);
using GetWidthColFn = void (*)(int* width, COLORREF* color);
using SetFontFn = void (*)(platform::LOGFONTW font, COLORREF color);
using GetFontFn = void (*)(platform::LOGFONTW* font, COLORREF* color);
using SetTypeColFn = void (*)(std::uint8_t kind, COLORREF color);

} // namespace linora
