#pragma once
// The chart control's wrapper, as the views and chart windows name it.

#include "plotrix/drivers/cdplotrix.h"
#include "tessel/shell/controls/control_wrapper.h"

namespace tessel {

using plotrix::CDPlotrix;

} // namespace tessel
