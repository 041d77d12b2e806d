#pragma once
// The trading records that the order kernel fills from the order library's texts and that the
// order windows read in place: order reports and deals, positions, market states, accounts and
// account notices. Texts are CharBufs in the system code page ("--" when a text did not carry
// them); numbers keep their defaults for every key a text lacks.

#include "ordaxis/core/char_buf.h"

#include <cstddef>
#include <cstdint>

class KtLangText;

namespace ordaxis {

struct tagORDERREPORT {
    // Rows are made by the thousand (four per order): they come from a block arena of huge-page
    // chunks rather than the general heap (block_arena.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* row, std::size_t size) noexcept;
    // Maps the rows' first chunk now: its first touch, a huge page's fault of up to some
    // milliseconds, is then not paid by the first order the control sends.
    static void PrepareRows();
    // Every member has its default below: a row made by a list (value-initialised) is not
    // zero-filled first, which would write each fresh row twice.
    tagORDERREPORT() {}

    std::int32_t merged = -999;
    std::int32_t tmno = -1;
    char mttype = 0;
    char cmtp2 = 0;
    char buysell2 = 0;
    std::int32_t tqty2 = 0;
    CharBuf ftimes, symbol2, price2, KeyNo, OrderSheet, OrderNo, BranchNo, Account, sname, Symbol, Fordt, Prcml,
        Agent, Msg, stopprc, tprice, rcvrprc, scoden, mprice, aprice, statusstr, statustext, tseno, extratype1,
        OrderInfo;
    char lType = ' ', TranType = ' ', oType = ' ', Cdi = ' ', Status = ' ', BuySell = ' ', DayTrade = ' ',
         valid = ' ', chgprc = ' ', spare = ' ';
    std::int32_t tqty = -999, cqty = -999, lqty = -999, eqty = -999, mqty = -999, sqty = -999, ocqty = -999,
                 aqty = -999, bqty = -999, uqty = -999, kdate = -999, ktime = -999, bdate = -999, ttime = -999,
                 btime = -999, stoptp = -999;
    std::int16_t mExch = -999;
    std::int16_t sExch = -999;
    std::int32_t ReportFlag = -999;
    std::int32_t rowstate = -999;
    std::int32_t reporttype = -999;
};
static_assert(sizeof(tagORDERREPORT) == 512);   // an in-memory record of the bus: 64-bit layout

struct tagSETOPENINTERESTEVENTSTOCK {
    std::int32_t kind = 0;
    char AccountType = 0;
    std::uint16_t mExch = 0;
    std::uint16_t sExch = 0;
    std::int16_t TranType = 0;
    std::int64_t hInfo = 0;
    std::int32_t listIndex = 0;
    std::int32_t listState = 0;
    std::int32_t BitsBalanceToday = 0, StockBalanceYesterday = 0, StockBalanceToday = 0, BuyStockBalanceToday = 0,
                 SellStockBalanceToday = 0, StockTrustBuy = 0, StockTrustSell = 0, StockMatchBuy = 0,
                 StockMatchSell = 0, FinaBalanceYesterday = 0, FinaBalanceToday = 0, FinaTrustBuy = 0,
                 FinaTrustSell = 0, FinaMatchBuy = 0, FinaMatchSell = 0, SecuBalanceYesterday = 0,
                 SecuBalanceToday = 0, SecuTrustBuy = 0, SecuTrustSell = 0, SecuMatchBuy = 0, SecuMatchSell = 0;
    double BitsMatchPrice = 0, StockMatchPrice = 0, FinaMatchPrice = 0, SecuMatchPrice = 0;
    CharBuf BranchNo, Account, Symbol, Currency, Name;
    // Kept by the order report window: its quote registration (0: none) and the last price read.
    std::int64_t hQuote = 0;
    double lastPrice = 0;
};

struct tagSETOPENINTERESTEVENTOPTION {
    std::int32_t kind = 0;
    char AccountType = 0;
    std::uint16_t mExch = 0;
    std::int16_t TranType = 0;
    std::int64_t hInfo = 0;
    std::int32_t listIndex = 0;
    std::int32_t listState = 0;
    std::int32_t reserved1 = 0;
    std::int32_t serno = 0;
    char mttype = 0;
    std::int32_t reserved2 = 0;
    std::int32_t pendingqty = 0;
    std::int32_t SettleUp = 0, OILongYesterday = 0, OIShortYesterday = 0, TrustLong = 0, TrustShort = 0,
                 MatchLong = 0, MatchShort = 0, OILongToday = 0, OIShortToday = 0;
    double MatchLongPrice = 0, MatchShortPrice = 0, MatchLongValue = 0, MatchShortValue = 0;
    CharBuf BranchNo, Account, Symbol, Currency, Name;
    // Kept by the order report window: its quote registration (0: none), the last price read
    // and whether the row is the first of its combination group.
    std::int64_t hQuote = 0;
    double lastPrice = 0;
    std::int32_t groupHead = 0;
};

struct tagSETEXCHINFOEVENT {
    CharBuf ExchAlarm, ExchName, ExtraType, ExchMessage, ExchTime;
    std::int32_t TradeDate = 0;
    std::uint16_t mExch = 0;
    std::uint16_t sExch = 0;
    char TranType = 0;
    std::int32_t ExchState = 0;
};
static_assert(sizeof(tagSETEXCHINFOEVENT) == 96);   // an in-memory record of the bus: 64-bit layout

struct tagSETACCOUNTEVENT {
    CharBuf BranchNo, Account, Name, Id;
    char AccountType = ' ';
    std::int32_t id_cmt = 0;
    std::int32_t TypeOrder = 0;
    std::uint8_t certValid = 0;     // written by the certificate check only
    std::int32_t certResult = 0;
};
static_assert(sizeof(tagSETACCOUNTEVENT) == 88);   // an in-memory record of the bus: 64-bit layout

struct ActiveEventRecord {
    std::int32_t Type = 0;
    char AccountType = 0;
    CharBuf BranchNo, Account, Id;
    std::int32_t id_cmt = 0;
    CharBuf Msg;
};
static_assert(sizeof(ActiveEventRecord) == 80);   // an in-memory record of the bus: 64-bit layout

// Never filled; their kernel lists exist for the windows that look at them.
struct tagSETNOREVENT {
    CharBuf text1, text2, text3, text4;
};
struct tagEXCHSYMBOLEVENT {
    CharBuf texts[11];
};

// The sort key of an account type: 'T' 0, 'F' 1, 'S' 2, 'M' 3, any other letter 10.
std::int32_t AccountTypeOrder(char accountType);

// Record readers: every pair of the text is stored by its key's code; unknown keys and keys the
// record does not use are skipped. `texts` converts the values marked "converted" (Big5 texts
// from the server, mapped to the interface's Chinese script); null leaves them as they are.
// A position reader also adds the counts ("cnt", "aprice", "cnt2") to *due when due is set.
void ReadOrderReport(const char* text, bool isReport, tagORDERREPORT& record, const KtLangText* texts);
void ReadStockPosition(const char* text, tagSETOPENINTERESTEVENTSTOCK& record, std::int32_t* due);
void ReadOptionPosition(const char* text, tagSETOPENINTERESTEVENTOPTION& record, std::int32_t* due);
void ReadExchInfo(const char* text, tagSETEXCHINFOEVENT& record, const KtLangText* texts);
void ReadActiveEvent(const char* text, ActiveEventRecord& record);

} // namespace ordaxis
