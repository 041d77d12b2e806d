#pragma once
// DrawTick: the price pane of the intraday chart. The main pane draws the day's minute prices
// as a line through the closes or as step bars into the price cell of the memory image, the
// newest segment and the blinking last-price dot straight onto the window after a tick, and
// the cursor cross. A second DrawTick, the reference pane, draws a reference symbol's line on
// the same price scale (its prices times m_RefRatio).

#include "plotrix/intraday/drawtickbase.h"

#include <vector>

namespace plotrix {

class DrawTick : public DrawTickBase {
public:
    using DrawKLine::DrawCursorMark;

    DrawTick();

    void CalcRange(bool reset) override;
    void DrawPane(bool erase) override;
    // The newest segment repainted on the window after a tick that widened no range.
    void DrawCursorMark(platform::Dc& window);
    // Reference pane: the whole reference line into the memory image.
    void DrawMarketLine();
    // Reference pane: the shared range widened by the reference prices.
    void CalcRefRange();
    // Reference pane: the newest reference segment on the window.
    void DrawIncrement(platform::Dc& window);
    // Moves the cursor cross (inverted lines: drawing it twice removes it).
    void InvertCursor(int32_t x, int32_t y, platform::Dc& window);
    // One blink of the last-price dot: shown one call, hidden the next.
    void DrawCurrentMark(platform::Dc& window);

    int32_t m_CursorDrawnX = 0;
    int32_t m_CursorDrawnY = 0;
    uint8_t m_MarkOn = 1;
    uint8_t m_MarkPhase = 0;
    int32_t m_MarkX = 0;
    int32_t m_MarkY = 0;
    RectL m_MarkRect;
    uint8_t m_ShowLay = 0;
    RectL m_StripRect;

private:
    // One symbol's walk over its minutes: `data` drawn `offset` points to the right with a
    // flat lead-in of `leadIn` points, every price times `ratio`. Empty minutes take the close
    // before (all of them when `fillAll`, else only the current one); step bars are drawn and
    // repaired on the way, line points are collected into m_Points.
    void walk(platform::Dc& dc, const Plot& p, _HISDATA* data, int current, int offset, int leadIn, double ratio,
              bool fillAll);
    // The flat continuation from the current minute towards the clock of a late opener.
    void continueToClock(platform::Dc& dc, const Plot& p, const _HISDATA* data, int current, int offset,
                         int64_t clock, double ratio);
    // The price cell over `points` minute points.
    std::optional<Plot> pricePlot(int points) const { return plotOf(0, 1, points); }
    // The start offset of this pane's symbol against the other one.
    int mainOffset() const { return startOffset(m_MinData, m_RefMinData); }
    int refOffset() const { return startOffset(m_RefMinData, m_MinData); }
    // The bottom the cursor's vertical line reaches: the volume cell's, else the price cell's.
    int cursorBottom(const RectL& cell) const;
    void invertCross(platform::Dc& dc, const RectL& cell, int bottom, int x, int y) const;

    std::vector<QPoint> m_Points;
};

} // namespace plotrix
