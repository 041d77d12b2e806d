#pragma once
// Late-bound objects: a `Dispatch` maps dispatch numbers (DISPIDs) and names to methods and
// properties, and fires events by DISPID to the sinks advised on it (its connection point).
// Arguments are given in their natural order (first parameter first). Calls and events are
// synchronous; nothing throws across this boundary: failures are HRESULT-style codes.

#include "platform/variant.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

using DISPID = int32_t;
using HRESULT = int32_t;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr HRESULT S_OK = 0;
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// One row of an object's member table: the number and the name the member is bound and called
// by, written once in the object's table and used by its bindings and by every caller. It stands
// wherever a DISPID is expected.
struct DispMember {
    DISPID id;
    const char16_t* name;
    constexpr operator DISPID() const { return id; }
};

// One member of an object's face as a caller sees it: a method (taking paramCount arguments),
// a property that can be read, written or both, or a method and property under one number.
struct MemberInfo {
    DISPID id = DISPID_UNKNOWN;
    std::u16string name;
    bool method = false;
    bool get = false;
    bool put = false;
    size_t paramCount = 0; // the method's; a property is read with none and written with one
};

struct EventInfo {
    DISPID id = DISPID_UNKNOWN;
    std::u16string name;
};

using Args = std::span<const Variant>;

// Receives the events of one Dispatch object.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void invokeEvent(DISPID id, Args args) = 0;
};

// A sink that routes events by DISPID to handlers (the host's event-sink map).
class EventSinkMap : public EventSink {
public:
    using Handler = std::function<void(Args)>;
    void on(DISPID id, Handler handler) { handlers_[id] = std::move(handler); }
    void invokeEvent(DISPID id, Args args) override;

private:
    std::map<DISPID, Handler> handlers_;
};

namespace detail {

// Converts one argument to a parameter type: DISP_E_TYPEMISMATCH for a value of a type that
// does not convert, DISP_E_OVERFLOW for a number outside the integer's range (NaN included).
template <class T>
HRESULT fromVariant(const Variant& v, T& out)
{
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        out = v.toBool(&ok);
    } else if constexpr (std::is_same_v<T, Bstr>) {
        out = v.toBstr(&ok);
    } else if constexpr (std::is_same_v<T, std::optional<Bstr>>) {
        // A null or missing string argument stays distinguishable from an empty one.
        if (v.isNullOrEmpty()) {
            out.reset();
            return S_OK;
        }
        out = v.toBstr(&ok);
    } else if constexpr (std::is_pointer_v<T>) {
        out = static_cast<T>(v.toPointer(&ok));
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(v.toDouble(&ok));
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(v.toInt64(&ok));
    } else if constexpr (std::is_same_v<T, Variant>) {
        out = v;
        ok = true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported dispatch parameter type");
    }
    if (ok)
        return S_OK;
    return std::is_integral_v<T> && !std::is_same_v<T, bool> && v.isNumeric() ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

template <class T>
Variant toVariant(T&& value)
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, Variant>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_pointer_v<U>) {
        return Variant::byRef(const_cast<void*>(static_cast<const void*>(value)));
    } else {
        return Variant(std::forward<T>(value));
    }
}

template <class F>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using ArgsTuple = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};

// Converts the arguments in order; the first failure's code, S_OK when all convert.
template <class Tuple, size_t... I>
HRESULT convertAll(Tuple& values, Args args, std::index_sequence<I...>)
{
    (void)args; // unused when there are no parameters
    HRESULT hr = S_OK;
    ((hr = hr == S_OK ? fromVariant(args[I], std::get<I>(values)) : hr), ...);
    return hr;
}

} // namespace detail

class Dispatch {
public:
    Dispatch() = default;
    virtual ~Dispatch() = default;
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    // Name lookups are case-insensitive (ASCII), as automation names are.
    DISPID idOfName(std::u16string_view name) const;
    std::u16string nameOfId(DISPID id) const;
    DISPID eventIdOfName(std::u16string_view name) const;
    // The members and the events, in ascending DISPID order.
    std::vector<MemberInfo> members() const;
    std::vector<EventInfo> events() const;

