#pragma once
// The host window message record that a host hands to its controls' message filters.

#include <cstdint>

namespace platform {

struct HostMsg {
    std::int64_t hwnd;
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};
static_assert(sizeof(HostMsg) == 32);

} // namespace platform
