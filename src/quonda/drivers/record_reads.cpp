/*
 * Reads whole values out of the SymbolAux and QuoteAux objects, which stand at one record at a
 * time. A read that takes a handle puts it on the object first and leaves the object there.
 * exchangeTime takes no handle, so it answers for whichever record was put last.
 */
#include "quonda/drivers/record_reads.h"

namespace quonda {

using platform::Variant;

namespace {

// The columns of a broker row as GetDQqtebsData gives them.
enum BrokerColumn : std::uint16_t { kSide = 1, kTime = 3, kPrice = 4, kLots = 5, kDecimals = 6, kBroker = 7, kContact = 8,
                                    kTel = 9 };

BrokerQuote readBrokerRow(const QuoteAuxDriver& quoteAux, std::int32_t row)
{
    const auto column = [&](BrokerColumn c) { return quoteAux.method(quoteaux::kGetDQqtebsData, {Variant(row), Variant(std::uint16_t(c))}); };
    BrokerQuote q;
    q.sell = (column(kSide).toInt64() & 0xFFFF) != 0;
    q.broker = column(kBroker).toBstr();
    q.decimals = static_cast<std::uint8_t>(column(kDecimals).toInt64() & 0xFF);
    q.price = column(kPrice).toDouble();
    q.lots = static_cast<std::uint32_t>(column(kLots).toInt64());
    q.time = column(kTime).toInt64();
    q.contact = column(kContact).toBstr();
    q.tel = column(kTel).toBstr();
    return q;
}

} // namespace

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
    // 10 marks a decimal price and leaves both fraction fields 0. The upper bound keeps the cast
    // to 8 bits exact: 32 is stored as 32, but 256 would become 0.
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
    // After a refused put the object isn't at hInfo, and the call below would answer for another
    // record.
    if (hInfo == 0 || !symbolAux.put(symbolaux::kHandle, Variant(hInfo)))
        return {};
    const std::int64_t* handles = nullptr;
    const double* weights = nullptr;
    const auto address = [](const void* p) { return Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p))); };
    // The object writes the addresses of its arrays into the two local pointers, so it must run in
    // this process. The entries are copied below and the arrays aren't freed here.
    const auto n = static_cast<std::int32_t>(symbolAux.method(symbolaux::kGetRsno2, {address(&handles), address(&weights)}).toInt64());
    std::vector<WeightedMember> members;
    // An answer of 0 or less, or no handle array, gives an empty list. With n at 3 and no weights,
    // three members of weight 0 come back.
    for (std::int32_t i = 0; handles != nullptr && i < n; ++i)
        members.push_back({handles[i], weights != nullptr ? weights[i] : 0.0});
    return members;
}

std::int64_t exchangeTime(const SymbolAuxDriver& symbolAux)
{
    return symbolAux.get(symbolaux::kGetExchangeTime64).toInt64();
}

std::vector<BrokerQuote> readBrokerQuotes(const QuoteAuxDriver& quoteAux, std::int64_t registration)
{
    quoteAux.put_Handle(registration);
    quoteAux.method(quoteaux::kUpDateDQqtebs);
    std::vector<BrokerQuote> rows;
    // If the count falls from 5 to 3 while row 2 is read, i becomes 3 and the loop ends with three
    // rows.
    for (std::int32_t i = 0; i < quoteAux.get(quoteaux::kDQqtebsCount).toInt64(); ++i)
        rows.push_back(readBrokerRow(quoteAux, i));
    return rows;
}

std::uint16_t RegistrationFields::exch() const
{
    // Answers for the registration the object is at now, so another put on it since the
    // constructor changes the answer.
    return static_cast<std::uint16_t>(quoteAux_.get(quoteaux::kExch).toInt64());
}

std::uint16_t RegistrationFields::sExch() const
{
    return static_cast<std::uint16_t>(quoteAux_.get(quoteaux::kSExch).toInt64());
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
