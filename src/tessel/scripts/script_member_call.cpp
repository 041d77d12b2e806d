/*
 * Turns a script's call with zero to four JavaScript arguments into one bridge call on the held
 * object and member, each fixed-arity entry passing pointers to its arguments to a shared run.
 */
#include "tessel/scripts/script_member_call.h"

#include "tessel/scripts/script_bridge.h"

#include <array>

namespace tessel {

QJSValue ScriptMemberCall::call0()
{
    return run({});
}

QJSValue ScriptMemberCall::call1(const QJSValue& a0)
{
    return run({&a0});
}

QJSValue ScriptMemberCall::call2(const QJSValue& a0, const QJSValue& a1)
{
    return run({&a0, &a1});
}

QJSValue ScriptMemberCall::call3(const QJSValue& a0, const QJSValue& a1, const QJSValue& a2)
{
    return run({&a0, &a1, &a2});
}

QJSValue ScriptMemberCall::call4(const QJSValue& a0, const QJSValue& a1, const QJSValue& a2, const QJSValue& a3)
{
    return run({&a0, &a1, &a2, &a3});
}

QJSValue ScriptMemberCall::run(std::initializer_list<const QJSValue*> args)
{
    std::array<platform::Variant, kMostParams> values;
    std::size_t count = args.size();
    // Only trailing undefined arguments are dropped: (5, undefined) passes one value, while
    // (undefined, 5) still passes two, so positions hold.
    while (count > 0 && args.begin()[count - 1]->isUndefined())
        --count;
    // Nothing checks count against the array, so kMostParams must cover the widest entry, call4.
    for (std::size_t i = 0; i < count; ++i)
        values[i] = ScriptBridge::toVariant(*args.begin()[i]);
    return bridge_.call(object_, member_, platform::Args(values.data(), count));
}

} // namespace tessel
