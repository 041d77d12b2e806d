#pragma once
// The indicator sub-chart (DrawIndAux): the same members as the K-line chart at numbers of its own.
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/barchart_ids.h"

namespace plotrix::drawindaux {

inline constexpr char16_t kClsid[] = u"{8C13EFCC-214B-4C3E-9974-6F742D74F8F6}";
inline constexpr char16_t kProgId[] = u"Plotrix.DrawIndAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.DrawIndAux";

// OcxHandle, SetSymList, DataChange, HistoryData, SetCycleType, SetData, KeyDown, SetKLineData
// and SetStartLength: the rows both bar charts share.
using namespace barchart;

inline constexpr platform::DispMember kSetLineType{6, u"SetLineType"};
inline constexpr platform::DispMember kSetCrossLine{9, u"SetCrossLine"};
inline constexpr platform::DispMember kLoadInd{10, u"LoadInd"};
inline constexpr platform::DispMember kSaveInd{11, u"SaveInd"};
inline constexpr platform::DispMember kEditSkin{12, u"EditSkin"};
inline constexpr platform::DispMember kLoadColFont{13, u"LoadColFont"};
inline constexpr platform::DispMember kSaveColFont{14, u"SaveColFont"};
inline constexpr platform::DispMember kHisLong{15, u"HisLong"};
inline constexpr platform::DispMember kGetLineType{16, u"GetLineType"};
inline constexpr platform::DispMember kIsShowInd{17, u"IsShowInd"};
inline constexpr platform::DispMember kSetInd{18, u"SetInd"};
inline constexpr platform::DispMember kGetCycleType{19, u"GetCycleType"};
inline constexpr platform::DispMember kMinInfo{20, u"MinInfo"};
inline constexpr platform::DispMember kSetBtnMove{21, u"SetBtnMove"};
inline constexpr platform::DispMember kDrdType{22, u"DrdType"};
inline constexpr platform::DispMember kInterValBig{23, u"InterValBig"};

} // namespace plotrix::drawindaux
