#pragma once
// The application's SymbolAux as the click-order checks read it: a trading unit of 1,000 for
// every commodity but one, which has none.

#include "platform/dispatch.h"
#include "quonda/drivers/dispids.h"

#include <cstdint>

class UnitsSymbolAux : public platform::Dispatch {
public:
    UnitsSymbolAux()
    {
        addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(handle); }, [this](const platform::Variant& v) {
            handle = v.toInt64();
            return true;
        });
        addProperty(quonda::symbolaux::kUnit, [this] { return platform::Variant(handle == untradeable ? 0u : 1000u); }, nullptr);
    }
    std::int64_t handle = 0, untradeable = 0;
};
