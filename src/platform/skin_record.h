#pragma once
// The bus record of a skin change (bus type 26, BUS_SKIN): the number of the skin the user chose
// (0 light, 1 deep blue, 2 black). The main frame sends it; every window that follows the skin
// reads it with busRecord<SkinRecord>() and ignores an event without it.

#include <cstdint>

namespace platform {

struct SkinRecord {
    std::int32_t skin;
};
static_assert(sizeof(SkinRecord) == 4);

} // namespace platform
