/*
 * Keeps an order body as fixed slots, writes the filled ones out as tag and value pairs, and
 * brings prices into the form orders carry. Slots are set by index, so the order of kTags decides
 * both which tag an index means and the order of the pairs.
 */
#include "brokel/order_request.h"

#include "brokel/tag_pairs.h"

#include <strings.h>

namespace brokel {

namespace {

// Slots 43 to 47 carry -1 and stay out of the body even when set.
constexpr int16_t kTags[BodyTemplate::kSlots] = {1,   2,   4,   5,   48,  6,   9,   10,  11,  12,  13,  14,  15,
                                                 16,  17,  68,  100, 101, 102, 103, 208, 188, 24,  165, 166, 8,
                                                 19,  104, 106, 214, 216, 51,  52,  111, 181, 54,  192, 193, 195,
                                                 134, 217, 255, 225, -1,  -1,  -1,  -1,  -1,  282};

} // namespace

BodyTemplate::BodyTemplate() {
    for (std::size_t i = 0; i < kSlots; ++i) slots_[i] = {kTags[i], {}};
}

void BodyTemplate::set(std::size_t slot, std::string value) {
    if (value.size() > 31) value.resize(31);
    slots_[slot].value = std::move(value);
}

std::size_t BodyTemplate::slotOf(int tag) const {
    for (std::size_t i = 0; i < kSlots; ++i)
        if (slots_[i].tag == tag) return i;
    return kSlots;
}

const std::string& BodyTemplate::byTag(int tag) const {
    // Static, so the returned reference stays valid when the tag has no slot.
    static const std::string empty;
    const std::size_t slot = slotOf(tag);
    return slot < kSlots ? slots_[slot].value : empty;
}

std::string BodyTemplate::pairs() const {
    std::string body;
    for (const auto& s : slots_)
        if (s.tag != -1 && !s.value.empty()) appendPair(body, std::to_string(s.tag), s.value);
    return body;
}

std::string normalisePrice(const std::string& price, const std::string& priceKind, bool stockOrChange, bool stopOrder) {
    // For a stop order MTL does not count as market, so its price falls through to the rules
    // below.
    const bool market = strcasecmp(priceKind.c_str(), "MKT") == 0 || (!stopOrder && strcasecmp(priceKind.c_str(), "MTL") == 0);
    if (market) {
        if (!price.empty() && (price[0] == ' ' || price[0] == 'S' || price[0] == 'T')) return price;
        return "S0";
    }
    if (price == "M0" || price == "+0" || price == "D0" || price == "-0") return price;
    if (stockOrChange && price == "S0") return price;
    if (stockOrChange && price == "00") return "0";
    // Pass a raw price once: 100.5 becomes S100.5, and a second pass would give SS100.5.
    return "S" + price;
}

} // namespace brokel
