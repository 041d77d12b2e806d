/*
 * Turns the order library's key/value texts into trading records. Each reader runs its text
 * through forEachPair, which splits off one pair at a time, and a switch on the key's code stores
 * the value with the helper for that kind of field. Readers write only the fields whose keys turn
 * up and do not reset the record first, so defaults or earlier values show through. The key
 * memories and the cache of converted texts are per thread and need no lock. Order report rows
 * also get their storage here, from one arena shared by the whole process.
 */
#include "ordaxis/core/trading_records.h"

#include "basic/langtext.h"
#include "ordaxis/core/block_arena.h"
#include "ordaxis/core/event_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ordaxis {

namespace {

// Stores one value by the field's kind (the rules every reader shares). A value is a view into
// the text: it ends at the pair's ';' or at the text's end, so the number readers, which stop at
// the first byte that cannot continue a number, read it in place.
void text(CharBuf& field, std::string_view value)
{
    // An empty value counts as a missing one: the field keeps what it held, normally its default.
    if (!value.empty())
        field.Assign(value.data(), static_cast<std::uint32_t>(value.size()));
}

void positionText(CharBuf& field, std::string_view value)
{
    // The position lists key on these texts: an empty one becomes "-", never stays "--".
    if (value.empty())
        field.Assign("-", 1);
    else
        text(field, value);
}

void converted(CharBuf& field, std::string_view value, const KtLangText* texts)
{
    // Leaves before the cache is touched, so an empty text neither becomes an entry nor replaces
    // the field.
    if (value.empty())
        return;
    if (!texts) {
        text(field, value);
        return;
    }
    // The server repeats a few message texts over and over: each is converted once (the code-page
    // and script conversions cost more than the rest of a text's reading).
    struct Cache {
        // The converter and the script the entries were made with; a change in either makes them
        // useless.
        const KtLangText* texts = nullptr;
        bool traditional = false;
        // From the bytes as received to the bytes to show.
        std::unordered_map<std::string, std::string> shown;
        // Points at an element of the map. An unordered_map does not move its elements when it
        // rehashes, so the pointer holds until the map is cleared.
        const std::pair<const std::string, std::string>* last = nullptr;   // most texts repeat the one before
    };
    thread_local Cache cache;
    // On a thread's first call the null converter differs from the given one, so this branch also
    // sets the cache up. The size is tested before anything is added: with 512 entries one more
    // still goes in, and the call that finds 513 empties the map, which bounds the memory used
    // when texts vary.
    if (cache.texts != texts || cache.traditional != texts->IsTraditional() || cache.shown.size() > 512) {
        cache.shown.clear();
        // Has to go together with the entries, since it would otherwise point into a freed one.
        cache.last = nullptr;
        cache.texts = texts;
        cache.traditional = texts->IsTraditional();
    }
    // A repeat of the previous text is settled by one comparison, without building a key string or
    // hashing it.
    if (!cache.last || cache.last->first != value) {
        const std::string key(value);
        auto found = cache.shown.find(key);
        if (found == cache.shown.end()) {
            // An empty conversion result is replaced by the original bytes, so a message is shown
            // unconverted rather than lost. That outcome is cached too and not tried again.
            std::string shown = texts->ConvertBig5ForDisplayA(key);
            found = cache.shown.emplace(key, shown.empty() ? key : std::move(shown)).first;
        }
        cache.last = &*found;
    }
    text(field, cache.last->second);
}

// Takes the first byte and ignores the rest. Unlike text(), an empty value does overwrite the
// field: a ' ' default becomes '\0'.
char letter(std::string_view value)
{
    return value.empty() ? '\0' : value.front();
}

// The leading decimal of the value, as atoi reads it. Plain numbers of up to nine digits (all
// the order texts carry) are read here; anything else goes to atoi.
int leadingNumber(std::string_view value)
{
    // Skips a leading minus. For "-12" i starts at 1 and digits is 2; the loop builds 1, then 12,
    // and the return negates it to -12.
    std::size_t i = !value.empty() && value[0] == '-' ? 1 : 0;
    const std::size_t digits = value.size() - i;
    // Nine digits give at most 999999999, which fits an int, so the loop below cannot overflow. A
    // lone "-" has no digits and gets 0 from atoi.
    if (digits == 0 || digits > 9)
        return std::atoi(value.data());
    int n = 0;
    for (; i < value.size(); ++i) {
        // The subtraction lands in an unsigned, so a byte below '0' wraps to a huge number and the
        // single test against 9 rejects bytes on both sides of the digits. "12.5" stops at the '.'
        // and is read again by atoi, which gives 12.
        const unsigned d = static_cast<unsigned char>(value[i]) - '0';
        if (d > 9)
            return std::atoi(value.data());
        n = n * 10 + static_cast<int>(d);
    }
    return value[0] == '-' ? -n : n;
}

// A key that is present with an empty value gives 0 and so replaces a default such as -999; only a
// missing key leaves the default in place.
std::int32_t number(std::string_view value)
{
    return static_cast<std::int32_t>(leadingNumber(value));
}

// Keeps the low bits that fit T instead of clamping: for a 16-bit field 70000 is stored as 4464,
// and -1 becomes 65535 when the field is unsigned.
template <class T>
T low(std::string_view value)
{
    return static_cast<T>(static_cast<std::uint32_t>(leadingNumber(value)));
}

double real(std::string_view value)
{
    return std::atof(value.data());
}

// Calls store(code, value) for every pair of the text; memory keeps the keys of the texts of
// the reader's kind (one per thread: each reader has its own).
template <class Store>
void forEachPair(const char* text, KeyMemory& memory, Store store)
{
    // A null text is read like one without pairs: nothing is stored.
    if (!text)
        return;
    std::string_view value;
    const char* end = text + std::strlen(text);
    // position counts every pair, those with unknown keys too, so a key's number depends only on
    // its place in the text. The split itself moves text forward, which is what ends the loop.
    for (std::size_t position = 0; text < end; ++position) {
        const int code = SplitEventPair(text, end, value, memory, position);
        if (code != KEY_UNKNOWN)
            store(code, value);
    }
}

// Built on the first call, which the language makes safe between threads; its blocks are exactly
// one row in size.
BlockArena& rowArena()
{
    // Never destroyed: rows kept by other static objects may outlive it otherwise.
    static BlockArena* const arena = new BlockArena(sizeof(tagORDERREPORT));
    return *arena;
}

} // namespace

