#pragma once
// Registration of the trading control in a class table.

#include "platform/classtable.h"

namespace ordaxis {

void OrdaxisRegisterClasses(platform::ClassTable& table);

} // namespace ordaxis
