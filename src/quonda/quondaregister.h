#pragma once
// Registration of the data centre's creatable classes in a class table.

#include "platform/classtable.h"

namespace quonda {

void QuondaRegisterClasses(platform::ClassTable& table);

} // namespace quonda
