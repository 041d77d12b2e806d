#pragma once
// Window messages, command-queue record types and timer ids of the data-centre control.

#include "quonda/drivers/quondactrl_ids.h"

#include "platform/wnd.h"

#include <cstdint>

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
constexpr platform::UINT_PTR kTimerPacedLogin = 4101; // a login held back by the 4 s pacing

// Periods of the command and send timers (the send timer slows down when the server lags).
constexpr UINT kQueueTickMs = 100;
constexpr UINT kSlowSendTickMs = 1500;
// A long send queue waits while the server has been silent this long.
constexpr int64_t kServerSilentMs = 1000;

// OnQuoteNotice main types of the link and the send queue.
constexpr int kNoticeLink = 4097;   // 1 connecting, 2 connected, 3 connect failed, 4 link lost
constexpr int kNoticeSend = 4098;   // 1 slow sending, 2 slow tick, 3 normal again
constexpr int kNoticeLogin = 14;
constexpr int kNoticeTransfer = 15;

} // namespace quonda

namespace quonda {

// Records posted with the messages above, by address in lParam; allocated with malloc by the
// poster and freed by the control after it has handled them.
#pragma pack(push, 1)
struct NoticeRecord {   // KT_MSG_NOTICE; Flag -1: ObjHandle is a malloc'ed block freed after
    int32_t MainType;
    int32_t SubType;
    int64_t ObjHandle;
    int32_t Flag;
};
struct QuoteRecord {    // KT_MSG_QUOTE
    int64_t hRegQuote;
    int16_t mType;
    int16_t sType;
};
struct SymChangeRecord { // KT_MSG_SYMCHANGE
    int64_t hInfoPtr;
    int32_t Count;
    int64_t hWnd;
};
struct CloudSynRecord { // KT_MSG_CLOUDSYN
    uint16_t Msg;
    int64_t pData;
    uint64_t LongPtr;
};
struct DataRecord {     // KT_MSG_TICK and KT_MSG_HISTORY; pData is a malloc'ed block freed after
    int64_t hRegHis;
    int64_t pData;
};
struct CallbackRecord { // KT_MSG_CALLBACK
    void (*Function)(void*);
    void* Argument;
};
#pragma pack(pop)
// KT_MSG_FINDKEY, sent by the keyboard hook: the hook code, the key message and the address
// of the low-level keyboard record (platform::KBDLLHOOKSTRUCT).
struct FindKeyRecord {
    int32_t code;
    int32_t wParam;
    int64_t lParam;
};
static_assert(sizeof(FindKeyRecord) == 16);
static_assert(sizeof(NoticeRecord) == 20);
static_assert(sizeof(QuoteRecord) == 12);
static_assert(sizeof(SymChangeRecord) == 20);
static_assert(sizeof(CloudSynRecord) == 18);
static_assert(sizeof(DataRecord) == 16);

// The events of _DQuondaEvents, from the control's table.
using quondactrl::kOnQuoteNotice, quondactrl::kOnServerCmd, quondactrl::kOnData, quondactrl::kOnSendCmd, quondactrl::kOnTick,
    quondactrl::kOnHistory, quondactrl::kOnQuote, quondactrl::kOnSymbolChange, quondactrl::kOnCloudsSyn;

} // namespace quonda
