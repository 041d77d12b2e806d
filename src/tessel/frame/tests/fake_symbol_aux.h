#pragma once
// A SymbolAux object for the information window's tests that knows two commodities: a stock
// (main exchange 1) and an index future (main exchange 2).

#include "platform/dispatch.h"
#include "quonda/drivers/dispids.h"

#include <cstdint>
#include <string>

class FakeSymbolAux : public platform::Dispatch {
public:
    FakeSymbolAux()
    {
        addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(handle); },
                    [this](const platform::Variant& v) { handle = v.toInt64(); return true; });
        addProperty(quonda::symbolaux::kExch, [this] { return platform::Variant(std::int32_t(handle == kFutures ? 2 : 1)); }, nullptr);
        addProperty(quonda::symbolaux::kSymbol, [this] { return platform::Variant(std::u16string(handle == kFutures ? u"TXF1" : u"2330")); }, nullptr);
        addProperty(quonda::symbolaux::kName, [this] { return platform::Variant(std::u16string(handle == kFutures ? u"Index futures" : u"Foundry")); }, nullptr);
    }
    static constexpr std::int64_t kStock = 11, kFutures = 22;
    std::int64_t handle = 0;
};
