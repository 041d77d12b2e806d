#include "tessel/frame/pane_update.h"

#include <algorithm>
#include <memory>

namespace tessel {

PaneUpdateBlock* makePaneUpdate(const char16_t* text, unsigned paneId, platform::COLORREF top,
                                platform::COLORREF bottom, platform::COLORREF textColor)
{
    auto data = std::make_unique<PaneUpdateData>();
    *data = PaneUpdateData{};
    data->paneId = static_cast<std::int32_t>(paneId);
    data->topColor = static_cast<std::int32_t>(top);
    data->bottomColor = static_cast<std::int32_t>(bottom);
    data->textColor = static_cast<std::int32_t>(textColor);
    if (text) {
        const std::u16string_view view(text);
        const std::size_t n = std::min(view.size(), kPaneTextUnits - 1);
        std::copy_n(view.data(), n, data->text);
        data->text[n] = 0;
    } else {
        data->text[0] = kPaneTextUnchanged;
    }
    auto* block = new PaneUpdateBlock;
    block->data = data.release();
    return block;
}

void applyPaneUpdate(basic::KT_StatusBar& bar, PaneUpdateBlock* block)
{
    std::unique_ptr<PaneUpdateBlock> owned(block);
    if (!block || !block->data)
        return;
    std::unique_ptr<PaneUpdateData> data(block->data);
    const int index = bar.CommandToIndex(static_cast<unsigned>(data->paneId));
    if (index < 0)
        return;
    const auto colour = [](std::int32_t c) { return static_cast<platform::COLORREF>(c); };
    if (bar.FindPaneColor(index))
        bar.SetPaneColor(index, colour(data->topColor), colour(data->bottomColor), colour(data->textColor));
    else
        bar.AddPaneColor(index, colour(data->topColor), colour(data->bottomColor), colour(data->textColor));
    data->text[kPaneTextUnits - 1] = 0;
    if (data->text[0] != kPaneTextUnchanged)
        bar.SetPaneText(index, QString::fromUtf16(data->text), true);
    else
        bar.update();
}

} // namespace tessel
