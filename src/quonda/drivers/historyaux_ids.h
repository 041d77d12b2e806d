#pragma once
// HistoryAux, the reader of one history registration: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::historyaux {

inline constexpr char16_t kClsid[] = u"{3D0D4B57-2B61-4A77-9C0E-6B1C2B9E5A11}";
inline constexpr char16_t kProgId[] = u"Quonda.HistoryAux.1";

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};
inline constexpr platform::DispMember kHandle{2, u"Handle"};
inline constexpr platform::DispMember kCount{3, u"Count"};
inline constexpr platform::DispMember kDataPtr{4, u"DataPtr"};
inline constexpr platform::DispMember kDeciamlPoint{5, u"DeciamlPoint"};
inline constexpr platform::DispMember kUpDate{6, u"UpDate"};
inline constexpr platform::DispMember kHandleInfo{7, u"HandleInfo"};
inline constexpr platform::DispMember kExc{8, u"Exc"};
inline constexpr platform::DispMember kSExc{9, u"sExc"};
inline constexpr platform::DispMember kSymbol{10, u"Symbol"};
inline constexpr platform::DispMember kName{11, u"Name"};
inline constexpr platform::DispMember kGetData{12, u"GetData"};
inline constexpr platform::DispMember kMinuteMerge{13, u"MinuteMerge"};
inline constexpr platform::DispMember kDrdType{14, u"DrdType"};
inline constexpr platform::DispMember kNDataPtr{15, u"NDataPtr"};
inline constexpr platform::DispMember kAppDate{16, u"AppDate"};
inline constexpr platform::DispMember kLastDate{17, u"LastDate"};
inline constexpr platform::DispMember kIsTrueVol{18, u"IsTrueVol"};
inline constexpr platform::DispMember kHaveDrdInfo{19, u"HaveDrdInfo"};

} // namespace quonda::historyaux
