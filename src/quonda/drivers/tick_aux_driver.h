#pragma once
// TickAuxDriver: the typed calls on a data-centre TickAux object, the reader of one tick
// registration: its ticks, today's minutes and their averages, and the commodity's quote
// fields. Copies share the one object, so the panes of a chart that are handed the main pane's
// driver read the same ticks. Without an object every call answers nothing and 0.

#include "platform/dispatch_driver.h"
#include "quonda/drivers/tickaux_ids.h"

#include <cstdint>
#include <string>

namespace quonda {

class TickAuxDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    // A new TickAux object from the process's class table (none when the class is missing).
    static TickAuxDriver create() { return created<TickAuxDriver>(tickaux::kProgId); }

    // Binds the object to the data centre of that window handle.
    void SetOcxHandle(std::int64_t dataCentre) const;
    std::int64_t Handle() const;
    void SetHandle(std::int64_t handle) const;
    void UpDate() const;
    void MakeMinute(std::int16_t second, std::int16_t offset) const;
    // The ticks UpDate read: their number and the address of the first (a _HISDATA array the
    // object owns until its next UpDate).
    std::int32_t TickCount() const;
    std::int64_t TickPtr() const;
    std::int32_t MinuteCount() const;
    std::int64_t MinutePtr() const;
    std::int64_t AvgPtr() const;
    std::int64_t HandleInfo() const;
    std::uint16_t Exc() const;
    std::u16string Symbol() const;
    std::u16string Name() const;
    std::u16string GetRsts() const;
    std::int16_t DeciamlPoint() const;
    // Whether the commodity is an index.
    bool Index() const;
    double GetData(std::int16_t field) const;
    double GetAvg(double last, std::int32_t size) const;
    // The data centre's clock (seconds); 0 without an object.
    std::int64_t Time() const;
    bool AutoExp() const;
    void SetAutoExp(bool on) const;
};

} // namespace quonda
