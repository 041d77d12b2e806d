#pragma once
// The spreadsheet link of the chart library (DDEAux): live quotes of a quote list written into a
// spreadsheet, and order rows read back from it. Its class identity and member numbers, written
// once: the object binds its members from these rows and its hosts call it through them.

#include "plotrix/drivers/aux_ids.h"

namespace plotrix::ddeaux {

inline constexpr char16_t kClsid[] = u"{A5F9816C-9DEC-41D5-8A9B-C33EA37E3254}";
inline constexpr char16_t kProgId[] = u"Plotrix.DDEAux.1";
inline constexpr char16_t kProgIdIndependent[] = u"Plotrix.DDEAux";

// The chart control whose quote list the link lays out and whose events carry its orders.
inline constexpr platform::DispMember kOcxHandle = aux::kOcxHandle;
// Opens a workbook and lays its first sheet out from the quote list's page (file, out BOOL).
inline constexpr platform::DispMember kOpen{2, u"Open"};
// Passes a changed quote's registration to the sheet.
inline constexpr platform::DispMember kItemChange{3, u"ItemChange"};
inline constexpr platform::DispMember kCloseSym{4, u"CloseSym"};
inline constexpr platform::DispMember kOcxQuoteHandle{5, u"OcxQuoteHandle"};
// Opens the user's workbook and adopts the layout of its first sheet (file, out BOOL).
inline constexpr platform::DispMember kLoadFile{6, u"LoadFile"};

// What the host did with an order row, written into the last argument of the chart control's
// OnDDETrading event.
enum class OrderAnswer : int32_t {
    Wait = 0,      // not taken now (trading logged out, another confirmation waits): the row
                   // keeps its S/B and is handed on again at one of its later quotes
    Taken = 1,     // its confirmation opened or it went out: its S/B empties
    BadPrice = 2,  // refused for its price: the price turns red, the row keeps its S/B
    BadVolume = 3, // refused for its volume
    BadType = 4,   // refused for its order type
    Refused = 5,   // refused for another reason (said on screen): the S/B turns red and stays
    // Not taken now, for a reason the row's S/B says in red with a note until the row goes.
    WaitLogin = 6,        // trading is not logged in
    WaitConfirmation = 7, // another order's confirmation waits for its answer
    NotForTrade = 8,      // the commodity's market takes no orders from a sheet: the S/B turns red
};

} // namespace plotrix::ddeaux