// The arena hands out blocks of one size, so a request of another size, as from a derived type,
// goes to the general heap. Arrays of rows do not come through here.
void* tagORDERREPORT::operator new(std::size_t size)
{
    return size == sizeof(tagORDERREPORT) ? rowArena().allocate() : ::operator new(size);
}

void tagORDERREPORT::operator delete(void* row, std::size_t size) noexcept
{
    // Must make the same choice as operator new, or a block would be returned to an allocator that
    // did not give it out.
    if (size == sizeof(tagORDERREPORT))
        rowArena().deallocate(row);
    else
        ::operator delete(row);
}

void tagORDERREPORT::PrepareRows()
{
    // The chunk being filled stays mapped when its only row goes.
    delete new tagORDERREPORT;
}

std::int32_t AccountTypeOrder(char accountType)
{
    switch (accountType) {
    case 'T': return 0;
    case 'F': return 1;
    case 'S': return 2;
    case 'M': return 3;
    // Well above the known types, so in ascending order other letters come after 'M'.
    default: return 10;
    }
}

void ReadOrderReport(const char* source, bool isReport, tagORDERREPORT& r, const KtLangText* texts)
{
    // The two kinds of text carry different keys, so each has its own memory: index 0 for deals, 1
    // for reports.
    thread_local KeyMemory memories[2];   // deals and reports
    // Pairs are stored as they come, so the later value of a repeated key wins, except that an
    // empty text leaves the earlier one standing.
    forEachPair(source, memories[isReport ? 1 : 0], [&](int code, std::string_view v) {
        switch (code) {
        case KEY_BRANCHNO: text(r.BranchNo, v); break;
        case KEY_ACCOUNT: text(r.Account, v); break;
        case KEY_MEXCH: r.mExch = low<std::int16_t>(v); break;
        case KEY_TRANTYPE: r.TranType = letter(v); break;
        case KEY_SYMBOL: text(r.Symbol, v); break;
        case KEY_APRICE: text(r.aprice, v); break;
        case KEY_KEYNO: text(r.KeyNo, v); break;
        case KEY_OTYPE: r.oType = letter(v); break;
        case KEY_LTYPE: r.lType = letter(v); break;
        // A deal's status is passed over, so the row keeps the Status it had before the call.
        case KEY_STATUS: if (isReport) r.Status = letter(v); break;
        case KEY_BUYSELL: r.BuySell = letter(v); break;
        case KEY_FORDT: text(r.Fordt, v); break;
        case KEY_PRCML: text(r.Prcml, v); break;
        case KEY_DAYTRADE: r.DayTrade = letter(v); break;
        case KEY_ORDERSHEET: text(r.OrderSheet, v); break;
        case KEY_AGENT: text(r.Agent, v); break;
        case KEY_MSG: converted(r.Msg, v, texts); break;
        case KEY_REPORTFLAG: r.ReportFlag = number(v); break;
        case KEY_SNAME: text(r.sname, v); break;
        case KEY_SEXCH: r.sExch = low<std::int16_t>(v); break;
        case KEY_ORDERNO: text(r.OrderNo, v); break;
        case KEY_MPRICE: text(r.mprice, v); break;
        case KEY_TPRICE: text(r.tprice, v); break;
        case KEY_TQTY: r.tqty = number(v); break;
        case KEY_CQTY: r.cqty = number(v); break;
        case KEY_LQTY: r.lqty = number(v); break;
        case KEY_UQTY: r.uqty = number(v); break;
        case KEY_EQTY: r.eqty = number(v); break;
        case KEY_MQTY: r.mqty = number(v); break;
        case KEY_AQTY: r.aqty = number(v); break;
        case KEY_BQTY: r.bqty = number(v); break;
        case KEY_VALID: r.valid = letter(v); break;
        case KEY_KDATE: r.kdate = number(v); break;
        case KEY_KTIME: r.ktime = number(v); break;
        case KEY_BDATE: r.bdate = number(v); break;
        case KEY_TTIME: r.ttime = number(v); break;
        case KEY_STOPTP: r.stoptp = number(v); break;
        case KEY_STOPPRC: text(r.stopprc, v); break;
        case KEY_RCVRPRC: text(r.rcvrprc, v); break;
        case KEY_CHGPRC: r.chgprc = letter(v); break;
        case KEY_CDI: r.Cdi = letter(v); break;
        // Other readers use this same key for other things: a count in stock positions, a time in
        // market states.
        case KEY_SCODEN: converted(r.scoden, v, texts); break;
        case KEY_STATUSSTR: text(r.statusstr, v); break;
        case KEY_BTIME: r.btime = number(v); break;
        case KEY_FTIMES: text(r.ftimes, v); break;
        case KEY_MTTYPE: r.mttype = letter(v); break;
        case KEY_OCQTY: r.ocqty = number(v); break;
        // Keys of one kind of text only.
        case KEY_SQTY: if (!isReport) r.sqty = number(v); break;
        // Skipped in a report, where tseno keeps its earlier value; the cases from extratype1 on
        // are the reverse and are skipped in a deal.
        case KEY_TSENO: if (!isReport) text(r.tseno, v); break;
        case KEY_TMNO: if (!isReport) r.tmno = number(v); break;
        case KEY_EXTRATYPE1: if (isReport) text(r.extratype1, v); break;
        case KEY_ORDERINFO: if (isReport) text(r.OrderInfo, v); break;
        case KEY_CMTP2: if (isReport) r.cmtp2 = letter(v); break;
        case KEY_SYMBOL2: if (isReport) text(r.symbol2, v); break;
        case KEY_BUYSELL2: if (isReport) r.buysell2 = letter(v); break;
        case KEY_TQTY2: if (isReport) r.tqty2 = number(v); break;
        default: break;
        }
    });
}

