#include "tessel/frame/pane_update.h"

#include <algorithm>
#include <string_view>

namespace tessel {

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
        bar.SetPaneText(index, QString::fromUtf16(view.data(), qsizetype(std::min(view.size(), kPaneTextMax))), true);
    } else {
        bar.update();
    }
}

} // namespace tessel
