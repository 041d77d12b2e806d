#pragma once
// HistoryAuxDriver: the typed calls on a data-centre HistoryAux object: which history
// registration it reads, the records of that registration, the quote fields of its commodity,
// today's minutes merged into minute history and the volume rule of a bar. Copies share the
// one object. Without an object every call answers nothing and 0.

#include "platform/dispatch_driver.h"
#include "quonda/drivers/historyaux_ids.h"

#include <cstdint>
#include <string>

namespace quonda {

class HistoryAuxDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    // A new HistoryAux object from the process's class table (none when the class is missing).
    static HistoryAuxDriver create() { return created<HistoryAuxDriver>(historyaux::kProgId); }

    void SetOcxHandle(std::int64_t dataCentre) const;
    void SetHandle(std::int64_t registration) const;
    void SetDrdType(std::uint16_t type) const;
    void UpDate(bool isDate, std::int64_t start, std::int64_t end) const;
    std::int64_t DataPtr() const;
    std::int32_t Count() const;
    std::int64_t HandleInfo() const;
    std::u16string Symbol() const;
    std::u16string Name() const;
    // A quote field of the registration's commodity; NaN without a value.
    double GetData(std::int16_t field) const;
    void MinuteMerge(std::int64_t records, std::int32_t count, bool deleteSource) const;
    // The second-kind records of `type` and their number (0 and 0 without any).
    std::int64_t NDataPtr(std::uint16_t type, std::int32_t& count) const;
    // Whether the volume of the bar at `time` is already in the history; true without an
    // answer, so nothing is added twice.
    bool IsTrueVol(std::int64_t time) const;
};

} // namespace quonda
