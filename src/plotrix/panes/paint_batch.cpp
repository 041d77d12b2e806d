#include "plotrix/panes/paint_batch.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <optional>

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

namespace {

// The pixels of the painter's image when pieces may be written into it directly: a 32-bit image
// painted without clip, transform or a composition other than plain painting over.
struct DirectTarget {
    QRgb* bits = nullptr;
    qsizetype stride = 0; // pixels per row
    QRect bounds;

    void plot(int x, int y, QRgb c) const
    {
        if (bounds.contains(x, y))
            bits[y * stride + x] = c;
    }
};

std::optional<DirectTarget> directTarget(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied by bits() and the painter would go on with the old one.
    if (!image->isDetached() || painter.hasClipping() || !painter.deviceTransform().isIdentity() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    return DirectTarget{reinterpret_cast<QRgb*>(image->bits()), image->bytesPerLine() / qsizetype(sizeof(QRgb)),
                        image->rect()};
}

// A pen that paints single opaque pixels: solid, one pixel wide, without alpha.
bool plainPen(const QPen& pen)
{
    return pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.widthF() <= 1.0 &&
        pen.color().alpha() == 255;
}

// A segment with both ends, stepped as Bresenham does. Segments that run far outside the image
// (a value far off the scale) are left to QPainter, which clips them first. False when left.
bool plotSegment(const DirectTarget& t, QPoint a, QPoint b, QRgb c)
{
    const int limit = 4 * std::max(t.bounds.width(), t.bounds.height());
    if (std::abs(b.x() - a.x()) > limit || std::abs(b.y() - a.y()) > limit)
        return false;
    const QRect box = QRect(a, b).normalized();
    if (!box.intersects(t.bounds))
        return true;
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), sx = x < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - y), sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        t.plot(x, y, c);
        if (x == b.x() && y == b.y())
            return true;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

// Opaque solid rectangles are written straight into the image rows: the same pixels QPainter
// fills, without its per-row span calls (a 1-pixel volume column of 80 rows was 80 calls).
void PaintBatch::endFills(QPainter& painter)
{
    const std::optional<DirectTarget> target = directTarget(painter);
    const bool direct =
        target && std::all_of(fills_.begin(), fills_.end(), [](const ColourRects& f) { return qAlpha(f.colour) == 255; });
    if (direct) {
        for (const ColourRects& f : fills_) {
            for (const QRect& r : f.rects) {
                const QRect c = r.normalized() & target->bounds;
                QRgb* row = target->bits + c.top() * target->stride + c.left();
                for (int y = c.top(); y <= c.bottom(); ++y, row += target->stride)
                    std::fill_n(row, c.width(), f.colour);
            }
        }
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const ColourRects& f : fills_) {
        painter.setBrush(QColor::fromRgba(f.colour));
        painter.drawRects(f.rects.data(), int(f.rects.size()));
    }
    painter.restore();
}

// One-pixel opaque lines are stepped straight into the image, each segment with both its ends
// as QPainter draws a lone segment; the stroker's set-up per segment cost more than the few
// pixels of a segment one bar wide. Other pens go to QPainter, continuing segments (a line
// across the bars) as one polyline, which is about twice as fast as segment by segment.
void PaintBatch::endLines(QPainter& painter)
{
    const std::optional<DirectTarget> target = directTarget(painter);
    std::vector<QPoint> chain;
    std::vector<QLine> single;
    for (const PenLines& p : pens_) {
        painter.setPen(p.pen);
        if (target && plainPen(p.pen)) {
            const QRgb c = p.pen.color().rgba();
            for (const QLine& l : p.lines)
                if (!plotSegment(*target, l.p1(), l.p2(), c))
                    single.push_back(l);
        } else {
            // A segment that stands alone (a stick, or one of no length that marks a pixel)
            // stays a line: a polyline of two equal points draws nothing.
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
        }
        painter.drawLines(single.data(), int(single.size()));
        single.clear();
    }
}

void PaintBatch::end(QPainter& painter)
{
    active_ = false;
    if (!fills_.empty())
        endFills(painter);
    std::stable_sort(pens_.begin(), pens_.end(), [](const PenLines& a, const PenLines& b) { return a.layer < b.layer; });
    endLines(painter);
    // The next batch orders its groups by its own first use.
    fills_.clear();
    pens_.clear();
}

} // namespace plotrix
