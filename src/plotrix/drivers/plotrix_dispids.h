#pragma once
// The member numbers of the chart control and of its Aux objects that hosts call: the control's
// dispatch table, the Aux objects' tables and every driver use these.

#include "platform/dispatch.h"

namespace plotrix {

// The chart control.
constexpr platform::DISPID kChartSetAppType = 4, kChartGetHandle = 6, kChartSetQuoteOcxHandle = 7,
                           kChartGetBkColor = 12;
// The controls' stock Refresh: the whole control is drawn again from its data.
constexpr platform::DISPID kChartRefresh = -550;
// Its events.
constexpr platform::DISPID kChartEventSymbolChange = 1, kChartEventItemCheck = 2, kChartEventItemDbCheck = 3,
                           kChartEventMouseDown = -605;
// Every Aux object: the chart control's handle it works on.
constexpr platform::DISPID kAuxOcxHandle = 1;
// The option list (OPTSelAux) and the detail quote panel (DetailQuoteAux).
constexpr platform::DISPID kOptSelSetSymList = 2;
constexpr platform::DISPID kDetailSetSymList = 2, kDetailItemChange = 3, kDetailIType = 4, kDetailSetTickList = 5,
                           kDetailAddTick = 6, kDetailLoadColFont = 14;
// The intraday chart (DrawTickAux) and the contest strip (ContestAux).
constexpr platform::DISPID kTickSetSymList = 4, kTickSetLineType = 5, kTickTickChange = 6, kTickLoadColFont = 11,
                           kTickDrawTickType = 16;
constexpr platform::DISPID kContestSetSymList = 2, kContestTickChange = 3, kContestLoadColFont = 4;
// The price ladder (SnatchPriceAux).
constexpr platform::DISPID kSnatchSetSymList = 2, kSnatchItemChange = 3, kSnatchAutoRoll = 4, kSnatchSetSize = 5;

} // namespace plotrix
