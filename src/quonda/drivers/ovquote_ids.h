#pragma once
// OVQuote, the scripts' quote object: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::ovquote {

inline constexpr char16_t kClsid[] = u"{22F83465-590F-4615-8998-BB7188FCBA75}";
inline constexpr char16_t kProgId[] = u"Quonda.OVQuote.1";

inline constexpr platform::DispMember kRegSymbol{1, u"RegSymbol"};
inline constexpr platform::DispMember kCloseSymbol{2, u"CloseSymbol"};
inline constexpr platform::DispMember kGetData{3, u"GetData"};

} // namespace quonda::ovquote
