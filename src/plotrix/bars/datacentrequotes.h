#pragma once
// DataCentreQuotes: a chart's questions about its symbol answered by the data centre's Aux
// objects through their typed drivers: quote fields and the history's volume rule from the
// HistoryAux (or the TickAux of a minute chart) bound to the chart's registration, the
// exchange's clock from the SymbolAux bound to the registration's symbol.

#include "plotrix/bars/quotesource.h"

#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/history_aux_driver.h"
#include "quonda/drivers/tick_aux_driver.h"

namespace plotrix {

class DataCentreQuotes : public BarQuoteSource {
public:
    // The fields come from `ticks` when it is given (a minute chart), else from `history`; a
    // driver without an object answers NaN, true and 0. The drivers must outlive the source.
    DataCentreQuotes(const quonda::TickAuxDriver* ticks, const quonda::HistoryAuxDriver& history,
                     const quonda::SymbolAuxDriver& symbol)
        : ticks_(ticks), history_(history), symbol_(symbol) {}

    double field(int16_t field) override;
    bool isTrueVol(int64_t time) override;
    int64_t exchangeTime() override;

private:
    const quonda::TickAuxDriver* ticks_;
    const quonda::HistoryAuxDriver& history_;
    const quonda::SymbolAuxDriver& symbol_;
};

} // namespace plotrix
