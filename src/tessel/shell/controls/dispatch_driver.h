#pragma once
// The shell drives dispatch objects through the data centre's driver (one driver per program).

#include "quonda/drivers/dispatch_driver.h"

namespace tessel {

using quonda::DispatchDriver;

} // namespace tessel
