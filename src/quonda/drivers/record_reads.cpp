#include "quonda/drivers/record_reads.h"

namespace quonda {

using platform::Variant;

PriceFormat readPriceFormat(const SymbolAuxDriver& symbolAux, std::int64_t hInfo)
{
    // On the object itself, as the registration's fields: a quote row reads its format on every update.
    platform::Dispatch* object = symbolAux.object();
    PriceFormat f;
    if (object == nullptr)
        return f;
    object->put(symbolaux::kHandle, Variant(hInfo));
    f.decimals = static_cast<std::uint8_t>(object->get(symbolaux::kDeciamlPoint).toInt64());
    const std::int64_t decp = object->get(symbolaux::kDecp).toInt64();
    if (decp != 10 && decp > 0 && decp < 256) {
        f.fractionDenominator = static_cast<std::uint8_t>(decp);
        f.fractionDigits = static_cast<std::uint8_t>(object->get(symbolaux::kFmtDeciamlPoint).toInt64());
    }
    return f;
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
