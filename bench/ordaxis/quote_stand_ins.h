#pragma once
// The data centre as the order windows' benchmarks use it: every symbol is known and is 2330
// "Demo Electronics". The symbol object answers its decimals and its trading unit only when
// given them, as the windows measured with it read them or not.

#include "platform/dispatch.h"

#include <cstdint>
#include <optional>
#include <string>

namespace benchquotes {

class QuoteSite : public platform::Dispatch {
public:
    QuoteSite()
    {
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return platform::Variant(std::int64_t{1}); });
        addMethod(18, u"GetHInfo", 4, [](platform::Args) { return platform::Variant(std::int64_t{0x2330}); });
    }
};

class SymbolAux : public platform::Dispatch {
public:
    explicit SymbolAux(std::optional<std::int16_t> decimals = std::nullopt,
                       std::optional<std::uint32_t> unit = std::nullopt)
    {
        auto none = [](const platform::Variant&) { return true; };
        addProperty(1, u"OcxHandle", [] { return platform::Variant(std::int64_t{1}); }, none);
        addProperty(2, u"Handle", [] { return platform::Variant(std::int64_t{0x2330}); }, none);
        addProperty(7, u"Name", [] { return platform::Variant(std::u16string(u"Demo Electronics")); }, nullptr);
        if (unit)
            addProperty(15, u"Unit", [u = *unit] { return platform::Variant(u); }, nullptr);
        if (decimals)
            addProperty(24, u"DeciamlPoint", [d = *decimals] { return platform::Variant(d); }, nullptr);
    }
};

} // namespace benchquotes
