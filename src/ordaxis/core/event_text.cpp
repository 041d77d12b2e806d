#include "ordaxis/core/event_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <string_view>
#include <utility>

namespace ordaxis {

namespace {

using Entry = std::pair<std::string_view, int>;

// The 124 keys of the table.
constexpr auto kKeys = [] {
    std::array<Entry, 124> keys{{
        {"branchno", KEY_BRANCHNO}, {"account", KEY_ACCOUNT}, {"mexch", KEY_MEXCH}, {"trantype", KEY_TRANTYPE},
        {"symbol", KEY_SYMBOL}, {"currency", KEY_CURRENCY}, {"settleup", KEY_SETTLEUP},
        {"oilongyesterday", KEY_OILONGYESTERDAY}, {"oishortyesterday", KEY_OISHORTYESTERDAY},
        {"trustlong", KEY_TRUSTLONG}, {"trustshort", KEY_TRUSTSHORT}, {"matchlong", KEY_MATCHLONG},
        {"matchshort", KEY_MATCHSHORT}, {"oilongtoday", KEY_OILONGTODAY}, {"oishorttoday", KEY_OISHORTTODAY},
        {"matchlongprice", KEY_MATCHLONGPRICE}, {"matchshortprice", KEY_MATCHSHORTPRICE},
        {"matchlongvalue", KEY_MATCHLONGVALUE}, {"matchshortvalue", KEY_MATCHSHORTVALUE}, {"aprice", KEY_APRICE},
        {"cnt2", KEY_CNT2}, {"serno", KEY_SERNO}, {"keyno", KEY_KEYNO}, {"exchstate", KEY_EXCHSTATE},
        {"otype", KEY_OTYPE}, {"ltype", KEY_LTYPE}, {"status", KEY_STATUS}, {"buysell", KEY_BUYSELL},
        {"fordt", KEY_FORDT}, {"prcml", KEY_PRCML}, {"daytrade", KEY_DAYTRADE}, {"ordersheet", KEY_ORDERSHEET},
        {"agent", KEY_AGENT}, {"msg", KEY_MSG}, {"reportflag", KEY_REPORTFLAG}, {"sname", KEY_SNAME},
        {"sexch", KEY_SEXCH}, {"orderno", KEY_ORDERNO}, {"mprice", KEY_MPRICE}, {"tprice", KEY_TPRICE},
        {"tqty", KEY_TQTY}, {"cqty", KEY_CQTY}, {"lqty", KEY_LQTY}, {"uqty", KEY_UQTY}, {"eqty", KEY_EQTY},
        {"mqty", KEY_MQTY}, {"aqty", KEY_AQTY}, {"bqty", KEY_BQTY}, {"valid", KEY_VALID}, {"kdate", KEY_KDATE},
        {"ktime", KEY_KTIME}, {"bdate", KEY_BDATE}, {"ttime", KEY_TTIME}, {"stoptp", KEY_STOPTP},
        {"stopprc", KEY_STOPPRC}, {"stopcond", KEY_STOPCOND}, {"rcvrprc", KEY_RCVRPRC}, {"chgprc", KEY_CHGPRC},
        {"cdi", KEY_CDI}, {"scoden", KEY_SCODEN}, {"statusstr", KEY_STATUSSTR}, {"sqty", KEY_SQTY},
        {"tseno", KEY_TSENO}, {"ocqty", KEY_OCQTY}, {"extratype1", KEY_EXTRATYPE1}, {"orderinfo", KEY_ORDERINFO},
        {"ftimes", KEY_FTIMES}, {"mttype", KEY_MTTYPE}, {"cmtp2", KEY_CMTP2}, {"symbol2", KEY_SYMBOL2},
        {"buysell2", KEY_BUYSELL2}, {"tqty2", KEY_TQTY2}, {"tmno", KEY_TMNO}, {"exchname", KEY_EXCHNAME},
        {"comn", KEY_COMN}, {"comnname", KEY_COMNNAME}, {"clsn", KEY_CLSN}, {"name", KEY_NAME},
        {"setmon", KEY_SETMON}, {"callput", KEY_CALLPUT}, {"strikeprice", KEY_STRIKEPRICE},
        {"dedate", KEY_DEDATE}, {"ltdate", KEY_LTDATE}, {"decimalpoint", KEY_DECIMALPOINT},
        {"denominator", KEY_DENOMINATOR}, {"numeratordp", KEY_NUMERATORDP}, {"displaydp", KEY_DISPLAYDP},
        {"dtbegin", KEY_DTBEGIN}, {"dtfinal", KEY_DTFINAL}, {"ticksections", KEY_TICKSECTIONS},
        {"tradedate", KEY_TRADEDATE}, {"exchalarm", KEY_EXCHALARM}, {"extratype", KEY_EXTRATYPE},
        {"exchmessage", KEY_EXCHMESSAGE}, {"exchtime", KEY_SCODEN}, {"bitsbalancetoday", KEY_SCODEN},
        {"stockbalanceyesterday", KEY_STOCKBALANCEYESTERDAY}, {"stockbalancetoday", KEY_STOCKBALANCETODAY},
        {"stocktrustbuy", KEY_STOCKTRUSTBUY}, {"stocktrustsell", KEY_STOCKTRUSTSELL},
        {"stockmatchbuy", KEY_STOCKMATCHBUY}, {"stockmatchsell", KEY_STOCKMATCHSELL},
        {"finabalanceyesterday", KEY_FINABALANCEYESTERDAY}, {"finabalancetoday", KEY_FINABALANCETODAY},
        {"finatrustbuy", KEY_FINATRUSTBUY}, {"finatrustsell", KEY_FINATRUSTSELL},
        {"finamatchbuy", KEY_FINAMATCHBUY}, {"finamatchsell", KEY_FINAMATCHSELL},
        {"secubalanceyesterday", KEY_SECUBALANCEYESTERDAY}, {"secubalancetoday", KEY_SECUBALANCETODAY},
        {"secutrustbuy", KEY_SECUTRUSTBUY}, {"secutrustsell", KEY_SECUTRUSTSELL},
        {"secumatchbuy", KEY_SECUMATCHBUY}, {"secumatchsell", KEY_SECUMATCHSELL}, {"cnt", KEY_APRICE},
        {"btime", KEY_BTIME}, {"id", KEY_ID}, {"id_cmt", KEY_ID_CMT}, {"buystockbalancetoday", KEY_TMNO},
        {"sellstockbalancetoday", KEY_SELLSTOCKBALANCETODAY}, {"bitsmatchprice", KEY_BITSMATCHPRICE},
        {"stockmatchprice", KEY_STOCKMATCHPRICE}, {"finamatchprice", KEY_FINAMATCHPRICE},
        {"secumatchprice", KEY_SECUMATCHPRICE},
    }};
    return keys;
}();

constexpr char lower(char c)
{
    return static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
}

// Every text carries dozens of keys. A key is read as three eight-byte words (zero-padded; the
// longest key has 21 letters), lowered a word at a time, and found through a hash table made at
// compile time: one probe and three word comparisons for most keys.
static_assert(std::endian::native == std::endian::little, "keys are read as little-endian words");

constexpr std::size_t kKeyBytes = 24;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

struct KeyWords {
    std::uint64_t word[3] = {};
    std::size_t length = 0;
};

constexpr KeyWords lowerWords(std::string_view key)
{
    KeyWords k;
    k.length = key.size();
    for (std::size_t i = 0; i < key.size() && i < kKeyBytes; ++i)
        k.word[i / 8] |= static_cast<std::uint64_t>(static_cast<unsigned char>(lower(key[i]))) << (8 * (i % 8));
    return k;
}

// The word with its ASCII capitals lowered (every other byte as it is).
std::uint64_t lowerWord(std::uint64_t w)
{
    const std::uint64_t low7 = w & (0x7F * kOnes);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t capital = atLeastA & ~pastZ & ~w & (0x80 * kOnes);
    return w | (capital >> 2);
}

constexpr std::size_t kSlots = 256;

constexpr std::size_t slotOf(const KeyWords& k)
{
    const std::uint64_t h = (k.word[0] * 0x9E3779B97F4A7C15ull) ^ (k.word[1] * 0xC2B2AE3D27D4EB4Full) ^
                            (k.word[2] * 0x165667B19E3779F9ull) ^ k.length;
    return static_cast<std::size_t>((h * 0xFF51AFD7ED558CCDull) >> 56);
}

struct Slot {
    KeyWords key;
    int code = -1;   // -1: empty
};

// "accounttype" is found here too; ParseEventKey does not know it (only the pair reader does).
constexpr auto kTable = [] {
    std::array<Slot, kSlots> table{};
    auto enter = [&table](std::string_view name, int code) {
        const KeyWords k = lowerWords(name);
        std::size_t at = slotOf(k);
        while (table[at].code >= 0)
            at = (at + 1) % kSlots;
        table[at] = Slot{k, code};
    };
    for (const Entry& e : kKeys)
        enter(e.first, e.second);
    enter("accounttype", KEY_ACCOUNTTYPE);
    return table;
}();

// The code of a key in any case whose text can be read kKeyBytes bytes from its start. Only
// the words the key covers are read.
int codeOfReadable(const char* key, std::size_t length)
{
    if (length > kKeyBytes)
        return KEY_UNKNOWN;
    KeyWords k;
    k.length = length;
    const std::size_t words = (length + 7) / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, key + 8 * i, 8);
        const std::size_t valid = length - 8 * i;
        if (valid < 8)
            w &= (1ull << (8 * valid)) - 1;
        k.word[i] = lowerWord(w);
    }
    for (std::size_t at = slotOf(k);; at = (at + 1) % kSlots) {
        const Slot& slot = kTable[at];
        if (slot.code < 0)
            return KEY_UNKNOWN;
        if (slot.key.length == k.length && slot.key.word[0] == k.word[0] && slot.key.word[1] == k.word[1] &&
            slot.key.word[2] == k.word[2])
            return slot.code;
    }
}

