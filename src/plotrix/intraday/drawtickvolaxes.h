#pragma once
// The intraday volume axes. The left one shows the largest volume ("MAX") and, while the day
// runs, the newest minute's volume ("LMV"); the right one labels the volume grid lines, or
// shows the newest minute's volume when the cell is too low for labels, and draws the volume
// at the cursor. Both read the newest minute from the price pane they are given.

#include "plotrix/intraday/drawtickvol.h"

#include <string>

namespace plotrix {

class DrawTick;

// What both volume axes share: the price pane, the live-refresh flag and the "LMV" texts.
class DrawTickVolAxis : public DrawTickVolWall {
public:
    DrawTick* m_PricePane = nullptr;
    uint8_t m_LmvShown = 0;
    uint8_t m_LiveRefresh = 0;

protected:
    // Whether the price pane's day is still running (its newest minute has a slot after it).
    bool dayRunning() const;
    // "LMV" at row `top` and the newest minute's volume ("--" when missing) under it.
    void drawNewest(platform::Dc& dc, const RectL& cell, int top, int cy);
    // The volume as the panes write it.
    std::u16string volumeText(double v);
    // Whether the volume range can be labelled.
    bool rangeLabelled() const;
};

class DrawTickVolLBar : public DrawTickVolAxis {
public:
    void DrawPane(bool erase) override;
};

class DrawTickVolRBar : public DrawTickVolAxis {
public:
    void DrawPane(bool erase) override;
    // The volume at row y in a box in the right axis, drawn on the window when y lies in the
    // cell; the label before is removed by copying its place back from the memory image.
    void DrawCursorValue(int y, bool skip, platform::Dc& window);

    RectL m_PrevLabelRect;
    uint8_t m_LabelShown = 0;
};

} // namespace plotrix
