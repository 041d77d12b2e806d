/*
 * Calls a dispatch object's methods and properties by id, and turns a missing object into a quiet
 * result: an empty Variant from method and get, false from put. Only put reports the outcome, and
 * it counts any code but S_OK, even S_FALSE, as failure.
 */
#include "tessel/shell/controls/dispatch_driver.h"

#include <vector>

namespace tessel {

using platform::InvokeKind;
using platform::Variant;

Variant DispatchDriver::method(platform::DISPID id, std::initializer_list<Variant> args) const
{
    Variant result;
    if (object_) {
        const std::vector<Variant> list(args);
        object_->invoke(id, InvokeKind::Method, list, &result);
    }
    return result;
}

Variant DispatchDriver::get(platform::DISPID id) const
{
    Variant result;
    if (object_)
        object_->invoke(id, InvokeKind::PropertyGet, {}, &result);
    return result;
}

bool DispatchDriver::put(platform::DISPID id, const Variant& value) const
{
    return object_ && object_->invoke(id, InvokeKind::PropertyPut, {&value, 1}, nullptr) == platform::S_OK;
}

} // namespace tessel
