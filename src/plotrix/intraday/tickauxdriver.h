#pragma once
// TickAuxDriver: calls a data-centre TickAux object by dispatch number. Copies share the one
// object, so the panes of a chart that are handed the main pane's driver read the same ticks.

#include "platform/dispatch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plotrix {

class TickAuxDriver {
public:
    TickAuxDriver() = default;
    explicit TickAuxDriver(std::shared_ptr<platform::Dispatch> object) : object_(std::move(object)) {}
    // A new TickAux object from the process's class table (none when the class is missing).
    static TickAuxDriver create();

    platform::Dispatch* object() const { return object_.get(); }

    int64_t Handle() const;
    void SetHandle(int64_t handle);
    void UpDate();
    void MakeMinute(int16_t second, int16_t offset);
    int32_t MinuteCount() const;
    int64_t MinutePtr() const;
    int64_t AvgPtr() const;
    int64_t HandleInfo() const;
    std::u16string Symbol() const;
    std::u16string Name() const;
    std::u16string GetRsts() const;
    double GetData(int16_t field) const;
    double GetAvg(double last, int32_t size) const;
    // The data centre's clock (seconds); 0 without an object.
    int64_t Time() const;
    bool AutoExp() const;

private:
    platform::Variant get(platform::DISPID id) const;

    std::shared_ptr<platform::Dispatch> object_;
};

} // namespace plotrix
