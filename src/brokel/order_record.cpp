/*
 * Turns the tag table of one order reply into an OrderRecord and answers small questions about
 * order fields. parseOrderRecord starts from a default record and copies tag after tag through its
 * local helpers, so a tag the reply lacks leaves its field at the default. The small predicates
 * read NUL-terminated text and do not accept a null pointer.
 */
#include "brokel/order_record.h"

#include "brokel/login_account.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace brokel {

namespace {

// Integer value of a time text with its dots removed (at most its first 15 characters).
int32_t timeValue(const char* text) {
    char digits[16] = {};
    std::size_t n = 0;
    for (std::size_t i = 0; text[i] && i < 15; ++i)
        if (text[i] != '.') digits[n++] = text[i];
    return static_cast<int32_t>(wire::TagTable::leadingNumber(digits));
}

} // namespace

bool validKey(const char* keyNo) {
    if (!keyNo[0]) return false;
    if (!std::isdigit(static_cast<unsigned char>(keyNo[0]))) return true;
    // strtoll stops at the first non-digit, so 000 and 0A1 both count as zero and are invalid,
    // while 0012 gives 12 and is valid.
    return std::strtoll(keyNo, nullptr, 10) != 0;
}

bool present(const char* text) { return text[0] != '\0' && text[0] != ' '; }

bool immediateOrder(const char* fordt) {
    // Most orders are neither: their first letter says so without comparing the texts.
    const char first = static_cast<char>(fordt[0] | 0x20);
    // Setting bit 0x20 folds ASCII capitals to small letters; an empty text becomes a blank and
    // leaves here.
    if (first != 'i' && first != 'f') return false;
    return strcasecmp(fordt, "IOC") == 0 || strcasecmp(fordt, "FOK") == 0;
}

bool twoLegged(const OrderRecord& r) {
    // A code of exactly 10 characters decides alone, and Leg2Text is then ignored. Only 00 at
    // indexes 7 and 8 means a single leg; 05 there still means two.
    if (std::strlen(r.SpreadCode) == 10) return !(r.SpreadCode[7] == '0' && r.SpreadCode[8] == '0');
    return r.Leg2Text[0] != '\0';
}

OrderRecord parseOrderRecord(const wire::TagTable& t) {
    OrderRecord r;
    // The record is zero-filled: a value (a few bytes, mostly) is copied up to its end or the
    // field's last byte, which stays the NUL.
    const auto text = [&]<std::size_t N>(int tag, char(&field)[N]) {
        if (!t.has(tag)) return;
        const char* value = t.text(tag);
        for (std::size_t i = 0; i < N - 1 && value[i]; ++i) field[i] = value[i];
    };
    const auto character = [&](int tag, char& field) {
        if (t.has(tag)) field = t.text(tag)[0];
    };
    const auto integer = [&](int tag, int32_t& field) {
        if (t.has(tag)) field = static_cast<int32_t>(t.number(tag));
    };
    const auto real = [&](int tag, double& field) {
        if (t.has(tag)) field = std::strtod(t.text(tag), nullptr);
    };
    text(4, r.BranchNo);
    text(5, r.Account);
    character(48, r.lType);
    character(24, r.Status);
    integer(7, r.Tag7);
    text(8, r.Agent);
    text(881, r.scoden);
    text(107, r.Tag107);
    if (t.has(195)) {
        // Cut to 23 characters because OrderInfo holds 24 bytes with its NUL; the larger
        // OrderSerialCopy gets the same shortened text.
        const std::string_view serial = std::string_view(t.text(195)).substr(0, 23);
        copyField(r.OrderSerialCopy, serial);
        copyField(r.OrderInfo, serial);
    }
    text(9, r.KeyNo);
    if (t.text(10)[0] != ' ') text(10, r.OrderSheet);
    text(165, r.Tag165);
    text(36, r.tseno);
    text(104, r.OrderNo);
    integer(166, r.Tag166);
    integer(205, r.CondSerial);
    integer(206, r.Tag206);
    integer(207, r.Tag207);
    if (t.text(208)[0] != ' ') text(208, r.Tag208);
    text(227, r.Tag227);
    text(226, r.Tag226);
    text(281, r.Tag281);
    // Without the tag the field keeps -1, which tells a missing value from 0.
    if (t.has(51)) r.mExch = static_cast<int16_t>(t.number(51));
    if (t.has(52)) r.sExch = static_cast<int16_t>(t.number(52));
    text(13, r.Symbol);
    character(11, r.oType);
    character(12, r.TranType);
    character(6, r.Cdi);
    character(17, r.BuySell);
    text(16, r.Price);
    text(113, r.aprice);
    if (std::strlen(t.text(216)) > 1) text(216, r.stopprc); // longer than one byte
    if (std::strlen(t.text(217)) > 1) text(217, r.rcvrprc);
    integer(14, r.tqty);
    integer(15, r.ChgQty);
    integer(120, r.lqty);
    integer(121, r.eqty);
    integer(38, r.mqty);
    integer(112, r.aqty);
    integer(105, r.bqty);
    integer(106, r.Tag106);
    character(122, r.valid);
    if (t.has(54)) r.decp = static_cast<char>(t.number(54));
    integer(19, r.kdate);
    if (t.has(20)) r.ktime = timeValue(t.text(20));
    integer(21, r.bdate);
    if (t.has(22)) r.btime = timeValue(t.text(22));
    if (t.has(23)) r.Tag23 = timeValue(t.text(23));
    // One unit for every fill's time, milliseconds (hhmmssmmm): tag 39 comes in hundredths, a
    // foreign fill's tag 391 in milliseconds already.
    r.ttime = t.number(391) != 0 ? static_cast<int32_t>(t.number(391)) : static_cast<int32_t>(t.number(39) * 10);
    integer(108, r.Tag108);
    integer(34, r.tmno);
    character(37, r.Tag37);
    character(100, r.Tag100);
    text(101, r.Fordt);
    text(102, r.SpreadCode);
    text(103, r.Leg2Text);
    integer(214, r.stoptp);
    text(181, r.Prcml);
    character(111, r.DayTrade);
    character(192, r.chgprc);
    real(70, r.Amount70);
    real(71, r.Amount71);
    real(81, r.Value81);
    real(82, r.Value82);
    text(25, r.Tag25);
    // setMsg also raises hasMsg, so an empty message differs from an absent one.
    if (t.has(26)) r.setMsg(std::string(t.binaryText()));
    // sname, OrigQty, LegQty, sqty and Owner still hold their defaults; no tag fills them here.
    return r;
}

} // namespace brokel
