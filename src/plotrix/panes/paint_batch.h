#pragma once
// PaintBatch: while a pane draws all its visible bars, the line segments and solid fills of each
// bar are gathered, per pen and per colour, and drawn after the last bar. 2,000 bars of four
// indicator lines were 8,000 drawLine calls with a pen change each (a pen change cost about as
// much as the short segment itself). On the panes' own 32-bit image, opaque fills and one-pixel
// opaque lines are written straight into the pixel rows (lines stepped as Bresenham does, both
// ends included); anything else goes to QPainter, continuing segments as one polyline. Where
// pieces of different pens or colours overlap, the later group (fills first, then pens by layer
// and in the order they were first used) ends on top. Outside begin() .. end() every piece is
// drawn at once, as when a single bar is drawn by itself.

#include <QColor>
#include <QLine>
#include <QPen>
#include <QRect>

#include <vector>

class QPainter;

namespace plotrix {

class PaintBatch {
public:
    void begin() { active_ = true; }
    // Draws what was gathered into `painter` and ends the batch.
    void end(QPainter& painter);
    bool active() const { return active_; }

    // Segments of a higher layer are drawn over those of lower ones (pieces that go on top of
    // the lines in each bar, like the MACD stick, take layer 1).
    void line(QPainter& painter, const QPen& pen, const QLine& segment, int layer = 0);
    void fill(QPainter& painter, const QRect& rect, const QColor& colour);

private:
    struct PenLines {
        int layer;
        QPen pen;
        std::vector<QLine> lines;
    };
    struct ColourRects {
        QRgb colour;
        std::vector<QRect> rects;
    };

    void endFills(QPainter& painter);
    void endLines(QPainter& painter);

    bool active_ = false;
    std::vector<PenLines> pens_;
    std::vector<ColourRects> fills_;
};

} // namespace plotrix
