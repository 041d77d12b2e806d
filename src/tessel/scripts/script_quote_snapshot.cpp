/*
 * Copies one registration's numbers into arrays indexed by field code, then answers reads from
 * them. Slots start as kNone, which tells a field the source left out from a real number. Both
 * readers decline when the snapshot is absent, unfilled or of another hSym.
 */
#include "tessel/scripts/script_quote_snapshot.h"

#include <bit>

namespace tessel {

namespace {

bool isNone(double v)
{
    // Bits are compared because == would never match a NaN and would take 0.0 for -0.0.
    return std::bit_cast<std::uint64_t>(v) == std::bit_cast<std::uint64_t>(ScriptCallbackFields::kNone);
}

} // namespace

QuoteSnapshot QuoteSnapshot::take(quonda::OVQuoteFields* fields, std::int64_t hSym)
{
    QuoteSnapshot s;
    s.hSym = hSym;
    s.values.fill(ScriptCallbackFields::kNone);
    s.filled = fields != nullptr && fields->FieldValues(hSym, s.values, s.longs);
    return s;
}

const double* SnapshotFields::entry(std::int64_t hSym, std::int64_t code) const
{
    // Codes 0 and 331 are texts: the object answers them.
    if (snapshot_ == nullptr || !snapshot_->filled || hSym != snapshot_->hSym || code <= 0 ||
        code >= static_cast<std::int64_t>(ScriptCallbackFields::kCodes) || code == 331)
        return nullptr;
    const double* v = &snapshot_->values[static_cast<std::size_t>(code)];
    return isNone(*v) ? nullptr : v;
}

std::optional<quonda::OVQuoteFields::Number> SnapshotFields::FieldNumber(std::int64_t hSym, std::int64_t code)
{
    const double* v = entry(hSym, code);
    if (v == nullptr)
        return std::nullopt;
    return Number{*v, snapshot_->longs[static_cast<std::size_t>(code)] != 0};
}

bool SnapshotFields::FieldValues(std::int64_t hSym, std::span<double> values, std::span<std::uint8_t> longs)
{
    if (snapshot_ == nullptr || !snapshot_->filled || hSym != snapshot_->hSym)
        return false;
    // The shorter of the two arrays ends the copy. A missing field leaves the caller's slot as it
    // was, and longs may be shorter than values.
    for (std::size_t code = 0; code < values.size() && code < snapshot_->values.size(); ++code) {
        if (isNone(snapshot_->values[code]))
            continue;
        values[code] = snapshot_->values[code];
        if (code < longs.size())
            longs[code] = snapshot_->longs[code];
    }
    return true;
}

} // namespace tessel
