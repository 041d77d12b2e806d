// The chart control's paint of its chart panes. The groups draw into their masters' images
// only when the control was invalidated; any other paint (a pointer move repaints the strips
// its marks leave and reach) copies from those images and draws the marks over the copy.

#include "plotrix/control/plotrixctrl.h"

#include "plotrix/intraday/drawtick.h"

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
