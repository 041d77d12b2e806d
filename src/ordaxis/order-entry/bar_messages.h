#pragma once
// What an input bar tells its host window. All are sent (the host answers before the bar goes
// on) except WM_BAR_SEND, which is posted; wParam and lParam are 0 unless said.

#include "platform/wnd.h"

namespace ordaxis {

constexpr platform::UINT WM_BAR_SYMTREE = platform::WM_USER + 256;     // the symbol picker button
constexpr platform::UINT WM_BAR_DETAIL = platform::WM_USER + 257;      // the detail-list button
constexpr platform::UINT WM_BAR_SEND = platform::WM_USER + 258;        // Confirm on a complete order (posted)
constexpr platform::UINT WM_BAR_KINDCHANGE = platform::WM_USER + 259;  // the trade mode changed
constexpr platform::UINT WM_BAR_ENDFIND = platform::WM_USER + 260;     // the symbol or price field let go
constexpr platform::UINT WM_BAR_STOCKMODE = platform::WM_USER + 261;   // a symbol item was chosen
constexpr platform::UINT WM_BAR_STOCKMODE2 = platform::WM_USER + 262;  // the quantity field let go
constexpr platform::UINT WM_BAR_SYMTEXT = platform::WM_USER + 264;     // the symbol text was typed
constexpr platform::UINT WM_BAR_PRICEEDIT = platform::WM_USER + 274;   // lParam: the price edit (QLineEdit*)
constexpr platform::UINT WM_BAR_PRICEFOCUS = platform::WM_USER + 276;  // the price field took the focus

} // namespace ordaxis
