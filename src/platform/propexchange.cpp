/*
 * Copies one integer into the state map or out of it, as loading_ says.
 */
#include "platform/propexchange.h"

#include <limits>

namespace platform {

void PropExchange::exchange(const QString& key, int32_t& value, int32_t defaultValue)
{
    if (!loading_) {
        state_.insert(key, value);
        return;
    }
    bool ok = false;
    // Read as 64 bits, so 3000000000 gives the default instead of wrapping.
    const qlonglong stored = state_.value(key).toLongLong(&ok);
    value = ok && stored >= std::numeric_limits<int32_t>::min() && stored <= std::numeric_limits<int32_t>::max()
                ? static_cast<int32_t>(stored)
                : defaultValue;
}

} // namespace platform
