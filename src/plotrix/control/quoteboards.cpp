// The chart control's side of its quote boards: creating the board's engine, painting it from
// its bitmap, and turning the wheel and the paging keys into the board's moves.
#include "plotrix/control/plotrixctrl.h"

#include "plotrix/common/datacentre.h"

#include <QPaintEvent>
#include <QPainter>

namespace plotrix {

bool CPlotrixCtrl::createBoard()
{
    if (appType_ == kIntensity) {
        intensity_ = std::make_unique<IntensityEngine>();
        intensity_->setPixelRatio(devicePixelRatioF());
        intensity_->setClient(size());
        intensity_->show = [this](const QRect& r) { update(r); };
        return true;
    }
    return false;
}

void CPlotrixCtrl::destroyBoards()
{
    intensity_.reset();
}

void CPlotrixCtrl::closeBoardRegistrations()
{
    if (intensity_)
        intensity_->RemoveAll([this](int64_t reg) { datacentre::CloseSymbol(dataCentre_, reg, datacentre::kMainKind); });
}

bool CPlotrixCtrl::paintBoard(QPainter& p, const QRegion& region)
{
    if (!intensity_)
        return false;
    // A full draw only when the board is stale; a changed column paints just its strip.
    if (stale_ || intensity_->bitmap().isNull()) {
        stale_ = false;
        intensity_->setPixelRatio(devicePixelRatioF());
        intensity_->setClient(size());
        intensity_->Draw(false);
    }
    for (const QRect& r : region)
        intensity_->copyTo(p, r);
    return true;
}

bool CPlotrixCtrl::boardWheel(int step, unsigned keys)
{
    if (!intensity_)
        return false;
    if (keys == 0x8)
        intensity_->ZoomFonts(step, false);
    else if (keys == 0)
        intensity_->MoveTop(-step);
    else
        return true;
    Invalidate();
    return true;
}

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

} // namespace plotrix
