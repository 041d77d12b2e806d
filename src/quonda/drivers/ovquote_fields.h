#pragma once
// OVQuoteFields: the in-process face the scripts' quote object (OVQuote) offers the script host
// beside its dispatch members: GetData's numbers for many fields of one registration in one call,
// written into the caller's array by field code (the host hands them to a JavaScript quote
// callback at once), and GetData's number for one field (what a VBScript call of GetData with
// whole numbers reaches), where each GetData through a script engine costs a crossing of
// dispatch and conversions. It is a C++ interface, not a dispatch member: the object's face stays
// what callers by number and name see, and the host's call costs a virtual call.

#include "platform/dispatch.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quonda {

class OVQuoteFields {
public:
    // A field's number as GetData gives it: a Long (VT_I4) or a Double (VT_R8).
    struct Number {
        double value = 0;
        bool isLong = false;
    };
    // GetData(hSym, code) when it answers a number; nullopt where it answers otherwise (no live
    // registration, which GetData tells the script's log; codes 0 and 331, texts; a code outside
    // 0 to 65535, which fails the call): the caller then calls GetData.
    virtual std::optional<Number> FieldNumber(std::int64_t hSym, std::int64_t code) = 0;
    // values[code] becomes GetData(hSym, code) for each code GetData reads from a field table;
    // every other entry stays as it was. Where `longs` is given (as long as values), longs[code]
    // becomes 1 for each such code GetData answers as a Long, 0 for a Double. False (nothing
    // written) when hSym is no live registration.
    virtual bool FieldValues(std::int64_t hSym, std::span<double> values, std::span<std::uint8_t> longs) = 0;

protected:
    ~OVQuoteFields() = default;
};

// The object's fields face; null for no object or one without it.
inline OVQuoteFields* FieldsOf(platform::Dispatch* ovquote)
{
    return dynamic_cast<OVQuoteFields*>(ovquote);
}

} // namespace quonda
