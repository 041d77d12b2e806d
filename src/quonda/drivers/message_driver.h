#pragma once
// The typed calls on the data centre's message object (NMessage): the server's last message, read
// field by field by the field's number. A window binds it to the data centre once and reads a
// message when the data centre's notice says one arrived.

#include "quonda/drivers/centre_object_driver.h"
#include "quonda/drivers/nmessage_ids.h"

#include <cstdint>

namespace quonda {

class NMessageDriver : public CentreObjectDriver {
public:
    explicit NMessageDriver(platform::Dispatch* object = nullptr) : CentreObjectDriver(nmessage::kOcxHandle, object) {}
    static constexpr const char16_t* kClsid = nmessage::kClsid;
    // A field of the last message as text; `ok` false when the message has no such field (or
    // there is no object).
    platform::Bstr GetValue(std::int32_t field, bool* ok = nullptr) const;
};

} // namespace quonda
