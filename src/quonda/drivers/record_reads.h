#pragma once
// A commodity record or a quote registration read as one value: the caller names the handle
// and gets the fields it asked for, instead of pointing an Aux object at a record and reading
// it field by field. Each read points the Aux object at the handle itself (a handle of 0 leaves
// it where it was, as the Aux objects do), so reads never depend on an earlier one.
//
// The fields still come one dispatch call each: the Aux objects' members are the data centre's
// outer face. A read asks only for what its value holds, and a fraction format's numerator
// decimals only for a fraction price, so a quote row costs the calls it did before.

#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <vector>

namespace quonda {

// How a commodity's prices are written: decimals and, for a fraction price (Decp other than 10,
// 1 to 255), the denominator and the numerator's decimals (both 0 for a decimal price).
struct PriceFormat {
    std::uint8_t decimals = 0;
    std::uint8_t fractionDenominator = 0;
    std::uint8_t fractionDigits = 0;
};

// An option's place in its chain.
struct OptionTerms {
    double strike = 0;
    Bstr putOrCall;       // "P", "C", or another mark
    std::int32_t setm = 0, setmAux = 0;
    std::uint16_t strikeDecimals = 0;
};

// A weighted member of a commodity (an index's member, an option's underlying) and its weight.
struct WeightedMember {
    std::int64_t hInfo = 0;
    double weight = 0;
};

// A commodity's price steps (lower bound, upper bound, step per entry) and price decimals.
struct PriceSteps {
    std::vector<double> table;
    int decimals = 0;
};

PriceFormat readPriceFormat(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);
OptionTerms readOptionTerms(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);
PriceSteps readPriceSteps(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);
// In the data centre's order; none for a handle of 0 or one the object refuses.
std::vector<WeightedMember> ReadWeightedMembers(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);
// The exchange's clock (seconds) of the commodity the object is at; 0 without an object.
std::int64_t exchangeTime(const SymbolAuxDriver& symbolAux);

// The fields of one quote registration: the object is pointed at it once, when the value is
// made, and each field is read when asked, so a row reads only the columns it shows. The value
// lives while the caller reads one row; another read of the object moves it.
class RegistrationFields {
public:
    RegistrationFields(const QuoteAuxDriver& quoteAux, std::int64_t registration);
    // A field; NaN when it has no value.
    double data(std::int16_t field) const;
    // A field as the data centre writes it.
    Bstr text(std::int16_t field) const;
    std::int64_t commodity() const;
    std::uint16_t exch() const;
    std::uint8_t decimals() const;
    Bstr name() const;

private:
    const QuoteAuxDriver& quoteAux_;
};

} // namespace quonda
