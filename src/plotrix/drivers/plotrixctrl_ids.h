#pragma once
// The chart control: the application type that picks its panels, the host's commands, its window
// handle for the Aux objects, and the events it fires.
// Its class identity and member numbers, written once: the object binds its members from these
// rows and its hosts call it through them.

#include "platform/dispatch.h"

namespace plotrix::plotrixctrl {

inline constexpr char16_t kClsid[] = u"{5CC98B75-F00A-42DA-95B7-C0D614A99420}";
inline constexpr char16_t kProgId[] = u"PLOTRIX.PlotrixCtrl.1";
inline constexpr char16_t kProgIdIndependent[] = u"PLOTRIX.PlotrixCtrl";

inline constexpr platform::DispMember kRefresh{-550, u"Refresh"};
inline constexpr platform::DispMember kAppType{1, u"AppType"};
inline constexpr platform::DispMember kGetAppType{3, u"Get_AppType"};
inline constexpr platform::DispMember kSetAppType{4, u"SetAppType"};
inline constexpr platform::DispMember kSendCommand{5, u"SendCommand"};
inline constexpr platform::DispMember kGetHandle{6, u"GetHandle"};
inline constexpr platform::DispMember kSetQuoteOcxHandle{7, u"SetQuoteOcxHandle"};
inline constexpr platform::DispMember kTickChange{8, u"TickChange"};
inline constexpr platform::DispMember kSetQuoteOcx{9, u"SetQuoteOcx"};
inline constexpr platform::DispMember kAddHandle{10, u"AddHandle"};
inline constexpr platform::DispMember kDeleteHandle{11, u"DeleteHandle"};
inline constexpr platform::DispMember kGetBkColor{12, u"GetBkColor"};

// Its events.
namespace event {

inline constexpr platform::DispMember kMouseUp{-607, u"MouseUp"};
inline constexpr platform::DispMember kMouseMove{-606, u"MouseMove"};
inline constexpr platform::DispMember kMouseDown{-605, u"MouseDown"};
inline constexpr platform::DispMember kKeyDown{-602, u"KeyDown"};
inline constexpr platform::DispMember kSymbolChange{1, u"SymbolChange"};
inline constexpr platform::DispMember kItemCheck{2, u"ItemCheck"};
inline constexpr platform::DispMember kItemDbCheck{3, u"ItemDbCheck"};
inline constexpr platform::DispMember kOnData{4, u"OnData"};
inline constexpr platform::DispMember kOnKeyDownData{5, u"OnKeyDownData"};
inline constexpr platform::DispMember kOnLButtonDownData{6, u"OnLButtonDownData"};
inline constexpr platform::DispMember kOnDrawLineData{7, u"OnDrawLineData"};
inline constexpr platform::DispMember kOnInterValBig{8, u"OnInterValBig"};
inline constexpr platform::DispMember kOnCommand{9, u"OnCommand"};
inline constexpr platform::DispMember kOnDDETrading{10, u"OnDDETrading"};
inline constexpr platform::DispMember kOnDrawItem{11, u"OnDrawItem"};

} // namespace event

} // namespace plotrix::plotrixctrl
