/*
 * Turns each member of the real object into a closure on the proxy, so that a call made on the
 * script's side becomes one channel request that invokes the same id on the real object.
 */
#include "tessel/scripts/script_proxy.h"

namespace tessel {

using platform::Variant;

ScriptProxy::ScriptProxy(platform::Dispatch& object, std::shared_ptr<ScriptChannel> channel)
    : object_(object), channel_(std::move(channel))
{
    for (const platform::MemberInfo& m : object.members()) {
        // Copied out because the closures run long after the loop's m is gone.
        const platform::DISPID id = m.id;
        if (m.method)
            addMethod(id, m.name, m.paramCount, [this, id](platform::Args args) {
                Variant result;
                if (const platform::HRESULT hr = forward(id, platform::InvokeKind::Method, args, &result); hr != platform::S_OK)
                    fail(hr);
                return result;
            });
        if (m.get || m.put)
            addProperty(
                id, m.name,
                [this, id] {
                    Variant result;
                    forward(id, platform::InvokeKind::PropertyGet, {}, &result);
                    return result;
                },
                [this, id](const Variant& value) {
                    return forward(id, platform::InvokeKind::PropertyPut, platform::Args(&value, 1), nullptr) == platform::S_OK;
                });
    }
}

platform::HRESULT ScriptProxy::forward(platform::DISPID id, platform::InvokeKind kind, platform::Args args, Variant* result)
{
    // Holds unless the channel runs the lambda, so a call it drops reports kStopped. The lambda
    // captures the arguments and hr by reference, which relies on this frame waiting for it.
    platform::HRESULT hr = kStopped;
    channel_->call([&] { hr = object_.invoke(id, kind, args, result); });
    return hr;
}

} // namespace tessel
