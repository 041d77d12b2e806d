#pragma once
// The texts a certificate signs for accounts of type 'F' and 'T': the F text of fixed-width
// fields and the T text of comma-separated values with its list of field names, both built from
// a filled order body template.

#include "brokel/order_request.h"

#include <string>
#include <vector>

namespace brokel {

struct ExchStateEntry;

// The trading date a T text carries (YYYYMMDD): that of the first exchange state, in arrival order,
// whose kind letter is the body's tran ('E' on the emerging board, tag 52 "4"); else serverDate.
int signedTradingDate(const BodyTemplate& t, const std::vector<ExchStateEntry>& states, int serverDate);

// F text; false for an action other than 'I', 'C' or 'D'.
bool buildFText(const BodyTemplate& t, std::string& out);
// T text; false for an action other than 'I', 'C' or 'D'. date is the trading date (YYYYMMDD).
bool buildTText(const BodyTemplate& t, int date, bool legsReversed, std::string& out);
// The names of the T text's fields joined by '|'.
bool buildTNames(const BodyTemplate& t, std::string& out);
// 1 when the legs of a two-leg order are written the other way round.
bool legsReversed(const OrderRequest& request, const BodyTemplate& t);

} // namespace brokel
