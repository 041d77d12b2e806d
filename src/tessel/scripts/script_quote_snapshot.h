#pragma once
// QuoteSnapshot: the numbers of one registration's fields by code, as the window read them from
// the quote object when it handed the script a quote, with the kind GetData gives each (Long or
// Double). On the script's thread it answers the quote object's number face for that
// registration while the quote's callback runs, so the callback's reads of its own quote need no
// request to the window; what it does not hold (another registration, a derived or text field)
// the face declines, and the read goes to the object.

#include "quonda/drivers/ovquote_fields.h"
#include "tessel/scripts/script_callback_fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tessel {

struct QuoteSnapshot {
    std::int64_t hSym = 0;
    bool filled = false;   // the object answered for hSym
    std::array<double, ScriptCallbackFields::kCodes> values{};
    std::array<std::uint8_t, ScriptCallbackFields::kCodes> longs{};

    // On the window's thread: hSym's fields from the object's face (none without a face).
    static QuoteSnapshot take(quonda::OVQuoteFields* fields, std::int64_t hSym);
};

// The number face over the snapshot of the quote whose callback runs (none between callbacks).
class SnapshotFields : public quonda::OVQuoteFields {
public:
    void set(const QuoteSnapshot* snapshot) { snapshot_ = snapshot; }

    std::optional<Number> FieldNumber(std::int64_t hSym, std::int64_t code) override;
    bool FieldValues(std::int64_t hSym, std::span<double> values, std::span<std::uint8_t> longs) override;

private:
    // The snapshot's entry for hSym's field, or null.
    const double* entry(std::int64_t hSym, std::int64_t code) const;

    const QuoteSnapshot* snapshot_ = nullptr;
};

} // namespace tessel
