#pragma once
// ScriptProxy: a host object as a script's thread sees it. It offers the members of an object
// that lives on the window's thread (their numbers, names and arities, read when the proxy is
// made), and each call of one is a request to the window: the real object's member runs there,
// with the script's arguments, while the script's thread waits for its answer. Both engines call
// it as they call any object. A call the window cancelled (Stop) fails at once with kStopped.

#include "platform/dispatch.h"
#include "tessel/scripts/script_channel.h"

#include <memory>

namespace tessel {

class ScriptProxy : public platform::Dispatch {
public:
    static constexpr platform::HRESULT kStopped = static_cast<platform::HRESULT>(0x80004004u);   // aborted

    // Made on the window's thread, where `object` lives.
    ScriptProxy(platform::Dispatch& object, std::shared_ptr<ScriptChannel> channel);

private:
    platform::HRESULT forward(platform::DISPID id, platform::InvokeKind kind, platform::Args args,
                              platform::Variant* result);

    platform::Dispatch& object_;
    std::shared_ptr<ScriptChannel> channel_;
};

} // namespace tessel
