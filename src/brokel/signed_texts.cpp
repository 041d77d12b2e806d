/*
 * Builds the texts for an order from the values of its filled body template. buildFText runs its
 * fields together without separators, buildTText joins values with commas, and buildTNames lists
 * the matching field names. The last two take their field codes from the same tCodes list, so a
 * rule that drops a value has to be kept alike in both. signedTradingDate works out a trading date
 * and legsReversed whether the two legs trade places, the kinds of input buildTText takes as
 * arguments. Nothing is kept between calls.
 */
#include "brokel/signed_texts.h"

#include "brokel/exchange_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brokel {

namespace {

// The positions matter: the index sets and switches below use them as numbers, so a new code must
// not shift the old ones.
constexpr const char* kPriceCodes[] = {" 0", "+0", "0", "-0", "T0", " 0a", " 0b", "S0", "M0"};
constexpr std::size_t kSlotMonth = 43, kSlotDecimals = 45, kSlotQtySum = 46, kSlotSymbolCode = 47, kSlotExchCode = 48;

// Only an exact match counts: "+0" gives 1, while "+102.5" gives 9, meaning an ordinary price
// behind a one-character prefix.
int priceIndex(const std::string& price) {
    for (int i = 0; i < 9; ++i)
        if (price == kPriceCodes[i]) return i;
    return 9;
}

bool indexIn(int index, std::initializer_list<int> set) {
    for (int i : set)
        if (i == index) return true;
    return false;
}

// 'C' call, 'P' put, 0 neither, by the 9th character of an option symbol.
char callPut(const std::string& symbol) {
    // Twelve letters stand for each kind, so the one character gives both the month and call or
    // put.
    if (symbol.size() < 9) return 0;
    const char c = symbol[8];
    if (c >= 'A' && c <= 'L') return 'C';
    if (c >= 'M' && c <= 'X') return 'P';
    return 0;
}

// A value that is too wide gives an empty string, not a cut one. Right alignment pads in front:
// "2" in width 4 becomes "   2".
std::string field(const std::string& value, std::size_t width, bool right) {
    if (value.size() > width) return {};
    const std::string pad(width - value.size(), ' ');
    return right ? pad + value : value + pad;
}

// substr throws when pos is past the end; this returns an empty string, so short symbols need no
// checks at the call sites.
std::string from(const std::string& s, std::size_t pos, std::size_t n = std::string::npos) {
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

std::string withoutFirst(const std::string& s) { return s.empty() ? s : s.substr(1); }

// The second leg's symbol: tag 103 written "O_%s_%c_%d" from its 3rd character.
std::string leg2Symbol(const BodyTemplate& t) {
    // "O_TXO18000B4_B_1" gives "TXO18000B4". An empty tag gives an empty symbol.
    const std::string& leg = t.byTag(103);
    const std::string rest = from(leg, 2);
    return rest.substr(0, rest.find('_'));
}

// The character after the second leg's symbol, 'B' in "O_TXO18000B4_B_1"; 0 when the tag ends
// before it.
char leg2Side(const BodyTemplate& t) {
    const std::string rest = from(t.byTag(103), 2);
    const auto at = rest.find('_');
    return at != std::string::npos && at + 1 < rest.size() ? rest[at + 1] : 0;
}

// Joins two option legs into one symbol in the form chosen by the 7th character of tag 102. It
// relies on the layout of 3 characters of product, 5 of strike and 2 of month, as in "TXO18000B4";
// an unknown kind gives an empty string.
std::string spreadSymbol(const BodyTemplate& t) {
    const std::string leg1 = t.byTag(13);
    const std::string leg2 = leg2Symbol(t);
    const std::string code = t.byTag(102);
    const char kind = code.size() >= 7 ? code[6] : 0;
    const char cp = callPut(leg1);
    const std::string strike1 = from(leg1, 3, 5), strike2 = from(leg2, 3, 5);
    const std::string month1 = from(leg1, 8), month2 = from(leg2, 8);
    switch (kind) {
    case '1': {
        // The higher strike comes first for calls and puts alike; only on equal strikes do they
        // differ, a put keeping leg 1 first. TXO18000B4 with TXO18200B4 gives "TXO18200/18000B4".
        const bool leg2Lower = strike2 < strike1;
        const bool leg1First = cp == 'P' ? !(strike1 < strike2) : leg2Lower;
        return leg1First ? from(leg1, 0, 8) + "/" + from(leg2, 3, 7) : from(leg2, 0, 8) + "/" + from(leg1, 3, 7);
    }
    case '2': {
        const char m1 = month1.empty() ? 0 : month1[0], m2 = month2.empty() ? 0 : month2[0];
        // With a weekly contract the products of the legs can differ, so the second part repeats
        // the product: TX118000B4 with TX218000B4 gives "TX118000B4/TX2B4".
        if (t.value(kSlotMonth).find('W') != std::string::npos) {
            const std::string leg1Tail = from(leg1, 0, 3) + from(month1, 0, 2);
            const std::string leg2Tail = from(leg2, 0, 3) + from(month2, 0, 2);
            if (m2 < m1) return from(leg2, 0, 10) + "/" + leg1Tail;
            if (m1 == m2) {
                // The month letters are equal here, so the third character of leg 1 decides: a
                // digit from 1 to 9 keeps leg 1 first, anything else puts leg 2 first.
                const char third = leg1.size() > 2 ? leg1[2] : 0;
                if (third >= '1' && third <= '9') return leg1 + "/" + leg2Tail;
                return from(leg2, 0, 10) + "/" + leg1Tail;
            }
            return leg1 + "/" + leg2Tail;
        }
        // The lower month letter comes first, and leg 1 on a tie: TXO18000B4 with TXO18000C4 gives
        // "TXO18000B4/C4".
        if (m1 <= m2) return leg1 + "/" + from(month2, 0, 2);
        return from(leg2, 0, 10) + "/" + from(month1, 0, 2);
    }
    case '3':
    case '5': {
        const char join = kind == '3' ? ':' : '-';
        // When leg 1 is a put, leg 2 is written first: TXO18000N4 with TXO18000B4 and kind 3 gives
        // "TXO18000B4:N4".
        return cp == 'P' ? from(leg2, 0, 10) + join + from(month1, 0, 2) : leg1 + join + from(month2, 0, 2);
    }
    case '4':
        // The second part carries its strike as well, as in "TXO18200B4:18000N4".
        return cp == 'P' ? from(leg2, 0, 10) + ":" + from(leg1, 3, 7) : leg1 + ":" + from(leg2, 3, 7);
    default:
        return {};
    }
}

// Gives one field of the F text by its code. The text has no separators, so padding belongs to the
// value; an empty result adds nothing, and an unknown code gives one.
std::string fField(const BodyTemplate& t, int code) {
    const char action = t.byTag(6).empty() ? 0 : t.byTag(6)[0];
    const char tran = t.byTag(12).empty() ? 0 : t.byTag(12)[0];
    const std::string& price = t.byTag(16);
    switch (code) {
    case 1: return field(t.byTag(4), 7, false);
    case 2: return field(t.byTag(5), 7, false);
    case 3: {
        std::string symbol;
        if (tran == 'T') symbol = t.value(kSlotExchCode);
        else if (tran == 'O' && t.byTag(103).empty()) symbol = t.value(kSlotExchCode).empty() ? t.byTag(13) : t.value(kSlotExchCode);
        else if (tran == 'O') symbol = spreadSymbol(t);
        return field(symbol, 20, false);
    }
    case 4: return t.byTag(17);
    case 5: return t.byTag(181) == "MTL" ? "P" : from(t.byTag(181), 0, 1);
    case 6: {
        std::string value;
        // Deletes and changes other than a price change send the price digits as they are.
        // Otherwise the listed price codes become "0", while " 0a" and " 0b" only lose their first
        // character, as "+102.5" does to give "102.5".
        if (action == 'D' || (action == 'C' && t.byTag(192) != "Y")) value = withoutFirst(price);
        else value = indexIn(priceIndex(price), {0, 1, 2, 3, 4, 7, 8}) ? "0" : withoutFirst(price);
        return field(value, 11, true);
    }
    case 7: {
        // A new order uses tag 14. Other actions use tag 15, unless it is "0", and then tag 14
        // too.
        std::string qty = action == 'I' ? t.byTag(14) : (t.byTag(15) == "0" ? t.byTag(14) : t.byTag(15));
        return field(qty, 4, true);
    }
    case 8: {
        if (tran != 'O' && tran != 'T') return {};
        const std::string& f = t.byTag(101);
        return f == "ROD" ? "R" : f == "FOK" ? "F" : f == "IOC" ? "I" : f;
    }
    case 9: {
        if (tran != 'O' && tran != 'T') return {};
        // This flag is tested before tag 11 and overrides it. For '9' the result is a blank, which
        // still takes up its place in the text.
        if (!t.byTag(111).empty() && t.byTag(111)[0] == 'Y') return "2";
        const char o = t.byTag(11).empty() ? 0 : t.byTag(11)[0];
        return o == '0' ? "0" : o == '1' ? "1" : o == '9' ? " " : "";
    }
    case 10: {
        const std::string& c = t.byTag(102);
        const char k = c.size() >= 7 ? c[6] : 0;
        if (tran == 'O') return k == ' ' ? "2" : ((k >= '1' && k <= '5') || k == 'Z') ? "3" : "";
        if (tran == 'T') return k == ' ' ? "1" : k == '2' ? "4" : "";
        return {};
    }
    case 11: {
        const int status = std::atoi(t.byTag(24).c_str());
        // Tag 24 holds a character code written as a decimal number: "87" is 'W' and "88" is 'X'.
        if (status == 'W' || status == 'X') return "0";
        return t.byTag(51) == "12" ? "2" : "1";
    }
    case 12: return action == 'C' ? (t.byTag(192) == "Y" ? "M" : t.byTag(192) == "N" ? "5" : "") : "4";
    case 13: return field(t.byTag(10), 5, false);
    default: return {};
    }
}

// The index is the T field code, from 1 to 23; entry 0 serves codes outside that range.
const char* const kNames[] = {"error", "type", "lino", "date", "comp", "sett", "mark", "symb", "exdt", "stpr", "capu", "losh",
                              "seed", "sesp", "secp", "sels", "orsh", "orpr", "orpt", "ortr", "orcn", "orse", "comm", "orls"};

// The T field codes for the template; empty for an action without a T text. effective is the
// action as the text counts it.
std::vector<int> tCodes(const BodyTemplate& t, char& effective) {
    effective = t.byTag(6).empty() ? 0 : t.byTag(6)[0];
    const char tran = t.byTag(12).empty() ? 0 : t.byTag(12)[0];
    switch (effective) {
    case 'I':
        // Codes 8 to 15, the contract and second-leg fields, are absent here, and the side goes
        // out as code 23 instead of 11.
        if (tran == 'C' || tran == 'D') return {1, 2, 3, 4, 5, 6, 7, 23, 16, 17, 18, 19};
        if (tran == 'F') return {1, 2, 3, 4, 5, 6, 7, 23, 16, 19};
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    case 'C':
        if (t.byTag(192) == "Y") return {1, 2, 3, 21, 22, 4, 5, 17, 18, 20};
        // A change to quantity 0 counts as a delete. Since effective is changed too, tValue writes
        // type "30" for it, not "20".
        if (t.byTag(14) == "0") {
            effective = 'D';
            return {1, 2, 3, 21, 22, 4, 5};
        }
        return {1, 2, 3, 21, 22, 4, 5, 16};
    case 'D': return {1, 2, 3, 21, 22, 4, 5};
    default: return {};
    }
}

// The strike's last digit is a decimal place, and decimals shifts it: "18000" gives "180000" for
// 0, "18000" for 1 and "1800.0" for 2.
std::string strike(const std::string& symbol, int decimals) {
    const double value = std::atof(from(symbol, 3, 5).c_str());
    char text[64];
    if (decimals == 0) std::snprintf(text, sizeof text, "%.0f", value * 10);
    else if (decimals == 1) std::snprintf(text, sizeof text, "%.0f", value);
    else std::snprintf(text, sizeof text, "%.*f", decimals - 1, value / std::pow(10.0, decimals - 1));
    return text;
}

std::string sideCode(char side, bool reversed = false) {
    if (side == 'B') return reversed ? "2" : "1";
    if (side == 'S') return reversed ? "1" : "2";
    return "0";
}

std::string tSymbol(const BodyTemplate& t) {
    const std::string& symbol = t.byTag(13);
    const std::string sub = t.byTag(52);
    // These two values of tag 52 mark a two-leg future, which names its product once for each leg.
    const bool far = sub == "5" || sub == "7";
    std::string prefix = t.value(kSlotSymbolCode);
    if (prefix.size() < 2) {
        // Without a symbol code the month part is cut from the symbol: two characters from
        // "TXFB4", five from "TXFB4/C4", both leaving "TXF".
        const std::size_t drop = far ? 5 : 2;
        prefix = symbol.size() > drop ? symbol.substr(0, symbol.size() - drop) : std::string();
    }
    std::string value = "FI" + prefix;
    const std::string& month = t.value(kSlotMonth);
    const auto w = month.find('W');
    if (w != std::string::npos) {
        const std::string after = from(month, w + 1, 1);
        if (!far) return value + after;
        // The week digit goes to the leg that has it. A dash at 8 means the first month is weekly,
        // and a second month of other than 6 characters is weekly too: "202402W1-202403" adds "1"
        // to the first name only, "202402-202402W2" adds "2" to the second only.
        const auto dash = month.find('-');
        if (dash == 8) value += after;
        value += "|FI" + prefix;
        if (dash == std::string::npos || month.size() - dash - 1 != 6) value += month.substr(month.size() - 1);
        return value;
    }
    if (far) value += "|FI" + prefix;
    return value;
}

// Gives one T value by its code. An empty result is left out of the text altogether, so fields
// that must keep their place return "0".
std::string tValue(const BodyTemplate& t, int code, char action, int date, bool reversed) {
    const char tran = t.byTag(12).empty() ? 0 : t.byTag(12)[0];
    const std::string& price = t.byTag(16);
    const int decimals = std::atoi(t.value(kSlotDecimals).c_str());
    const std::string leg2 = leg2Symbol(t);
    const bool twoLeg = !t.byTag(103).empty();
    const bool orderPrice = action == 'I' || (action == 'C' && t.byTag(192) == "Y");
    switch (code) {
    case 1: return action == 'I' ? "0" : action == 'C' ? (t.byTag(192) == "Y" ? "15" : "20") : "30";
    case 2:
        switch (tran) {
        case 'C': return "0";
        case 'D': return "20";
        case 'F': return "30";
        case 'O': return "2";
        case 'T': return "1";
        default: return "99";
        }
    case 3: {
        char text[32];
        // The year counts from 1911, as in the Minguo calendar: 20240205 gives "113/02/05".
        std::snprintf(text, sizeof text, "%d/%02d/%02d", (date - 19110000) / 10000, date / 100 % 100, date % 100);
        return text;
    }
    case 4: return t.byTag(193).empty() ? t.byTag(4) : t.byTag(193);
    case 5: return t.byTag(5);
    case 6:
        // Tested before the transaction type, so this market wins over all of them.
        if (t.byTag(52) == "4") return "TAIEMG";
        if (tran == 'C' || tran == 'D' || tran == 'F') return t.byTag(52) == "1" ? "TAISDAQ" : "TAIEX";
        if (tran == 'O' || tran == 'T') return "TAIMEX";
        return "INTEX";
    case 7:
        if (tran == 'O') {
            const std::string& symbol = t.byTag(13);
            std::string value = from(symbol, 0, 3);
            // The second product is added only when it differs and leg 2 is a full 10-character
            // symbol; reversed decides which comes first.
            if (twoLeg && leg2.size() == 10 && from(leg2, 0, 3) != value)
                value = reversed ? from(leg2, 0, 3) + "|" + value : value + "|" + from(leg2, 0, 3);
            return value;
        }
        if (tran == 'T') return tSymbol(t);
        return t.byTag(13);
    case 8: return t.value(kSlotMonth).size() < 6 ? "0" : t.value(kSlotMonth).substr(0, 6);
    case 9: return tran == 'O' ? strike(t.byTag(13), decimals) : "0";
    case 10: return tran == 'O' ? (callPut(t.byTag(13)) == 'C' ? "1" : callPut(t.byTag(13)) == 'P' ? "2" : "0") : "0";
    // Only futures flip the side here. Reversed options are handled in buildTText, which swaps the
    // finished values, so flipping them here as well would undo part of that.
    case 11: return sideCode(t.byTag(17).empty() ? 0 : t.byTag(17)[0], tran == 'T' && reversed);
    case 12: {
        const std::string& month = t.value(kSlotMonth);
        const auto dash = month.find('-');
        // The month after the dash, cut to 6 characters: "202402-202403" gives "202403". Fewer
        // than 4 characters after the dash give "0".
        const std::string second = dash != std::string::npos && month.size() - dash - 1 >= 4 ? from(month, dash + 1, 6) : "0";
        const std::string sub = t.byTag(52);
        if ((tran == 'O' && twoLeg) || (tran == 'T' && (sub == "5" || sub == "7"))) return second;
        return "0";
    }
    case 13: return tran == 'O' && twoLeg && leg2.size() == 10 ? strike(leg2, decimals) : "0";
    case 14: return tran == 'O' && twoLeg && leg2.size() == 10 ? (callPut(leg2) == 'C' ? "1" : "2") : "0";
    case 15:
        if (tran == 'O' && twoLeg) return sideCode(leg2Side(t));
        // Counterpart of code 11: for a reversed buy that field says "2" and this one "1".
        if (tran == 'T' && reversed) return sideCode(t.byTag(17).empty() ? 0 : t.byTag(17)[0]);
        return "0";
    case 16: return action == 'I' ? t.byTag(14) : action == 'C' ? t.value(kSlotQtySum) : "0";
    case 17:
        // The listed codes carry no price, so the field is dropped. buildTNames repeats this test
        // for the name; change both together.
        if (!orderPrice || indexIn(priceIndex(price), {0, 1, 2, 3, 7, 8})) return {};
        return withoutFirst(price);
    case 18:
        if (!orderPrice) return "0";
        switch (priceIndex(price)) {
        // These two codes share a prefix for both order types, so tag 181 tells a limit order from
        // the rest.
        case 0: case 7: return t.byTag(181) == "LMT" ? "0" : "10";
        case 1: case 8: return "1";
        case 2: return "21";
        case 3: return "2";
        default: return "0";
        }
    case 19: {
        const char o = t.byTag(11).empty() ? 0 : t.byTag(11)[0];
        if (tran == 'C' || tran == 'D' || tran == 'F')
            return o == '0' ? "0" : (o == '1' || o == '3') ? "3" : (o == '2' || o == '4') ? "4" : o == '7' ? "10" : "0";
        if (tran == 'O' || tran == 'T') {
            if (!t.byTag(111).empty() && t.byTag(111)[0] == 'Y') return "4";
            return o == '0' ? "0" : o == '1' ? "1" : o == '9' ? "2" : "0";
        }
        return "0";
    }
    case 20: {
        if (tran != 'O' && tran != 'T') return "0";
        const std::string& f = t.byTag(101);
        return f == "ROD" ? "0" : f == "FOK" ? "10" : f == "IOC" ? "20" : "0";
    }
    case 21: return action == 'C' || action == 'D' ? t.byTag(9) : "0";
    case 22:
        if (action == 'C' || action == 'D') return t.byTag(10);
        // strchr also finds the terminating zero, so a tran of 0 has to be excluded separately.
        return std::strchr("CDFOT", tran) && tran ? "900" : "0";
    case 23: return sideCode(t.byTag(17).empty() ? 0 : t.byTag(17)[0]);
    default: return "0";
    }
}

} // namespace

// Changes and deletes put the status and action fields in front and the order number after the
// branch. For any other action it returns false and leaves out untouched.
bool buildFText(const BodyTemplate& t, std::string& out) {
    const char action = t.byTag(6).empty() ? 0 : t.byTag(6)[0];
    std::vector<int> codes;
    if (action == 'I') codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    else if (action == 'C' || action == 'D') codes = {11, 12, 1, 13, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    else return false;
    out.clear();
    for (int code : codes) out += fField(t, code);
    return true;
}

int signedTradingDate(const BodyTemplate& t, const std::vector<ExchStateEntry>& states, int serverDate) {
    // Tag 52 equal to "4" is looked up as kind 'E', whatever the transaction type. Only the first
    // entry of a kind counts, and a TradeDate of 0 falls back to the server's date.
    const char kind = t.byTag(52) == "4" ? 'E' : (t.byTag(12).empty() ? 0 : t.byTag(12)[0]);
    if (kind == 0) return serverDate;
    for (const ExchStateEntry& state : states)
        if (state.TranType == kind) return state.TradeDate != 0 ? state.TradeDate : serverDate;
    return serverDate;
}

// Returns false without touching out when the action has no T text. The action passed to tValue is
// the one tCodes settled on.
bool buildTText(const BodyTemplate& t, int date, bool reversed, std::string& out) {
    char action = 0;
    const std::vector<int> codes = tCodes(t, action);
    if (codes.empty()) return false;
    const char tran = t.byTag(12).empty() ? 0 : t.byTag(12)[0];
    std::vector<std::string> values;
    for (int code : codes) values.push_back(tValue(t, code, action, date, reversed));
    if (tran == 'O' && reversed) {
        // Codes 8 to 11 and 12 to 15 trade places.
        for (int a = 8; a <= 11; ++a) {
            // Positions are looked up because the lists differ; a pair is swapped only when both
            // codes are in the list, so change and delete texts pass through unaltered.
            auto ia = std::find(codes.begin(), codes.end(), a), ib = std::find(codes.begin(), codes.end(), a + 4);
            if (ia != codes.end() && ib != codes.end()) std::swap(values[ia - codes.begin()], values[ib - codes.begin()]);
        }
    }
    out.clear();
    for (const auto& v : values)
        if (!v.empty()) out += v + ",";
    if (!out.empty()) out.pop_back();
    return true;
}

bool buildTNames(const BodyTemplate& t, std::string& out) {
    char action = 0;
    const std::vector<int> codes = tCodes(t, action);
    if (codes.empty()) return false;
    const std::string& price = t.byTag(16);
    const bool orderPrice = action == 'I' || (action == 'C' && t.byTag(192) == "Y");
    out.clear();
    for (int code : codes) {
        // Leaves out the price name under the same test that makes tValue return no price, so that
        // names and values stay in step.
        if (code == 17 && (!orderPrice || (price.size() < 3 && indexIn(priceIndex(price), {0, 1, 2, 3, 7, 8})))) continue;
        // tValue returns tag 10 for this code, so an empty tag drops the value and the name has to
        // go with it.
        if (code == 22 && t.byTag(10).empty()) continue;
        out += std::string(code >= 1 && code <= 23 ? kNames[code] : kNames[0]) + "|";
    }
    if (!out.empty()) out.pop_back();
    return true;
}

bool legsReversed(const OrderRequest& r, const BodyTemplate& t) {
    if (r.tran == 'T') {
        // An sExch of 65535 counts as not given; a '-' in the symbol then selects 5, the two-leg
        // kind, and its absence 2.
        const uint16_t sub = r.sExch != 65535 ? r.sExch : (r.symbol.find('-') != std::string::npos ? 5 : 2);
        return sub == 5 || sub == 7;
    }
    if (r.tran == 'O' && !r.symbol2.empty() && r.orderCode.size() > 6) {
        const char cp = callPut(r.symbol);
        switch (r.orderCode[6]) {
        case '1': {
            // Compares product and strike together: calls are reversed when the first leg is
            // lower, as TXO18000 against TXO18200, puts when it is higher.
            const std::string a = r.symbol.substr(0, 8), b = r.symbol2.substr(0, 8);
            return cp == 'C' ? a < b : cp == 'P' ? a > b : false;
        }
        case '2': {
            const std::string& month = t.value(kSlotMonth);
            const auto dash = month.find('-');
            if (month.empty() || dash == std::string::npos) return false;
            // Compares the lengths on both sides of the dash: "202402-202402W2" has 6 against 8
            // and is reversed, while two parts of equal length are not.
            return dash < month.size() - dash - 1;
        }
        case '3': case '4': case '5':
            // Call letters sort before put letters, so a put first with a call second counts as
            // reversed.
            return r.symbol2.size() > 8 && r.symbol.size() > 8 && r.symbol2[8] < r.symbol[8];
        default:
            return false;
        }
    }
    return false;
}

} // namespace brokel
