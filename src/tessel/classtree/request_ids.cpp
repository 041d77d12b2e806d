/*
 * Issues ids in sequence: 9999999 is followed by 1000000.
 */
#include "tessel/classtree/request_ids.h"

namespace tessel {

std::uint32_t NextRequestId()
{
    static std::uint32_t issued = 0;
    return kFirstRequestId + issued++ % kRequestIdCount;
}

} // namespace tessel
