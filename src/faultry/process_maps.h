#pragma once
// Finds the mapping of this process that holds an address, by reading /proc/self/maps with
// plain system calls into a fixed buffer: safe inside a signal handler.

#include "faultry/crash_info.h"

#include <cstdint>
#include <string_view>

namespace faultry {

// Looks the address up in the given mappings text (the format of /proc/<pid>/maps).
bool findRegionInText(std::string_view mapsText, std::uint64_t address, RegionInfo& region);

// Looks the address up in /proc/self/maps.
bool findRegion(std::uint64_t address, RegionInfo& region);

} // namespace faultry
