#include "quonda/drivers/record_reads.h"

#include <limits>

namespace quonda {

using platform::Variant;

namespace {

PriceFormat readFormatHere(const SymbolAuxDriver& symbolAux)
{
    PriceFormat f;
    f.decimals = static_cast<std::uint8_t>(symbolAux.get_DeciamlPoint());
    const std::int32_t decp = symbolAux.get_Decp();
    if (decp != 10 && decp > 0 && decp < 256) {
        f.fractionDenominator = static_cast<std::uint8_t>(decp);
        f.fractionDigits = static_cast<std::uint8_t>(symbolAux.get_FmtDeciamlPoint());
    }
    return f;
}

} // namespace

PriceFormat readPriceFormat(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    symbolAux.put_Handle(hInfo);
    return readFormatHere(symbolAux);
}

OptionTerms readOptionTerms(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    symbolAux.put_Handle(hInfo);
    return {symbolAux.get_Eprc(), symbolAux.get_Poc(), symbolAux.get_Setm(), symbolAux.get_SetmAux(),
            symbolAux.get_fpDeciamlPoint()};
}

PriceSteps readPriceSteps(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    symbolAux.put_Handle(hInfo);
    const int decimals = symbolAux.get_DeciamlPoint();
    return {symbolAux.GetFmtprc(), decimals};
}

std::vector<WeightedMember> ReadWeightedMembers(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    if (hInfo == 0 || !symbolAux.put(symbolaux::kHandle, Variant(hInfo)))
        return {};
    const std::int64_t* handles = nullptr;
    const double* weights = nullptr;
    const auto address = [](const void* p) { return Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p))); };
    const auto n = static_cast<std::int32_t>(symbolAux.method(symbolaux::kGetRsno2, {address(&handles), address(&weights)}).toInt64());
    std::vector<WeightedMember> members;
    for (std::int32_t i = 0; handles != nullptr && i < n; ++i)
        members.push_back({handles[i], weights != nullptr ? weights[i] : 0.0});
    return members;
}

std::int64_t exchangeTime(const SymbolAuxDriver& symbolAux)
{
    return symbolAux.get(symbolaux::kGetExchangeTime64).toInt64();
}

RegistrationFields::RegistrationFields(const QuoteAuxDriver& quoteAux, std::int64_t registration) : quoteAux_(quoteAux)
{
    quoteAux.put_Handle(registration);
}

double RegistrationFields::data(std::int16_t field) const
{
    bool ok = false;
    const double v = quoteAux_.method(quoteaux::kGetData, {Variant(field)}).toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

Bstr RegistrationFields::text(std::int16_t field) const
{
    return quoteAux_.method(quoteaux::kGetDataString, {Variant(field)}).toBstr();
}

std::int64_t RegistrationFields::commodity() const
{
    return quoteAux_.get(quoteaux::kHandleInfo).toInt64();
}

std::uint16_t RegistrationFields::exch() const
{
    return static_cast<std::uint16_t>(quoteAux_.get(quoteaux::kExch).toInt64());
}

std::uint8_t RegistrationFields::decimals() const
{
    return static_cast<std::uint8_t>(quoteAux_.get(quoteaux::kDeciamlPoint).toInt64());
}

Bstr RegistrationFields::name() const
{
    return quoteAux_.GetName();
}

} // namespace quonda
