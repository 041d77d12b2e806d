#pragma once
// DrawDateBar: the time axis under a K-line or indicator chart. A strip one text line high
// along the bottom: the date of the first visible bar at its left end, a tick and a short
// label at each month change (day, week and month charts) or wherever there is room (minute
// charts), the cycle's name in the box at the right end, and the last-price tag on the price
// axis. After the chart has been copied to the screen it draws the two cursor labels there
// (the value at the cursor's height, the date of the bar under it) and removes the previous
// ones by copying their areas back from the memory image.

#include "plotrix/panes/drawkline.h"

namespace plotrix {

class DrawDateBar : public DrawKLine {
public:
    // Labelling by line type: 5 and 240 minute bars (m_SubLineType = minutes per bar), 6 day,
    // 7 week, 8 month, 69 45-day, 71 season, 70 year; 0 draws only the background. 19 marks
    // an indicator chart, whose cursor shows only the value label.
    enum : uint8_t { Nothing = 0, Minutes = 5, Days = 6, Weeks = 7, Months = 8, Days45 = 69, Years = 70,
                     Seasons = 71, MinutesToo = 240, IndicatorChart = 19 };

    DrawDateBar();

    void DrawPane(bool background) override;
    // The cursor labels on `screen`; with `recompute` the bar under the cursor is found again
    // from the cursor's x.
    void DrawCursorDate(platform::Dc& screen, bool recompute);

    KtLangText m_DateText;
    RectL m_DateLabelRect;
    RectL m_ValueLabelRect;
    RectL m_ValueBox;
    RectL m_DateBox;

private:
    bool minuteType() const { return m_LineType == Minutes || m_LineType == MinutesToo; }
    bool monthTicks() const;
    void drawLastPriceTag(const RectL& strip, int probeWidth);
    void drawLabelBox(platform::Dc& dc, const RectL& box, const std::u16string& text);
};

} // namespace plotrix
