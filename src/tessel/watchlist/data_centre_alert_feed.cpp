#include "tessel/watchlist/data_centre_alert_feed.h"

#include "tessel/shell/controls/cdquonda.h"

#include <limits>

namespace tessel {

namespace {

constexpr std::uint16_t kRealTimeQuote = 0;

} // namespace

bool DataCentreAlertFeed::bind(CDQuonda* quonda)
{
    if (!quonda || !quonda->control() || !quoteAux_.bind(quonda->control()))
        return false;
    quonda_ = quonda;
    return true;
}

void DataCentreAlertFeed::release()
{
    quoteAux_.release();
    quonda_ = nullptr;
}

std::int64_t DataCentreAlertFeed::RegSymbol(const SymBaseW& symbol)
{
    return quonda_ ? quonda_->RegSymbol(symbol.mExch, symbol.sExch, symbol.symbol(), kRealTimeQuote) : 0;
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
