/*
 * Holds the dispatch contract of the data-centre control as compile-time constants, so that
 * binding and calling share one number and one spelling per member. A call such as
 * QuoteCtrlRegClassify hands the constant to a DispatchDriver instead of writing a number itself.
 * The constants form two groups: the members up to 59, then the events, whose numbers start again
 * at 1. Changing a number or a name breaks any caller that still uses the old one.
 */
#pragma once
// The data-centre control: its class identity, the number and name of each member and event.
// The object binds its members from this table and every caller calls them through it.

#include "platform/dispatch.h"

namespace quonda::quondactrl {

// COM's text form of a class identity, with the braces as part of the string.
inline constexpr char16_t kClsid[] = u"{48DD59B7-4DDF-4AF0-B9EF-A36F45261837}";
// By ProgID custom the last part, 1, is the version of the class, so it belongs to the name that
// is looked up.
inline constexpr char16_t kProgId[] = u"QUONDA.QuondaCtrl.1";

// -552 is COM's standard DISPID_ABOUTBOX; negative numbers are reserved for such stock members, so
// the control's own start at 1.
inline constexpr platform::DispMember kAboutBox{-552, u"AboutBox"};
inline constexpr platform::DispMember kConnectServer{1, u"ConnectServer"};
// Number 2 is left out before the events, as is 33 further down. Closing a gap by renumbering
// would make a caller by number reach a different member.
inline constexpr platform::DispMember kHostAddress{3, u"HostAddress"};
inline constexpr platform::DispMember kHostPort{4, u"HostPort"};
inline constexpr platform::DispMember kDisconnect{5, u"Disconnect"};
inline constexpr platform::DispMember kLogServer{6, u"LogServer"};
inline constexpr platform::DispMember kOpenServerCmd{7, u"OpenServerCmd"};
inline constexpr platform::DispMember kCloseServerCmd{8, u"CloseServerCmd"};
inline constexpr platform::DispMember kGetNetworkFlow{9, u"GetNetworkFlow"};
inline constexpr platform::DispMember kGetServerTime{10, u"GetServerTime"};
inline constexpr platform::DispMember kGetServerTime64{11, u"GetServerTime64"};
inline constexpr platform::DispMember kSetScreenActive{12, u"SetScreenActive"};
inline constexpr platform::DispMember kSetSleepActive{13, u"SetSleepActive"};
inline constexpr platform::DispMember kSendCmd{14, u"SendCmd"};
inline constexpr platform::DispMember kReUpdateBasicsData{15, u"ReUpdateBasicsData"};
inline constexpr platform::DispMember kSaveDataToTXT{16, u"SaveDataToTXT"};
inline constexpr platform::DispMember kGetBasicsData{17, u"GetBasicsData"};
inline constexpr platform::DispMember kGetHInfo{18, u"GetHInfo"};
inline constexpr platform::DispMember kRegSymbol{19, u"RegSymbol"};
inline constexpr platform::DispMember kCloseSymbol{20, u"CloseSymbol"};
// Dispatch has no overloads, so a like-named member needs its own entry: 21 here beside
// RegSymbol's 19.
inline constexpr platform::DispMember kRegSymbol2{21, u"RegSymbol2"};
inline constexpr platform::DispMember kCloseSymbolAll{22, u"CloseSymbolAll"};
inline constexpr platform::DispMember kGetData{23, u"GetData"};
inline constexpr platform::DispMember kGetHandle{24, u"GetHandle"};
inline constexpr platform::DispMember kRegHistoryData{25, u"RegHistoryData"};
inline constexpr platform::DispMember kRegHistoryData2{26, u"RegHistoryData2"};
inline constexpr platform::DispMember kRegTick{27, u"RegTick"};
inline constexpr platform::DispMember kRegTick2{28, u"RegTick2"};
inline constexpr platform::DispMember kCloseHistoryData{29, u"CloseHistoryData"};
inline constexpr platform::DispMember kSetTickBuffer{30, u"SetTickBuffer"};
inline constexpr platform::DispMember kRegClassify{31, u"RegClassify"};
inline constexpr platform::DispMember kShowErrMsgBox{32, u"ShowErrMsgBox"};
inline constexpr platform::DispMember kRegSymbolS{34, u"RegSymbolS"};
inline constexpr platform::DispMember kShowSurveillance{35, u"ShowSurveillance"};
// Takes three arguments in this order: the text, the most handles wanted, and the address of the
// caller's array as a 64-bit number.
inline constexpr platform::DispMember kFindCommoditySym{36, u"FindCommoditySym"};
inline constexpr platform::DispMember kAddFindSymbolDlg{37, u"AddFindSymbolDlg"};
inline constexpr platform::DispMember kDelFindSymbolDlg{38, u"DelFindSymbolDlg"};
inline constexpr platform::DispMember kOpenServerCmdToFile{39, u"OpenServerCmdToFile"};
inline constexpr platform::DispMember kCloseServerCmdToFile{40, u"CloseServerCmdToFile"};
inline constexpr platform::DispMember kPauseHook{41, u"PauseHook"};
inline constexpr platform::DispMember kKtPreTranslateMessage{42, u"KtPreTranslateMessage"};
inline constexpr platform::DispMember kSetHisUpDateMode{43, u"SetHisUpDateMode"};
inline constexpr platform::DispMember kGetHisUpDateMode{44, u"GetHisUpDateMode"};
inline constexpr platform::DispMember kGetAppDate{45, u"GetAppDate"};
inline constexpr platform::DispMember kGetLastDate{46, u"GetLastDate"};
inline constexpr platform::DispMember kSetServerTmZone{47, u"SetServerTmZone"};
inline constexpr platform::DispMember kGetServerTmZone{48, u"GetServerTmZone"};
inline constexpr platform::DispMember kGetGreenwichTime64{49, u"GetGreenwichTime64"};
inline constexpr platform::DispMember kSetEvent{50, u"SetEvent"};
inline constexpr platform::DispMember kOpenJsonService{51, u"OpenJsonService"};
inline constexpr platform::DispMember kCloseJsonService{52, u"CloseJsonService"};
inline constexpr platform::DispMember kGetDataInfo{53, u"GetDataInfo"};
inline constexpr platform::DispMember kFindKey{54, u"FindKey"};
inline constexpr platform::DispMember kRegTopReq{55, u"RegTopReq"};
inline constexpr platform::DispMember kGetNexcTop{56, u"GetNexcTop"};
inline constexpr platform::DispMember kCloseTopReq{57, u"CloseTopReq"};
inline constexpr platform::DispMember kResolveSerCmdUser{58, u"ResolveSerCmdUser"};
inline constexpr platform::DispMember kShowFindSymbolDlg{59, u"ShowFindSymbolDlg"};
// Events start here and count from 1 again: 1 is ConnectServer when a host calls the control and
// OnQuoteNotice when the control notifies its host. A number has a meaning only together with its
// direction, so the two groups can't share one lookup by number.
inline constexpr platform::DispMember kOnQuoteNotice{1, u"OnQuoteNotice"};
inline constexpr platform::DispMember kOnServerCmd{2, u"OnServerCmd"};
inline constexpr platform::DispMember kOnData{3, u"OnData"};
inline constexpr platform::DispMember kOnSendCmd{4, u"OnSendCmd"};
inline constexpr platform::DispMember kOnTick{5, u"OnTick"};
inline constexpr platform::DispMember kOnHistory{6, u"OnHistory"};
// Its three values, hRegQuote, mType and sType, travel on the message bus as the 16-byte
// QuoteEvent.
inline constexpr platform::DispMember kOnQuote{7, u"OnQuote"};
inline constexpr platform::DispMember kOnSymbolChange{8, u"OnSymbolChange"};
inline constexpr platform::DispMember kOnCloudsSyn{9, u"OnCloudsSyn"};

} // namespace quonda::quondactrl
