/*
 * Recolours a status pane and optionally replaces its text, widening a fixed pane when the text
 * needs more room.
 */
#include "tessel/frame/pane_update.h"

#include <QFontMetrics>

#include <algorithm>
#include <string_view>

namespace tessel {

int PaneWidthFor(const basic::KT_StatusBar& bar, const QString& text)
{
    const QFontMetrics metrics(bar.font());
    // A text 60 wide with an average character of 6 needs 60 + 2 + 6 = 68.
    return metrics.horizontalAdvance(text) + 2 + metrics.averageCharWidth();
}

void SetPane(basic::KT_StatusBar& bar, unsigned paneId, const char16_t* text, platform::COLORREF top,
             platform::COLORREF bottom, platform::COLORREF textColor)
{
    const int index = bar.CommandToIndex(paneId);
    if (index < 0)
        return;
    if (bar.FindPaneColor(index))
        bar.SetPaneColor(index, top, bottom, textColor);
    else
        bar.AddPaneColor(index, top, bottom, textColor);
    if (text) {
        const std::u16string_view view(text);
        const QString shown = QString::fromUtf16(view.data(), qsizetype(std::min(view.size(), kPaneTextMax)));
        unsigned id = 0, style = 0;
        int width = 0;
        bar.GetPaneInfo(index, id, style, width);
        // Panes grow here but do not shrink: a need of 68 widens a pane of 50 and leaves one of 80
        // alone. The id and style just read are written back unchanged.
        if (!(style & basic::sbps::Stretch) && PaneWidthFor(bar, shown) > width)
            bar.SetPaneInfo(index, id, style, PaneWidthFor(bar, shown));
        bar.SetPaneText(index, shown, true);
    } else {
        // Without a new text the bar still has to repaint to show the new colours.
        bar.update();
    }
}

} // namespace tessel