// The first byte c from p on, or end. Eight bytes at a time while eight remain before the end
// (keys and values are mostly a few bytes: a library call costs more than the search).
const char* findByte(const char* p, const char* end, char c)
{
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t x = w ^ pattern;
        // The lowest flagged byte is the first equal one (flags above it may be false).
        const std::uint64_t found = (x - kOnes) & ~x & (0x80 * kOnes);
        if (found)
            return p + (std::countr_zero(found) >> 3);
    }
    while (p < end && *p != c)
        ++p;
    return p;
}

// The code of a key in any case.
int codeOf(std::string_view key)
{
    if (key.size() > kKeyBytes)
        return KEY_UNKNOWN;
    char bytes[kKeyBytes] = {};
    std::memcpy(bytes, key.data(), key.size());
    return codeOfReadable(bytes, key.size());
}

} // namespace

int ParseEventKey(std::string_view key)
{
    for (const char c : key) {
        if (lower(c) != c)
            return KEY_UNKNOWN;   // the table's keys are lower case
    }
    const int code = codeOf(key);
    return code == KEY_ACCOUNTTYPE ? KEY_UNKNOWN : code;
}

namespace {

// Cuts the pair at cursor: the key up to '@' (or the end), the value up to ';' (or the end).
std::string_view splitPair(const char*& cursor, const char* end, std::string_view& value)
{
    const char* key = cursor;
    const char* keyEnd = findByte(key, end, '@');
    const char* start = keyEnd < end ? keyEnd + 1 : end;
    const char* valueEnd = findByte(start, end, ';');
    value = std::string_view(start, static_cast<std::size_t>(valueEnd - start));
    cursor = valueEnd < end ? valueEnd + 1 : end;
    return std::string_view(key, static_cast<std::size_t>(keyEnd - key));
}

int codeOfKey(std::string_view key, const char* end)
{
    // Most keys lie far enough from the text's end to be read in place.
    return end - key.data() >= static_cast<std::ptrdiff_t>(kKeyBytes) ? codeOfReadable(key.data(), key.size())
                                                                     : codeOf(key);
}

} // namespace

