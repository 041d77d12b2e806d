#pragma once
// The one reader of the record a bus event carries. Each record type is declared once, by the
// component that sends it, with its size pinned by a static_assert beside it; a receiver reads
// an event's data only through busRecord<T>(), which gives the record when the event carries
// data of at least the record's size and null otherwise (a missing or short record is skipped,
// never read past its end). Nobody reads an event's data at an offset or casts it by hand. A text
// travels as its UTF-16 units with their byte count, never as a pointer to a string object.

#include "platform/message_bus.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

template <class T>
const T* busRecord(const BusEvent& event)
{
    static_assert(!std::is_pointer_v<T> && !std::is_reference_v<T>, "a record type, not a pointer");
    if (event.Data == nullptr || event.Size < static_cast<std::int32_t>(sizeof(T)))
        return nullptr;
    return static_cast<const T*>(event.Data);
}

// A text record: UTF-16 units, Size counting their bytes. textEvent() makes one over a string
// that outlives the send; busText() gives the units an event carries (empty when it has none).
inline BusEvent textEvent(std::int32_t type, std::u16string& text)
{
    return BusEvent{type, static_cast<std::int32_t>(text.size() * sizeof(char16_t)), text.data()};
}

inline std::u16string_view busText(const BusEvent& event)
{
    if (event.Data == nullptr || event.Size <= 0)
        return {};
    return {static_cast<const char16_t*>(event.Data), static_cast<std::size_t>(event.Size) / sizeof(char16_t)};
}

} // namespace platform
