// Types 2 to 5: segment, straight line (extended both ways), ray (extended from the first
// point) and arrow line (a segment with its head at the second point).
#include "linora/point_painter.h"

namespace linora {

namespace {

class SegmentPainter : public PointPainter {
public:
    using PointPainter::PointPainter;

private:
    // The drawn extent of the rubber band (factor W / m) or of the painted line.
    QLine extent(const Shape& s, bool painted) const
    {
        const std::int32_t w = call_.map.reach();
        switch (l_.h.type) {
        case kStraight: return painted ? extendStraight(s[0], s[1], w) : extendBoth(s[0], s[1], w);
        case kRay:
            return QLine(s[0], painted ? scaleFrom(s[0], s[1], 100.0 * w / spanOf(s[0], s[1]))
                                       : extendForward(s[0], s[1], w));
        default: return QLine(s[0], s[1]);
        }
    }
    void drawArrow(QLine line, bool rubber)
    {
        for (const QLine& stroke : arrowHead(line.p2(), line.p1()))
            call_.drawLine(stroke, l_.color, l_.width, rubber);
    }

    void paint(const Shape& s) override
    {
        if (l_.time1 == 0 || l_.time2 == 0)
            return;
        const QLine line = extent(s, true);
        drawLine(line);
        if (l_.h.type == kArrow)
            drawArrow(line, false);
        addRegion(resetRegion(l_.h), line);
        drawHandles(s);
    }
    void drawRubber(const Shape& s, std::int32_t) override
    {
        drawRubberLine(l_.rb, extent(s, false));
        if (l_.h.type == kArrow)
            drawArrow(lineOf(l_.rb), true);
    }
    void eraseRubber() override
    {
        if (l_.h.type == kArrow && rubberShown())
            drawArrow(lineOf(l_.rb), true);
        eraseRubberLine(l_.rb);
    }
    std::vector<std::pair<QPoint, std::int32_t>> handles(const Shape& s) const override
    {
        return {{s[0], kGrabFirst}, {s[1], kGrabSecond}};
    }
    int place() override
    {
        if (l_.time2 != 0) {
            l_.h.state = kIdle;
            return kNoCursor;
        }
        std::int64_t kept = 0;
        const int result = placeTwoPoints(&kept);
        if (kept != 0) {
            l_.h.state = kIdle;
            call_.invalidate();
            return kNoCursor;
        }
        return result;
    }
};

} // namespace

int paintSegment(PaintCall& call, Line& l)
{
    return SegmentPainter(call, l).run();
}

} // namespace linora
