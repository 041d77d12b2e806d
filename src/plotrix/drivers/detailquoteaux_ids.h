/*
 * Gives the panel's members as rows of dispatch number and name, which the panel's driver hands to
 * its method, get and put calls. The numbers belong to this object alone: 9 is GetRunData here but
 * ZoomIn on the intensity panel, so a row from another panel's table must not be used in its
 * place. A row does not say whether its member is a method or a property; the caller has to know.
 */
#pragma once
// The detail quote panel (DetailQuoteAux): best prices, tick details and the run data it keeps.
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::detailquoteaux {

inline constexpr char16_t kClsid[] = u"{8260A6F8-0C2A-4C66-9CD9-A70A3E25266E}";
inline constexpr char16_t kProgId[] = u"Plotrix.DetailQuoteAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.DetailQuoteAux";

// Shared with the other panels, which lets one helper attach any of them to a chart control.
inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSetSymList{2, u"SetSymList"};
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};
// A property: the driver reads and writes it through this one row, as it does SubType.
inline constexpr platform::DispMember kIType{4, u"iType"};
inline constexpr platform::DispMember kSetTickList{5, u"SetTickList"};
inline constexpr platform::DispMember kAddTick{6, u"AddTick"};
inline constexpr platform::DispMember kMovePageUp{7, u"MovePageUp"};
inline constexpr platform::DispMember kMovePageDown{8, u"MovePageDown"};
inline constexpr platform::DispMember kGetRunData{9, u"GetRunData"};
inline constexpr platform::DispMember kSetRunData{10, u"SetRunData"};
inline constexpr platform::DispMember kZoomIn{11, u"ZoomIn"};
inline constexpr platform::DispMember kZoomOut{12, u"ZoomOut"};
// Save comes before load here, the reverse of the intraday chart, where load is 11 and save is 12.
inline constexpr platform::DispMember kSaveColFont{13, u"SaveColFont"};
inline constexpr platform::DispMember kLoadColFont{14, u"LoadColFont"};
inline constexpr platform::DispMember kEditSkin{15, u"EditSkin"};
inline constexpr platform::DispMember kRunData{16, u"RunData"};
inline constexpr platform::DispMember kPageCount{17, u"PageCount"};
inline constexpr platform::DispMember kPage{18, u"Page"};
inline constexpr platform::DispMember kFindInTime{19, u"FindInTime"};
inline constexpr platform::DispMember kLastDataTime{20, u"LastDataTime"};
inline constexpr platform::DispMember kRegTick{21, u"RegTick"};
inline constexpr platform::DispMember kItemChangeC{22, u"ItemChangeC"};
inline constexpr platform::DispMember kAddTickC{23, u"AddTickC"};
inline constexpr platform::DispMember kSetTickListC{24, u"SetTickListC"};
// Called as a method in spite of the prefix in its name, while LastDataTime above is read as a
// property.
inline constexpr platform::DispMember kGetFirstDataTime{25, u"get_FirstDataTime"};
inline constexpr platform::DispMember kSubType{26, u"SubType"};

} // namespace plotrix::detailquoteaux
