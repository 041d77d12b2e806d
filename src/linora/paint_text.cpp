// Type 1: a text label anchored at a bar and price (its top-left corner). Placed and moved with
// its focus frame following the mouse; a click on a selected label's body opens the text dialog,
// a click on its 12 x 12 box picks it up until the next click.
#include "linora/library.h"
#include "linora/painters.h"

#include "platform/logfont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace linora {

namespace {

// Turns one window message at a time into painting or interaction for a single label: run() sends
// paint messages to paint() and mouse messages to a handler chosen by the record's state. The
// painter itself is built anew for each message, so everything that must last lives in the
// TextLine. The focus position there serves twice: while placing or moving it is where the frame
// was last drawn, and in the idle state paint() compares it with the anchor to decide whether the
// hit region is rebuilt.
class TextPainter {
public:
    TextPainter(PaintCall& call, TextLine& t) : call_(call), t_(t) {}

    int run()
    {
        if (call_.isPaint()) {
            paint();
            return kNoCursor;
        }
        switch (call_.c.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_DRAWLINE_EDIT: break;
        default: return kNoCursor; // a double click, a press or a right-button release
        }
        // A selected label without a region counts as picked up: mouseSelected() removes the
        // region to start the move, and there is no separate flag.
        const bool moving = t_.h.state == kSelected && !regionOf(t_.h);
        if (t_.h.state == kPlacing || moving)
            return follow(moving);
        if (t_.h.state == kIdle)
            return mouseIdle();
        if (t_.h.state == kSelected)
            return mouseSelected();
        return kNoCursor;
    }

private:
    QSize extent() const { return {t_.extentCx, t_.extentCy}; }
    QRect focusFrame(QPoint at) const { return QRect(at, extent()).adjusted(-10, -10, 10, 10); }
    bool focusShown() const { return t_.focusX != -1 || t_.focusY != -1; }
    QPoint focus() const { return {t_.focusX, t_.focusY}; }
    void setFocus(QPoint p)
    {
        t_.focusX = p.x();
        t_.focusY = p.y();
    }
    void rebuildRegion(QPoint at)
    {
        const QRect r = QRect(at, extent()).adjusted(-5, -5, 5, 5);
        resetRegion(t_.h).add(QPolygon(r, true));
    }
    QFont font() const
    {
        if (const QFont* f = Handles::process().get<QFont>(t_.hFont))
            return *f;
        return platform::toQFont(t_.font);
    }

    void paint()
    {
        // The frame is XORed, so a repaint must put it back where the record says it is; otherwise
        // the next moveFocus() would draw a stray frame there instead of erasing one.
        if (t_.h.state != kIdle && call_.c.message == WM_PAINT && focusShown())
            call_.drawFocusFrame(focusFrame(focus()));
        if (t_.anchorTime == 0)
            return;
        const QPoint at = call_.map.pointOf(t_.anchorTime, t_.anchorPrice);
        call_.c.x = at.x();
        call_.c.y = at.y();
        if (at.x() < 0) {
            Handles::process().remove(t_.h.hRgn);
            t_.h.hRgn = 0;
            return;
        }
        // A new position is rebuilt on two paints: with the focus at (100, 50) and the anchor now
        // at (90, 50), the first clears the focus to (-1, -1), the second sets it to (90, 50), and
        // later paints skip the work.
        if (t_.h.state == kIdle && at != focus()) {
            rebuildRegion(at);
            if (!focusShown())
                setFocus(at);
            else
                setFocus({-1, -1});
        }
        if (t_.h.state != kPlacing) {
            QPainter& p = call_.dc.painter();
            p.setFont(font());
            call_.drawLabel(at, t_.text, t_.textColor);
        }
        if (t_.h.state == kSelected)
            call_.drawHandle(at);
    }

    int follow(bool moving)
    {
        const QPoint m = call_.mouse();
        const std::int64_t time = call_.map.timeAtX(m.x());
        const double price = call_.map.priceAtY(m.y());
        if (!moving) {
            t_.anchorTime = time;
            t_.anchorPrice = price;
        }
        const QPoint at = call_.map.pointOf(time, price);
        if (call_.leftUp()) {
            if (at == focus()) {
                t_.anchorTime = time;
                t_.anchorPrice = price;
            } else {
                moveFocus(at);
            }
            // Needed even when the focus has not moved: with the anchor equal to the focus,
            // paint() skips its own rebuild and the label would have no region to hit.
            rebuildRegion(focus());
            t_.h.state = kIdle;
            call_.invalidate();
            return kNoCursor;
        }
        if (at != focus())
            moveFocus(at);
        return moving ? kOverSelected : kPlacingCursor;
    }
    void moveFocus(QPoint at)
    {
        // The same XOR frame drawn twice restores the pixels, so the old one is drawn again first;
        // setFocus() comes last because focus() must still give the old place here.
        if (focusShown())
            call_.drawFocusFrame(focusFrame(focus()));
        call_.drawFocusFrame(focusFrame(at));
        setFocus(at);
    }

    int mouseIdle()
    {
        const PolygonRegion* region = regionOf(t_.h);
        if (!region || !region->contains(call_.mouse()))
            return kNoCursor;
        if (call_.leftUp()) {
            t_.h.state = kSelected;
            call_.invalidate();
        }
        return kOverIdle;
    }

    int mouseSelected()
    {
        const QPoint m = call_.mouse();
        const PolygonRegion* region = regionOf(t_.h);
        const bool inside = region && region->contains(m);
        const QPoint anchor = call_.map.pointOf(t_.anchorTime, t_.anchorPrice);
        // The box lies on the label's own corner, over its region, so it is tested first; the
        // other way round a click on it would open the dialog.
        if (PaintCall::inHandle(anchor, m)) {
            if (call_.leftUp()) { // picked up: moves with the mouse until the next click
                Handles::process().remove(t_.h.hRgn);
                t_.h.hRgn = 0;
                setFocus(anchor);
            }
            return kOverSelected;
        }
        if (inside) {
            if (call_.leftUp() || call_.editRequest())
                editText();
            return kOverText;
        }
        if (call_.leftUp()) {
            t_.h.state = kIdle;
            call_.invalidate();
        }
        return kNoCursor;
    }

    void editText()
    {
        // paintLine() runs this after restoring the DC, when this TextPainter no longer exists;
        // the lambda therefore holds the record, the window and the invalidater, and not the
        // painter.
        call_.defer([&t = t_, window = call_.c.window, invalidate = call_.invalidater()] {
            LineDialogs* dialogs = lineDialogs();
            TextLine copy = t;
            if (!dialogs || !dialogs->editText(copy, window))
                return;
            t = copy;
            Handles::process().set(t.hFont, platform::toQFont(t.font));
            const QFontMetrics metrics(platform::toQFont(t.font));
            t.extentCx = metrics.horizontalAdvance(QString::fromUtf16(t.text, textLength(t)));
            t.extentCy = metrics.height();
            // With the focus cleared, the next idle paint sees a different position and rebuilds
            // the region for the new extent.
            t.focusX = t.focusY = -1;
            t.h.state = kIdle;
            invalidate();
        });
    }
    static qsizetype textLength(const TextLine& t)
    {
        // A text that fills the array without a terminator gets the array's full length.
        return std::find(std::begin(t.text), std::end(t.text), u'\0') - std::begin(t.text);
    }

    PaintCall& call_;
    TextLine& t_;
};

} // namespace

int paintText(PaintCall& call, TextLine& t)
{
    return TextPainter(call, t).run();
}

} // namespace linora
