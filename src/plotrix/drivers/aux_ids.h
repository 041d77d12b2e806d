#pragma once
// What every Aux object of the chart control has: the chart control it works on, taken as the
// control's address. Each object's table names this row as its own.

#include "platform/dispatch.h"

namespace plotrix::aux {

inline constexpr platform::DispMember kOcxHandle{1, u"OcxHandle"};

} // namespace plotrix::aux
