#pragma once
// Commodity references through the data centre: a handle becomes a reference by binding the
// SymbolAux object to it and reading Symbol, Exch and sExch; a reference becomes a handle with
// the data centre's GetHInfo.

#include "platform/dispatch_driver.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/symbase.h"

namespace quonda {

class QuondaCommodityLookup : public CommodityLookup {
public:
    // symbolAux: the application's SymbolAux object, its OcxHandle already set.
    QuondaCommodityLookup(CDQuonda& quonda, platform::Dispatch* symbolAux) : quonda_(quonda), symbolAux_(symbolAux) {}

    bool describe(std::int64_t handle, SymBaseW& out) override;
    std::int64_t find(const SymBaseW& ref) override;

private:
    CDQuonda& quonda_;
    platform::DispatchDriver symbolAux_;
};

} // namespace quonda
