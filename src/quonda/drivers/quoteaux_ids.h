#pragma once
// QuoteAux, the reader of one quote registration: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::quoteaux {

inline constexpr char16_t kClsid[] = u"{A8F28312-6EEE-41EA-BDC9-B949C7813320}";
inline constexpr char16_t kProgId[] = u"Quonda.QuoteAux.1";

inline constexpr platform::DispMember kHandle{1, u"Handle"};
inline constexpr platform::DispMember kOcxHandle{2, u"OcxHandle"};
inline constexpr platform::DispMember kGetData{3, u"GetData"};
inline constexpr platform::DispMember kGetDataString{4, u"GetDataString"};
inline constexpr platform::DispMember kGetSymbol{5, u"GetSymbol"};
inline constexpr platform::DispMember kGetName{6, u"GetName"};
inline constexpr platform::DispMember kDeciamlPoint{7, u"DeciamlPoint"};
inline constexpr platform::DispMember kEnumLastData{8, u"EnumLastData"};
inline constexpr platform::DispMember kEnumLastDataString{9, u"EnumLastDataString"};
inline constexpr platform::DispMember kHandleInfo{10, u"HandleInfo"};
inline constexpr platform::DispMember kExch{11, u"Exch"};
inline constexpr platform::DispMember kSExch{12, u"sExch"};
inline constexpr platform::DispMember kUpDateDQqtebs{13, u"UpDateDQqtebs"};
inline constexpr platform::DispMember kDQqtebsCount{14, u"DQqtebsCount"};
inline constexpr platform::DispMember kGetDQqtebsData{15, u"GetDQqtebsData"};

} // namespace quonda::quoteaux
