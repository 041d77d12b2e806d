#pragma once
// The exchange clock the chart controls of a test program (and of a benchmark) read through
// their SymbolAux object, with a symbol quoted in two decimals. Free of the test framework.


#include "platform/classtable.h"
#include "platform/dispatch.h"

#include <cstdint>
#include <memory>

namespace controltest {

inline int64_t addr(const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); }

inline int64_t exchangeTime = 0;

class ClockSymbolAux : public platform::Dispatch {
public:
    ClockSymbolAux()
    {
        addProperty(quonda::symbolaux::kGetExchangeTime64, [] { return platform::Variant(exchangeTime); }, nullptr);
        addProperty(quonda::symbolaux::kHandle, [] { return platform::Variant(int64_t(0)); }, [](const platform::Variant&) { return true; });
        addProperty(quonda::symbolaux::kDeciamlPoint, [] { return platform::Variant(int32_t(2)); }, nullptr);
        addProperty(quonda::symbolaux::kDecp, [] { return platform::Variant(int32_t(10)); }, nullptr);
    }
};

// Makes the controls created from now on read `exchangeTime`.
inline void registerExchangeClock()
{
    platform::ClassTable::process().add({quonda::symbolaux::kClsid, u"SymbolAux",
                                         [] { return std::make_unique<ClockSymbolAux>(); }, {}});
}

} // namespace controltest
