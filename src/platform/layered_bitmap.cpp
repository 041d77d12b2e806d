/*
 * Keeps the base layer in a bitmap along with the size and pixel ratio it was drawn at, which
 * paint() compares with the pane's before it copies from the bitmap and adds the overlay.
 */
#include "platform/layered_bitmap.h"

namespace platform {

void LayeredBitmap::invalidateBase()
{
    valid_ = false;
    pane_->update();
}

void LayeredBitmap::drawIntoBase(const QRect& rect, const DrawPart& draw)
{
    // Clips to the size of the last full redraw, not the pane's current one; after a resize the
    // next paint() redraws the whole base anyway.
    const QRect area = rect & QRect(QPoint(), size_);
    if (valid_ && !area.isEmpty()) {
        Dc dc(&base_.prepare(size_, ratio_));
        dc.setFont(pane_->font());
        dc.setClipRect(area);
        draw(dc);
    }
    pane_->update(rect);
}

void LayeredBitmap::redrawBase(const DrawBase& drawBase)
{
    size_ = pane_->size();
    ratio_ = pane_->devicePixelRatioF();
    const QRect area(QPoint(), size_);
    Dc dc(&base_.prepare(size_, ratio_));
    dc.setFont(pane_->font());
    dc.setClipRect(area);
    drawBase(dc, area);
    valid_ = true;
    ++redraws_;
}

void LayeredBitmap::paint(const QPaintEvent& event, const DrawBase& drawBase, const DrawOverlay& drawOverlay)
{
    if (!valid_ || size_ != pane_->size() || ratio_ != pane_->devicePixelRatioF())
        redrawBase(drawBase);
    QPainter screen(pane_);
    // Each rectangle on its own: the bounding box of two far-apart rectangles would copy the
    // whole pane.
    for (const QRect& r : event.region())
        base_.copyTo(screen, r);
    // Opened after the copies, so the overlay lands on top of the base.
    Dc dc(screen);
    dc.setFont(pane_->font());
    drawOverlay(dc);
}

} // namespace platform
