#include "quonda/drivers/message_driver.h"

namespace quonda {

using platform::Variant;

void NMessageDriver::put_OcxHandle(std::int64_t quoteCtrlHandle) const
{
    put(nmessage::kOcxHandle, Variant(quoteCtrlHandle));
}

platform::Bstr NMessageDriver::GetValue(std::int32_t field, bool* ok) const
{
    return method(nmessage::kGetValue, {Variant(field)}).toBstr(ok);
}

} // namespace quonda
