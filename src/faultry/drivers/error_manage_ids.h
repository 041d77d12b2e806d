#pragma once
// The error reporter's IErrorManage object: its class identity and members, each written once.
// The object binds its members from these rows; hosts call it through them. Out parameters are
// addresses.

#include "platform/dispatch.h"

namespace faultry::errormanage {

inline constexpr char16_t kClsid[] = u"{446DEDA2-D4A2-438C-BCEB-8D96474A67B9}";
inline constexpr char16_t kProgId[] = u"Faultry.ErrorManage";

// Get and put, VARIANT_BOOL.
inline constexpr platform::DispMember kDetailed{1, u"Detailed"};
// (ULONG number)
inline constexpr platform::DispMember kAddIgnoreErrNumber{2, u"AddIgnoreErrNumber"};
// (ULONG number, VARIANT_BOOL* found)
inline constexpr platform::DispMember kDelIgnoreErrNumber{3, u"DelIgnoreErrNumber"};
// (LONG* count)
inline constexpr platform::DispMember kGetIgnoreErrNumberCount{4, u"GetIgnoreErrNumberCount"};
// (LONG index, ULONG* number)
inline constexpr platform::DispMember kGetIgnoreErrNumber{5, u"GetIgnoreErrNumber"};

} // namespace faultry::errormanage
