// The chart control's side of its quote boards: creating the board's engine, painting it from
// its bitmap, and turning the pointer, the wheel and the paging keys into the board's moves.
#include "plotrix/control/plotrixctrl.h"


#include <QPaintEvent>
#include <QPainter>

namespace plotrix {

// Returns true when the type is one of the two boards. The type is compared as a whole value, so a
// call makes at most one engine, and any other type leaves both pointers as they were.
bool CPlotrixCtrl::createBoard()
{
    if (appType_ == kIntensity) {
        intensity_ = std::make_unique<IntensityEngine>();
        intensity_->setPixelRatio(devicePixelRatioF());
        intensity_->setClient(size());
        // The engine is owned by this control, so the captured pointer stays valid while the
        // engine can call it. update only schedules a paint; the rectangle comes back later in the
        // region given to paintBoard.
        intensity_->show = [this](const QRect& r) { update(r); };
        return true;
    }
    if (appType_ == kDistinctQuote) {
        distinctQuote_ = std::make_unique<DistinctQuoteEngine>();
        distinctQuote_->setPixelRatio(devicePixelRatioF());
        distinctQuote_->setPalette(palette());
        distinctQuote_->SetSize(width(), height());
        distinctQuote_->show = [this](const QRect& r) { update(r); };
        return true;
    }
    return false;
}

// closeBoardRegistrations reaches the registrations through the engines, so it has to run before
// this; afterwards it finds nothing to close.
void CPlotrixCtrl::destroyBoards()
{
    intensity_.reset();
    distinctQuote_.reset();
}

void CPlotrixCtrl::closeBoardRegistrations()
{
    if (intensity_)
        intensity_->RemoveAll([this](int64_t reg) { registrations().CloseSymbol(reg, quonda::kMainQuoteKind); });
    if (distinctQuote_) {
        registrations().CloseSymbol(distinctQuote_->registration, quonda::kBothQuoteKinds);
        // Zero stands for no registration; boardDoubleClick then fires no event.
        distinctQuote_->registration = 0;
    }
}

// Returns false when the control has no board, so the caller knows that nothing was painted.
bool CPlotrixCtrl::paintBoard(QPainter& p, const QRegion& region)
{
    // A full draw only when the board is stale; a changed cell or column paints just itself.
    if (intensity_) {
        if (stale_ || intensity_->bitmap().isNull()) {
            // The flag is cleared before Draw, so a mark set again during the draw survives to the
            // next paint. Size and pixel ratio are read again here because they may have changed
            // since createBoard.
            stale_ = false;
            intensity_->setPixelRatio(devicePixelRatioF());
            intensity_->setClient(size());
            intensity_->Draw(false);
        }
        // Copying rectangle by rectangle keeps two distant changed cells from dragging in
        // everything between them, as the region's bounding box would.
        for (const QRect& r : region)
            intensity_->copyTo(p, r);
        return true;
    }
    if (distinctQuote_) {
        if (stale_ || distinctQuote_->bitmap().isNull()) {
            stale_ = false;
            distinctQuote_->setPixelRatio(devicePixelRatioF());
            distinctQuote_->setPalette(palette());
            distinctQuote_->SetSize(width(), height());
            distinctQuote_->Draw(false);
        }
        for (const QRect& r : region)
            distinctQuote_->copyTo(p, r);
        return true;
    }
    return false;
}

bool CPlotrixCtrl::boardWheel(int step, unsigned keys)
{
    if (distinctQuote_) {
        if (keys == 0x8) {
            distinctQuote_->ZoomFonts(step, false);
            Invalidate();
        }
        // This board has nothing to scroll, yet it takes the wheel in every case, so the caller
        // sees it as handled.
        return true;
    }
    if (!intensity_)
        return false;
    // A positive step moves towards the top: a step of 2 gives MoveTop(-2), the direction of the
    // Up key. Other key states return early, without a repaint.
    if (keys == 0x8)
        intensity_->ZoomFonts(step, false);
    else if (keys == 0)
        intensity_->MoveTop(-step);
    else
        return true;
    Invalidate();
    return true;
}

// Only the intensity board has keys. False leaves the key to the caller, while an unlisted key on
// that board is taken without a move or a repaint.
bool CPlotrixCtrl::boardKey(int vk)
{
    if (!intensity_)
        return false;
    switch (vk) {
    case kVkPrior: intensity_->MoveTop(-intensity_->page()); break;
    case kVkNext: intensity_->MoveTop(intensity_->page()); break;
    case kVkLeft:
    case kVkUp: intensity_->MoveTop(-1); break;
    case kVkRight:
    case kVkDown: intensity_->MoveTop(1); break;
    default: return true;
    }
    Invalidate();
    return true;
}

void CPlotrixCtrl::boardMouseMove(QPoint at)
{
    if (distinctQuote_)
        distinctQuote_->HitTest(at.x(), at.y(), true);
}

void CPlotrixCtrl::leaveEvent(QEvent* e)
{
    // The pointer left: no book row stays lit.
    if (distinctQuote_)
        distinctQuote_->HitTest(-1, -1, true);
    QWidget::leaveEvent(e);
}

bool CPlotrixCtrl::boardDoubleClick(QPoint at)
{
    if (!distinctQuote_)
        return false;
    DistinctQuoteEngine& d = *distinctQuote_;
    // The hit test is repeated at the clicked point so that hot() belongs to this click and not to
    // the last pointer move. A negative hot() means no row, and the click is still taken.
    d.HitTest(at.x(), at.y(), true);
    if (d.hot() >= 0 && d.registration != 0) {
        const _QUOTEDATAN_S& item = d.item(d.hot());
        FireItemCheckEx(d.registration, uint16_t(item.nFieldID), false, item.value.price, plotrixctrl::event::kItemDbCheck);
    }
    return true;
}

} // namespace plotrix
