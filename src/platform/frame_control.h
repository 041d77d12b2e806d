#pragma once
// Classic (unthemed) control drawing: 3-D edges and the frames of push buttons, check boxes and
// radio buttons, drawn with the palette's 3-D colours through a Dc. Themed drawing goes through
// the widget's QStyle; visualStylesActive says which of the two a control should use.

#include "platform/dc.h"

#include <QPalette>
#include <QRect>

class QWidget;

namespace platform {

// Edge kinds of drawEdge: an outer and an inner one-pixel border, each raised or sunken.
namespace edge {
constexpr unsigned RaisedOuter = 0x1;
constexpr unsigned SunkenOuter = 0x2;
constexpr unsigned RaisedInner = 0x4;
constexpr unsigned SunkenInner = 0x8;
constexpr unsigned Raised = RaisedOuter | RaisedInner;
constexpr unsigned Sunken = SunkenOuter | SunkenInner;
constexpr unsigned Etched = SunkenOuter | RaisedInner;
constexpr unsigned Bump = RaisedOuter | SunkenInner;
} // namespace edge

// Sides of drawEdge.
namespace bf {
constexpr unsigned Left = 0x1;
constexpr unsigned Top = 0x2;
constexpr unsigned Right = 0x4;
constexpr unsigned Bottom = 0x8;
constexpr unsigned Rect = Left | Top | Right | Bottom;
} // namespace bf

// Kind and state bits of drawFrameControl (buttons only).
namespace dfcs {
constexpr unsigned ButtonCheck = 0x0000;
constexpr unsigned ButtonRadio = 0x0004;
constexpr unsigned ButtonPush = 0x0010;
constexpr unsigned Inactive = 0x0100;
constexpr unsigned Pushed = 0x0200;
constexpr unsigned Checked = 0x0400;
} // namespace dfcs

// Draws the chosen borders on the chosen sides of r (outer border on r's edge, inner one a
// pixel inside) and returns the rectangle inside them.
QRect drawEdge(Dc& dc, const QRect& r, unsigned edges, unsigned sides, const QPalette& palette);

// A classic button frame in r: a raised push button (sunken when Pushed, its face filled), or a
// sunken check box or radio box with its mark when Checked. Inactive greys the mark; a check or
// radio box is drawn in a square centred in r.
void drawFrameControl(Dc& dc, const QRect& r, unsigned state, const QPalette& palette);

// False when the widget uses the classic style ("windows"), whose controls are drawn classic;
// any other style stands for an active visual style.
bool visualStylesActive(const QWidget* widget);

} // namespace platform