// Fills a stock position. Its key texts go through positionText, so an empty one is stored as "-",
// while a key that is missing altogether leaves the field untouched.
void ReadStockPosition(const char* source, tagSETOPENINTERESTEVENTSTOCK& r, std::int32_t* due)
{
    thread_local KeyMemory memory;
    forEachPair(source, memory, [&](int code, std::string_view v) {
        switch (code) {
        case KEY_ACCOUNTTYPE: r.AccountType = letter(v); break;
        case KEY_BRANCHNO: positionText(r.BranchNo, v); break;
        case KEY_ACCOUNT: positionText(r.Account, v); break;
        case KEY_MEXCH: r.mExch = low<std::uint16_t>(v); break;
        case KEY_SEXCH: r.sExch = low<std::uint16_t>(v); break;
        // A number in position texts, whereas order reports and market states carry a letter under
        // this key.
        case KEY_TRANTYPE: r.TranType = low<std::int16_t>(v); break;
        case KEY_SYMBOL: positionText(r.Symbol, v); break;
        case KEY_CURRENCY: positionText(r.Currency, v); break;
        // Not a price here but a count meant for the caller; it replaces *due and is not stored in
        // the record.
        case KEY_APRICE: if (due) *due = number(v); break;
        // Read as a number here, although order reports carry a text under this key.
        case KEY_SCODEN: r.BitsBalanceToday = number(v); break;
        case KEY_STOCKBALANCEYESTERDAY: r.StockBalanceYesterday = number(v); break;
        case KEY_STOCKBALANCETODAY: r.StockBalanceToday = number(v); break;
        // This key, too, has its own meaning in stock positions: the value goes to a balance.
        case KEY_TMNO: r.BuyStockBalanceToday = number(v); break;
        case KEY_SELLSTOCKBALANCETODAY: r.SellStockBalanceToday = number(v); break;
        case KEY_STOCKTRUSTBUY: r.StockTrustBuy = number(v); break;
        case KEY_STOCKTRUSTSELL: r.StockTrustSell = number(v); break;
        case KEY_STOCKMATCHBUY: r.StockMatchBuy = number(v); break;
        case KEY_STOCKMATCHSELL: r.StockMatchSell = number(v); break;
        case KEY_FINABALANCEYESTERDAY: r.FinaBalanceYesterday = number(v); break;
        case KEY_FINABALANCETODAY: r.FinaBalanceToday = number(v); break;
        case KEY_FINATRUSTBUY: r.FinaTrustBuy = number(v); break;
        case KEY_FINATRUSTSELL: r.FinaTrustSell = number(v); break;
        case KEY_FINAMATCHBUY: r.FinaMatchBuy = number(v); break;
        case KEY_FINAMATCHSELL: r.FinaMatchSell = number(v); break;
        case KEY_SECUBALANCEYESTERDAY: r.SecuBalanceYesterday = number(v); break;
        case KEY_SECUBALANCETODAY: r.SecuBalanceToday = number(v); break;
        case KEY_SECUTRUSTBUY: r.SecuTrustBuy = number(v); break;
        case KEY_SECUTRUSTSELL: r.SecuTrustSell = number(v); break;
        case KEY_SECUMATCHBUY: r.SecuMatchBuy = number(v); break;
        case KEY_SECUMATCHSELL: r.SecuMatchSell = number(v); break;
        // The match prices are the only values here kept as doubles, so their decimals survive;
        // the counts stop at the first byte that is no digit.
        case KEY_BITSMATCHPRICE: r.BitsMatchPrice = real(v); break;
        case KEY_STOCKMATCHPRICE: r.StockMatchPrice = real(v); break;
        case KEY_FINAMATCHPRICE: r.FinaMatchPrice = real(v); break;
        case KEY_SECUMATCHPRICE: r.SecuMatchPrice = real(v); break;
        default: break;
        }
    });
}

