#pragma once
// The quote event of the data centre as it travels on the message bus: the host turns each
// OnQuote(hRegQuote, mType, sType) into this record (bus type BUS_QUOTE, Size 16) and every
// window that shows quotes reads it back through quoteEvent(), never by offset.

#include "platform/message_bus.h"

#include <cstddef>
#include <cstdint>

namespace quonda {

struct QuoteEvent {
    std::int32_t mType;      // 1 or 5 by the quote kind, 11 for bid and ask rows (sign-extended)
    std::int32_t sType;      // 0 when the frame changed the registration's fields, 1 when all were known
    std::int64_t hRegQuote;  // the quote registration
};
static_assert(sizeof(QuoteEvent) == 16 && offsetof(QuoteEvent, mType) == 0 && offsetof(QuoteEvent, sType) == 4 &&
              offsetof(QuoteEvent, hRegQuote) == 8);

// The quote a bus event carries, or null when the event is of another type, has no data or
// carries fewer bytes than a quote.
inline const QuoteEvent* quoteEvent(const platform::BusEvent& event)
{
    if (event.Type != platform::BUS_QUOTE || event.Data == nullptr ||
        event.Size < static_cast<std::int32_t>(sizeof(QuoteEvent)))
        return nullptr;
    return static_cast<const QuoteEvent*>(event.Data);
}

} // namespace quonda
