#pragma once
// The trading script's order object: its class identity and members, each number and name
// written once, for the object's bindings and for the script host that stands in front of it.

#include "platform/dispatch.h"

namespace ordaxis::trade_script {

inline constexpr char16_t kClsid[] = u"{5DA46938-D529-4298-9AFC-32D0063DA144}";
inline constexpr char16_t kProgId[] = u"Ordaxis.CQVTradeScript.1";

using platform::DispMember;

inline constexpr DispMember kSendOrder{1, u"SendOrder"};
inline constexpr DispMember kPutOcxHandle{2, u"put_OcxHandle"};
inline constexpr DispMember kSendStockOrder{3, u"SendStockOrder"};
inline constexpr DispMember kSendFutureOrder{4, u"SendFutureOrder"};
// Read-only: why the last order was not sent, empty when it was. The script host reads it to
// log a refusal; scripts do not see it.
inline constexpr DispMember kLastRefusal{5, u"LastRefusal"};

} // namespace ordaxis::trade_script