void ReadOptionPosition(const char* source, tagSETOPENINTERESTEVENTOPTION& r, std::int32_t* due)
{
    // These two replace the struct's zero defaults before reading, even for a null text, so that a
    // missing key can be told from a value of 0. An mttype that is present but empty ends as '\0',
    // not as 0xFF.
    r.serno = -1;
    r.mttype = static_cast<char>(0xFF);
    thread_local KeyMemory memory;
    forEachPair(source, memory, [&](int code, std::string_view v) {
        switch (code) {
        case KEY_ACCOUNTTYPE: r.AccountType = letter(v); break;
        case KEY_BRANCHNO: positionText(r.BranchNo, v); break;
        case KEY_ACCOUNT: positionText(r.Account, v); break;
        case KEY_MEXCH: r.mExch = low<std::uint16_t>(v); break;
        case KEY_TRANTYPE: r.TranType = low<std::int16_t>(v); break;
        case KEY_SYMBOL: positionText(r.Symbol, v); break;
        case KEY_CURRENCY: positionText(r.Currency, v); break;
        case KEY_SETTLEUP: r.SettleUp = number(v); break;
        case KEY_OILONGYESTERDAY: r.OILongYesterday = number(v); break;
        case KEY_OISHORTYESTERDAY: r.OIShortYesterday = number(v); break;
        case KEY_TRUSTLONG: r.TrustLong = number(v); break;
        case KEY_TRUSTSHORT: r.TrustShort = number(v); break;
        case KEY_MATCHLONG: r.MatchLong = number(v); break;
        case KEY_MATCHSHORT: r.MatchShort = number(v); break;
        case KEY_OILONGTODAY: r.OILongToday = number(v); break;
        case KEY_OISHORTTODAY: r.OIShortToday = number(v); break;
        case KEY_MATCHLONGPRICE: r.MatchLongPrice = real(v); break;
        case KEY_MATCHSHORTPRICE: r.MatchShortPrice = real(v); break;
        case KEY_MATCHLONGVALUE: r.MatchLongValue = real(v); break;
        case KEY_MATCHSHORTVALUE: r.MatchShortValue = real(v); break;
        case KEY_APRICE: if (due) *due = number(v); break;
        // Adds to what aprice has set: aprice 3 followed by cnt2 2 leaves 5. The sum depends on
        // aprice coming first, because that case assigns; without an aprice the count is added to
        // whatever the caller had in *due.
        case KEY_CNT2: if (due) *due += number(v); break;
        case KEY_SERNO: r.serno = number(v); break;
        case KEY_MTTYPE: r.mttype = letter(v); break;
        default: break;
        }
    });
}

