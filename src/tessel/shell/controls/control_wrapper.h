#pragma once
// The shell's controls are hosted by the control window that lives beside the chart control.

#include "plotrix/drivers/control_wrapper.h"

namespace tessel {

using plotrix::ControlWrapper;
using plotrix::narrowRef;

} // namespace tessel
