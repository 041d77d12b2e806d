#pragma once
// TickAux, the reader of one tick registration: its class identity and the number and name of each member.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::tickaux {

inline constexpr char16_t kClsid[] = u"{8E4C2F61-7A3B-4D1E-B5C9-2F6A1D7E3B42}";
inline constexpr char16_t kProgId[] = u"Quonda.TickAux.1";

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};
inline constexpr platform::DispMember kHandle{2, u"Handle"};
inline constexpr platform::DispMember kTickCount{3, u"TickCount"};
inline constexpr platform::DispMember kTickPtr{4, u"TickPtr"};
inline constexpr platform::DispMember kDeciamlPoint{5, u"DeciamlPoint"};
inline constexpr platform::DispMember kUpDate{6, u"UpDate"};
inline constexpr platform::DispMember kMinuteCount{7, u"MinuteCount"};
inline constexpr platform::DispMember kMinutePtr{8, u"MinutePtr"};
inline constexpr platform::DispMember kMakeMinute{9, u"MakeMinute"};
inline constexpr platform::DispMember kHandleInfo{10, u"HandleInfo"};
inline constexpr platform::DispMember kExc{11, u"Exc"};
inline constexpr platform::DispMember kSExc{12, u"sExc"};
inline constexpr platform::DispMember kSymbol{13, u"Symbol"};
inline constexpr platform::DispMember kName{14, u"Name"};
inline constexpr platform::DispMember kAvgPtr{15, u"AvgPtr"};
inline constexpr platform::DispMember kGetData{16, u"GetData"};
inline constexpr platform::DispMember kTime{17, u"Time"};
inline constexpr platform::DispMember kGetAvg{18, u"GetAvg"};
inline constexpr platform::DispMember kIndex{19, u"Index"};
inline constexpr platform::DispMember kRsts{20, u"Rsts"};
inline constexpr platform::DispMember kAppDate{21, u"AppDate"};
inline constexpr platform::DispMember kLastDate{22, u"LastDate"};
inline constexpr platform::DispMember kAutoExp{23, u"AutoExp"};

} // namespace quonda::tickaux
