// Type 9: Fibonacci levels. A horizontal base line (P1, P2 twelve pixels to its right), a 100%
// line (P3, P4) and seven levels between and beyond them, each labelled at the plot's left edge.
#include "linora/point_painter.h"

#include <algorithm>

namespace linora {

namespace {

// Draws, places and drags two horizontal lines and the seven levels derived from them. A Shape
// holds the four end points in pixels; the rubber bands are drawn straight from it, and store()
// turns it into times and prices in the record. paint() reads the levels back from the record
// instead of deriving them again, so a changed shape must pass through store() before it is
// painted. Rubber coordinates of -1 mean that no band is on screen.
constexpr std::int32_t kBaseWidth = 12;

class FibonacciPainter : public PointPainter {
public:
    FibonacciPainter(PaintCall& call, FibonacciLine& f) : PointPainter(call, f.l), f_(f) {}

private:
    // The two columns of the base line (apart even where both points fall on one bar).
    static std::pair<std::int32_t, std::int32_t> columns(const Shape& s)
    {
        // Two equal columns would leave a line without a direction to extend: points at x = 100
        // and 100 give 100 and 112, while 100 and 130 stay as they are.
        return {s[0].x(), s[1].x() != s[0].x() ? s[1].x() : s[0].x() + kBaseWidth};
    }
    // The level lines for a base row and a 100% row.
    static std::array<QLine, 7> levels(const Shape& s)
    {
        const auto [x1, x2] = columns(s);
        const std::array<std::int32_t, 7> rows = fibonacciRows(s[0].y(), s[2].y());
        std::array<QLine, 7> lines;
        for (int i = 0; i < 7; ++i)
            lines[i] = QLine(x1, rows[i], x2, rows[i]);
        return lines;
    }
    static QLine baseLine(const Shape& s)
    {
        const auto [x1, x2] = columns(s);
        return QLine(x1, s[0].y(), x2, s[1].y());
    }
    static QLine fullLine(const Shape& s)
    {
        const auto [x1, x2] = columns(s);
        return QLine(x1, s[2].y(), x2, s[3].y());
    }

