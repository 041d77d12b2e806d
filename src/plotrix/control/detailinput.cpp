// The chart control's share of the detail quote panel: creation, paint, the pointer, the wheel
// and the paging keys, the events they fire, and the registrations it closes at the end.
#include "plotrix/control/plotrixctrl.h"

#include <QPaintEvent>

namespace plotrix {

void CPlotrixCtrl::createDetailQuote()
{
    // Assigning a new engine discards any previous one. The pixel ratio and palette are set before
    // the first paint draws with them.
    detailQuote_ = std::make_unique<DetailQuoteEngine>();
    detailQuote_->setPixelRatio(devicePixelRatioF());
    detailQuote_->setPalette(palette());
    detailQuote_->show = [this](const QRect& r) { update(r); };
    // A page count is not expected to be negative, so -1 makes the first drawn paint in list mode
    // report the count even if drawing left it unchanged.
    detailPages_ = -1;
}

void CPlotrixCtrl::closeDetailRegistrations()
{
    if (!detailQuote_)
        return;
    DetailQuoteEngine& e = *detailQuote_;
    const quonda::RegistrationCalls calls = registrations();
    calls.CloseSymbol(e.regQuote, quonda::kBothQuoteKinds);
    calls.CloseHistoryData(e.regTick);
    // The loop takes each slot by reference, so zeroing it clears the engine's own number and not
    // a copy.
    for (int64_t& slot : e.marketRegs) {
        calls.CloseSymbol(slot, quonda::kMainQuoteKind);
        slot = 0;
    }
    e.regQuote = e.regTick = 0;
}

void CPlotrixCtrl::paintDetailQuote(QPainter& p, const QRegion& region)
{
    DetailQuoteEngine& e = *detailQuote_;
    // The panel is drawn only when it is marked stale or has no bitmap yet. Other paints, such as
    // uncovering the window, just copy the exposed rectangles.
    if (stale_ || e.bitmap().isNull()) {
        stale_ = false;
        const int before = e.pageCount();
        e.SetSize(width(), height());
        e.Draw(false);
        // A new size can change the number of pages the lists need.
        if (e.inListMode() && (e.pageCount() != before || detailPages_ != e.pageCount()))
            FireOnCommand(1, uint64_t(e.pageCount()));
        detailPages_ = e.pageCount();
    }
    for (const QRect& r : region)
        e.copyTo(p, r);
}

void CPlotrixCtrl::detailClick(QPoint at, unsigned keys, bool doubleClick)
{
    DetailQuoteEngine& e = *detailQuote_;
    if (e.OnMouse(at.x(), at.y(), keys, true))
        FireOnCommand(0, uint64_t(e.page()));
    const int hot = e.highlight;
    // The clicked cell is the highlighted one, and cells from kReferenceCell on fire nothing. The
    // quote registration must be set because FireItemCheckEx looks the symbol up through it.
    if (hot < 0 || hot >= DetailQuoteEngine::kReferenceCell || e.regQuote == 0)
        return;
    const _QUOTEDATAN_S& cell = e.cells[size_t(hot)];
    const bool marketOrder = (hot == 12 && (e.marketFlags & DetailQuoteEngine::kMarketBid)) ||
                             (hot == 22 && (e.marketFlags & DetailQuoteEngine::kMarketAsk));
    const double price = marketOrder ? DetailQuoteEngine::kMarketOrderPrice : cell.value.price;
    const uint16_t symId = doubleClick ? uint16_t(cell.nFieldID) : uint16_t(cell.decimals);
    FireItemCheckEx(e.regQuote, symId, false, price, doubleClick ? plotrixctrl::event::kItemDbCheck : plotrixctrl::event::kItemCheck);
}

bool CPlotrixCtrl::detailWheel(int step, unsigned keys)
{
    DetailQuoteEngine& e = *detailQuote_;
    if (keys == 0x8) {
        e.ZoomFonts(step);
        Invalidate();
        return true;
    }
    if (keys != 0 || !e.inListMode())
        return false;
    // The host hears of a page only when the engine reports a move. The wheel counts as used
    // either way, so at the last page it goes to no other panel.
    if (step > 0 ? e.PageUp() : e.PageDown())
        detailPaged();
    return true;
}

void CPlotrixCtrl::detailKey(int vk)
{
    DetailQuoteEngine& e = *detailQuote_;
    if ((vk == kVkPrior && e.PageUp()) || (vk == kVkNext && e.PageDown()))
        detailPaged();
}

void CPlotrixCtrl::detailPaged()
{
    Invalidate();
    FireOnCommand(0, uint64_t(detailQuote_->page()));
}

} // namespace plotrix
