#include "platform/dispatch_driver.h"

#include "platform/classtable.h"

#include <vector>

namespace platform {

bool DispatchDriver::create(const char16_t* clsid)
{
    owned_ = platform::ClassTable::process().create(clsid);
    object_ = owned_.get();
    return object_ != nullptr;
}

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

} // namespace platform
