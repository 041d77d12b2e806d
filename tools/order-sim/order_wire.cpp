/*
 * Turns order requests held in a tag table into the book's NewOrder, and the book's reports into
 * text bodies of "tag=value;" pairs. On the way in, newOrderOf gathers the fields and leaves
 * prices to requestPrice, which also decides whether the order goes at the market. On the way out,
 * the body builders share orderFields, so order reports, deal reports and foreign-order rows
 * describe an order alike. Fractional prices become plain values on input, and reportedPrice turns
 * them back into numerator digits on output. Nothing is kept between calls.
 */
#include "order_wire.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace ordersim {

namespace {

char first(const char* text) { return text && *text ? text[0] : ' '; }

std::string pair(const char* tag, const std::string& value) { return std::string(tag) + "=" + value + ";"; }
std::string pair(const char* tag, int value) { return pair(tag, std::to_string(value)); }
// The argument's type picks the overload: the char 'B' is written as that letter, where as an int
// it would come out as 66.
std::string pair(const char* tag, char value) { return pair(tag, std::string(1, value)); }

// Tags 102 and 103 go out whenever the order came with second-leg text, even text that newOrderOf
// could not split into symbol and side.
std::string orderFields(const BookOrder& o) {
    const NewOrder& r = o.request;
    return pair("4", r.account.branch) + pair("5", r.account.account) + pair("48", r.account.type) +
           pair("9", o.keyNo) + pair("10", o.orderNo) + pair("104", o.orderNo) + pair("11", r.oType) +
           pair("12", r.tran) + pair("13", r.symbol) + pair("17", r.side) + pair("51", r.mExch) + pair("52", r.sExch) +
           (r.leg2Text.empty() ? std::string() : pair("102", r.orderCode) + pair("103", r.leg2Text));
}

// The deal time: tag 39 in hundredths of a second ("HHMMSScc", read as tenfold milliseconds); a
// foreign deal gives it in milliseconds ("HHMMSSmmm") in tag 391 as well, the unit the terminal
// keeps every fill's time in.
std::string dealTime(const NewOrder& order, const std::string& time) {
    // Position 6 of the time is the point, so the fraction starts at 7: "093015.678" gives
    // 39=09301567 and, for tran 'S', 391=093015678. A time without a fraction gets zeros.
    std::string text = pair("39", time.substr(0, 6) + (time.size() >= 9 ? time.substr(7, 2) : std::string("00")));
    if (order.tran == 'S') text += pair("391", time.substr(0, 6) + (time.size() >= 10 ? time.substr(7, 3) : std::string("000")));
    return text;
}

// The order's own time (tag 22, "HHMMSS"): when it was entered, on every report of it.
std::string orderTime(const Report& r) { return r.entered.size() >= 6 ? pair("22", r.entered.substr(0, 6)) : std::string(); }

} // namespace

// Gives at most four decimals: 15.5 is printed as "15.5000" and cut to "15.5", 100 becomes "100."
// and then "100". The point stops the loop before it reaches zeros of the whole part.
std::string priceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", price);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

double requestPrice(const char* text, const char* priceKind, bool& market, int denominator) {
    market = strcasecmp(priceKind, "MKT") == 0 || strcasecmp(priceKind, "MTL") == 0;
    std::string number = text;
    // Only one leading character is dropped: "S15.5" leaves "15.5", and "S0" leaves "0", which the
    // zero test at the end turns into a market order.
    if (!number.empty() && (number[0] == 'S' || number[0] == 'M' || number[0] == 'D' || number[0] == ' '))
        number.erase(0, 1);
    double price = 0;
    const std::size_t slash = number.find('/');
    if (slash != std::string::npos) {
        // "W N/D": the whole part, then the fraction.
        const std::size_t blank = number.rfind(' ', slash);
        // strtod stops where the number ends, so "112 5/32" gives 112 from the start, 5 after the
        // blank and 32 after the slash: 112.15625. Without a blank the text is a bare fraction.
        const double whole = blank == std::string::npos ? 0 : std::strtod(number.c_str(), nullptr);
        const double n = std::strtod(number.c_str() + (blank == std::string::npos ? 0 : blank + 1), nullptr);
        const double d = std::strtod(number.c_str() + slash + 1, nullptr);
        // The fraction extends a negative whole part away from zero: "-1 1/2" is -1.5. A
        // denominator of 0 leaves the whole part alone instead of dividing by it.
        price = d > 0 ? whole + (whole < 0 ? -n : n) / d : whole;
    } else {
        // The numerator sits in the decimal digits.
        price = FractionFromDigits(std::strtod(number.c_str(), nullptr), denominator);
    }
    // Text that comes to 0, empty or unreadable text included, makes a market order even when the
    // price kind is LMT.
    if (price == 0) market = true;
    return market ? 0 : price;
}

std::string marketPriceCode(const char* text, const char* priceKind) {
    const std::string code = text;
    if (code == "M0" || code == "+0") return "M0";
    if (code == "D0" || code == "-0") return "D0";
    // The limit codes are tested before this, so they win over the kind MTL.
    if (code == "T0" || strcasecmp(priceKind, "MTL") == 0) return "T0";
    return "S0";
}

OrderAccount requestAccount(const brokel::wire::TagTable& tags) {
    return {tags.text(4), tags.text(5), first(tags.text(48))};
}

