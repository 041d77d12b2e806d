#pragma once
// Automation calls on a dispatch object the caller holds: method calls with the method flag,
// property reads and writes. Every call on a missing object gives an empty result.

#include "platform/dispatch.h"

#include <initializer_list>

namespace tessel {

class DispatchDriver {
public:
    explicit DispatchDriver(platform::Dispatch* object = nullptr) : object_(object) {}

    void attach(platform::Dispatch* object) { object_ = object; }
    platform::Dispatch* object() const { return object_; }

    platform::Variant method(platform::DISPID id, std::initializer_list<platform::Variant> args = {}) const;
    platform::Variant get(platform::DISPID id) const;
    bool put(platform::DISPID id, const platform::Variant& value) const;

private:
    platform::Dispatch* object_;
};

} // namespace tessel
