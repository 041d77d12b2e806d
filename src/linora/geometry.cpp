/*
 * Converts between chart values and pixels and works out the shapes drawn from two points. Mapping
 * turns bar times and prices into columns and rows and back, using the plot rectangle, scroll
 * position and scale of a DrawContext. The free functions take pixel points and extend lines,
 * build hit regions and arrow heads, and place fan and Fibonacci levels. Most of the extending
 * goes through scaleFrom, with toPixel bounding the result before it becomes an integer.
 */
#include "linora/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace linora {

namespace {

// Far-off prices and factors stay inside the integer range (a pixel beyond it is off any screen).
std::int32_t toPixel(double v)
{
    // Only NaN differs from itself; clamp would let it through, and converting it to an integer is
    // undefined.
    if (!(v == v))
        return 0;
    return std::int32_t(std::clamp(v, -1.0e9, 1.0e9));
}

std::int64_t barTime(const DrawContext& c, std::int32_t i)
{
    return static_cast<const BarRecord*>(c.bars)[i].time;
}

} // namespace

// The bars must be sorted by rising time for the binary search, and a time without an exact bar
// gives 0. With plot.left 10, first 5 and pitch 8, bar 7 gets 10 + 2 * 8 + 4 = 30, the middle of
// its slot.
std::int32_t Mapping::xOfTime(std::int64_t time) const
{
    if (!c_.bars || c_.count <= 0)
        return 0;
    const auto* bars = static_cast<const BarRecord*>(c_.bars);
    const auto* end = bars + c_.count;
    const auto* it = std::lower_bound(bars, end, time, [](const BarRecord& b, std::int64_t t) { return b.time < t; });
    if (it == end || it->time != time)
        return 0;
    const std::int32_t i = std::int32_t(it - bars);
    return c_.plot.left + toPixel(double(i - c_.first) * c_.pitch + std::trunc(c_.pitch * 0.5));
}

std::int64_t Mapping::timeAtX(std::int32_t x) const
{
    if (!c_.bars || c_.count <= 0)
        return 0;
    std::int32_t i = c_.first;
    if (c_.pitch > 0) {
        // Limits the column to the width of all bars. With the numbers used for xOfTime, x = 30
        // gives 20 / 8 = 2, and adding first 5 returns bar 7.
        const std::int32_t a = toPixel(c_.pitch * (c_.count - 1) + 0.5);
        const std::int32_t b = std::clamp(x - c_.plot.left, 0, std::max(a, 0));
        // The slot a column lies in: the centre of a bar's slot (where its column is) maps back
        // to that bar, so a point picked up and dropped where it was stays on its bar.
        i = toPixel(b / c_.pitch) + c_.first;
    }
    i = std::clamp(i, 0, c_.count - 1);
    return barTime(c_, i);
}

std::int32_t Mapping::yOfPrice(double price) const
{
    const double range = c_.top - c_.bottom;
    if (range == 0)
        return c_.plot.bottom;
    // Rows grow downward, so the share of the range is taken off the bottom. For prices 100 to 110
    // on rows 200 to 0, 105 lands on row 100.
    return c_.plot.bottom - toPixel((price - c_.bottom) / range * (c_.plot.bottom - c_.plot.top));
}

double Mapping::priceAtY(std::int32_t y) const
{
    const std::int32_t height = c_.plot.bottom - c_.plot.top;
    if (height == 0)
        return c_.bottom;
    return c_.bottom + double(height - (y - c_.plot.top)) * (c_.top - c_.bottom) / height;
}

std::int32_t Mapping::reach() const
{
    // Width plus height is never less than the diagonal, so a line of this length crosses the plot
    // from any point in it.
    return (c_.plot.right - c_.plot.left) + (c_.plot.bottom - c_.plot.top);
}

QPoint scaleFrom(QPoint a, QPoint b, double e)
{
    return {a.x() + toPixel(e * (b.x() - a.x())), a.y() + toPixel(e * (b.y() - a.y()))};
}

std::int32_t spanOf(QPoint a, QPoint b)
{
    // The larger of the two axis distances, at least 1 so that callers can divide by it when the
    // points coincide.
    return std::max({std::abs(b.x() - a.x()), std::abs(b.y() - a.y()), 1});
}

QPoint extendForward(QPoint a, QPoint p, std::int32_t reach)
{
    return scaleFrom(a, p, double(reach) / spanOf(a, p));
}