    HRESULT invoke(DISPID id, InvokeKind kind, Args args, Variant* result);

    // The container window the object is placed in (its client site); an object with windows
    // of its own takes their owner from it. The default keeps nothing.
    virtual void SetClientSite(QWidget* container) { (void)container; }

    // Conveniences over invoke: the result, or an empty Variant when the call failed.
    Variant call(DISPID id, std::initializer_list<Variant> args = {});
    Variant call(std::u16string_view name, std::initializer_list<Variant> args = {});
    Variant get(DISPID id);
    HRESULT put(DISPID id, const Variant& value);

    // Connection point: sinks receive every event fired while advised. The cookie is never 0.
    uint32_t advise(EventSink* sink);
    bool unadvise(uint32_t cookie);
    size_t sinkCount() const { return sinks_.size(); }

protected:
    using Method = std::function<Variant(Args)>;

    // A method taking exactly paramCount arguments.
    void addMethod(DISPID id, std::u16string name, size_t paramCount, Method method);
    void addMethod(const DispMember& m, size_t paramCount, Method method)
    {
        addMethod(m.id, m.name, paramCount, std::move(method));
    }
    // A member function of the derived class, bound with automatic argument and result
    // conversion; an argument of the wrong type fails the call with DISP_E_TYPEMISMATCH, a
    // number outside an integer parameter's range with DISP_E_OVERFLOW.
    template <class F>
    void bindMethod(DISPID id, std::u16string name, F fn)
    {
        using T = detail::MemberTraits<F>;
        addMethod(id, std::move(name), T::arity, [this, fn](Args args) -> Variant {
            typename T::ArgsTuple values;
            if (const HRESULT hr = detail::convertAll(values, args, std::make_index_sequence<T::arity>{}); hr != S_OK) {
                fail(hr);
                return Variant();
            }
            auto* self = static_cast<typename T::Class*>(this);
            auto invoke = [&](auto&... v) { return (self->*fn)(v...); };
            if constexpr (std::is_void_v<typename T::Result>) {
                std::apply(invoke, values);
                return Variant();
            } else {
                return detail::toVariant(std::apply(invoke, values));
            }
        });
    }
    template <class F>
    void bindMethod(const DispMember& m, F fn)
    {
        bindMethod(m.id, m.name, fn);
    }
    void addProperty(DISPID id, std::u16string name, std::function<Variant()> getter,
                     std::function<bool(const Variant&)> setter);
    void addProperty(const DispMember& m, std::function<Variant()> getter, std::function<bool(const Variant&)> setter)
    {
        addProperty(m.id, m.name, std::move(getter), std::move(setter));
    }
    void addEvent(DISPID id, std::u16string name);
    void addEvent(const DispMember& m) { addEvent(m.id, m.name); }
    // Called by a method while it runs: the call fails with this code (DISP_E_OVERFLOW for an
    // argument out of range, ...) and its result is dropped.
    void fail(HRESULT hr) { failure_ = hr; }

    // Fires event `id` to every advised sink, in advising order. A sink may unadvise itself.
    void fireEvent(DISPID id, std::initializer_list<Variant> args);
    void fireEvent(DISPID id, Args args);

private:
    struct Member {
        std::u16string name;
        size_t paramCount = 0;
        Method method;
        std::function<Variant()> getter;
        std::function<bool(const Variant&)> setter;
    };

    std::map<DISPID, Member> members_;
    std::map<DISPID, std::u16string> events_;
    std::vector<std::pair<uint32_t, EventSink*>> sinks_;
    uint32_t nextCookie_ = 1;
    HRESULT failure_ = S_OK;   // set by fail() during a method call
};

} // namespace platform
