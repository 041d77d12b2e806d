#include "plotrix/bars/datacentrequotes.h"

#include "plotrix/common/datacentre.h"
#include "quonda/drivers/historyaux_ids.h"

#include <limits>

namespace plotrix {

using platform::Variant;

double DataCentreQuotes::field(int16_t field)
{
    if (fields_ == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    const Variant v = fields_->call(fieldId_, {Variant(field)});
    return v.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
}

bool DataCentreQuotes::isTrueVol(int64_t time)
{
    // Without an answer the volume counts as already in the history: nothing is added twice.
    if (history_ == nullptr)
        return true;
    int32_t ok = 1;
    history_->call(quonda::historyaux::kIsTrueVol, {Variant(time), Variant::byRef(&ok)});
    return ok != 0;
}

int64_t DataCentreQuotes::exchangeTime()
{
    return symbol_ == nullptr ? 0 : symbol_->get(quonda::symbolaux::kGetExchangeTime64).toInt64();
}

} // namespace plotrix
