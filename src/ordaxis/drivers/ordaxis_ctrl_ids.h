/*
 * Binds the operations and events of the trading control to their dispatch numbers and names.
 * CDOrdaxis passes the class id to its base class and invokes members through these entries;
 * PointOrderDriver uses them for orders and account queries. Members and events are numbered
 * apart, so one number may stand in both lists: 4 is LognOut as a member and GetApiData as an
 * event. The control and its callers must agree on each entry, or a call reaches another member or
 * none.
 */
#pragma once
// The trading control's class identity, its members and its events: each number and name written
// once, for the control's bindings and for every host that calls it or listens to it.

#include "platform/dispatch.h"

namespace ordaxis::ctrl {

inline constexpr char16_t kClsid[] = u"{284A6869-E2DB-4437-A627-9EF0196FE948}";
inline constexpr char16_t kProgId[] = u"ORDAXIS.OrdaxisCtrl.1";

using platform::DispMember;

// Members (2, 3, 6, 8, 11, 12, 28, 29, 43 and 44 are not used).
inline constexpr DispMember kAboutBox{-552, u"AboutBox"};
inline constexpr DispMember kInit{1, u"Init"};
inline constexpr DispMember kLognOut{4, u"LognOut"};
inline constexpr DispMember kGetOpenInterest{5, u"GetOpenInterest"};
// The order object has a Login too, under number 2, so an entry must come from the table of the
// object being called.
inline constexpr DispMember kLogin{7, u"Login"};
inline constexpr DispMember kChangeOrder{9, u"ChangeOrder"};
inline constexpr DispMember kGetReport{10, u"GetReport"};
// CDOrdaxis reads the answer as a 64-bit integer.
inline constexpr DispMember kGetHandle{13, u"GetHandle"};
inline constexpr DispMember kCancelOrder{14, u"CancelOrder"};
inline constexpr DispMember kAddHWnd{15, u"AddHWnd"};
inline constexpr DispMember kDelHWnd{16, u"DelHWnd"};
inline constexpr DispMember kSetQuoteOcxHandle{17, u"SetQuoteOcxHandle"};
inline constexpr DispMember kSendStockOrder{18, u"SendStockOrder"};
inline constexpr DispMember kSendFutureOrder{19, u"SendFutureOrder"};
inline constexpr DispMember kSendFutureOrder_S{20, u"SendFutureOrder_S"};
// Takes nine arguments by position: commodity handle, tran, oType, buySell, price, qty, fordt,
// prcml and dayTrade. PointOrderDriver sends SheetOrder the same nine in the same order, so a
// change to one list concerns both.
inline constexpr DispMember kPointValueOrder{21, u"PointValueOrder"};
// Its one argument, the folder, is a text passed through narrowRef.
inline constexpr DispMember kSetOrderPath{22, u"SetOrderPath"};
inline constexpr DispMember kPraLogIn{23, u"PraLogIn"};
inline constexpr DispMember kRequestStoryHinfo{24, u"RequestStoryHinfo"};
inline constexpr DispMember kKtPreTranslateMessage{25, u"KtPreTranslateMessage"};
// Takes an account type letter, such as 'F' for futures, and its answer is read as a Bstr.
inline constexpr DispMember kAccQuery{26, u"AccQuery"};
inline constexpr DispMember kSaveWindowPoint{27, u"SaveWindowPoint"};
inline constexpr DispMember kOrderLogoutWithAccount{30, u"OrderLogoutWithAccount"};
inline constexpr DispMember kSendForeignOrder{31, u"SendForeignOrder"};
// CDOrdaxis hands the resulting Variant on unconverted, so its caller has to deal with the type.
inline constexpr DispMember kGetData{32, u"GetData"};
// The same call as SetQuoteOcxHandle, under a second number and name.
inline constexpr DispMember kSetQuoteOcxH{33, u"SetQuoteOcxH"};
inline constexpr DispMember kGetQuoteAux{34, u"GetQuoteAux"};
inline constexpr DispMember kGetQtegrpAux{35, u"GetQtegrpAux"};
inline constexpr DispMember kGetSymbolAux{36, u"GetSymbolAux"};
inline constexpr DispMember kVQGetHInfo{37, u"VQGetHInfo"};
inline constexpr DispMember kGetApiPoint{38, u"GetApiPoint"};
inline constexpr DispMember kFindCommoditySym{39, u"FindCommoditySym"};
inline constexpr DispMember kCloseSymbol{40, u"CloseSymbol"};
inline constexpr DispMember kRegSymbol2{41, u"RegSymbol2"};
inline constexpr DispMember kDelFindSymbolDlg{42, u"DelFindSymbolDlg"};
inline constexpr DispMember kSpecialSendStockOrder{45, u"SpecialSendStockOrder"};
inline constexpr DispMember kSpecialSendFutureOrder{46, u"SpecialSendFutureOrder"};
inline constexpr DispMember kRegClassify{47, u"RegClassify"};
inline constexpr DispMember kGetOcxCtrlData{48, u"GetOcxCtrlData"};
// The order object's member of this name has number 13.
inline constexpr DispMember kDlgUserService{49, u"DlgUserService"};
// PointValueOrder for an order row of a spreadsheet: its SheetOrderResult, no refusal's box.
inline constexpr DispMember kSheetOrder{50, u"SheetOrder"};

// Events.
inline constexpr DispMember kDealFunData{1, u"DealFunData"};
inline constexpr DispMember kOnConnect{2, u"OnConnect"};
inline constexpr DispMember kOnMainEvent{3, u"OnMainEvent"};
inline constexpr DispMember kGetApiData{4, u"GetApiData"};

} // namespace ordaxis::ctrl