NewOrder newOrderOf(const brokel::wire::TagTable& tags) {
    NewOrder order;
    order.account = requestAccount(tags);
    order.symbol = tags.text(13);
    order.mExch = static_cast<int>(tags.number(51));
    order.sExch = static_cast<int>(tags.number(52));
    order.side = first(tags.text(17));
    const int denominator = tags.has(54) ? static_cast<int>(tags.number(54)) : 0;
    order.price = requestPrice(tags.text(16), tags.text(181), order.market, denominator);
    if (order.market) order.priceCode = marketPriceCode(tags.text(16), tags.text(181));
    order.qty = static_cast<int>(tags.number(14));
    order.tran = first(tags.text(12));
    order.oType = first(tags.text(11));
    order.priceKind = tags.text(181);
    order.orderInfo = tags.text(195);
    order.fordt = tags.text(101);
    const std::string leg2 = tags.text(103);
    const std::string code = tags.text(102);
    if (leg2.size() > 2 && leg2[1] == '_') {
        // In "O_ABC_S_1" the search from position 2 finds the underscore at 5, giving symbol2
        // "ABC" and side2 'S'. Text of another shape leaves symbol2 empty, and combination() is
        // then false.
        const std::size_t sideAt = leg2.find('_', 2);
        if (sideAt != std::string::npos && sideAt + 1 < leg2.size()) {
            order.symbol2 = leg2.substr(2, sideAt - 2);
            order.side2 = leg2[sideAt + 1];
        }
    }
    if (code.size() > 6)
        order.mtType = code[6];
    if (!leg2.empty()) {
        order.orderCode = code;
        order.leg2Text = leg2;
    }
    order.denominator = denominator;
    if (tags.has(216)) {
        // The trigger gets a market flag of its own, so that a trigger of 0 does not turn the
        // order itself into a market order.
        bool market = false;
        order.stopPrice = requestPrice(tags.text(216), "", market, denominator);
    }
    return order;
}

std::string reportedPrice(double price, int denominator) {
    if (denominator <= 0) return priceText(price);
    // A fractional price goes back as it came: the numerator in the decimal digits.
    const double whole = std::trunc(price);
    // The reverse of FractionFromDigits: 114.03125 over 32 gives 0.03125 * 32 = 1, sent as 114.01,
    // while 5 3/8 is sent as 5.3. Rounding removes binary error and takes an average price to the
    // nearest fraction.
    const double n = std::round((price - whole) * denominator);
    return priceText(whole + n / (denominator <= 9 ? 10 : 100));
}

namespace {

// The order's price (16): a market order's price code as it came, else the price.
std::string orderPrice(const BookOrder& o) {
    return pair("16", o.request.market ? o.request.priceCode : reportedPrice(o.price, o.request.denominator));
}

} // namespace

std::string orderReportBody(const Report& r, int date, const std::string& time, bool history) {
    const BookOrder& o = r.order;
    std::string body = std::string(history ? "1=1;2=3;" : "1=1;2=1;") + orderFields(o) + pair("6", r.action) + pair("14", o.qty) + pair("15", r.changedQty) +
                       orderPrice(o) + pair("24", r.ok ? 'Y' : 'E') +
                       pair("122", o.working() ? 'Y' : 'N') + pair("181", o.request.priceKind) +
                       pair("19", date) + pair("20", time) + pair("21", date) + orderTime(r);
    if (!o.request.fordt.empty()) body += pair("101", o.request.fordt);   // the trade condition, as ordered
    if (!o.request.orderInfo.empty()) body += pair("195", o.request.orderInfo);
    if (r.action == 'C') body += pair("192", r.priceChanged ? 'Y' : 'N');
    if (!r.message.empty()) body += pair("26", r.message);
    return body;
}

std::string dealReportBody(const Report& r, int date, const std::string& time, bool history) {
    const BookOrder& o = r.order;
    // Tag 14 is the whole order's quantity and 38 this deal's; 16 is the fill price, not the
    // order's limit. Without an entry time, 20 falls back to the report's time and 22 is left out.
    return std::string(history ? "1=1;2=4;" : "1=1;2=2;") + orderFields(o) + pair("14", o.qty) + pair("24", 'Y') + pair("36", r.dealSeq) +
           pair("38", r.dealQty) + pair("16", reportedPrice(r.dealPrice, o.request.denominator)) + dealTime(o.request, time) + pair("34", 1) +
           pair("122", o.working() ? 'Y' : 'N') +
           pair("19", date) + pair("20", r.entered.empty() ? time : r.entered) + pair("21", date) + orderTime(r) +
           (o.request.orderInfo.empty() ? std::string() : pair("195", o.request.orderInfo));
}

std::string foreignOrderRowBody(const Report& last, const std::vector<const Report*>& fills, int date) {
    const BookOrder& o = last.order;
    // Tags 6 and 24 are fixed, so the row reads as a new, accepted order whatever the last
    // report's action was; the quantities tell what has happened since.
    std::string body = "1=2;2=20;" + orderFields(o) + pair("6", 'I') + pair("14", o.qty) + orderPrice(o) + pair("24", 'Y') +
                       pair("38", o.matched) + pair("122", o.working() ? 'Y' : 'N') +
                       pair("181", o.request.priceKind) + pair("19", date) + pair("20", last.entered) + pair("21", date) +
                       orderTime(last);
    if (o.cancelled > 0) body += pair("121", o.cancelled);
    if (!fills.empty()) {
        double value = 0;
        int qty = 0;
        for (const Report* f : fills) {
            // The average is weighted by quantity: 2 at 10 and 1 at 13 give 33 / 3 = 11.
            value += f->dealQty * f->dealPrice;
            qty += f->dealQty;
        }
        // The deals must come oldest first, as the last one supplies the deal number and time.
        const Report& lastFill = *fills.back();
        body += pair("36", lastFill.dealSeq) + pair("113", reportedPrice(qty ? value / qty : 0, o.request.denominator)) +
                dealTime(o.request, lastFill.stamp);
    }
    if (!o.request.fordt.empty()) body += pair("101", o.request.fordt);
    if (!o.request.orderInfo.empty()) body += pair("195", o.request.orderInfo);
    return body;
}

} // namespace ordersim
