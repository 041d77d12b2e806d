#pragma once
// Reading the order library's event texts: "key@value;" pairs, keys in any case. Each key of
// the table has a code; the record readers store a value by its code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ordaxis {

// Codes of the keys (a few codes are shared by several keys).
enum EventKey : int {
    KEY_UNKNOWN = 0,
    KEY_ACCOUNTTYPE = 1, KEY_BRANCHNO = 2, KEY_ACCOUNT = 3, KEY_MEXCH = 4, KEY_TRANTYPE = 5, KEY_SYMBOL = 6,
    KEY_CURRENCY = 7, KEY_SETTLEUP = 8, KEY_OILONGYESTERDAY = 9, KEY_OISHORTYESTERDAY = 16, KEY_TRUSTLONG = 17,
    KEY_TRUSTSHORT = 18, KEY_MATCHLONG = 19, KEY_MATCHSHORT = 20, KEY_OILONGTODAY = 21, KEY_OISHORTTODAY = 22,
    KEY_MATCHLONGPRICE = 23, KEY_MATCHSHORTPRICE = 24, KEY_MATCHLONGVALUE = 25, KEY_MATCHSHORTVALUE = 32,
    KEY_KEYNO = 33, KEY_OTYPE = 34, KEY_LTYPE = 35, KEY_STATUS = 36, KEY_BUYSELL = 37, KEY_FORDT = 38,
    KEY_PRCML = 39, KEY_DAYTRADE = 40, KEY_ORDERSHEET = 41, KEY_AGENT = 48, KEY_MSG = 49, KEY_REPORTFLAG = 50,
    KEY_SNAME = 51, KEY_SEXCH = 52, KEY_ORDERNO = 53, KEY_MPRICE = 54, KEY_TPRICE = 55, KEY_TQTY = 56,
    KEY_CQTY = 57, KEY_LQTY = 64, KEY_UQTY = 65, KEY_EQTY = 66, KEY_MQTY = 67, KEY_AQTY = 68, KEY_BQTY = 69,
    KEY_VALID = 70, KEY_KDATE = 71, KEY_KTIME = 72, KEY_BDATE = 73, KEY_TTIME = 80, KEY_STOPTP = 81,
    KEY_STOPPRC = 82, KEY_STOPCOND = 83, KEY_RCVRPRC = 84, KEY_CHGPRC = 85, KEY_CDI = 86, KEY_EXCHNAME = 87,
    KEY_COMN = 88, KEY_COMNNAME = 89, KEY_CLSN = 96, KEY_NAME = 97, KEY_SETMON = 98, KEY_CALLPUT = 99,
    KEY_STRIKEPRICE = 100, KEY_DEDATE = 101, KEY_LTDATE = 102, KEY_DECIMALPOINT = 103, KEY_DENOMINATOR = 104,
    KEY_NUMERATORDP = 105, KEY_DISPLAYDP = 112, KEY_DTBEGIN = 113, KEY_DTFINAL = 114, KEY_TICKSECTIONS = 115,
    KEY_EXCHSTATE = 128, KEY_TRADEDATE = 129, KEY_EXCHALARM = 130, KEY_EXTRATYPE = 131, KEY_EXCHMESSAGE = 132,
    KEY_SCODEN = 133,   // also "exchtime" and "bitsbalancetoday"
    KEY_STOCKBALANCEYESTERDAY = 134, KEY_STOCKBALANCETODAY = 135, KEY_STOCKTRUSTBUY = 136,
    KEY_STOCKTRUSTSELL = 137, KEY_STOCKMATCHBUY = 144, KEY_STOCKMATCHSELL = 145, KEY_FINABALANCEYESTERDAY = 146,
    KEY_FINABALANCETODAY = 147, KEY_FINATRUSTBUY = 148, KEY_FINATRUSTSELL = 149, KEY_FINAMATCHBUY = 150,
    KEY_FINAMATCHSELL = 151, KEY_SECUBALANCEYESTERDAY = 152, KEY_SECUBALANCETODAY = 153, KEY_SECUTRUSTBUY = 256,
    KEY_SECUTRUSTSELL = 257, KEY_SECUMATCHBUY = 258, KEY_SECUMATCHSELL = 259,
    KEY_APRICE = 260,   // also "cnt"
    KEY_BTIME = 261, KEY_STATUSSTR = 262, KEY_ID = 263, KEY_ID_CMT = 264, KEY_FTIMES = 265, KEY_MTTYPE = 272,
    KEY_CMTP2 = 273, KEY_SYMBOL2 = 274, KEY_BUYSELL2 = 275, KEY_TQTY2 = 276, KEY_CNT2 = 277, KEY_SERNO = 278,
    KEY_TMNO = 279,     // also "buystockbalancetoday"
    KEY_SELLSTOCKBALANCETODAY = 280, KEY_BITSMATCHPRICE = 281, KEY_STOCKMATCHPRICE = 288,
    KEY_FINAMATCHPRICE = 289, KEY_SECUMATCHPRICE = 290, KEY_SQTY = 304, KEY_TSENO = 305, KEY_OCQTY = 306,
    KEY_EXTRATYPE1 = 307, KEY_ORDERINFO = 308,
};

// The code of a lower-case key; 0 for a key not in the table. "accounttype" is not in it: the
// pair reader gives it code 1 itself.
int ParseEventKey(std::string_view key);

// Reads one pair at cursor: the key up to '@' (or the text's end), the value up to ';' (or the
// end); moves the cursor past both. `out` holds the value afterwards, whole, however long. The
// result is the key's code, matched whole and whatever its case. A pair without '@' takes the
// rest of the text as its key and has an empty value. Call while *cursor is not the NUL.
int SplitEventText(const char*& cursor, std::string& out);
// The same for a text that ends at end (its NUL), with the value as a view into the text (it
// ends at the ';' or the text's end).
int SplitEventPair(const char*& cursor, const char* end, std::string_view& value);

// The keys met at each position of the last text of one kind. The order library writes every
// text of a kind with the same keys in the same order, so a key whose bytes equal those met at
// its position last time has the code found then, and needs no look-up.
class KeyMemory {
public:
    static constexpr std::size_t kPositions = 64;
    static constexpr std::size_t kLongest = 16;   // longer keys are always looked up

private:
    friend int SplitEventPair(const char*&, const char*, std::string_view&, KeyMemory&, std::size_t);
    struct Known {
        std::uint64_t word[2] = {};
        std::size_t length = kLongest + 1;   // nothing known
        int code = 0;
    };
    std::array<Known, kPositions> known_{};
};

// SplitEventPair for the pair at the given position (0 for the first) of a text of the kind the
// memory keeps: the same code, found through the memory when the key is the one met there last.
int SplitEventPair(const char*& cursor, const char* end, std::string_view& value, KeyMemory& memory,
                   std::size_t position);

} // namespace ordaxis
