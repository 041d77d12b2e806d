#pragma once
// The alerts' feed from the program's data centre: registrations through its control (kind 0,
// the real-time quote) and field reads through one QuoteAux object bound to it.

#include "quonda/drivers/aux_drivers.h"
#include "tessel/watchlist/user_com_radar.h"

namespace quonda {
class CDQuonda;
}

namespace tessel {


class DataCentreAlertFeed : public AlertFeed {
public:
    // False without a data centre or without the QuoteAux class.
    bool bind(quonda::CDQuonda* quonda);
    bool bound() const { return quonda_ != nullptr; }
    void release();

    std::int64_t RegSymbol(const quonda::SymBaseW& symbol) override;
    // The symbol handles first, then one batch registration.
    void RegSymbols(const std::vector<const quonda::SymBaseW*>& symbols, std::int64_t* handles) override;
    void CloseSymbol(std::int64_t handle) override;
    void SetHandle(std::int64_t handle) override;
    double GetData(std::int16_t field) override;
    std::u16string GetName() override;

private:
    quonda::CDQuonda* quonda_ = nullptr;
    quonda::QuoteAuxDriver quoteAux_;
};

} // namespace tessel
