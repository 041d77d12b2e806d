#pragma once
// How the panels' Aux objects reach the data centre: its control's registration calls (reached
// through the host's data-centre window, by the members of the data centre's table), and the
// values of one registration as a CellSource.

#include "basic/numberformat.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "quonda/drivers/quoteaux_ids.h"
#include "quonda/drivers/symbolaux_ids.h"
#include "platform/dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace plotrix {

namespace datacentre {

// Registration kinds: the main quote fields only, or both kinds of fields.
constexpr uint16_t kMainKind = 0, kBothKinds = 0xFFFF;

// A registration of hInfo's quotes of the given kind; 0 without a data centre or symbol.
inline int64_t RegSymbol2(platform::Dispatch* dataCentre, int64_t hInfo, uint16_t kind)
{
    if (dataCentre == nullptr || hInfo == 0)
        return 0;
    return dataCentre->call(quonda::quondactrl::kRegSymbol2, {platform::Variant(hInfo), platform::Variant(kind)}).toInt64();
}

// Registrations of `count` symbol handles in one call (one sort of the data centre's table for
// all of them; the frames go out in the order of the list); out receives one registration per
// handle, 0 for a handle of 0 or without a data centre.
inline void RegSymbolS(platform::Dispatch* dataCentre, const int64_t* hInfos, int32_t count, uint16_t kind,
                       int64_t* out)
{
    if (count <= 0)
        return;
    std::fill(out, out + count, 0);
    if (dataCentre == nullptr)
        return;
    dataCentre->call(quonda::quondactrl::kRegSymbolS, {platform::Variant(int64_t(reinterpret_cast<intptr_t>(hInfos))),
                                   platform::Variant(count), platform::Variant(kind),
                                   platform::Variant(int64_t(reinterpret_cast<intptr_t>(out)))});
}

inline void CloseSymbol(platform::Dispatch* dataCentre, int64_t registration, uint16_t kind)
{
    if (dataCentre != nullptr && registration != 0)
        dataCentre->call(quonda::quondactrl::kCloseSymbol, {platform::Variant(registration), platform::Variant(kind)});
}

// Ends a history or tick registration (0 is no registration).
inline void CloseHistoryData(platform::Dispatch* dataCentre, int64_t registration)
{
    if (dataCentre != nullptr && registration != 0)
        dataCentre->call(quonda::quondactrl::kCloseHistoryData, {platform::Variant(registration)});
}

// Field `field` of the registration the QuoteAux object is set to; NaN when it has none.
inline double GetData(platform::Dispatch& quoteAux, int16_t field)
{
    bool ok = false;
    const double v = quoteAux.call(quonda::quoteaux::kGetData, {platform::Variant(field)}).toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

// The price display format of the symbol a SymbolAux object is set to: its decimals and, for
// fraction prices (Decp other than 10), the denominator and the numerator's decimals.
inline KtFormatValue ReadPriceFormat(platform::Dispatch& symbolAux)
{
    KtFormatValue f;
    f.decimals = uint8_t(symbolAux.get(quonda::symbolaux::kDeciamlPoint).toInt64());
    const int64_t decp = symbolAux.get(quonda::symbolaux::kDecp).toInt64();
    if (decp != 10 && decp > 0 && decp < 256) {
        f.fractionDenominator = uint8_t(decp);
        f.fractionDigits = uint8_t(symbolAux.get(quonda::symbolaux::kFmtDeciamlPoint).toInt64());
    }
    return f;
}

} // namespace datacentre

// A pointer-sized address carried in a 64-bit integer, as hosts pass arrays and objects.
template <class T>
T* fromAddress(int64_t address)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(address));
}

inline int64_t addressOf(const void* p)
{
    return int64_t(reinterpret_cast<intptr_t>(p));
}

// Where an update reads a registration's new values.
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
};

// The values of the registration a QuoteAux object is set to.
class QuoteAuxSource : public CellSource {
public:
    explicit QuoteAuxSource(platform::Dispatch* quoteAux) : quoteAux_(quoteAux) {}
    double data(int16_t field) override { return datacentre::GetData(*quoteAux_, field); }
    std::u16string dataString(int16_t field) override
    {
        return quoteAux_->call(quonda::quoteaux::kGetDataString, {platform::Variant(field)}).toBstr();
    }

private:
    platform::Dispatch* quoteAux_;
};

} // namespace plotrix
