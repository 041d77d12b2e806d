// The intraday chart's window between full paints. A live tick that widens no range is drawn
// straight onto a window image (the newest segments over the painted base, the caption and
// volume axes copied from the memory image), and only the strips it touched go to the screen.
// The base itself never takes a tick's segment: the next tick restores its strip from the
// base before drawing the newer segment.

#include "plotrix/control/plotrixctrl.h"

#include "plotrix/intraday/drawtick.h"

namespace plotrix {

QImage& CPlotrixCtrl::tickWindow()
{
    const DrawTick* master = charts_.tick();
    if (tickWindow_.isNull() && master && master->m_MemDC)
        // A copy, not a shared image: the memory image keeps its painter, which writes through
        // any sharing. O(client area) once per full paint.
        tickWindow_ = master->m_MemDC->image().copy(rect());
    return tickWindow_;
}

void CPlotrixCtrl::UpdateTickCursor(const RectL& strip)
{
    const DrawTick* master = charts_.tick();
    if (master == nullptr || master->m_CellGrid == nullptr || strip.empty())
        return;
    QRect band = strip.toQRect();
    if (const std::optional<RectL> volume = master->m_CellGrid->nestedCell(1, 1); volume && !volume->empty())
        band.setBottom(std::max(band.bottom(), volume->toQRect().bottom()));
    update(band);
}

} // namespace plotrix
