#pragma once
// A SymbolAux object for the information window's tests that knows two commodities: a stock
// (main exchange 1) and an index future (main exchange 2).

#include "platform/dispatch.h"

#include <cstdint>
#include <string>

class FakeSymbolAux : public platform::Dispatch {
public:
    FakeSymbolAux()
    {
        addProperty(2, u"Handle", [this] { return platform::Variant(handle); },
                    [this](const platform::Variant& v) { handle = v.toInt64(); return true; });
        addProperty(4, u"Exch", [this] { return platform::Variant(std::int32_t(handle == kFutures ? 2 : 1)); }, nullptr);
        addProperty(6, u"Symbol", [this] { return platform::Variant(std::u16string(handle == kFutures ? u"TXF1" : u"2330")); }, nullptr);
        addProperty(7, u"Name", [this] { return platform::Variant(std::u16string(handle == kFutures ? u"Index futures" : u"Foundry")); }, nullptr);
    }
    static constexpr std::int64_t kStock = 11, kFutures = 22;
    std::int64_t handle = 0;
};
