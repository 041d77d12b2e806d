#pragma once
// Messages the owner-drawn controls send or post to the window they report to, and the property
// by which their menu items and buttons carry a command id.

#include "platform/wnd.h"

namespace basic {

constexpr platform::UINT WM_EDIT_ENTER = platform::WM_USER + 297;   // Enter in a DrawEditEnter
constexpr platform::UINT WM_QL_LINEDOWN = platform::WM_USER + 305;  // a ladder asks for the next line
constexpr platform::UINT WM_QL_LINEUP = platform::WM_USER + 306;    // a ladder asks for the line above
constexpr platform::UINT WM_CTRL_HOVER = platform::WM_USER + 307;   // the pointer over an edit or label

inline constexpr char kCommandProperty[] = "commandId";

} // namespace basic
