#include "platform/dc_shapes.h"
#include "platform/rop2.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

QPen makePen(COLORREF c, int width, Qt::PenStyle style)
{
    QPen pen(toQColor(c), width, style);
    pen.setCosmetic(true);
    if (style != Qt::SolidLine)
        pen.setCapStyle(Qt::FlatCap);
    return pen;
}

namespace {

// The dot pattern of a dotted pen along one axis: a dot as long as the pen is wide, then a gap
// of twice that, as the stroker draws it.
QBrush dotPattern(const QPen& pen, bool horizontal)
{
    const int w = std::max(1, pen.width());
    QImage tile(horizontal ? QSize(3 * w, w) : QSize(w, 3 * w), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb ink = pen.color().rgba();
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < w; ++j)
            tile.setPixel(i, j, ink);
    return QBrush(tile);
}

} // namespace

void penLine(Dc& dc, const QPen& pen, QPoint from, QPoint to)
{
    QPainter& p = dc.painter();
    const bool horizontal = from.y() == to.y(), vertical = from.x() == to.x();
    if (pen.style() == Qt::SolidLine && pen.width() <= 1 && (horizontal || vertical)
        && pen.brush().style() == Qt::SolidPattern && !p.testRenderHint(QPainter::Antialiasing)
        && p.transform().type() == QTransform::TxNone) {
        // The same pixels as the stroker's, filled as a one-pixel band: about half the cost
        // of a full-height axis line, which touches a cache line per row.
        p.setPen(pen);
        p.fillRect(QRect(from, to).normalized(), pen.color());
        return;
    }
    if (pen.style() != Qt::DotLine || (!horizontal && !vertical)) {
        p.setPen(pen);
        p.drawLine(from, to);
        return;
    }
    const int w = std::max(1, pen.width());
    const QRect span = QRect(from, to).normalized();
    const QRect band = horizontal ? QRect(span.left(), span.top() - (w - 1) / 2, span.width(), w)
                                  : QRect(span.left() - (w - 1) / 2, span.top(), w, span.height());
    // Patterns are few (one per grid pen) and cheap to remake; a small cache keeps them.
    struct Cached {
        QRgb colour;
        int width;
        bool horizontal;
        QBrush brush;
    };
    static thread_local std::vector<Cached> cache;
    const QRgb colour = pen.color().rgba();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const Cached& c) {
        return c.colour == colour && c.width == w && c.horizontal == horizontal;
    });
    if (it == cache.end()) {
        if (cache.size() > 32)
            cache.clear();
        cache.push_back({colour, w, horizontal, dotPattern(pen, horizontal)});
        it = cache.end() - 1;
    }
    const QPoint origin = p.brushOrigin();
    p.setBrushOrigin(band.topLeft());
    p.fillRect(band, it->brush);
    p.setBrushOrigin(origin);
}

void ellipse(Dc& dc, const QRect& r)
{
    if (!r.isEmpty())
        dc.painter().drawEllipse(r.adjusted(0, 0, -1, -1));
}

void polyline(Dc& dc, const QPoint* points, int count)
{
    if (count > 1)
        dc.painter().drawPolyline(points, count);
}

void copyRect(Dc& dc, const QImage& source, const QRect& r)
{
    const QRect area = r & source.rect();
    if (area.isEmpty())
        return;
    // Source mode: the pixels as they are, whatever the painter's blending.
    QPainter& p = dc.painter();
    const QPainter::CompositionMode mode = p.compositionMode();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), source, area);
    p.setCompositionMode(mode);
}

QFont toQFontWithCharWidth(const LOGFONTW& lf)
{
    LOGFONTW plain = lf;
    plain.lfWidth = 0;
    QFont font = toQFont(plain);
    if (lf.lfWidth != 0) {
        const qreal average = QFontMetricsF(font).averageCharWidth();
        // In double: the width of a damaged record may be INT_MIN or times 100 beyond int.
        if (average > 0)
            font.setStretch(int(std::lround(std::clamp(std::abs(double(lf.lfWidth)) * 100 / average, 1.0, 4000.0))));
    }
    return font;
}

void invertRect(Dc& dc, const QRect& r)
{
    if (r.isEmpty())
        return;
    QPainter& p = dc.painter();
    const QPainter::CompositionMode mode = p.compositionMode();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(r, Qt::white);
    p.setCompositionMode(mode);
}

