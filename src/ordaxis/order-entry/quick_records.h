#pragma once
// What the quick-order window, its three market panels and the two symbol pop-ups share: the
// private messages between them (all sent, except the panels' order actions, which are posted
// so that the host sends after the panel's click handling has returned), the symbol row of the
// panels' symbol boxes and the records of the working-order marks.

#include "platform/wnd.h"

#include <QComboBox>
#include <QVariant>

#include <cstdint>
#include <string>

namespace ordaxis {

// From the pop-ups to their owner.
constexpr platform::UINT WM_SYM_PICKED = platform::WM_USER + 265;    // the symbol list's row was chosen
constexpr platform::UINT WM_PRICE_PICKED = platform::WM_USER + 272;  // a bid/ask row was picked; from a
                                                                     // panel: its symbol text was typed
constexpr platform::UINT WM_BIDASK_SHOWN = platform::WM_USER + 273;  // the bid/ask pop-up is showing
// From the panels to the quick-order window.
constexpr platform::UINT WM_TKT_RANGE = platform::WM_USER + 275;      // the stock trading kind changed
constexpr platform::UINT WM_TKT_SYMTREE = platform::WM_USER + 277;    // the query button
constexpr platform::UINT WM_TKT_SYMSEL = platform::WM_USER + 278;     // lParam: the selected _KT_SYMINFO
constexpr platform::UINT WM_TKT_CANCELSIDE = platform::WM_USER + 279; // wParam 'B' or 'S', lParam: the symbol box
constexpr platform::UINT WM_TKT_OPTRANGE = platform::WM_USER + 280;   // the options lot field let go
constexpr platform::UINT WM_TKT_SEND = platform::WM_USER + 281;       // posted: a ladder click
constexpr platform::UINT WM_TKT_STOCKSEND = platform::WM_USER + 288;  // posted: wParam "M0" or "D0"
constexpr platform::UINT WM_TKT_OPTSEND = platform::WM_USER + 289;    // posted: an options market button
constexpr platform::UINT WM_TKT_FUTSEND = platform::WM_USER + 290;    // posted: a futures market button
constexpr platform::UINT WM_TKT_ENDFIND = platform::WM_USER + 291;    // the symbol box let go

// One row of a panel's symbol box; the quick-order window owns the rows, the box's item data
// holds the row's address.
struct _KT_SYMINFO {
    std::u16string Symbol;
    std::uint16_t Exch = 0;
    std::uint16_t sExch = 0;
    std::u16string Name;
    std::u16string Text;
    std::int32_t Unit = 0;
    std::int64_t hInfo = 0;
    std::int64_t hInfo2 = 0;
    std::u16string Text2;
};

inline QVariant symRowData(const _KT_SYMINFO* row)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(row));
}

// The row an item of a box points at, or null.
inline _KT_SYMINFO* symRowAt(const QComboBox* box, int index)
{
    if (!box || index < 0 || index >= box->count())
        return nullptr;
    return reinterpret_cast<_KT_SYMINFO*>(box->itemData(index).value<quintptr>());
}

// A price where the window put a working-order size on a panel's ladder.
struct tagPRINCEINFO {
    double price = 0;
    bool buy = false;
};

// The working quantity of one price text and side.
struct tagQUICKORDERNUMBER {
    std::string price;
    std::int32_t qty = 0;
    char side = 'B';
};

} // namespace ordaxis
