#pragma once
// Two-colour linear gradients. A vertical gradient is one colour along each row, and a list
// fills the same rows with the same colours cell after cell: those rows are kept once the
// painter has drawn them and written straight into the image afterwards.

#include "platform/gdi.h"

#include <QPainter>
#include <QRect>

namespace platform {

// Fills r with a gradient from `from` at the top (vertical) or left edge to `to` at the bottom
// or right edge, giving the painter's very pixels.
void fillTwoColourGradient(QPainter& painter, const QRect& r, COLORREF from, COLORREF to, bool vertical);

// Rows kept on this thread (for tests: a fill that finds its rows kept writes them).
int keptGradientRows();
void forgetGradientRows();

} // namespace platform
