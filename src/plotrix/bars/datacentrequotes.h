#pragma once
// DataCentreQuotes: a chart's questions about its symbol answered by the data centre's Aux
// objects through their dispatch interfaces: quote fields and the history's volume rule from
// the HistoryAux (or the TickAux of a minute chart) bound to the chart's registration, the
// exchange's clock from the SymbolAux bound to the registration's symbol.

#include "plotrix/bars/quotesource.h"

#include "platform/dispatch.h"

namespace plotrix {

class DataCentreQuotes : public BarQuoteSource {
public:
    // `fields` is a HistoryAux (fieldId its GetData) or a TickAux (its GetData); a null
    // object answers NaN, true and 0.
    DataCentreQuotes(platform::Dispatch* fields, platform::DISPID fieldId, platform::Dispatch* history,
                     platform::Dispatch* symbol)
        : fields_(fields), fieldId_(fieldId), history_(history), symbol_(symbol) {}

    double field(int16_t field) override;
    bool isTrueVol(int64_t time) override;
    int64_t exchangeTime() override;

private:
    platform::Dispatch* fields_;
    platform::DISPID fieldId_;
    platform::Dispatch* history_;
    platform::Dispatch* symbol_;
};

} // namespace plotrix
