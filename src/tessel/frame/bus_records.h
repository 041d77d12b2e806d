#pragma once
// The bus records the main frame builds from control events. Their layouts are fixed: other
// windows read them at these offsets. The quote record is the data centre's own
// (quonda/drivers/quote_event.h).

#include "platform/cloudsyn_record.h"
#include "platform/quote_notice_record.h"

#include <cstddef>
#include <cstdint>

namespace tessel {

using QuoteNoticeRecord = platform::QuoteNoticeRecord;

// Tick and history events.
struct HisRecord {
    std::int64_t hRegHis;
    std::int64_t pData;
};
static_assert(sizeof(HisRecord) == 16);

struct SymbolChangeRecord {
    std::int64_t firstHandle;
    std::int32_t window;
};
static_assert(sizeof(SymbolChangeRecord) == 16 && offsetof(SymbolChangeRecord, window) == 8);

using CloudSynRecord = platform::CloudSynRecord;

struct MainEventRecord {
    std::int32_t mType;
    std::int32_t sType;
    std::int64_t pData;
    std::int32_t count;
};
static_assert(sizeof(MainEventRecord) == 24 && offsetof(MainEventRecord, pData) == 8 &&
              offsetof(MainEventRecord, count) == 16);

} // namespace tessel
