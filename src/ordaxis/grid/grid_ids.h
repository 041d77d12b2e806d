#pragma once
// What the grid order window's container and panels share: the private messages the panels
// send to the container, the control ids they have in common, the no-price value of a clicked
// price, and the two-leg symbol record the container writes into a panel.

#include "platform/wnd.h"

#include <QString>

#include <cstdint>
#include <limits>

namespace ordaxis::grid {

constexpr platform::UINT WM_GRID_PICKSYMBOL = platform::WM_USER + 307;
constexpr platform::UINT WM_GRID_SYMBOLEDIT = platform::WM_USER + 308;
constexpr platform::UINT WM_GRID_BIDASK = platform::WM_USER + 309;
constexpr platform::UINT WM_GRID_SYMBOLDONE = platform::WM_USER + 311;
constexpr platform::UINT WM_GRID_PRICEDONE = platform::WM_USER + 312;
constexpr platform::UINT WM_GRID_MARKETSTATE = platform::WM_USER + 320;
constexpr platform::UINT WM_SYM_PICKED = platform::WM_USER + 265;
constexpr platform::UINT WM_PRICE_PICKED = platform::WM_USER + 272;
constexpr platform::UINT WM_ORD_ACCQUERY = platform::WM_USER + 263;

// A clicked price that gives no price: the smallest normal double.
constexpr double kNoPrice = std::numeric_limits<double>::min();

// Controls the panels have in common (same id, same role).
constexpr int IDC_BUY_BIG = 247;
constexpr int IDC_SELL_BIG = 248;
constexpr int IDC_ACCOUNT_LABEL = 1002;
constexpr int IDC_ACCOUNT = 1003;
constexpr int IDC_SIDE_LABEL = 1014;
constexpr int IDC_BUY = 1027;
constexpr int IDC_SELL = 1028;
constexpr int IDC_SYMBOL_LABEL = 1013;
constexpr int IDC_SYMBOL = 1019;
constexpr int IDC_PICK = 1018;
constexpr int IDC_UNITS_LABEL = 1029;
constexpr int IDC_UNITS = 294;
constexpr int IDC_UNITS_UP = 1020;
constexpr int IDC_UNITS_DOWN = 1021;
constexpr int IDC_PRICE_LABEL = 1022;
constexpr int IDC_PRICE = 232;
constexpr int IDC_BIDASK = 1033;
constexpr int IDC_SEND = 1015;
constexpr int IDC_CLEAR = 358;
constexpr int IDC_STATUS = 1016;
constexpr int IDC_LOGIN_TEXT = 541;
constexpr int IDC_UNIT_LABEL = 577;
constexpr int IDC_TRIAL = 556;          // margin or premium trial
constexpr int IDC_TRIAL_RESULT = 557;

// The commodity a panel trades: leg 1 and, for spreads and combinations, leg 2.
struct tagGRIDSYMBOL {
    QString Symbol;
    std::uint16_t Exch = 0, sExch = 0;
    QString Comn, Text;
    std::int32_t Value = 0;
    std::int64_t hInfo = 0;
    QString Symbol2;
    std::uint16_t Exch2 = 0, sExch2 = 0;
    QString Comn2, Text2;
    std::int64_t hInfo2 = 0;
};

} // namespace ordaxis::grid
