/*
 * Gives the intraday chart's members as rows of dispatch number and name for the chart's driver.
 * SetSymList is 4 here, where the quote panels have it at 2, and TickChange is 6, where the
 * contest strip has it at 3, so the tables cannot stand in for each other.
 */
#pragma once
// The intraday chart (DrawTickAux).
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::drawtickaux {

inline constexpr char16_t kClsid[] = u"{E216679E-AED7-48D5-9F92-A73C80B6799C}";
inline constexpr char16_t kProgId[] = u"Plotrix.DrawTickAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.DrawTickAux";

inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSaveFile{2, u"SaveFile"};
inline constexpr platform::DispMember kLoadFile{3, u"LoadFile"};
inline constexpr platform::DispMember kSetSymList{4, u"SetSymList"};
// Written by this method and read back by another, GetLineType at 15; DrawTickType at 16 is
// instead one property for both directions.
inline constexpr platform::DispMember kSetLineType{5, u"SetLineType"};
inline constexpr platform::DispMember kTickChange{6, u"TickChange"};
// A method called without arguments, apart from the IsShowAve property at 13.
inline constexpr platform::DispMember kAveLine{7, u"AveLine"};
inline constexpr platform::DispMember kSetMaketSymList{8, u"SetMaketSymList"};
inline constexpr platform::DispMember kGetData{9, u"GetData"};
inline constexpr platform::DispMember kEditSkin{10, u"EditSkin"};
// Separate from the SaveFile and LoadFile pair at 2 and 3; the driver's font and colour calls use
// these two.
inline constexpr platform::DispMember kLoadColFont{11, u"LoadColFont"};
inline constexpr platform::DispMember kSaveColFont{12, u"SaveColFont"};
inline constexpr platform::DispMember kIsShowAve{13, u"IsShowAve"};
inline constexpr platform::DispMember kIsShowLay{14, u"IsShowLay"};
inline constexpr platform::DispMember kGetLineType{15, u"GetLineType"};
inline constexpr platform::DispMember kDrawTickType{16, u"DrawTickType"};
inline constexpr platform::DispMember kSetDrawDef{17, u"SetDrawDef"};
inline constexpr platform::DispMember kSetTickData{18, u"SetTickData"};
inline constexpr platform::DispMember kAutoExp{19, u"AutoExp"};
inline constexpr platform::DispMember kRunData{20, u"RunData"};
inline constexpr platform::DispMember kDrawVol{21, u"DrawVol"};

} // namespace plotrix::drawtickaux
