#pragma once
// The order server's side of order bodies: reading the order requests (class 1: 6=I new,
// 6=C change, 6=D cancel) and writing order reports (1-1) and deal reports (1-2).

#include "brokel/wire/tag_table.h"
#include "order_book.h"

#include <string>
#include <vector>

namespace ordersim {

// The price of a request: "S15.5" is 15.5; "S0", "M0", "00" and price kinds MKT and MTL come
// with a price code in place of a price (`market`, price 0). A fractional price is "W N/D", or,
// with a denominator (tag 54), a decimal text whose digits after the point are the numerator
// ("112.05" over 32 is 112 5/32).
double requestPrice(const char* text, const char* priceKind, bool& market, int denominator = 0);

// The price code an order came with in place of a price, as its reports give it back: limit up
// "M0" (or "+0"), limit down "D0" (or "-0"), range market "T0" (or the kind MTL), any other the
// market "S0". The market codes fill at once; the limit codes stand at the day's limit prices
// (order_book.h), and a report never calls a limit-down order a limit-up one.
std::string marketPriceCode(const char* text, const char* priceKind);

OrderAccount requestAccount(const brokel::wire::TagTable& tags);
NewOrder newOrderOf(const brokel::wire::TagTable& tags);

// Report bodies, stamped with the date (YYYYMMDD) and the time of the report ("HHMMSS.mmm",
// distinct per report), as real-time (1-1, 1-2) or history (1-3, 1-4) replies. Every report
// carries the order's own time (22, "HHMMSS", when it was entered), and a deal gives that entry
// time as its input time (20) beside its fill time (39): a fill never reads earlier than its
// send. Order reports carry no matched quantity: the deals do. A two-leg order's reports and deals carry its order
// code (102) and second leg (103) as the order gave them.
std::string orderReportBody(const Report& report, int date, const std::string& time, bool history = false);
std::string dealReportBody(const Report& report, int date, const std::string& time, bool history = false);
// One foreign order as it stands, the answer row of the foreign-orders query (2-20): the order's
// last report with its quantities so far (38 filled, 121 cancelled) and, once filled, its average
// fill price (113), its last deal (36) and that deal's time. `fills`: the order's deals so far.
std::string foreignOrderRowBody(const Report& last, const std::vector<const Report*>& fills, int date);

std::string priceText(double price);
// A price as a report gives it back: a fractional one (denominator > 0) with its numerator in the
// decimal digits, as the order came ("114.01" for 114 1/32).
std::string reportedPrice(double price, int denominator);

} // namespace ordersim
