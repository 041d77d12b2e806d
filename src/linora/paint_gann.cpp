// Type 8: the Gann fan. Eleven rays from the origin P1: through P2 (1:1), the vertical and the
// horizontal through P2's row and column, and for n = 8, 4, 2, 3 through the n:1 and 1:n points.
#include "linora/point_painter.h"

#include <algorithm>

namespace linora {

namespace {

class GannPainter : public PointPainter {
public:
    GannPainter(PaintCall& call, GannLine& g) : PointPainter(call, g.l), g_(g) {}

private:
    Shape moved(std::int32_t grab, QPoint m) const override
    {
        // The origin has a handle but moves only with the whole fan.
        return grab == kGrabFirst ? stored() : PointPainter::moved(grab, m);
    }
    void paint(const Shape& s) override
    {
        if (g_.l.time1 == 0 || g_.l.time2 == 0)
            return;
        if (s[1].x() < s[0].x())
            return; // a fan opening to the left is not drawn (and keeps its old region)
        const std::int32_t w = call_.map.reach();
        const GannFan fan = gannFan(s[0], s[1]);
        PolygonRegion& region = resetRegion(g_.l.h);
        call_.drawLabel(s[1], u"1:1", g_.l.color);
        for (int i = 0; i < 11; ++i) {
            if (i >= 3)
                call_.drawLabel(fan.targets[i], kGannLabels[i - 3], g_.l.color);
            const QLine ray(s[0], extendForward(s[0], fan.targets[i], w));
            drawLine(ray);
            addRegion(region, ray);
        }
        drawHandles(s);
    }
    bool rubberShown() const override { return PointPainter::rubberShown() || g_.ends[0] != -1 || g_.ends[1] != -1; }
    void forgetRubber() override
    {
        PointPainter::forgetRubber();
        std::fill(std::begin(g_.ends), std::end(g_.ends), -1);
    }
    void drawRubber(const Shape& s, std::int32_t) override
    {
        const std::int32_t w = call_.map.reach();
        const GannFan fan = gannFan(s[0], s[1]);
        drawRubberLine(g_.l.rb, QLine(s[0], extendForward(s[0], fan.targets[0], w)));
        for (int i = 1; i < 11; ++i) {
            const QPoint end = extendForward(s[0], fan.targets[i], w);
            call_.drawLine(QLine(s[0], end), g_.l.color, g_.l.width, true);
            g_.ends[2 * (i - 1)] = end.x();
            g_.ends[2 * (i - 1) + 1] = end.y();
        }
        // The ray targets as chart points, kept with the record.
        g_.farTime1 = call_.map.timeAtX(fan.targets[1].x());
        g_.farPrice1 = call_.map.priceAtY(fan.targets[1].y());
        g_.farTime2 = call_.map.timeAtX(fan.targets[2].x());
        g_.farPrice2 = call_.map.priceAtY(fan.targets[2].y());
        for (int i = 0; i < 8; ++i) {
            g_.fanTimes[i] = call_.map.timeAtX(fan.targets[3 + i].x());
            g_.fanPrices[i] = call_.map.priceAtY(fan.targets[3 + i].y());
        }
    }
    void eraseRubber() override
    {
        if (g_.l.rb[0] != -1 || g_.l.rb[1] != -1) {
            const QPoint origin(g_.l.rb[0], g_.l.rb[1]);
            for (int i = 0; i < 10; ++i)
                if (g_.ends[2 * i] != -1 || g_.ends[2 * i + 1] != -1)
                    call_.drawLine(QLine(origin, QPoint(g_.ends[2 * i], g_.ends[2 * i + 1])), g_.l.color,
                                   g_.l.width, true);
        }
        std::fill(std::begin(g_.ends), std::end(g_.ends), -1);
        eraseRubberLine(g_.l.rb);
    }
    std::vector<std::pair<QPoint, std::int32_t>> handles(const Shape& s) const override
    {
        return {{s[0], kGrabFirst}, {s[1], kGrabSecond}};
    }
    int place() override
    {
        std::int64_t kept = 0;
        const int result = placeTwoPoints(&kept);
        if (kept != 0) {
            g_.l.h.state = kIdle;
            call_.invalidate();
            return kNoCursor;
        }
        return result;
    }

    GannLine& g_;
};

} // namespace

int paintGannFan(PaintCall& call, GannLine& l)
{
    return GannPainter(call, l).run();
}

} // namespace linora