int setRop2(Dc& dc, int rop)
{
    QPainter& p = dc.painter();
    const int previous =
        p.compositionMode() == QPainter::RasterOp_NotSourceXorDestination ? R2_NOTXORPEN : R2_COPYPEN;
    p.setCompositionMode(rop == R2_NOTXORPEN ? QPainter::RasterOp_NotSourceXorDestination
                                             : QPainter::CompositionMode_SourceOver);
    return previous;
}

namespace {

// Liang-Barsky: the part of the segment inside r (inclusive); false when none.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF a0 = a;
    a = a0 + t0 * QPointF(dx, dy);
    b = a0 + t1 * QPointF(dx, dy);
    return true;
}

} // namespace

namespace {

// The pixels of one line from (x0, y0) to (x1, y1), both on the image, in Bresenham's order
// from the first point; `put` sets each. Rows and columns take their pixels in one run.
template <typename Put>
void walkLine(uchar* bits, qsizetype stride, int x0, int y0, int x1, int y1, Put put)
{
    auto* px = reinterpret_cast<QRgb*>(bits + y0 * stride) + x0;
    if (y0 == y1) {
        QRgb* from = x0 <= x1 ? px : px - (x0 - x1);
        for (QRgb* end = from + std::abs(x1 - x0); from <= end; ++from)
            put(*from);
        return;
    }
    const qsizetype rowStep = (y0 < y1 ? stride : -stride) / qsizetype(sizeof(QRgb));
    if (x0 == x1) {
        for (int n = std::abs(y1 - y0); n >= 0; --n, px += rowStep)
            put(*px);
        return;
    }
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0);
    int err = dx + dy;
    for (int x = x0, y = y0;;) {
        put(*px);
        if (x == x1 && y == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += y0 < y1 ? 1 : -1;
            px += rowStep;
        }
    }
}

} // namespace

void ropLine(Dc& dc, QPoint from, QPoint to, COLORREF c, int width, int rop)
{
    QPainter& p = dc.painter();
    auto* image = dynamic_cast<QImage*>(p.device());
    const bool direct = image && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                                  image->format() == QImage::Format_ARGB32_Premultiplied) &&
                        p.transform().isIdentity() && image->devicePixelRatio() == 1.0;
    const bool notXor = rop == R2_NOTXORPEN;
    if (!direct) {
        const int previous = setRop2(dc, notXor ? R2_NOTXORPEN : R2_COPYPEN);
        QPen pen(toQColor(c), std::max(width, 1));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(from, to);
        setRop2(dc, previous);
        return;
    }
    QRect bounds = image->rect();
    if (p.hasClipping())
        bounds &= p.clipBoundingRect().toAlignedRect();
    if (bounds.isEmpty())
        return;
    const int w = std::max(width, 1);
    const bool xMajor = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    const QRgb ink = qRgb(redOf(c), greenOf(c), blueOf(c)) & 0xFFFFFF;
    uchar* bits = image->bits(); // one detach check, not one per pixel
    const qsizetype stride = image->bytesPerLine();
    const QRectF inside(bounds.left(), bounds.top(), bounds.width() - 1, bounds.height() - 1);
    for (int k = -(w - 1) / 2; k <= w / 2; ++k) {
        const QPoint shift = xMajor ? QPoint(0, k) : QPoint(k, 0);
        QPointF a = QPointF(from + shift), b = QPointF(to + shift);
        if (!clipSegment(a, b, inside))
            continue;
        // The clipped ends lie inside; rounding keeps them there, and so every pixel between.
        const auto column = [&](double v) { return std::clamp(int(std::lround(v)), bounds.left(), bounds.right()); };
        const auto row = [&](double v) { return std::clamp(int(std::lround(v)), bounds.top(), bounds.bottom()); };
        const int x0 = column(a.x()), y0 = row(a.y()), x1 = column(b.x()), y1 = row(b.y());
        if (notXor)
            walkLine(bits, stride, x0, y0, x1, y1, [ink](QRgb& px) { px = 0xFF000000u | (~(ink ^ px) & 0xFFFFFFu); });
        else
            walkLine(bits, stride, x0, y0, x1, y1, [solid = 0xFF000000u | ink](QRgb& px) { px = solid; });
    }
}

} // namespace platform
