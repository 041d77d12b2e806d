#pragma once
// Dispatch numbers of the data centre's members that other components call: the control's
// methods and the SymbolAux, QuoteAux and QtegrpAux members. Every driver calls through these.

#include "platform/dispatch.h"

namespace quonda::dispid {

// The data-centre control.
constexpr platform::DISPID kCtrlGetServerTime64 = 11, kCtrlGetHInfo = 18, kCtrlRegSymbol = 19, kCtrlCloseSymbol = 20, kCtrlRegSymbol2 = 21,
                           kCtrlGetHandle = 24, kCtrlRegClassify = 31, kCtrlFindCommoditySym = 36,
                           kCtrlDelFindSymbolDlg = 38, kCtrlPauseHook = 41;

// SymbolAux.
constexpr platform::DISPID kSymOcxHandle = 1, kSymHandle = 2, kSymExch = 4, kSymsExch = 5, kSymSymbol = 6,
                           kSymName = 7, kSymPoc = 11, kSymSetm = 12, kSymLdate = 14, kSymUnit = 15, kSymEprc = 16,
                           kSymComn = 17, kSymDeciamlPoint = 24, kSymGetFmtprc = 25, kSymSetmAux = 28,
                           kSymfpDeciamlPoint = 32, kSymBet = 34, kSymCurr = 38, kSymDecp = 41,
                           kSymFmtDeciamlPoint = 43, kSymGetServerTime64 = 45, kSymExcName = 47, kSymIsInTrading = 51;

// QuoteAux.
constexpr platform::DISPID kQuoteHandle = 1, kQuoteOcxHandle = 2, kQuoteGetData = 3, kQuoteGetName = 6,
                           kQuoteDeciamlPoint = 7, kQuoteExch = 11, kQuotesExch = 12, kQuoteUpDateDQqtebs = 13,
                           kQuoteDQqtebsCount = 14, kQuoteGetDQqtebsData = 15;

// QtegrpAux.
constexpr platform::DISPID kGrpOcxHandle = 1, kGrpEnumClassify = 2, kGrpGetGrpID = 3, kGrpGetSgrp = 4,
                           kGrpHandle = 5, kGrpUpDate = 6, kGrpSymCount = 7, kGrphInfoPtr = 9, kGrpGetFcode = 14,
                           kGrpGetGrptp = 15, kGrpGetExch = 16;

} // namespace quonda::dispid
