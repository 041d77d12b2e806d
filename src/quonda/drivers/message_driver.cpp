/*
 * Fetches message fields by passing the number to NMessage's GetValue and returning text.
 */
#include "quonda/drivers/message_driver.h"

namespace quonda {

using platform::Variant;

platform::Bstr NMessageDriver::GetValue(std::int32_t field, bool* ok) const
{
    return method(nmessage::kGetValue, {Variant(field)}).toBstr(ok);
}

} // namespace quonda
