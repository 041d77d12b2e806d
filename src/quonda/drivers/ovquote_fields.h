#pragma once
// OVQuoteFields: the in-process face the scripts' quote object (OVQuote) offers the script host
// beside its dispatch members: GetData's numbers for many fields of one registration in one call,
// written into the caller's array by field code. The host hands them to a script's quote callback
// at once, where each GetData through a script engine costs a crossing of dispatch and
// conversions. It is a C++ interface, not a dispatch member: the object's face stays what callers
// by number and name see, and the host's call costs a virtual call.

#include "platform/dispatch.h"

#include <cstdint>
#include <span>

namespace quonda {

class OVQuoteFields {
public:
    // values[code] becomes GetData(hSym, code) for each code GetData reads from a field table;
    // every other entry stays as it was. False (nothing written) when hSym is no live
    // registration.
    virtual bool FieldValues(std::int64_t hSym, std::span<double> values) = 0;

protected:
    ~OVQuoteFields() = default;
};

// The object's fields face; null for no object or one without it.
inline OVQuoteFields* FieldsOf(platform::Dispatch* ovquote)
{
    return dynamic_cast<OVQuoteFields*>(ovquote);
}

} // namespace quonda
