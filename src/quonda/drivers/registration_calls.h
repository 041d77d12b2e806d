#pragma once
// The data centre's registration calls as a window makes them: quotes of one commodity or of a
// list, the tick and history registrations, and the commodity a typed code names. The control
// is held, not owned; without it every call answers 0 and no registration. A registration of 0
// is closed by no call, so a window closes what it holds without checking it first.
//
// The control's members take arrays as addresses in 64-bit integers (its outer face, for the
// hosts and scripts); these calls take and give the arrays themselves and keep the addresses
// inside.

#include "platform/dispatch_driver.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quonda {

// Registration kinds of RegSymbol2 and CloseSymbol: the main quote fields only, or both kinds.
inline constexpr std::uint16_t kMainQuoteKind = 0, kBothQuoteKinds = 0xFFFF;

class RegistrationCalls {
public:
    explicit RegistrationCalls(platform::Dispatch* quoteCtrl) : ctrl_(quoteCtrl) {}

    // A registration of hInfo's quotes of the kind; 0 for a handle of 0.
    std::int64_t RegSymbol2(std::int64_t hInfo, std::uint16_t kind) const;
    // Registrations of every handle in one call (one sort of the data centre's table for all;
    // the frames go out in the order of the list): one per handle, 0 for a handle of 0.
    std::vector<std::int64_t> RegSymbolS(std::span<const std::int64_t> hInfos, std::uint16_t kind) const;
    // A registration of the commodity named by its exchanges and code.
    std::int64_t RegSymbol(std::uint16_t exch, std::uint16_t sExch, std::u16string_view code, std::uint16_t kind) const;
    void CloseSymbol(std::int64_t registration, std::uint16_t kind) const;
    // The ticks (and today's minutes) of hInfo.
    std::int64_t RegTick2(std::int64_t hInfo) const;
    // History of hInfo in bars of the cycle and gap; recordKind -1 for every record.
    std::int64_t RegHistoryData2(std::int64_t hInfo, std::int16_t cycle, std::int16_t gap, std::int16_t recordKind) const;
    // Ends a history or tick registration.
    void CloseHistoryData(std::int64_t registration) const;
    // The first commodity whose code or name the text gives; 0 for none or an empty text.
    std::int64_t FindFirstCommodity(std::u16string_view text) const;

private:
    platform::DispatchDriver ctrl_;
};

} // namespace quonda