    Shape stored() const override
    {
        Shape s = PointPainter::stored();
        s[2] = pointOf(f_.time3, f_.price3);
        s[3] = pointOf(f_.time4, f_.price4);
        return s;
    }
    Shape moved(std::int32_t grab, QPoint m) const override
    {
        Shape s = stored();
        if (grab == kGrabThird) {
            s[2].setY(m.y());
            s[3].setY(m.y());
        } else if (grab == kGrabSecond) {
            s[0].setY(m.y());
            s[1].setY(m.y());
        } else if (grab == 0) {
            // The shift is measured from the grab point: grabbed at (200, 150) with the mouse now
            // at (210, 140), all four points move by (10, -10).
            const QPoint d = m - QPoint(l_.grabX, l_.grabY);
            for (QPoint& p : s)
                p += d;
        }
        return s;
    }
    void store(const Shape& s) override
    {
        PointPainter::store(s);
        storePoint(f_.time3, f_.price3, s[2]);
        storePoint(f_.time4, f_.price4, s[3]);
        // The levels are recomputed on each store because paint() draws them from these fields;
        // level 3, for example, has its ends in entries 6 and 7.
        const std::array<QLine, 7> lines = levels(s);
        for (int i = 0; i < 7; ++i) {
            storePoint(f_.levelTimes[2 * i], f_.levelPrices[2 * i], lines[i].p1());
            storePoint(f_.levelTimes[2 * i + 1], f_.levelPrices[2 * i + 1], lines[i].p2());
        }
    }
    void paint(const Shape& s) override
    {
        // A zero time marks a point not yet placed; while either line is missing, nothing is drawn
        // and the region is left as it was.
        if (f_.l.time1 == 0 || f_.time3 == 0)
            return;
        const std::int32_t w = call_.map.reach();
        const std::int32_t left = call_.c.plot.left;
        const COLORREF color = f_.l.color;
        PolygonRegion& region = resetRegion(f_.l.h);
        const auto line = [&](QLine through, const char16_t* label) {
            const QLine drawn = extendBoth(through.p1(), through.p2(), w);
            drawLine(drawn);
            addRegion(region, drawn);
            call_.drawLabel(QPoint(left, through.y1()), label, color);
        };
        line(baseLine(s), u"Base");
        line(fullLine(s), u"100%");
        for (int i = 0; i < 7; ++i) {
            const QPoint a = pointOf(f_.levelTimes[2 * i], f_.levelPrices[2 * i]);
            QPoint b = pointOf(f_.levelTimes[2 * i + 1], f_.levelPrices[2 * i + 1]);
            // Both stored times can map to the same column, for instance when they fall on one
            // bar, and the line needs two distinct points to be extended.
            if (b.x() == a.x())
                b.setX(a.x() + kBaseWidth);
            line(QLine(a, b), kFibonacciLabels[i]);
        }
        drawHandles(s);
    }
    bool rubberShown() const override
    {
        // One level stands for all seven, because they are drawn and erased together.
        return PointPainter::rubberShown() || f_.rb100[0] != -1 || f_.rb100[2] != -1 || f_.levelRb[0] != -1;
    }
    void forgetRubber() override
    {
        PointPainter::forgetRubber();
        std::fill(std::begin(f_.rb100), std::end(f_.rb100), -1);
        std::fill(std::begin(f_.levelRb), std::end(f_.levelRb), -1);
    }
    // The 100% line and the levels; the base line too unless only the 100% line moves.
    void drawRubber(const Shape& s, std::int32_t grab) override
    {
        const std::int32_t w = call_.map.reach();
        // While the 100% line is dragged the base line keeps its row, so it gets no band of its
        // own.
        if (grab != kGrabThird)
            drawRubberLine(f_.l.rb, extendBoth(baseLine(s).p1(), baseLine(s).p2(), w));
        drawRubberLine(f_.rb100, extendBoth(fullLine(s).p1(), fullLine(s).p2(), w));
        const std::array<QLine, 7> lines = levels(s);
        for (int i = 0; i < 7; ++i)
            drawRubberLine(f_.levelRb + 4 * i, extendBoth(lines[i].p1(), lines[i].p2(), w));
    }
    void eraseRubber() override
    {
        eraseRubberLine(f_.l.rb);
        eraseLevels();
    }
    // Separate from eraseRubber() because place() clears these bands as the mouse moves while the
    // base line's band stays on screen.
    void eraseLevels()
    {
        eraseRubberLine(f_.rb100);
        for (int i = 0; i < 7; ++i)
            eraseRubberLine(f_.levelRb + 4 * i);
    }
    std::vector<std::pair<QPoint, std::int32_t>> handles(const Shape& s) const override
    {
        return {{s[0], kGrabSecond}, {s[2], kGrabThird}};
    }
    int place() override
    {
        if (f_.time3 != 0) { // the 100% line was placed: idle at the next message
            f_.l.h.state = kIdle;
            call_.invalidate();
            return kNoCursor;
        }
        const QPoint m = call_.mouse();
        if (f_.l.time1 == 0) {
            if (call_.leftUp()) {
                storePoint(f_.l.time1, f_.l.price1, m);
                f_.l.price2 = f_.l.price1;
                f_.l.time2 = call_.map.timeAtX(m.x() + kBaseWidth);
                const Shape s = PointPainter::stored();
                drawRubberLine(f_.l.rb, extendBoth(baseLine(s).p1(), baseLine(s).p2(), call_.map.reach()));
            }
            return kPlacingCursor;
        }
        Shape s = stored();
        // The new points exist only in this local shape; the record keeps time3 at zero until the
        // click, which is what brings later messages back here.
        s[2] = QPoint(s[0].x(), m.y());
        s[3] = QPoint(s[0].x() + kBaseWidth, m.y());
        eraseLevels();
        // Tested before the click, so a release on the base line's own row places nothing and the
        // two lines cannot be placed on one row.
        if (m.y() == f_.l.rb[1] && m.y() == f_.l.rb[3])
            return kPlacingCursor; // on the base line's row nothing is drawn
        if (call_.leftUp()) {
            // Placed: the base line's band goes too, so that a paint before the line turns idle
            // shows the line itself rather than nothing.
            eraseRubberLine(f_.l.rb);
            // Storing sets time3, and the next message then takes the branch at the top that turns
            // the line idle.
            store(s);
            return kPlacingCursor;
        }
        const std::int32_t w = call_.map.reach();
        drawRubberLine(f_.rb100, extendBoth(fullLine(s).p1(), fullLine(s).p2(), w));
        const std::array<QLine, 7> lines = levels(s);
        for (int i = 0; i < 7; ++i)
            drawRubberLine(f_.levelRb + 4 * i, extendBoth(lines[i].p1(), lines[i].p2(), w));
        return kPlacingCursor;
    }

    FibonacciLine& f_;
};

} // namespace

int paintFibonacci(PaintCall& call, FibonacciLine& l)
{
    return FibonacciPainter(call, l).run();
}

} // namespace linora
