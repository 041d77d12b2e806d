#pragma once
// DrawQuerybar: the query cross-hair of a K-line chart, a horizontal and a vertical one-pixel
// line through the cursor drawn by inverting the pixels under them, so that drawing the same
// cross-hair again removes it. The pane draws nothing into the chart's memory image: the
// control calls it over the screen copy of that image after each paint and on every cursor
// move, and a paint of the image forgets the cross-hair it held (DrawPane).

#include "plotrix/panes/drawkline.h"

#include "platform/dc.h"

#include <QRect>

#include <vector>

namespace plotrix {

class DrawQuerybar : public DrawKLine {
public:
    DrawQuerybar();

    // The chart's image was painted anew, so no cross-hair is on it any more.
    void DrawPane(bool background) override;
    // Removes the last cross-hair drawn on `dc` and draws the one at (x, y), while the
    // cross-hair switch (m_CrossLine) is on. Nothing happens unless the cursor's bar lies
    // within the data.
    void DrawCrossHair(platform::Dc& dc, int32_t x, int32_t y);
    // The strips the cross-hair at (x, y) covers (none outside the plot or its margins): what
    // a move has to repaint on the screen.
    std::vector<QRect> CrossHairRects(int32_t x, int32_t y) const;

    KtLangText m_QueryText;
    uint8_t m_CrossLine = 0; // the cross-hair switch: on while the cursor is followed
    int32_t m_LastX = -1;
    int32_t m_LastY = -1;
    int32_t m_CrossX = -1;
    int32_t m_CrossY = -1;

private:
    // The top and bottom margins in which no horizontal line is drawn.
    int margin() const;
    int textHeight() const;
};

} // namespace plotrix