// Fills a market state. Only the name, the message and the time go through the converter; the
// alarm and the extra type are stored as received.
void ReadExchInfo(const char* source, tagSETEXCHINFOEVENT& r, const KtLangText* texts)
{
    thread_local KeyMemory memory;
    forEachPair(source, memory, [&](int code, std::string_view v) {
        switch (code) {
        case KEY_MEXCH: r.mExch = low<std::uint16_t>(v); break;
        case KEY_SEXCH: r.sExch = low<std::uint16_t>(v); break;
        case KEY_TRANTYPE: r.TranType = letter(v); break;
        case KEY_EXCHSTATE: r.ExchState = number(v); break;
        case KEY_TRADEDATE: r.TradeDate = number(v); break;
        case KEY_EXCHALARM: text(r.ExchAlarm, v); break;
        case KEY_EXTRATYPE: text(r.ExtraType, v); break;
        case KEY_EXCHNAME: converted(r.ExchName, v, texts); break;
        case KEY_EXCHMESSAGE: converted(r.ExchMessage, v, texts); break;
        // In market states this key carries the time text.
        case KEY_SCODEN: converted(r.ExchTime, v, texts); break;
        default: break;
        }
    });
}

// Fills an account notice from its text. Type is not touched, so it keeps what the caller put
// there.
void ReadActiveEvent(const char* source, ActiveEventRecord& r)
{
    thread_local KeyMemory memory;
    forEachPair(source, memory, [&](int code, std::string_view v) {
        switch (code) {
        case KEY_ACCOUNTTYPE: r.AccountType = letter(v); break;
        case KEY_BRANCHNO: text(r.BranchNo, v); break;
        case KEY_ACCOUNT: text(r.Account, v); break;
        // Stored as the bytes came, unlike an order report's message, since this reader takes no
        // converter.
        case KEY_MSG: text(r.Msg, v); break;
        case KEY_ID: text(r.Id, v); break;
        case KEY_ID_CMT: r.id_cmt = number(v); break;
        default: break;
        }
    });
}

} // namespace ordaxis
