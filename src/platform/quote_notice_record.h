#pragma once
// The bus record of a data-centre notice (bus type 1): main type, sub type, the object it is
// about and a flag. The host builds it from the data centre's OnQuoteNotice event.

#include <cstddef>
#include <cstdint>

namespace platform {

struct QuoteNoticeRecord {
    std::int32_t MainType;
    std::int32_t SubType;
    std::int64_t ObjHandle;
    std::int32_t Flag;
};
static_assert(sizeof(QuoteNoticeRecord) == 24 && offsetof(QuoteNoticeRecord, ObjHandle) == 8 &&
              offsetof(QuoteNoticeRecord, Flag) == 16);

} // namespace platform
