#pragma once
// The painters behind DrawLine: one per kind of line, each painting its line, driving the mouse
// work of placing, selecting and moving it, and answering the cursor kind.
//
// Cursor kinds: -1 nothing for this line, 1 over an idle line, 2 over a selected line (or a
// selected text's move box), 3 placing, 4 over a selected text's body, 5 over a handle.

#include "linora/geometry.h"
#include "linora/handles.h"
#include "linora/lineinfo.h"

#include "platform/dc.h"

#include <QLine>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>

namespace linora {

enum Cursor : int { kNoCursor = -1, kOverIdle = 1, kOverSelected = 2, kPlacingCursor = 3, kOverText = 4, kOverHandle = 5 };

// What every painter uses for one call: the context, the DC and the mapping.
class PaintCall {
public:
    PaintCall(DrawContext& c) : c(c), dc(*c.dc), map(c) {}

    DrawContext& c;
    platform::Dc& dc;
    Mapping map;

    bool isPaint() const { return c.message == WM_PAINT || c.message == WM_DRAWLINE_REPAINT; }
    QPoint mouse() const { return {c.x, c.y}; }
    bool leftUp() const { return c.message == WM_LBUTTONUP; }
    bool editRequest() const { return c.message == WM_DRAWLINE_EDIT; }
    // The whole window is drawn again (its picture with it).
    void invalidate() const
    {
        if (c.invalidate)
            c.invalidate(c.window);
    }
    // The point snapped to the bar and price under it.
    QPoint snapped(QPoint p) const { return map.pointOf(map.timeAtX(p.x()), map.priceAtY(p.y())); }

    // A line in the pen, copied (COPYPEN) or as rubber band (NOT-XOR, compensated colour).
    void drawLine(QLine line, COLORREF color, std::int32_t width, bool rubber);
    // A label at its top-left corner, transparent, in the colour.
    void drawLabel(QPoint at, const char16_t* text, COLORREF color);
    // A white selection handle with its top-left corner on the point.
    void drawHandle(QPoint at);
    static bool inHandle(QPoint handle, QPoint p) { return QRect(handle, QSize(12, 12)).contains(p); }
    // The focus frame (drawn by inversion: drawing it twice removes it).
    void drawFocusFrame(QRect r);
    // Adds a rectangle drawn outside a paint message to the context's record of it.
    void markDrawn(QRect r);
    // Work that opens a modal dialog: run once the painter's drawing state is restored, since
    // the chart paints itself (on the same DC) while the dialog is open.
    void defer(std::function<void()> work) { deferred = std::move(work); }
    std::function<void()> deferred;
    // Invalidates the caller's window later, with the window and callback of this call.
    std::function<void()> invalidater() const
    {
        return [window = c.window, invalidate = c.invalidate] {
            if (invalidate)
                invalidate(window);
        };
    }
};

// Makes the record's hit region the given polygons (replacing the old).
PolygonRegion& resetRegion(LineHeader& h);
PolygonRegion* regionOf(const LineHeader& h);

int paintText(PaintCall& call, TextLine& t);
int paintSegment(PaintCall& call, Line& l);
int paintParallel(PaintCall& call, ParallelLine& l);
int paintGannFan(PaintCall& call, GannLine& l);
int paintFibonacci(PaintCall& call, FibonacciLine& l);

// The frame of every painter call: the clip of the line's state, the painter of its type.
int paintLine(DrawContext& c, void* record);

} // namespace linora
