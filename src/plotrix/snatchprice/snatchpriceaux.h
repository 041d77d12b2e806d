#pragma once
// CSnatchPriceAux: how a host drives the price ladder of one chart control. It shows one
// symbol (registered for both kinds of quote fields), refills the ladder from each of its
// quote updates, switches auto-roll and sets the host's own working quantities.

#include "plotrix/drivers/snatchpriceaux_ids.h"
#include "plotrix/snatchprice/ktsnatchpricelist.h"

#include "plotrix/control/panelaux.h"

#include <cstdint>
#include <memory>

namespace plotrix {

class CSnatchPriceAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = snatchpriceaux::kClsid;
    static constexpr const char16_t* kProgId = snatchpriceaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = snatchpriceaux::kProgIdIndependent;

    CSnatchPriceAux();

    // list: the address of `count` 64-bit symbol handles; the first one is shown.
    void SetSymList(int64_t list, int32_t count);
    void ItemChange(int64_t registration);
    bool GetAutoRoll() const;
    void PutAutoRoll(bool on);
    void SetSize(double price, int32_t size, bool isBuy);
    void GetData(int16_t field, double* value);

private:
    void bind();
    KtSnatchPriceList* ladder() const;

    bool force_ = true;
};

} // namespace plotrix
