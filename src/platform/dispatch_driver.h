#pragma once
// Automation calls on a dispatch object the caller holds: method calls with the method flag,
// property reads and writes. The base of every component's typed drivers (the data centre's, the
// chart library's, the trading control's), so it sits below them all. Every call on a missing
// object gives an empty result, so a window without a data centre stays usable without quotes.

#include "platform/dispatch.h"

#include <initializer_list>
#include <memory>

namespace platform {

class DispatchDriver {
public:
    explicit DispatchDriver(platform::Dispatch* object = nullptr) : object_(object) {}
    // Shares an object with its other holders (a test's recording stand-in).
    explicit DispatchDriver(std::shared_ptr<platform::Dispatch> object) : object_(object.get()), owned_(std::move(object)) {}

    // Drives an object held elsewhere.
    void attach(platform::Dispatch* object)
    {
        owned_.reset();
        object_ = object;
    }
    // Creates an object of the process's class table and holds it; false when no class has the
    // id (the driver then holds nothing).
    bool create(const char16_t* clsid);
    // A driver of type D holding a new object of the class table's id (none when no class has it).
    template <class D>
    static D created(const char16_t* clsid)
    {
        D driver;
        static_cast<DispatchDriver&>(driver).create(clsid);
        return driver;
    }
    // Lets go of the object (deleting the one it created).
    void release() { attach(nullptr); }
    platform::Dispatch* object() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // The call's result; empty without an object or when the call fails, as Dispatch::call.
    platform::Variant method(platform::DISPID id, std::initializer_list<platform::Variant> args = {}) const;
    platform::Variant get(platform::DISPID id) const;
    bool put(platform::DISPID id, const platform::Variant& value) const;

private:
    platform::Dispatch* object_;
    std::shared_ptr<platform::Dispatch> owned_;   // copies of the driver share it
};

} // namespace platform
