#pragma once
// Status-pane updates of the main frame: every change of a pane's colours or text goes through
// one frame message (WM_PANEUPDATE) carrying a heap block, so callers deep inside event handlers
// take the same path as the frame's own timers.

#include "basic/controls/kt_statusbar.h"
#include "platform/wnd.h"

#include <cstdint>
#include <string_view>

namespace tessel {

constexpr platform::UINT WM_PANEUPDATE = 0xA402;

// Pane ids of the main frame's status bar, left to right.
constexpr unsigned PANE_QUOTE_LINK = 101;
constexpr unsigned PANE_TRADE_LINK = 102;
constexpr unsigned PANE_NOTICE = 104;
constexpr unsigned PANE_TRAFFIC = 103;
constexpr unsigned PANE_SUPPLIER = 36000;
constexpr unsigned PANE_CLOCK = 105;

constexpr std::size_t kPaneTextUnits = 200;
// A first text unit of this value leaves the pane's text as it is.
constexpr char16_t kPaneTextUnchanged = 1;

#pragma pack(push, 1)
struct PaneUpdateData {
    std::int32_t paneId;
    std::int32_t topColor;
    std::int32_t bottomColor;
    std::int32_t textColor;
    char16_t text[kPaneTextUnits];   // NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(PaneUpdateData) == 416);

struct PaneUpdateBlock {
    std::int32_t message = WM_PANEUPDATE;
    PaneUpdateData* data = nullptr;
    std::int32_t size = sizeof(PaneUpdateData);
};

// A new block for the pane; text null keeps the pane's text, a longer text is cut to 199 units.
PaneUpdateBlock* makePaneUpdate(const char16_t* text, unsigned paneId, platform::COLORREF top,
                                platform::COLORREF bottom, platform::COLORREF textColor);
// Applies the block to the bar and frees it in any case. A pane id the bar does not have
// changes nothing.
void applyPaneUpdate(basic::KT_StatusBar& bar, PaneUpdateBlock* block);

} // namespace tessel
