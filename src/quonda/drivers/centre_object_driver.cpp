/*
 * Creates a service object if none is held, then points it at the data centre whose handle is
 * given.
 */
#include "quonda/drivers/centre_object_driver.h"

namespace quonda {

bool CentreObjectDriver::bind(const char16_t* clsid, std::int64_t quoteCtrlHandle)
{
    if (!object() && !create(clsid))
        return false;
    put_OcxHandle(quoteCtrlHandle);
    return true;
}

void CentreObjectDriver::put_OcxHandle(std::int64_t quoteCtrlHandle) const
{
    put(ocxHandle_, platform::Variant(quoteCtrlHandle));
}

} // namespace quonda
