#pragma once
// Request frames the control sends on its own after an accepted login: the exchange-names
// basics request and the xtime request. They are built by the basics (see basics/xtime.h).

#include "quonda/basics/xtime.h"

#include <cstdint>

namespace quonda {

using basics::BuildBasicsRequest;
using basics::BuildXTimeRequest;

constexpr uint16_t kNoSubExchange = 0xFFFF;

} // namespace quonda
