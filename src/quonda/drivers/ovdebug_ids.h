#pragma once
// OVDebug, the scripts' log object: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::ovdebug {

inline constexpr char16_t kClsid[] = u"{723CAB96-675A-4DDF-AB9C-59B5FCB839CE}";
inline constexpr char16_t kProgId[] = u"Quonda.OVDebug.1";

inline constexpr platform::DispMember kShowLog{1, u"ShowLog"};
inline constexpr platform::DispMember kSaveLog{2, u"SaveLog"};
inline constexpr platform::DispMember kClearLog{3, u"ClearLog"};

} // namespace quonda::ovdebug
