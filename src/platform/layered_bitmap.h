#pragma once
// LayeredBitmap: the two layers of a chart pane. The base layer (bars, grid, indicator lines)
// is drawn into a cached bitmap and redrawn only when its content or the pane's size changes;
// the overlay (cross-hair, labels, price tags) is drawn over it on every paint, straight onto
// the screen. A cross-hair move then costs two thin rectangles copied from the cache plus two
// lines, not a redraw of every bar.
//
// How a pane uses it:
//   - one member, made with the pane: `LayeredBitmap layers_{this};`, and the pane sets
//     Qt::WA_OpaquePaintEvent (the base covers it);
//   - paintEvent: `layers_.paint(*event, drawBars, drawCrossHair);` where drawBars(dc, area)
//     draws the whole base into `area` and drawCrossHair(dc) draws the overlay;
//   - new history, zoom, colours, skin or font: `layers_.invalidateBase();` (a resize drops the
//     cache by itself);
//   - one new or changed bar (a quote for the last bar, a new intraday point):
//     `layers_.drawIntoBase(barRect, drawThatBar);` draws it into the cache and repaints only
//     barRect;
//   - the cross-hair or a tag moves: `layers_.updateOverlay(oldRect);` and the same for the new
//     rectangle, so only what it leaves and what it reaches is repainted.
// Qt widgets are double-buffered already: a pane that has nothing worth caching paints
// directly and needs none of this.

#include "platform/dc.h"

#include <QPaintEvent>
#include <QWidget>

#include <functional>

namespace platform {

class LayeredBitmap {
public:
    using DrawBase = std::function<void(Dc& dc, const QRect& area)>;
    using DrawOverlay = std::function<void(Dc& dc)>;
    using DrawPart = std::function<void(Dc& dc)>;

    explicit LayeredBitmap(QWidget* pane) : pane_(pane) {}
    LayeredBitmap(const LayeredBitmap&) = delete;
    LayeredBitmap& operator=(const LayeredBitmap&) = delete;

    // The base's content changed: the next paint redraws it, and the whole pane is repainted.
    void invalidateBase();
    bool baseValid() const { return valid_; }
    // Draws one part of the base (clipped to `rect`) into the cache and repaints only `rect`.
    // While the cache is invalid the part is left to the coming full redraw.
    void drawIntoBase(const QRect& rect, const DrawPart& draw);
    // Repaints `rect` of the pane from the cache, with the overlay drawn over it.
    void updateOverlay(const QRect& rect) { pane_->update(rect); }
    // Paints the event's region: redraws the base first when it is invalid or the pane's size
    // or pixel ratio changed, copies each rectangle of the region from the cache and draws the
    // overlay over them (the screen clips it to the region).
    void paint(const QPaintEvent& event, const DrawBase& drawBase, const DrawOverlay& drawOverlay);

    // How often the base was drawn in full; panes and tests read it to see that a change
    // stayed in the overlay.
    int baseRedraws() const { return redraws_; }
    const QImage& base() const { return base_.image(); }

private:
    void redrawBase(const DrawBase& drawBase);

    QWidget* pane_;
    OffscreenBitmap base_;
    QSize size_;
    qreal ratio_ = 0;
    bool valid_ = false;
    int redraws_ = 0;
};

} // namespace platform
