#include "platform/dispatch_driver.h"

#include "platform/classtable.h"

namespace platform {

bool DispatchDriver::create(const char16_t* clsid)
{
    owned_ = platform::ClassTable::process().create(clsid);
    object_ = owned_.get();
    return object_ != nullptr;
}

Variant DispatchDriver::method(platform::DISPID id, std::initializer_list<Variant> args) const
{
    // Straight through: no copy of the arguments, a quote row's reads are on the window thread's hot path.
    return object_ ? object_->call(id, args) : Variant();
}

Variant DispatchDriver::get(platform::DISPID id) const
{
    return object_ ? object_->get(id) : Variant();
}

bool DispatchDriver::put(platform::DISPID id, const Variant& value) const
{
    return object_ && object_->put(id, value) == platform::S_OK;
}

} // namespace platform
