#pragma once
// What the painters of types 2 to 9 share: a line given by up to four chart points, painted
// when idle or selected, placed by clicks, selected by a click on its hit region, and moved by
// a handle or as a whole in rubber-band mode until the next click drops it.

#include "linora/painters.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace linora {

// The line's points in pixels: P1, P2 and, for the multi-line tools, P3 and P4.
using Shape = std::array<QPoint, 4>;

class PointPainter {
public:
    PointPainter(PaintCall& call, Line& l) : call_(call), l_(l) {}
    virtual ~PointPainter() = default;

    int run();

protected:
    // The stored points in pixels.
    virtual Shape stored() const;
    // The shape as the grab moves it with the mouse at `m`.
    virtual Shape moved(std::int32_t grab, QPoint m) const;
    // Stores the shape's points as the bar times and prices under them.
    virtual void store(const Shape& s);
    // Draws the line (and its hit region) on a paint message; handles when selected.
    virtual void paint(const Shape& s) = 0;
    // Draws the shape as rubber band and remembers what was drawn; `grab` says what moves.
    virtual void drawRubber(const Shape& s, std::int32_t grab) = 0;
    // Draws the remembered rubber band again (which removes it) and forgets it.
    virtual void eraseRubber() = 0;
    // Whether a rubber band is on the screen; forgetting it (a full repaint removed it).
    virtual bool rubberShown() const { return l_.rb[0] != -1 || l_.rb[2] != -1; }
    virtual void forgetRubber() { std::fill(std::begin(l_.rb), std::end(l_.rb), -1); }
    virtual std::vector<std::pair<QPoint, std::int32_t>> handles(const Shape& s) const = 0;
    // Mouse work while the line is being placed.
    virtual int place() = 0;

    // Shared pieces.
    int placeTwoPoints(std::int64_t* time2Kept);
    void storePoint(std::int64_t& time, double& price, QPoint p) const;
    QPoint pointOf(std::int64_t time, double price) const { return call_.map.pointOf(time, price); }
    void drawRubberLine(std::int32_t* slot, QLine line);
    void eraseRubberLine(std::int32_t* slot);
    static QLine lineOf(const std::int32_t* slot) { return {slot[0], slot[1], slot[2], slot[3]}; }
    void drawLine(QLine line) { call_.drawLine(line, l_.color, l_.width, false); }
    void addRegion(PolygonRegion& region, QLine line) const { region.add(lineRegion(line.p1(), line.p2(), l_.width)); }
    void drawHandles(const Shape& s);

    PaintCall& call_;
    Line& l_;

private:
    int mouseIdle();
    int mouseSelected();
    int mouseGrabbed();
};

} // namespace linora
