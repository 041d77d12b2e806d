// The chart control's paint of its chart panes. The groups draw into their masters' images
// only when the control was invalidated; any other paint (a pointer move repaints the strips
// its marks leave and reach) copies from those images and draws the marks over the copy.

#include "plotrix/control/plotrixctrl.h"

#include "plotrix/intraday/drawtick.h"
#include "platform/gdi.h"

#include <QPainter>

namespace plotrix {

void CPlotrixCtrl::paintCharts(QPainter& p, const QRegion& region)
{
    const bool full = stale_;
    if (full) {
        stale_ = false;
        tickWindow_ = QImage(); // the base holds everything the live ticks drew
        charts_.PaintBase(rect(), m_LayoutReady != 0, m_RefActive != 0);
    }
    // The control paints opaquely: what no image holds (all of it while the chart has nothing
    // to show) takes the chart's background, or it would keep what the screen showed there
    // before. O(rectangles of the region); nothing to fill once the images cover the control.
    const QRegion held = tickWindow_.isNull() ? charts_.ImageArea() : QRegion(QRect(QPoint(0, 0), tickWindow_.deviceIndependentSize().toSize()));
    const QRegion bare = region - held;
    if (!bare.isEmpty()) {
        const QColor background = platform::toQColor(GetBkColor());
        for (const QRect& r : bare)
            p.fillRect(r, background);
    }
    for (const QRect& r : region) {
        // Clipped to the one rectangle, the opaque copy is blitted row by row; against the
        // whole region Qt blends it span by span, handing tall strips to its worker threads.
        p.setClipRect(r);
        if (tickWindow_.isNull())
            charts_.CopyToScreen(p, r);
        else
            p.drawImage(r.topLeft(), tickWindow_, r);
    }
    p.setClipping(false);
    {
        platform::Dc screen(p);
        // The intraday cross follows the pointer only while the data window shows its minute.
        charts_.DrawOverlay(screen, lastMouse_, tickCross_ && tickFollow_);
        drawZoomRect(screen);
        if (markBlink_ && charts_.tick()) {
            markBlink_ = false;
            charts_.tick()->DrawCurrentMark(screen);
        }
    }
    if (full)
        RefreshDataDlg();
    else if (cursorMoved_ && tickFollow_)
        refreshTick(true); // the intraday cursor's minute is settled by the cross just drawn
    if (full)
        SendDrawLineData();
    cursorMoved_ = false;
}

} // namespace plotrix
