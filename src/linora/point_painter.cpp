/*
 * Carries a chart message to one line record: a paint draws the stored shape, and a mouse message
 * goes to placing, idle, selected or grabbed work by the record's state. Shapes are worked on in
 * pixels: stored() maps the record's times and prices to points, moved() shifts them, store() maps
 * them back. State, grab and the remembered rubber band stay in the record between messages, so an
 * old band has to be erased before the next is drawn.
 */
#include "linora/point_painter.h"

#include "linora/library.h"

namespace linora {

int PointPainter::run()
{
    if (call_.isPaint()) {
        // A line on the move or being placed shows as its rubber band until it is dropped.
        if (l_.h.state == kIdle)
            forgetRubber();
        if (l_.h.state == kIdle || !rubberShown())
            paint(stored());
        return kNoCursor;
    }
    switch (call_.c.message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_DRAWLINE_EDIT: break;
    default: return kNoCursor; // a button press or a right-button release changes nothing
    }
    switch (l_.h.state) {
    case kPlacing: return place();
    case kIdle: return mouseIdle();
    // Both fields at kNotGrabbed mean selected but not yet moving. Grabbing overwrites both, with
    // the mouse point for the body or with one code for a handle.
    case kSelected: return l_.grabX == kNotGrabbed && l_.grabY == kNotGrabbed ? mouseSelected() : mouseGrabbed();
    default: return kNoCursor;
    }
}

Shape PointPainter::stored() const
{
    return {pointOf(l_.time1, l_.price1), pointOf(l_.time2, l_.price2), QPoint(), QPoint()};
}

Shape PointPainter::moved(std::int32_t grab, QPoint m) const
{
    // Each move starts again from the record, which changes only on the drop, so offsets do not
    // add up from one mouse move to the next.
    Shape s = stored();
    if (grab == kGrabFirst)
        s[0] = call_.snapped(m);
    else if (grab == kGrabSecond)
        s[1] = call_.snapped(m);
    else {
        // Grabbed at (50, 40) with the mouse now at (60, 35), every point shifts by (10, -5).
        const QPoint d = m - QPoint(l_.grabX, l_.grabY);
        for (QPoint& p : s)
            p += d;
    }
    return s;
}

void PointPainter::store(const Shape& s)
{
    storePoint(l_.time1, l_.price1, s[0]);
    storePoint(l_.time2, l_.price2, s[1]);
}

// Overwrites the context's mouse position, so a caller must copy the mouse point before its first
// store.
void PointPainter::storePoint(std::int64_t& time, double& price, QPoint p) const
{
    // The painter hands the position through the context's x and y, as the mouse comes.
    call_.c.x = p.x();
    call_.c.y = p.y();
    time = call_.map.timeAtX(call_.c.x);
    price = call_.map.priceAtY(call_.c.y);
}

void PointPainter::drawRubberLine(std::int32_t* slot, QLine line)
{
    call_.drawLine(line, l_.color, l_.width, true);
    slot[0] = line.x1();
    slot[1] = line.y1();
    slot[2] = line.x2();
    slot[3] = line.y2();
}

// Drawing by NOT-XOR undoes itself only with the same ends, colour and width. Four times -1 means
// no band; a single -1 can be a real coordinate.
void PointPainter::eraseRubberLine(std::int32_t* slot)
{
    if (slot[0] == -1 && slot[1] == -1 && slot[2] == -1 && slot[3] == -1)
        return;
    call_.drawLine(lineOf(slot), l_.color, l_.width, true);
    std::fill(slot, slot + 4, -1);
}

void PointPainter::drawHandles(const Shape& s)
{
    if (l_.h.state != kSelected)
        return;
    for (const auto& [at, grab] : handles(s)) {
        (void)grab;
        call_.drawHandle(at);
    }
}

// A zero time1 marks the first point as still open. The state is left at placing even after the
// second click; ending it is up to the caller.
int PointPainter::placeTwoPoints(std::int64_t* time2Kept)
{
    const QPoint m = call_.mouse();
    if (l_.time1 == 0) {
        if (call_.leftUp())
            storePoint(l_.time1, l_.price1, m);
        return kPlacingCursor;
    }
    eraseRubber();
    if (call_.leftUp()) {
        storePoint(l_.time2, l_.price2, m);
        *time2Kept = l_.time2;
        return kPlacingCursor;
    }
    Shape s = stored();
    s[1] = m;
    drawRubber(s, kGrabSecond);
    return kPlacingCursor;
}

int PointPainter::mouseIdle()
{
    const PolygonRegion* region = regionOf(l_.h);
    if (!region || !region->contains(call_.mouse()))
        return kNoCursor;
    if (call_.leftUp()) {
        l_.h.state = kSelected;
        call_.invalidate();
    }
    return kOverIdle;
}

int PointPainter::mouseSelected()
{
    const QPoint m = call_.mouse();
    int result = kNoCursor;
    bool hit = false;
    if (const PolygonRegion* region = regionOf(l_.h); region && region->contains(m)) {
        hit = true;
        result = kOverSelected;
        if (call_.leftUp()) {
            l_.grabX = m.x();
            l_.grabY = m.y();
            call_.invalidate();
        } else if (call_.editRequest()) {
            // Runs after this call's painter has finished, so it holds the record by reference,
            // and the record must still exist then.
            call_.defer([&l = l_, window = call_.c.window, invalidate = call_.invalidater()] {
                std::int32_t width = l.width;
                COLORREF color = l.color;
                if (LineDialogs* dialogs = lineDialogs(); dialogs && dialogs->editLine(width, color, window)) {
                    l.width = width;
                    l.color = color;
                    Handles::process().set(l.hPen, Pen{color, width});
                    invalidate();
                }
            });
        }
    }
    // Checked after the body because a handle can overlap it: the handle's code then replaces the
    // mouse point just stored.
    for (const auto& [at, grab] : handles(stored())) {
        if (!PaintCall::inHandle(at, m))
            continue;
        hit = true;
        result = kOverHandle;
        if (call_.leftUp()) {
            l_.grabX = l_.grabY = grab;
            call_.invalidate();
        }
        break;
    }
    if (!hit && call_.leftUp()) {
        l_.h.state = kIdle;
        call_.invalidate();
    }
    return result;
}

int PointPainter::mouseGrabbed()
{
    if (call_.editRequest())
        return kNoCursor;
    eraseRubber();
    // A handle's code is negative and equal in both fields. A body grab at (120, 80) fails that
    // test and gives 0, a move of the whole line.
    const std::int32_t grab = l_.grabX < 0 && l_.grabX == l_.grabY ? l_.grabX : 0;
    const Shape s = moved(grab, call_.mouse());
    if (call_.leftUp()) {
        // Cleared only after moved() has read the grab point.
        l_.grabX = l_.grabY = kNotGrabbed;
        store(s);
        l_.h.state = kIdle;
        call_.invalidate();
        return kNoCursor;
    }
    drawRubber(s, grab);
    return kNoCursor;
}

} // namespace linora
