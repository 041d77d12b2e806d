#pragma once
// The typed calls on the data centre's message object (NMessage): the server's last message, read
// field by field by the field's number. A window binds it to the data centre once and reads a
// message when the data centre's notice says one arrived.

#include "quonda/drivers/dispatch_driver.h"
#include "quonda/drivers/nmessage_ids.h"

#include <cstdint>

namespace quonda {

class NMessageDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    static constexpr const char16_t* kClsid = nmessage::kClsid;
    // The data centre's GetHandle.
    void put_OcxHandle(std::int64_t quoteCtrlHandle) const;
    // A field of the last message as text; `ok` false when the message has no such field (or
    // there is no object).
    platform::Bstr GetValue(std::int32_t field, bool* ok = nullptr) const;
};

} // namespace quonda
