#pragma once
// OVQuote: quote registration and field reading for trading scripts, with VARIANT arguments
// only. It works on the control of the process (the one that exists when it is created).

#include "quonda/auxobjects/auxobject.h"

namespace quonda {

class COVQuote : public AuxObject {
public:
    static constexpr const char16_t* kClsid = u"{22F83465-590F-4615-8998-BB7188FCBA75}";

    COVQuote();

    // Registers both quote kinds of a symbol: the registration as VT_I4 (its low 32 bits).
    platform::Variant RegSymbol(const platform::Variant& mExc, const platform::Variant& sExc,
                                const platform::Variant& symbol);
    // Closes both kinds: VT_BOOL.
    platform::Variant CloseSymbol(const platform::Variant& hSym);
    // Field 0 the name, 331 the code (texts); any other the field's value, VT_I4 for integer
    // fields, VT_R8 otherwise (NaN when it has none).
    platform::Variant GetData(const platform::Variant& hSym, const platform::Variant& field);

private:
    CQuondaCtrl* ctrl_;
};

} // namespace quonda
