#pragma once
// The order object's class identity and members (the host's way to the trading windows): each
// number and name written once, for the object's bindings and for every host that calls it.

#include "platform/dispatch.h"

namespace ordaxis::com_order {

inline constexpr char16_t kClsid[] = u"{217F76FF-154F-4542-8362-A313C96F3DBA}";
inline constexpr char16_t kProgId[] = u"Ordaxis.COMOrder.1";

using platform::DispMember;

// Members (14 is not used). OcxHandle is a property: the trading control's address.
inline constexpr DispMember kOcxHandle{1, u"OcxHandle"};
inline constexpr DispMember kLogin{2, u"Login"};
// DlgMQuery and DlgQOrder take their window argument in and out: in, 0 or the handle of a host
// window that will hold the new window as a pane; out, the new window's handle.
inline constexpr DispMember kDlgMQuery{3, u"DlgMQuery"};
inline constexpr DispMember kDlgQOrder{4, u"DlgQOrder"};
inline constexpr DispMember kSendStockOrder{5, u"SendStockOrder"};
inline constexpr DispMember kGetAccount{6, u"GetAccount"};
inline constexpr DispMember kDlgSOrder{7, u"DlgSOrder"};
inline constexpr DispMember kLogOut{8, u"LogOut"};
inline constexpr DispMember kPointValue{9, u"PointValue"};
inline constexpr DispMember kDlgMAccountSet{10, u"DlgMAccountSet"};
inline constexpr DispMember kDlgForeign{11, u"DlgForeign"};
inline constexpr DispMember kFuturesOrderDlg{12, u"FuturesOrderDlg"};
inline constexpr DispMember kDlgUserService{13, u"DlgUserService"};
inline constexpr DispMember kDlgStrategyOrder{15, u"DlgStrategyOrder"};
inline constexpr DispMember kDlgNOrder{16, u"DlgNOrder"};
inline constexpr DispMember kDlgNReport{17, u"DlgNReport"};
inline constexpr DispMember kDlgOrderSet{18, u"DlgOrderSet"};
inline constexpr DispMember kDlgAutoSendOrderDlg{19, u"DlgAutoSendOrderDlg"};
inline constexpr DispMember kIsCheckLogin{20, u"IsCheckLogin"};

} // namespace ordaxis::com_order
