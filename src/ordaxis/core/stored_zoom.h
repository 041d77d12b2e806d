#pragma once
// The zoom level that the grid order window and the order report window keep under
// Order\NineDlgConfig (DlgSizeIndex). While a window is open, zooming in has no limit; a stored
// level is taken up to kLargestStoredZoom steps, so that a damaged value cannot grow the windows'
// sizes beyond what their integers hold. Levels below -3 are the windows' own to correct.

#include <algorithm>
#include <cstdint>

namespace ordaxis {

constexpr std::int32_t kLargestStoredZoom = 64;

constexpr std::int32_t StoredZoom(std::int32_t value)
{
    return std::min(value, kLargestStoredZoom);
}

} // namespace ordaxis
