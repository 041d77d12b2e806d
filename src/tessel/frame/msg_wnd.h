#pragma once
// The frame's windows use the platform's message window.

#include "platform/msg_wnd.h"

namespace tessel {

using MsgWnd = platform::MsgWnd;

} // namespace tessel
