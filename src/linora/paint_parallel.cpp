// Types 6 and 7: a base line through P1 and P2 and its parallel through P3 and P4; the double
// parallel adds the parallel's mirror on the other side of the base line.
#include "linora/point_painter.h"

#include <algorithm>

namespace linora {

namespace {

class ParallelPainter : public PointPainter {
public:
    ParallelPainter(PaintCall& call, ParallelLine& p) : PointPainter(call, p.l), p_(p) {}

private:
    bool twoLines() const { return p_.l.h.type == kParallel; }
    static QPoint mirrorShift(const Shape& s) { return -2 * (s[2] - s[0]); }

    Shape stored() const override
    {
        Shape s = PointPainter::stored();
        s[2] = pointOf(p_.time3, p_.price3);
        s[3] = pointOf(p_.time4, p_.price4);
        return s;
    }
    Shape moved(std::int32_t grab, QPoint m) const override
    {
        Shape s = stored();
        if (grab == kGrabFirst) {
            const QPoint offset = s[2] - s[0];
            s[0] = call_.snapped(m);
            s[2] = s[0] + offset;
        } else if (grab == kGrabSecond) {
            const QPoint offset = s[3] - s[1];
            s[1] = call_.snapped(m);
            s[3] = s[1] + offset;
        } else if (grab == kGrabThird) {
            s[3] = call_.snapped(m);
            s[2] = s[0] + (m - s[1]);
        } else {
            const QPoint d = m - QPoint(l_.grabX, l_.grabY);
            for (QPoint& p : s)
                p += d;
        }
        return s;
    }
    void store(const Shape& s) override
    {
        PointPainter::store(s);
        storePoint(p_.time3, p_.price3, s[2]);
        storePoint(p_.time4, p_.price4, s[3]);
    }
    void paint(const Shape& stored) override
    {
        if (p_.l.time1 == 0 || p_.l.time2 == 0 || p_.time4 == 0)
            return;
        Shape s = stored;
        const RectI& plot = call_.c.plot;
        const double k = std::max(10.0, double(call_.map.reach()) / spanOf(s[0], s[1]));
        const double slope = s[1].x() != s[0].x() ? double(s[1].y() - s[0].y()) / (s[1].x() - s[0].x()) : 0.0;
        // A P4 on or below the plot's bottom is brought up to it along the base line's slope.
        if (s[3].y() >= plot.bottom && slope != 0) {
            s[3].setY(plot.bottom);
            s[3].setX(s[2].x() + std::int32_t((plot.bottom - s[2].y()) / slope));
        }
        // A P3 on or before the first bar slot (or off the bars) follows from P4 and the slope.
        if (s[2].x() <= plot.left + std::int32_t(call_.c.pitch))
            s[2].setY(s[3].y() - std::int32_t(slope * (s[3].x() - s[2].x())));
        PolygonRegion& region = resetRegion(p_.l.h);
        const QLine base = extendAround(s[0], s[1], k);
        const QLine parallel = extendAround(s[2], s[3], k);
        drawLine(base);
        drawLine(parallel);
        addRegion(region, base);
        addRegion(region, parallel);
        if (!twoLines()) {
            const QPoint shift = mirrorShift(s);
            const QLine mirror = extendAround(s[2] + shift, s[3] + shift, k);
            drawLine(mirror);
            addRegion(region, mirror);
        }
        drawHandles(s);
    }
    bool rubberShown() const override { return PointPainter::rubberShown() || p_.rb2[0] != -1 || p_.rb2[2] != -1; }
    void forgetRubber() override
    {
        PointPainter::forgetRubber();
        std::fill(std::begin(p_.rb2), std::end(p_.rb2), -1);
        std::fill(std::begin(p_.rb3), std::end(p_.rb3), -1);
    }
    void drawRubber(const Shape& s, std::int32_t) override
    {
        const double e = double(call_.map.reach()) / spanOf(s[0], s[1]);
        drawRubberLine(p_.l.rb, extendAround(s[0], s[1], e));
        drawParallels(s, e);
    }
    void drawParallels(const Shape& s, double e)
    {
        drawRubberLine(p_.rb2, extendAround(s[2], s[3], e));
        if (!twoLines()) {
            const QPoint shift = mirrorShift(s);
            drawRubberLine(p_.rb3, extendAround(s[2] + shift, s[3] + shift, e));
        }
    }
    void eraseRubber() override
    {
        eraseRubberLine(p_.l.rb);
        eraseRubberLine(p_.rb2);
        eraseRubberLine(p_.rb3);
    }
    std::vector<std::pair<QPoint, std::int32_t>> handles(const Shape& s) const override
    {
        return {{s[0], kGrabFirst}, {s[1], kGrabSecond}, {s[3], kGrabThird}};
    }
    int place() override
    {
        if (p_.time4 != 0) { // placed by the last click: idle at the next message
            p_.l.h.state = kIdle;
            call_.invalidate();
            return kNoCursor;
        }
        if (p_.l.time2 == 0) {
            // The base line as a segment, in rubber band from P1 to the mouse.
            const QPoint m = call_.mouse();
            if (p_.l.time1 == 0) {
                if (call_.leftUp())
                    storePoint(p_.l.time1, p_.l.price1, m);
                return kPlacingCursor;
            }
            eraseRubberLine(p_.l.rb);
            if (call_.leftUp())
                storePoint(p_.l.time2, p_.l.price2, m);
            else
                drawRubberLine(p_.l.rb, QLine(pointOf(p_.l.time1, p_.l.price1), m));
            if (call_.leftUp())
                drawRubberLine(p_.l.rb, QLine(stored()[0], stored()[1]));
            return kPlacingCursor;
        }
        // The parallel follows the mouse M through A = P1 + (M - P2).
        Shape s = stored();
        const QPoint m = call_.mouse();
        s[3] = m;
        s[2] = s[0] + (m - s[1]);
        eraseRubberLine(p_.rb2);
        eraseRubberLine(p_.rb3);
        if (call_.leftUp()) {
            storePoint(p_.time4, p_.price4, s[3]);
            storePoint(p_.time3, p_.price3, s[2]);
        } else {
            drawParallels(s, double(call_.map.reach()) / spanOf(s[0], s[1]));
        }
        return kPlacingCursor;
    }

    ParallelLine& p_;
};

} // namespace

int paintParallel(PaintCall& call, ParallelLine& l)
{
    return ParallelPainter(call, l).run();
}

} // namespace linora
