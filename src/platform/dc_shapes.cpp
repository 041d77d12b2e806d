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

} // namespace platform