QLine extendBoth(QPoint a, QPoint b, std::int32_t reach)
{
    const QPoint b2 = scaleFrom(a, b, double(reach) / spanOf(a, b));
    // The factor is close to -1, which mirrors b2 through a. For a = (0,0), b = (10,5) and reach
    // 300 the ends are (300,150) and (-300,-150).
    const QPoint a2 = scaleFrom(a, b2, -double(reach) / spanOf(a, b2));
    return {a2, b2};
}

QLine extendStraight(QPoint a, QPoint b, std::int32_t reach)
{
    const QPoint b2 = scaleFrom(a, b, 100.0 * reach / spanOf(a, b));
    const QPoint a2 = scaleFrom(a, b2, -double(reach) / spanOf(a, b2));
    return {a2, b2};
}

QLine extendAround(QPoint p, QPoint q, double k)
{
    return {scaleFrom(p, q, -k), scaleFrom(p, q, k)};
}

std::int32_t hitHalfWidth(std::int32_t width)
{
    // Only the low 16 bits count as the width. Up to 9 the half width is 5, so thin lines stay
    // easy to hit; 12 gives 6.
    const std::int32_t w = width & 0xFFFF;
    return w > 9 ? w / 2 : 5;
}

QPolygon lineRegion(QPoint p, QPoint q, std::int32_t width)
{
    const double half = hitHalfWidth(width);
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double length = std::hypot(dx, dy);
    QPoint o;
    if (length == 0) {
        const std::int32_t h = std::int32_t(half);
        return QPolygon({p + QPoint(-h, -h), p + QPoint(h, -h), p + QPoint(h, h), p + QPoint(-h, h)});
    }
    // The angle of the segment against the vertical gives the perpendicular's share of x and y.
    const double angle = std::acos(std::abs(dy) / length);
    const double ox = half * std::cos(angle), oy = half * std::sin(angle);
    // A perpendicular has components of opposite sign when dx and dy share one: for (30,40) and
    // half width 5 the offset is about (4,-3).
    const bool sameSign = (dx >= 0) == (dy >= 0);
    o = QPoint(std::int32_t(ox), std::int32_t(sameSign ? -oy : oy));
    return QPolygon({p + o, q + o, q - o, p - o});
}

std::array<QLine, 2> arrowHead(QPoint tip, QPoint tail)
{
    // Rounded, not truncated: the angle's sine and cosine are never exact, and a truncated
    // head along an axis would start 9 pixels back and 4 aside on one side.
    const float t = float(std::atan2(double(tail.y() - tip.y()), double(tail.x() - tip.x())));
    const float c = std::cos(t), s = std::sin(t);
    const auto px = [](float v) { return std::int32_t(std::lround(v)); };
    // The barbs lie 10 pixels back towards the tail and 5 to either side; a tail straight to the
    // right of the tip gives offsets (10,5) and (10,-5).
    const QPoint a = tip + QPoint(px(10 * c - 5 * s), px(10 * s + 5 * c));
    const QPoint b = tip + QPoint(px(10 * c + 5 * s), px(10 * s - 5 * c));
    return {QLine(a, tip), QLine(b, tip)};
}

GannFan gannFan(QPoint p1, QPoint p2)
{
    GannFan f;
    f.targets[0] = p2;
    f.targets[1] = QPoint(p1.x(), p2.y());
    f.targets[2] = QPoint(p2.x(), p1.y());
    for (int i = 0; i < 4; ++i) {
        const int n = kGannDivisors[i];
        const std::int32_t xa = p1.x() + (p2.x() - p1.x()) / n;
        const std::int32_t ya = p1.y() + (p2.y() - p1.y()) / n;
        // Odd slots end on p2's row and even ones on p2's column. From (0,0) to (80,40), a divisor
        // of 4 gives (20,40) and (80,10).
        f.targets[3 + 2 * i] = QPoint(xa, p2.y());
        f.targets[4 + 2 * i] = QPoint(p2.x(), ya);
    }
    return f;
}

std::array<std::int32_t, 7> fibonacciRows(std::int32_t baseRow, std::int32_t fullRow)
{
    const double d = fullRow - baseRow;
    constexpr double inner[5] = {0.236, 0.382, 0.5, 0.618, 0.809};
    std::array<std::int32_t, 7> rows{};
    for (int i = 0; i < 5; ++i)
        rows[i] = baseRow + std::int32_t(inner[i] * d);
    // The last two rows lie beyond fullRow. For rows 100 and 200 they are 238 and 261, and a
    // negative d extends upward in the same way.
    rows[5] = fullRow + std::int32_t(0.382 * d);
    rows[6] = fullRow + std::int32_t(0.618 * d);
    return rows;
}

} // namespace linora
