/*
 * Turns the text values of record fields into numbers and lists, derives the computed fields of a
 * _DRD, and decides whether two records have the same key. The parsers report no errors: what they
 * cannot use is skipped or read as zero. The SameKey overloads look at key fields only, so records
 * they call equal may still differ elsewhere. Nothing here keeps state between calls.
 */
#include "quonda/basics/recordfields.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace basics {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading decimal digits of a text as a number (as atoi, without a sign).
int64_t leadingNumber(std::string_view s)
{
    int64_t v = 0;
    for (char c : s) {
        // The limit is tested before each digit is added, so v ends at 21474836479 at most and
        // cannot overflow int64_t.
        if (!isDigit(c) || v > INT32_MAX)
            break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Items each ended by one of the two characters; a last item without its end is dropped.
template <typename F>
void forEachEndedItem(std::string_view value, F&& take)
{
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == ':' || value[i] == '|') {
            take(value.substr(start, i - start));
            start = i + 1;
        }
    }
}

bool sameText(const _BUFSLOT& a, const _BUFSLOT& b)
{
    return std::strcmp(a.Text(), b.Text()) == 0;
}

} // namespace

// Splits at '-' and skips empty tokens: "201712-201803W2" gives 201712 with SetmAux 0, then 201803
// with SetmAux 2. Tokens are copied to a std::string because atoi needs a NUL that a view does not
// have.
std::vector<_KTSETM> ParseSetm(std::string_view value)
{
    std::vector<_KTSETM> out;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find('-', start);
        if (end == std::string_view::npos)
            end = value.size();
        const std::string_view token = value.substr(start, end - start);
        if (!token.empty()) {
            _KTSETM pair{};
            pair.Setm = static_cast<int32_t>(std::atoi(std::string(token.substr(0, 6)).c_str()));
            if (token.size() > 6 && token[6] == 'W')
                pair.SetmAux = static_cast<uint16_t>(std::atoi(std::string(token.substr(7)).c_str()));
            out.push_back(pair);
        }
        start = end + 1;
    }
    return out;
}

int32_t EprcDecimals(std::string_view value)
{
    // For "0.25" the last dot is at 1, so 4 - 1 - 1 gives 2; a text that ends in its dot gives 0.
    const size_t dot = value.rfind('.');
    return dot == std::string_view::npos ? 0 : static_cast<int32_t>(value.size() - dot - 1);
}

std::vector<int16_t> ParseTrdtm(std::string_view value)
{
    std::vector<int16_t> out;
    forEachEndedItem(value, [&out](std::string_view item) {
        // "570|adjtd=130:" gives 570 and 30. An item of neither kind adds nothing, so positions in
        // the result need not equal positions in the text.
        if (!item.empty() && isDigit(item.front())) {
            out.push_back(static_cast<int16_t>(leadingNumber(item)));
        } else if (item.find("adjtd") != std::string_view::npos) {
            const size_t eq = item.find('=');
            if (eq != std::string_view::npos)
                out.push_back(static_cast<int16_t>(std::atoi(std::string(item.substr(eq + 1)).c_str()) - 100));
        }
    });
    return out;
}

std::vector<double> ParseFmtprc(std::string_view value)
{
    std::vector<double> out;
    forEachEndedItem(value, [&out](std::string_view item) {
        if (!item.empty())
            out.push_back(std::atof(std::string(item).c_str()));
    });
    return out;
}

std::string_view StripHashPrefix(std::string_view value)
{
    // On a text shorter than three characters substr just returns what there is. The result is a
    // view into the caller's text and must not outlive it.
    return value.substr(0, 3) == "##:" ? value.substr(3) : value;
}

void ComputeDrd(_DRD& d)
{
    if (d.C != 0 && d.D != 0) {
        d.Ratio = d.D / d.C;
        d.Diff = d.C - d.D;
    }
    // A zero counts as absent here, or it would always be the smaller value. With A 10, B 0, C 8
    // and D 5, smaller is 5, larger is 10 and Factor becomes 0.5. When the condition fails, Factor
    // keeps its earlier value.
    if ((d.A != 0 || d.C != 0) && (d.B != 0 || d.D != 0)) {
        double smaller;
        if (d.B == 0)
            smaller = d.D;
        else if (d.D == 0)
            smaller = d.B;
        else
            smaller = d.B < d.D ? d.B : d.D;
        const double larger = d.A > d.C ? d.A : d.C;
        // The larger value can still be 0 when one of A and C is negative and the other is 0.
        if (larger != 0)
            d.Factor = smaller / larger;
    }
}

bool SameKey(const _LXTIME& a, const _LXTIME& b)
{
    // The sizes are compared first so that memcmp stays within both buffers.
    return a.MainType == b.MainType && a.SubType == b.SubType && a.Key == b.Key && a.Extra.Size() == b.Extra.Size()
           && std::memcmp(a.Extra.Text(), b.Extra.Text(), a.Extra.Size()) == 0;
}

bool SameKey(const _EXCINFODATE& a, const _EXCINFODATE& b)
{
    return a.Exch == b.Exch;
}

bool SameKey(const _EXCNAME& a, const _EXCNAME& b)
{
    return a.Exch == b.Exch && a.SExch == b.SExch;
}

bool SameKey(const _QTEGRP& a, const _QTEGRP& b)
{
    return a.Exch == b.Exch && a.GrpTp == b.GrpTp && a.SGrp == b.SGrp && a.GrpId == b.GrpId;
}

bool SameKey(const _SINFO& a, const _SINFO& b)
{
    // Only b may carry the wildcard, so the order of the arguments matters: sub exchange 3 in a
    // matches 0xFFFF in b, but not the other way round.
    return sameText(a.Symbol, b.Symbol) && a.Exch == b.Exch && (b.sExch == kAnySubExchange || a.sExch == b.sExch);
}

bool SameKey(const _SINFO2& a, const _SINFO2& b)
{
    return sameText(a.Symbol, b.Symbol) && a.Exch == b.Exch && a.sExch == b.sExch;
}

bool SameKey(const _STKR& a, const _STKR& b)
{
    return sameText(a.Comn, b.Comn) && a.Exch == b.Exch && a.sExch == b.sExch;
}

bool SameKey(const _PRCTBL& a, const _PRCTBL& b)
{
    // The key is the raw bytes from Exch up to, but not including, State. A field added between
    // them becomes part of the key, and the assertion stops the build if the span changes size.
    constexpr size_t from = offsetof(_PRCTBL, Exch);
    constexpr size_t to = offsetof(_PRCTBL, State);
    static_assert(to - from == 40);
    return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + from, reinterpret_cast<const uint8_t*>(&b) + from, to - from) == 0;
}

bool SameKey(const _EXCTS& a, const _EXCTS& b)
{
    return a.Exch == b.Exch && a.PrcTp == b.PrcTp;
}

bool SameKey(const _DRD& a, const _DRD& b)
{
    // Time 0 is an ordinary value here, while FindDrd takes it to mean that no time was given.
    return sameText(a.Symbol, b.Symbol) && a.Exch == b.Exch && a.Time == b.Time;
}

bool SameKey(const _D_QSID& a, const _D_QSID& b)
{
    // The sub exchange must be equal, with no wildcard as in FindQuoteId.
    return sameText(a.Symbol, b.Symbol) && sameText(a.QsId, b.QsId) && a.Exch == b.Exch && a.sExch == b.sExch;
}

} // namespace basics
