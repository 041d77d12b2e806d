#pragma once
// OVQuote: quote registration and field reading for trading scripts, with VARIANT arguments
// only. It works on the control of the process (the one that exists when it is created).
//
// A script's numbers are only ever numbers: a handle is read as a registration only when it is
// one of the control's registrations; any other (a typo, 0, an address of something else)
// gives the member's nothing (false, null) and a line in the script's log window. An exchange
// or field number outside 0 to 65535, NaN or an infinity fails the call with DISP_E_OVERFLOW.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/drivers/ovquote_fields.h"
#include "quonda/drivers/ovquote_ids.h"

namespace quonda {

class COVQuote : public AuxObject, public OVQuoteFields {
public:
    static constexpr const char16_t* kClsid = ovquote::kClsid;

    COVQuote();

    // Registers both quote kinds of a symbol: the registration as VT_I4 (its low 32 bits).
    platform::Variant RegSymbol(const platform::Variant& mExc, const platform::Variant& sExc,
                                const platform::Variant& symbol);
    // Closes both kinds: VT_BOOL.
    platform::Variant CloseSymbol(const platform::Variant& hSym);
    // Field 0 the name, 331 the code (texts); any other the field's value, VT_I4 for integer
    // fields, VT_R8 otherwise (NaN when it has none).
    platform::Variant GetData(const platform::Variant& hSym, const platform::Variant& field);
    // The host's read of many fields at once (ovquote_fields.h); a handle that is no
    // registration is told to no one.
    bool FieldValues(int64_t hSym, std::span<double> values, std::span<uint8_t> longs) override;
    std::optional<Number> FieldNumber(int64_t hSym, int64_t code) override;

private:
    // The registration a script's handle names, or null (told to the script's log) when the
    // handle is not a live registration, or (with the call failed) not a 64-bit integer.
    _REGQUOTE* registration(const platform::Variant& hSym, const char16_t* member);
    // A number field's value and kind (neither 0 nor 331), GetData's answer.
    Number number(_REGQUOTE* reg, uint16_t code) const;

    CQuondaCtrl* ctrl_;
};

} // namespace quonda
