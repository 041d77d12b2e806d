#pragma once
// The order server's side of order bodies: reading the order requests (class 1: 6=I new,
// 6=C change, 6=D cancel) and writing order reports (1-1) and deal reports (1-2).

#include "brokel/wire/tag_table.h"
#include "order_book.h"

#include <string>

namespace ordersim {

// The price of a request: "S15.5" is 15.5; "S0", "M0", "00" and price kinds MKT and MTL are
// market orders.
double requestPrice(const char* text, const char* priceKind, bool& market);

OrderAccount requestAccount(const brokel::wire::TagTable& tags);
NewOrder newOrderOf(const brokel::wire::TagTable& tags);

// Report bodies, stamped with the date and time given (YYYYMMDD, HHMMSS).
std::string orderReportBody(const Report& report, int date, int time);
std::string dealReportBody(const Report& report, int date, int time);

std::string priceText(double price);

} // namespace ordersim
