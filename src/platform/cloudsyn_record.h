#pragma once
// The bus record of a cloud-sync step (bus type 18): the host builds it from the data centre's
// OnCloudsSyn event; the frame and the trading control's windows read it at these offsets.

#include <cstddef>
#include <cstdint>

namespace platform {

struct CloudSynRecord {
    std::uint16_t msg;       // the step's message code
    std::int64_t pData;      // its value (a size, a position, a code)
    std::uint64_t LongPtr;   // an address that lives for the time of the send, or 0
};
static_assert(sizeof(CloudSynRecord) == 24 && offsetof(CloudSynRecord, pData) == 8 &&
              offsetof(CloudSynRecord, LongPtr) == 16);

} // namespace platform
