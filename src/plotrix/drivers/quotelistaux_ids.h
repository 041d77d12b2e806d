/*
 * Holds the identity of the quote list object and the number and name of each of its members.
 * QuoteListAuxDriver takes its class id and its rows from here, so caller and object agree as long
 * as both use this table. Apart from the shared handle row, the numbers run from 3 to 34 without a
 * gap, and each must stay unique because it selects the member.
 */
#pragma once
// The quote list panel (QuoteListAux): its symbols, fields, selection, paging and skin.
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::quotelistaux {

inline constexpr char16_t kClsid[] = u"{A8AA2F2F-7C5F-4DC8-9213-2BBE3576F366}";
// By COM convention the trailing number is the version of the class, and the next name, without
// it, stands for whichever version is registered as current.
inline constexpr char16_t kProgId[] = u"Plotrix.QuoteListAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.QuoteListAux";

// Taken from the common Aux table rather than numbered here, so one routine can attach any Aux
// object to a chart control.
inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
inline constexpr platform::DispMember kSaveReport{3, u"SaveReport"};
inline constexpr platform::DispMember kLoadField{4, u"LoadField"};
inline constexpr platform::DispMember kSaveField{5, u"SaveField"};
inline constexpr platform::DispMember kIsTQuote{6, u"IsTQuote"};
inline constexpr platform::DispMember kSetFieldFile{7, u"SetFieldFile"};
inline constexpr platform::DispMember kSetSymList{8, u"SetSymList"};
inline constexpr platform::DispMember kItemChange{9, u"ItemChange"};
inline constexpr platform::DispMember kMovePageUp{10, u"MovePageUp"};
inline constexpr platform::DispMember kMovePageDown{11, u"MovePageDown"};
inline constexpr platform::DispMember kMovePrev{12, u"MovePrev"};
inline constexpr platform::DispMember kMoveNext{13, u"MoveNext"};
// Its argument is passed by reference and receives a second result beside the returned row.
inline constexpr platform::DispMember kGetSelItem{14, u"GetSelItem"};
inline constexpr platform::DispMember kSetSelItem{15, u"SetSelItem"};
inline constexpr platform::DispMember kEditField{16, u"EditField"};
inline constexpr platform::DispMember kZoomIn{17, u"ZoomIn"};
inline constexpr platform::DispMember kZoomOut{18, u"ZoomOut"};
inline constexpr platform::DispMember kEditSkin{19, u"EditSkin"};
inline constexpr platform::DispMember kSaveColFont{20, u"SaveColFont"};
inline constexpr platform::DispMember kLoadColFont{21, u"LoadColFont"};
inline constexpr platform::DispMember kHotSelSym{22, u"HotSelSym"};
// Read as a property, without arguments.
inline constexpr platform::DispMember kHotSelhInfo{23, u"HotSelhInfo"};
// This row and the next two are written as separate boolean properties.
inline constexpr platform::DispMember kFoChDspLine{24, u"FoChDspLine"};
inline constexpr platform::DispMember kFoChNoFlash{25, u"FoChNoFlash"};
inline constexpr platform::DispMember kFoChFontCh{26, u"FoChFontCh"};
inline constexpr platform::DispMember kSetFontChMP{27, u"SetFontChMP"};
inline constexpr platform::DispMember kGetFontChMP{28, u"GetFontChMP"};
inline constexpr platform::DispMember kRunData{29, u"RunData"};
inline constexpr platform::DispMember kShowToolBar{30, u"ShowToolBar"};
inline constexpr platform::DispMember kToolBarCmd{31, u"ToolBarCmd"};
inline constexpr platform::DispMember kRegSymList{32, u"RegSymList"};
inline constexpr platform::DispMember kItemChangeC{33, u"ItemChangeC"};
inline constexpr platform::DispMember kClassName{34, u"ClassName"};

} // namespace plotrix::quotelistaux
