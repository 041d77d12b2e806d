#pragma once
// HistoryAuxDriver: calls a data-centre HistoryAux object by dispatch number: which history
// registration it reads, the records of that registration, the quote fields of its symbol and
// today's minutes merged into minute history. A missing object answers nothing and 0.

#include "platform/dispatch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plotrix {

class HistoryAuxDriver {
public:
    HistoryAuxDriver() = default;
    explicit HistoryAuxDriver(std::unique_ptr<platform::Dispatch> object) : object_(std::move(object)) {}
    // A new HistoryAux object from the process's class table (none when the class is missing).
    static HistoryAuxDriver create();

    platform::Dispatch* object() const { return object_.get(); }
    void SetOcxHandle(int64_t dataCentre);

    void SetHandle(int64_t registration);
    void SetDrdType(uint16_t type);
    void UpDate(bool isDate, int64_t start, int64_t end);
    int64_t DataPtr() const;
    int32_t Count() const;
    int64_t HandleInfo() const;
    std::u16string Symbol() const;
    std::u16string Name() const;
    void MinuteMerge(int64_t records, int32_t count, bool deleteSource);
    // The second-kind records of `type` and their number (0 and 0 without any).
    int64_t NDataPtr(uint16_t type, int32_t& count);

private:
    platform::Variant get(platform::DISPID id) const;

    std::unique_ptr<platform::Dispatch> object_;
};

} // namespace plotrix
