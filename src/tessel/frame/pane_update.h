#pragma once
// Status-pane updates of the main frame: a change of a pane's colours and, unless no text is
// given, of its text, made by a direct call on the bar wherever it comes from (the frame's
// timers, the link events, the login windows).

#include "basic/controls/kt_statusbar.h"
#include "platform/gdi.h"

#include <QString>

#include <cstddef>

namespace tessel {

// Pane ids of the main frame's status bar, left to right.
constexpr unsigned PANE_QUOTE_LINK = 101;
constexpr unsigned PANE_TRADE_LINK = 102;
constexpr unsigned PANE_NOTICE = 104;
constexpr unsigned PANE_TRAFFIC = 103;
constexpr unsigned PANE_SUPPLIER = 36000;
constexpr unsigned PANE_CLOCK = 105;

// A pane shows at most this many text units; a longer text is cut.
constexpr std::size_t kPaneTextMax = 199;

// The width a pane needs to show a text whole in the bar's font: the text, its border and a
// little air.
int PaneWidthFor(const basic::KT_StatusBar& bar, const QString& text);

// Gives the pane its colours and, unless text is null, the text. A pane id the bar does not have
// changes nothing. A pane of fixed width too narrow for the text (a server's name in it, a
// language's longer words) widens to hold it; the stretching pane elides instead.
void SetPane(basic::KT_StatusBar& bar, unsigned paneId, const char16_t* text, platform::COLORREF top,
             platform::COLORREF bottom, platform::COLORREF textColor);

} // namespace tessel
