#pragma once
// What the drivers of the data centre's service objects share: each object works on the data
// centre it is given at its OcxHandle row (the control's GetHandle), and a window makes its own
// object from the class table once.

#include "quonda/drivers/dispatch_driver.h"

#include <cstdint>

namespace quonda {

class CentreObjectDriver : public DispatchDriver {
public:
    CentreObjectDriver(const platform::DispMember& ocxHandle, platform::Dispatch* object)
        : DispatchDriver(object), ocxHandle_(ocxHandle)
    {
    }
    // Creates the object when the driver holds none and points it at the data centre; false
    // without the class (the driver then holds nothing).
    bool bind(const char16_t* clsid, std::int64_t quoteCtrlHandle);
    void put_OcxHandle(std::int64_t quoteCtrlHandle) const;

private:
    platform::DispMember ocxHandle_;
};

} // namespace quonda
