#pragma once
// NMessage, the reader of the news records: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::nmessage {

inline constexpr char16_t kClsid[] = u"{85963A9E-827C-4501-AB60-6204B2DF7F5C}";
inline constexpr char16_t kProgId[] = u"Quonda.NMessage.1";

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};
inline constexpr platform::DispMember kGetValue{2, u"GetValue"};

} // namespace quonda::nmessage
