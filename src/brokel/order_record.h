#pragma once
// One order state, action row, deal row or error row of the order book, as read from one order
// reply; and the book's order with its rows.

#include "brokel/record_pool.h"
#include "brokel/wire/tag_table.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

struct OrderEntry;
struct SymbolRow;
struct ClassRow;

struct OrderRecord {
    char BranchNo[16] = {};
    char Account[16] = {};
    char lType = 0;
    char sname[32] = {};
    char Status = 0;
    int32_t Tag7 = 0;
    char Agent[8] = {};
    char scoden[24] = {};
    char Tag107[8] = {};
    char OrderSerialCopy[40] = {};
    char KeyNo[16] = {};
    char OrderSheet[16] = {};
    char Tag165[32] = {};
    char tseno[16] = {};
    char OrderNo[24] = {};
    int32_t Tag166 = 0;
    int32_t CondSerial = 0;
    int32_t Tag206 = 0;
    int32_t Tag207 = 0;
    char Tag208[16] = {};
    char OrderInfo[24] = {};
    char Tag227[16] = {};
    char Tag226[16] = {};
    char Tag281[32] = {};
    int16_t mExch = -1;
    int16_t sExch = -1;
    char Symbol[20] = {};
    char oType = 0;
    char TranType = 0;
    char Cdi = 0;
    char BuySell = 0;
    char Price[16] = {};
    char aprice[32] = {};
    char stopprc[16] = {};
    char rcvrprc[16] = {};
    int32_t tqty = 0;
    int32_t OrigQty = 0;
    int32_t ChgQty = 0;
    int32_t lqty = 0;
    int32_t eqty = 0;
    int32_t mqty = 0;
    int32_t LegQty = 0;
    int32_t sqty = 0;
    int32_t aqty = 0;
    int32_t bqty = 0;
    int32_t Tag106 = 0;
    char valid = 0;
    char decp = 0;
    int32_t kdate = 0;
    int32_t ktime = 0;
    int32_t bdate = 0;
    int32_t btime = 0;
    int32_t Tag23 = 0;
    int32_t ttime = 0;   // the fill's time hhmmssmmm, every market's, foreign fills included
    int32_t Tag108 = 0;
    int32_t tmno = 0;
    char Tag37 = 0;
    char Tag100 = 0;
    char Fordt[8] = {};
    char SpreadCode[16] = {};
    char Leg2Text[26] = {};
    int32_t stoptp = 0;
    char Prcml[8] = {};
    char DayTrade = 0;
    char chgprc = 0;
    double Amount70 = 0;
    double Amount71 = 0;
    double Value81 = 0;
    double Value82 = 0;
    char Tag25[16] = {};
    bool hasMsg = false;
    std::string Msg;
    OrderEntry* Owner = nullptr;

    void setMsg(std::string text) {
        Msg = std::move(text);
        hasMsg = true;
    }
};

// A condition order of class 12, keyed by (date, serial).
struct ConditionRow {
    int32_t Date = 0;
    int32_t Serial = 0;
    int32_t Tag209 = 0;
    int32_t Tag206 = 0;
    char Tag213[64] = {};
    char Tag202[26] = {};
    char Tag204[26] = {};
    char Tag203[10] = {};
    char Message[64] = {};
};

// An entry's rows; in the book they live in its RecordPool.
using RecordRows = std::vector<OrderRecord, PoolAllocator<OrderRecord>>;

struct OrderEntry {
    OrderEntry() = default;
    // An entry for the order main whose rows are kept in pool.
    OrderEntry(RecordPool* pool, const OrderRecord& main)
        : Main(main), Deals(PoolAllocator<OrderRecord>(pool)), Actions(PoolAllocator<OrderRecord>(pool)),
          Errors(PoolAllocator<OrderRecord>(pool)) {}

    uint64_t Seq = 0; // place in the book
    OrderRecord Main;
    ConditionRow* CondRef = nullptr;
    // The rows of the library's own symbol tables for the symbol and the second leg (only with
    // the symbol tables received), and the futures and options class of the symbol; rows that
    // the reference tables never free while the client lives.
    const SymbolRow* SymbolRef = nullptr;
    const SymbolRow* SymbolRef2 = nullptr;
    const ClassRow* CategoryRef = nullptr;
    RecordRows Deals;
    RecordRows Actions;
    RecordRows Errors;
    int PendingRow = -1;  // index into Actions
    int AcceptedRow = -1; // index into Actions
};

// The length of a record's text field: up to its NUL or its size, looked at eight bytes at a
// time (a byte of a word is zero where the borrow of word - 0x01.. reaches its top bit first).
template <std::size_t M>
[[gnu::always_inline]] inline std::size_t fieldLength(const char (&value)[M]) {
    std::size_t n = 0;
    for (; n + 8 <= M; n += 8) {
        uint64_t word;
        std::memcpy(&word, value + n, 8);
        const uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        if (zero) return n + static_cast<std::size_t>(std::countr_zero(zero) >> 3);
    }
    for (; n < M; ++n)
        if (!value[n]) return n;
    return M;
}

template <std::size_t M>
std::string_view fieldView(const char (&value)[M]) {
    return {value, fieldLength(value)};
}

// Reads a reply's tags into a fresh record.
OrderRecord parseOrderRecord(const wire::TagTable& tags);

// A KeyNo is valid when not empty and either not starting with a digit or not numerically 0.
bool validKey(const char* keyNo);
// Not empty and not starting with a blank.
bool present(const char* text);
// An immediate order: time in force "IOC" or "FOK", in any case.
bool immediateOrder(const char* fordt);
// Two-legged: a 10-character spread code whose characters 8 and 9 are not "00", or a second-leg text.
bool twoLegged(const OrderRecord& r);

} // namespace brokel
