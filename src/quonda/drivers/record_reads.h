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
#include <limits>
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

// One standing order of a board commodity's broker list.
struct BrokerQuote {
    bool sell = false;
    Bstr broker;
    std::uint8_t decimals = 0;   // of the price
    double price = 0;
    std::uint32_t lots = 0;
    std::int64_t time = 0;       // seconds, local
    Bstr contact, tel;
};

// The registration's broker list, brought up to date first (UpDateDQqtebs), in the data centre's
// order. The count is asked again for every row: a list that shrinks meanwhile ends the read.
std::vector<BrokerQuote> readBrokerQuotes(const QuoteAuxDriver& quoteAux, std::int64_t registration);

// The fields of one quote registration: the object is pointed at it once, when the value is
// made, and each field is read when asked, so a row reads only the columns it shows. The value
// lives while the caller reads one row; another read of the object moves it. The pointing and
// the reads a quote row makes on every update are inline and call the object straight: a row
// reads a dozen fields per update on the window thread, and a driver layer per read cost about
// one per cent of an update's instructions.
class RegistrationFields {
public:
    RegistrationFields(const QuoteAuxDriver& quoteAux, std::int64_t registration)
        : quoteAux_(quoteAux), object_(quoteAux.object())
    {
        if (object_ != nullptr)
            object_->put(quoteaux::kHandle, platform::Variant(registration));
    }
    // A field; NaN when it has no value.
    double data(std::int16_t field) const
    {
        bool ok = false;
        const double v = fieldCall(quoteaux::kGetData, field).toDouble(&ok);
        return ok ? v : std::numeric_limits<double>::quiet_NaN();
    }
    // A field as the data centre writes it.
    Bstr text(std::int16_t field) const { return fieldCall(quoteaux::kGetDataString, field).toBstr(); }
    std::int64_t commodity() const { return object_ != nullptr ? object_->get(quoteaux::kHandleInfo).toInt64() : 0; }
    std::uint16_t exch() const;
    std::uint16_t sExch() const;
    std::uint8_t decimals() const;
    Bstr name() const;

private:
    platform::Variant fieldCall(platform::DISPID member, std::int16_t field) const
    {
        return object_ != nullptr ? object_->call(member, {platform::Variant(field)}) : platform::Variant();
    }

    const QuoteAuxDriver& quoteAux_;
    platform::Dispatch* object_;
};

} // namespace quonda
