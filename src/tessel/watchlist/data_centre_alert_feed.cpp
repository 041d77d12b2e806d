/*
 * Adapts the data centre to the alerts' feed interface. bind() must succeed before registrations
 * or reads give results; until then, and after release(), handles come back as 0, numbers as NaN
 * and names empty. Reads go through one shared quoteAux_, so SetHandle has to select the commodity
 * before GetData or GetName.
 */
#include "tessel/watchlist/data_centre_alert_feed.h"

#include "quonda/drivers/cdquonda.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace tessel {

namespace {

constexpr std::uint16_t kRealTimeQuote = 0;

} // namespace

bool DataCentreAlertFeed::bind(quonda::CDQuonda* quonda)
{
    if (!quonda || !quonda->control() || !quoteAux_.bind(quonda->control()))
        return false;
    // Stored only once the field reader is bound too, so bound() does not turn true on a half-made
    // connection.
    quonda_ = quonda;
    return true;
}

void DataCentreAlertFeed::release()
{
    quoteAux_.release();
    quonda_ = nullptr;
}

std::int64_t DataCentreAlertFeed::RegSymbol(const quonda::SymBaseW& symbol)
{
    return quonda_ ? quonda_->RegSymbol(symbol.mExch, symbol.sExch, symbol.symbol(), kRealTimeQuote) : 0;
}

void DataCentreAlertFeed::RegSymbols(const std::vector<const quonda::SymBaseW*>& symbols, std::int64_t* handles)
{
    // handles needs room for symbols.size() entries. Zeroing them first means an unbound feed
    // still leaves defined results.
    std::fill(handles, handles + symbols.size(), 0);
    if (!quonda_ || symbols.empty())
        return;
    // The control reads and writes arrays of record addresses.
    const auto address = [](const void* p) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)); };
    std::vector<void*> infos(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i)
        infos[i] = reinterpret_cast<void*>(static_cast<std::intptr_t>(
            quonda_->GetHInfo(symbols[i]->mExch, symbols[i]->sExch, symbols[i]->symbol(), nullptr)));
    // Slots start null, so one the control leaves untouched yields handle 0. Positions match
    // throughout: handles[2] belongs to symbols[2].
    std::vector<void*> registrations(symbols.size(), nullptr);
    quonda_->RegSymbolS(address(infos.data()), static_cast<std::int32_t>(infos.size()), kRealTimeQuote,
                        address(registrations.data()));
    for (std::size_t i = 0; i < symbols.size(); ++i)
        handles[i] = address(registrations[i]);
}

void DataCentreAlertFeed::CloseSymbol(std::int64_t handle)
{
    if (quonda_)
        quonda_->CloseSymbol(handle, kRealTimeQuote);
}

void DataCentreAlertFeed::SetHandle(std::int64_t handle)
{
    quoteAux_.put_Handle(handle);
}

double DataCentreAlertFeed::GetData(std::int16_t field)
{
    return quonda_ ? quoteAux_.GetData(field) : std::numeric_limits<double>::quiet_NaN();
}

std::u16string DataCentreAlertFeed::GetName()
{
    return quonda_ ? quoteAux_.GetName() : std::u16string();
}

} // namespace tessel
