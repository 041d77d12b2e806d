#pragma once
// ChartPanes: the chart panes a chart control holds, one per chart-pane bit of its application
// type, and the two groups they form. The panes of a group share the drawing resources of its
// master (the price frame for a K-line chart, the intraday price pane for an intraday chart):
// the wiring hands the master's memory image, view, range, palette and fonts to every other
// pane by address, so a scroll, zoom or skin change made through one pane is seen by all.
//
// A paint draws the groups into the masters' memory images (the cached base of the screen);
// what follows the pointer (the cross-hair, the cursor labels) is drawn over the screen copy
// only, so a pointer move never redraws a bar.

#include "plotrix/panes/chartview.h"
#include "plotrix/panes/drawkline.h"

#include "platform/dc.h"
#include "platform/dispatch.h"

#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quonda {
class RegistrationCalls;
}

namespace plotrix {

class DrawForeg;
class DrawDateBar;
class DrawQuerybar;
class DrawTick;
class DrawTickBase;
class DrawTickWall;
class Indicators;

// The geometry a host places its drawing lines on, sent with each OnDrawLineData. The bar
// copy's address travels whole at byte 72 and in the event: the 32-bit slot at byte 44 could
// hold only part of an address and stays 0.
struct DrawLineGeometry {
    RectL Rect;           // the plot, for a K-line chart with its top 16 pixels lower
    RectL Clip;
    double BarWidth = 0;
    int32_t StartIndex = 0;
    uint32_t Reserved = 0;
    int32_t Count = 0;
    int32_t Pad = 0;
    double Max = 0;
    double Min = 0;
    uint64_t Bars = 0;    // address of the DrawLineBar array
};
static_assert(sizeof(DrawLineGeometry) == 80);
static_assert(offsetof(DrawLineGeometry, BarWidth) == 32 && offsetof(DrawLineGeometry, StartIndex) == 40);
static_assert(offsetof(DrawLineGeometry, Count) == 48 && offsetof(DrawLineGeometry, Max) == 56);
static_assert(offsetof(DrawLineGeometry, Min) == 64 && offsetof(DrawLineGeometry, Bars) == 72);

// One bar as the drawing lines see it: prices and the start time in seconds.
struct DrawLineBar {
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0;
    int64_t Time = 0;
};
static_assert(sizeof(DrawLineBar) == 40);

class ChartPanes {
public:
    // The chart-pane bits of an application type.
    enum Bit : int32_t {
        Tick = 0x8, KLine = 0x10, SubChart = 0x20, Foreg = 0x40, Overlay = 0x80, Query = 0x100, DateBar = 0x200,
        TickInd = 0x400, TickVol = 0x800, TickLBar = 0x1000, TickRBar = 0x2000, TickVolLBar = 0x4000,
        TickVolRBar = 0x8000, TickDateBar = 0x10000, TickCapBar = 0x20000, TickWall = 0x40000, TickVolWall = 0x80000,
    };

    ChartPanes();
    ~ChartPanes();
    ChartPanes(const ChartPanes&) = delete;
    ChartPanes& operator=(const ChartPanes&) = delete;

    // One pane per chart-pane bit of `mask` (kinds this build has no pane class for stay empty).
    void Create(int32_t mask);
    // Deletes every pane, the reference pane last.
    void Destroy();
    // The pane of a bit, or null.
    DrawKLine* pane(int32_t bit) const;
    bool any() const;

    DrawForeg* foreg() const;
    DrawKLine* kline() const { return pane(KLine); }
    DrawDateBar* dateBar() const;
    DrawQuerybar* querybar() const;
    DrawTick* tick() const;
    DrawTickWall* tickWall() const;
    Indicators* subChart() const;
    DrawTick* reference() const { return reference_.get(); }
    // The intraday panes other than the master that exist, in wiring order.
    std::vector<DrawTickBase*> tickPanes() const;
    // Hands the intraday master's current minute to the other intraday panes.
    void ShareCurMinute();

    // Wires both groups to their masters (panes that are absent are skipped) and lays them out
    // over `client`.
    void LayoutPanes(const RectL& client);
    int layoutRuns() const { return layoutRuns_; }

    // A new reference pane on the intraday master's resources (when there is a master).
    bool AddReference();
    void DeleteReference();

    // The chart's background colour: the mean of the pane's gradient ends; 0 without a pane.
    uint32_t GetBkColor(int32_t appType) const;

    // Paints both groups into their memory images over `client`. `layoutReady` gates the
    // K-line group, `referenceOn` the reference line.
    void PaintBase(const QRect& client, bool layoutReady, bool referenceOn);
    // Copies `area` of the groups' images to the screen.
    void CopyToScreen(QPainter& screen, const QRect& area) const;
    // The part of the control that the masters' images hold (each from the top left corner);
    // empty while no chart has drawn one.
    QRegion ImageArea() const;
    // What follows the pointer, over the screen copy: the cross-hair at `mouse`, the cursor
    // labels of the date axis; over an intraday chart its cross (with `tickCross`) and the
    // labels of its axes and time strip.
    void DrawOverlay(platform::Dc& screen, QPoint mouse, bool tickCross);
    // The screen strips the pointer's marks cover at `mouse`: what a move must repaint.
    std::vector<QRect> OverlayRects(QPoint mouse) const;

    // The geometry of the group that has bars, for the drawing lines; nothing without one.
    std::optional<DrawLineGeometry> Geometry(const RectL* clip, const std::vector<DrawLineBar>& bars) const;

    // Ends the panes' history and tick registrations at the data centre.
    void CloseRegistrations(const quonda::RegistrationCalls& calls);

private:
    void wireKLineGroup();
    void wireTickGroup(const RectL& client);
    void wireReference();
    void paintKLineGroup(const RectL& client, bool layoutReady);
    void paintTickGroup(const RectL& client, bool referenceOn);
    void drawTickOverlay(platform::Dc& screen, QPoint mouse, bool cross);
    // A pane's caption drawn again on the screen over the copy of its image.
    static void drawCaptionOver(DrawKLine& pane, platform::Dc& screen);

    std::array<std::unique_ptr<DrawKLine>, 17> panes_;
    std::unique_ptr<DrawTick> reference_;
    int layoutRuns_ = 0;
};

} // namespace plotrix
