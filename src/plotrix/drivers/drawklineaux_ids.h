#pragma once
// The K-line chart (DrawKLineAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/barchart_ids.h"

namespace plotrix::drawklineaux {

inline constexpr char16_t kClsid[] = u"{5EC3E3F9-F77E-4393-B566-0D97D2C6BD1E}";
inline constexpr char16_t kProgId[] = u"Plotrix.DrawKLineAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.DrawKLineAux";

// OcxHandle, SetSymList, DataChange, HistoryData, SetCycleType, SetData, KeyDown, SetKLineData
// and SetStartLength: the rows both bar charts share.
using namespace barchart;

inline constexpr platform::DispMember kSetLineType{6, u"SetLineType"};
inline constexpr platform::DispMember kCheckPrLine{9, u"CheckPrLine"};
inline constexpr platform::DispMember kDrawLinePtr{10, u"DrawLinePtr"};
inline constexpr platform::DispMember kEditSkin{11, u"EditSkin"};
inline constexpr platform::DispMember kLoadColFont{12, u"LoadColFont"};
inline constexpr platform::DispMember kSaveColFont{13, u"SaveColFont"};
inline constexpr platform::DispMember kHistLong{14, u"HistLong"};
inline constexpr platform::DispMember kGetKLineType{15, u"GetKLineType"};
inline constexpr platform::DispMember kGetIndLineType{16, u"GetIndLineType"};
inline constexpr platform::DispMember kGetCycleType{17, u"GetCycleType"};
inline constexpr platform::DispMember kMinInfo{18, u"MinInfo"};
inline constexpr platform::DispMember kSetBtnMove{19, u"SetBtnMove"};
inline constexpr platform::DispMember kDrdType{20, u"DrdType"};
inline constexpr platform::DispMember kInterValBig{21, u"InterValBig"};
inline constexpr platform::DispMember kIsShowDown{22, u"IsShowDown"};
inline constexpr platform::DispMember kSetDrawDef{23, u"SetDrawDef"};
inline constexpr platform::DispMember kSetSymBolInfo{26, u"SetSymBolInfo"};
inline constexpr platform::DispMember kSetInd{27, u"SetInd"};
inline constexpr platform::DispMember kSaveInd{28, u"SaveInd"};
inline constexpr platform::DispMember kLoadInd{29, u"LoadInd"};

} // namespace plotrix::drawklineaux
