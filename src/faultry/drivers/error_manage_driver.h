#pragma once
// How a host drives the error reporter's IErrorManage object: the typed calls it makes, over the
// object's member rows. Inline, as the calls are one line each and the hosts link no part of the
// reporter for them.

#include "faultry/drivers/error_manage_ids.h"
#include "platform/dispatch_driver.h"

namespace faultry {

class ErrorManageDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    static constexpr const char16_t* kClsid = errormanage::kClsid;
    // Whether a crash report carries the detailed sections.
    void put_Detailed(bool detailed) const { put(errormanage::kDetailed, platform::Variant(detailed)); }
};

} // namespace faultry
