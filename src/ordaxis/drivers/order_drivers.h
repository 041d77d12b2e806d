#pragma once
// Calls on the trading control and its COMOrder object by their member tables.

#include "quonda/drivers/dispatch_driver.h"

#include <cstdint>

namespace ordaxis {

// The trading control's click order (texts 8-bit, passed by reference).
class PointOrderDriver : public quonda::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::int32_t PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                 const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                 std::int8_t dayTrade) const;
};

// The trading control's COMOrder object.
class ComOrderDriver : public quonda::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::int64_t DlgNOrder(std::int64_t parentWindow) const;
    std::int64_t DlgNReport(std::int64_t parentWindow) const;
};

} // namespace ordaxis
