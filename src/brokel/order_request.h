#pragma once
// Order requests: the records the send, change and cancel exports fill, and the 49-slot body
// template an order body is written from.

#include <array>
#include <cstdint>
#include <string>

namespace brokel {

struct OrderRequest {
    uint16_t mExch = 0;
    uint16_t sExch = 0;
    std::string symbol;     // 19
    char buySell = 0;
    std::string price;      // 15, normalised
    int32_t qty = 0;
    int32_t qty2 = 0;
    char oType = 0;
    char tran = 0;
    std::string text101;    // 28 (stock) or 7
    std::string orderCode;  // 10
    std::string symbol2;    // 19
    char buySell2 = 0;
    std::string priceKind;  // 7
    char flag111 = 0;
    uint16_t value214 = 0;
    std::string text216;    // 15
    std::string text208;    // 15
    std::string text195;    // 19
    uint8_t value54 = 0;
    std::string text134;    // 15
    std::string text217;    // 15
    std::string text188;    // 6 or 4
    char tran100 = 0;
};

struct ChangeRequest {
    char action = 0; // 'C' change, 'D' cancel
    std::string price;
    int32_t remaining = 0;
    int32_t qty = 0;
    int32_t qty106 = 0;
    std::string text195;
    char flag192 = 0;
    std::string text101;
    std::string priceKind;
    std::string text216;
    std::string text217;
    std::string text188;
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
