#pragma once
// Where a panel's update reads a registration's new values: the data centre's registration in
// the program (QuoteAuxSource), a table of values in the tests.

#include "quonda/drivers/record_reads.h"

#include <cstdint>
#include <string>

namespace plotrix {

class CellSource {
public:
    virtual ~CellSource() = default;
    virtual double data(int16_t field) = 0;
    virtual std::u16string dataString(int16_t field) = 0;
    // The symbol's price format: decimals, fraction denominator (0: decimal) and the
    // numerator's decimals.
    uint8_t decimals = 2;
    uint8_t fracDenominator = 0;
    uint8_t fracDigits = 0;
    // The marks a delayed name gets: "(缓)" for a slow quote, "(延)" for a delayed one.
    std::u16string slowMark;
    std::u16string delayedMark;

    void setFormat(const quonda::PriceFormat& f)
    {
        decimals = f.decimals;
        fracDenominator = f.fractionDenominator;
        fracDigits = f.fractionDigits;
    }
};

// The values of one registration, read field by field as the panel asks for them.
class QuoteAuxSource : public CellSource {
public:
    QuoteAuxSource(const quonda::QuoteAuxDriver& quoteAux, int64_t registration) : fields_(quoteAux, registration) {}
    explicit QuoteAuxSource(const quonda::RegistrationFields& fields) : fields_(fields) {}
    double data(int16_t field) override { return fields_.data(field); }
    std::u16string dataString(int16_t field) override { return fields_.text(field); }

private:
    quonda::RegistrationFields fields_;
};

} // namespace plotrix
