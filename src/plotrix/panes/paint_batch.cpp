#include "plotrix/panes/paint_batch.h"

#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace plotrix {

void PaintBatch::line(QPainter& painter, const QPen& pen, const QLine& segment, int layer)
{
    if (!active_) {
        painter.setPen(pen);
        painter.drawLine(segment);
        return;
    }
    // A pane uses a handful of pens: a linear search beats hashing them.
    for (PenLines& p : pens_) {
        if (p.layer == layer && p.pen == pen) {
            p.lines.push_back(segment);
            return;
        }
    }
    pens_.push_back({layer, pen, {segment}});
}

void PaintBatch::fill(QPainter& painter, const QRect& rect, const QColor& colour)
{
    if (!active_) {
        painter.fillRect(rect, colour);
        return;
    }
    const QRgb key = colour.rgba();
    for (ColourRects& f : fills_) {
        if (f.colour == key) {
            f.rects.push_back(rect);
            return;
        }
    }
    fills_.push_back({key, {rect}});
}

void PaintBatch::end(QPainter& painter)
{
    active_ = false;
    if (!fills_.empty()) {
        painter.save();
        painter.setPen(Qt::NoPen);
        for (ColourRects& f : fills_) {
            if (f.rects.empty())
                continue;
            painter.setBrush(QColor::fromRgba(f.colour));
            painter.drawRects(f.rects.data(), int(f.rects.size()));
        }
        painter.restore();
    }
    // Segments that continue one another (a line across the bars) go out as one polyline: the
    // stroker then walks the line once instead of starting afresh per segment (about twice as
    // fast); the pixels differ only where a joint was drawn twice.
    // A segment that stands alone (a stick, or a zero-length one that marks one pixel) stays a line.
    std::stable_sort(pens_.begin(), pens_.end(), [](const PenLines& a, const PenLines& b) { return a.layer < b.layer; });
    std::vector<QPoint> chain;
    std::vector<QLine> single;
    for (const PenLines& p : pens_) {
        painter.setPen(p.pen);
        const auto flush = [&] {
            if (chain.size() == 2)
                single.emplace_back(chain[0], chain[1]);
            else if (chain.size() > 2)
                painter.drawPolyline(chain.data(), int(chain.size()));
            chain.clear();
        };
        for (const QLine& l : p.lines) {
            if (chain.empty() || chain.back() != l.p1()) {
                flush();
                chain.push_back(l.p1());
            }
            chain.push_back(l.p2());
        }
        flush();
        painter.drawLines(single.data(), int(single.size()));
        single.clear();
    }
    // The next batch orders its groups by its own first use.
    fills_.clear();
    pens_.clear();
}

} // namespace plotrix
