#pragma once
// Window messages, command-queue record types and timer ids of the data-centre control.

#include "platform/wnd.h"

namespace quonda {

using platform::UINT;

// Posted to (or sent to) the control window.
constexpr UINT KT_MSG_NOTICE = 1032;
constexpr UINT KT_MSG_QUOTE = 1033;
constexpr UINT KT_MSG_SYMCHANGE = 1034;
constexpr UINT KT_MSG_TIMER = 1035;
constexpr UINT KT_MSG_STATUS = 1036;
constexpr UINT KT_MSG_CLOUDSYN = 1037;
constexpr UINT KT_MSG_TICK = 1039;
constexpr UINT KT_MSG_HISTORY = 1040;
constexpr UINT KT_MSG_RECEIVED = 1041;
constexpr UINT KT_MSG_CALLBACK = 1042;
constexpr UINT KT_MSG_FINDKEY = 62705;

// Record types of the command, receive and send queues.
constexpr int KT_CMD_CONNECT = 1025;
constexpr int KT_CMD_LOGIN = 1027;
constexpr int KT_CMD_FRAME = 1028;
constexpr int KT_CMD_RECONNECT = 1029;
constexpr int KT_CMD_SLINKOFF = 1038;

// Timers of the control window.
constexpr platform::UINT_PTR kTimerWatchdog = 4097;  // 10 s, after an accepted login
constexpr platform::UINT_PTR kTimerReconnect = 4098; // 5 s, after a login is sent
constexpr platform::UINT_PTR kTimerCommands = 4099;  // 100 ms
constexpr platform::UINT_PTR kTimerSend = 4100;      // 100 ms, 1,500 ms in slow mode

// OnQuoteNotice main types of the link and the send queue.
constexpr int kNoticeLink = 4097;   // 1 connecting, 2 connected, 3 connect failed, 4 link lost
constexpr int kNoticeSend = 4098;   // 1 slow sending, 2 slow tick, 3 normal again
constexpr int kNoticeLogin = 14;
constexpr int kNoticeTransfer = 15;

} // namespace quonda
