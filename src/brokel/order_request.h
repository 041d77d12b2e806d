#pragma once
// Order requests: the records the send, change and cancel exports fill, and the 49-slot body
// template an order body is written from.

#include <array>
#include <cstdint>
#include <string>

namespace brokel {

// A new order as the body template takes it; each field's tag in the body follows it.
struct OrderRequest {
    uint16_t mExch = 0;         // 51
    uint16_t sExch = 0;         // 52
    std::string symbol;         // 13, at most 19
    char buySell = 0;           // 17
    std::string price;          // 16, at most 15, normalised
    int32_t qty = 0;            // 14
    int32_t reverseQty = 0;     // 106, of a stop order
    char oType = 0;             // 11, position effect or credit kind
    char tran = 0;              // 12, the board
    std::string timeInForce;    // 101, at most 28 (stock) or 7
    std::string orderCode;      // 102, at most 10
    std::string symbol2;        // 103 with buySell2 and qty: the second leg, at most 19
    char buySell2 = 0;
    std::string priceKind;      // 181, at most 7
    char dayTrade = 0;          // 111, 'N' for every stock order
    uint16_t stopType = 0;      // 214
    std::string stopPrice;      // 216, at most 15
    std::string reserved208;    // 208, never filled by a new order
    std::string orderTag;       // 195, the sender's order tag, at most 19
    uint8_t denominator = 0;    // 54, of a fractional price
    std::string reserved134;    // 134, never filled by a new order
    std::string recoverPrice;   // 217, at most 15
    std::string origin;         // 188, the sending window's mark ("AA", "AB", "AT"), at most 6 or 4
    char tradeClass = 0;        // 100, 'F' for futures, else the board; none for stock and stop orders
};

// A change ('C') or cancel ('D') of an order, over the order's own fields.
struct ChangeRequest {
    char action = 0;            // 6
    std::string price;          // 16
    int32_t remaining = 0;      // 15
    int32_t qty = 0;            // 14
    int32_t changeQty = 0;      // 106
    std::string orderTag;       // 195
    char priceChange = 0;       // 192
    std::string timeInForce;    // 101
    std::string priceKind;      // 181
    std::string stopPrice;      // 216
    std::string recoverPrice;   // 217
    std::string origin;         // 188
};

struct BodySlot {
    int16_t tag;
    std::string value; // at most 31 characters
};

class BodyTemplate {
public:
    static constexpr std::size_t kSlots = 49;
    BodyTemplate();
    void set(std::size_t slot, std::string value);
    void set(std::size_t slot, char value) { set(slot, value ? std::string(1, value) : std::string()); }
    const std::string& value(std::size_t slot) const { return slots_[slot].value; }
    // Slot of a tag (first), or kSlots.
    std::size_t slotOf(int tag) const;
    const std::string& byTag(int tag) const;
    // "tag=value;" for every written slot with a value.
    std::string pairs() const;

private:
    std::array<BodySlot, kSlots> slots_;
};

// Price normalisation of new orders and changes (stock orders and changes keep "S0" and turn
// "00" into "0").
std::string normalisePrice(const std::string& price, const std::string& priceKind, bool stockOrChange,
                           bool stopOrder);

} // namespace brokel