int SplitEventPair(const char*& cursor, const char* end, std::string_view& value)
{
    return codeOfKey(splitPair(cursor, end, value), end);
}

namespace {

// The first n bytes at p (n up to 16; sixteen bytes readable there) as two words, the rest zero.
void keyWords(const char* p, std::size_t n, std::uint64_t (&words)[2])
{
    std::memcpy(words, p, sizeof words);
    words[0] &= n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
    words[1] &= n >= 16 ? ~0ull : n > 8 ? (1ull << (8 * (n - 8))) - 1 : 0;
}

} // namespace

int SplitEventPair(const char*& cursor, const char* end, std::string_view& value, KeyMemory& memory,
                   std::size_t position)
{
    if (position < KeyMemory::kPositions && end - cursor > static_cast<std::ptrdiff_t>(KeyMemory::kLongest)) {
        // The key met here last time, followed by its '@', is that key: the first '@' of the pair
        // lies right after it (a key holds none), so only the value is searched.
        const KeyMemory::Known& known = memory.known_[position];
        const std::size_t n = known.length;
        if (n <= KeyMemory::kLongest && cursor[n] == '@') {
            std::uint64_t words[2];
            keyWords(cursor, n, words);
            if (known.word[0] == words[0] && known.word[1] == words[1]) {
                const char* start = cursor + n + 1;
                const char* valueEnd = findByte(start, end, ';');
                value = std::string_view(start, static_cast<std::size_t>(valueEnd - start));
                cursor = valueEnd < end ? valueEnd + 1 : end;
                return known.code;
            }
        }
    }
    const std::string_view key = splitPair(cursor, end, value);
    const std::size_t n = key.size();
    if (position >= KeyMemory::kPositions || n > KeyMemory::kLongest ||
        end - key.data() < static_cast<std::ptrdiff_t>(KeyMemory::kLongest))
        return codeOfKey(key, end);
    std::uint64_t words[2];
    keyWords(key.data(), n, words);
    KeyMemory::Known& known = memory.known_[position];
    if (known.length == n && known.word[0] == words[0] && known.word[1] == words[1])
        return known.code;
    const int code = codeOfKey(key, end);
    known.word[0] = words[0];
    known.word[1] = words[1];
    known.length = n;
    known.code = code;
    return code;
}

int SplitEventText(const char*& cursor, std::string& out)
{
    std::string_view value;
    const int code = SplitEventPair(cursor, cursor + std::strlen(cursor), value);
    out.assign(value);
    return code;
}

} // namespace ordaxis
