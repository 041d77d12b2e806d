#include "plotrix/bars/datacentrequotes.h"

#include "quonda/drivers/record_reads.h"

#include <limits>

namespace plotrix {

double DataCentreQuotes::field(int16_t field)
{
    if (ticks_ == nullptr)
        return history_.GetData(field);
    // The tick reader answers 0 for a failed call: a missing object reads as no value.
    return ticks_->object() != nullptr ? ticks_->GetData(field) : std::numeric_limits<double>::quiet_NaN();
}

bool DataCentreQuotes::isTrueVol(int64_t time)
{
    return history_.IsTrueVol(time);
}

int64_t DataCentreQuotes::exchangeTime()
{
    return quonda::exchangeTime(symbol_);
}

} // namespace plotrix
