#pragma once
// CForExcQuoteAux: how a host drives the forex panel of one chart control: it names the symbol
// (registered for both kinds of quote fields) and hands every quote update of it to the panel,
// which shows the time, the first ask on "Sell", the first bid on "Buy" and the spread.

#include "plotrix/control/panelaux.h"
#include "plotrix/drivers/forexcquoteaux_ids.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace plotrix {

class CForExcQuoteAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = forexcquoteaux::kClsid;
    static constexpr const char16_t* kProgId = forexcquoteaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = forexcquoteaux::kProgIdIndependent;

    CForExcQuoteAux();
    ~CForExcQuoteAux() override;

    uint64_t GetSymbol();
    void PutSymbol(uint64_t hInfo);
    void ItemChange(int64_t registration);
    int64_t registration() const { return registration_; }

private:
    int64_t registration_ = 0;
    int64_t time_ = 0;
    double lastSell_ = std::nan("");
    double lastBuy_ = std::nan("");
};

} // namespace plotrix
