/*
 * Looks up an object's methods, properties and events by number or name and runs them. The add
 * functions fill the member and event tables; call, get and put go through invoke, which checks
 * the member, the kind of access and the argument count before it runs the stored function. A
 * method reports failure through failure_, which invoke reads once the method returns. Events take
 * a separate path: advise appends a sink under a growing cookie, and fireEvent walks that list by
 * cookie.
 */
#include "platform/dispatch.h"

#include <algorithm>

namespace platform {
namespace {

// Only A to Z are folded, so other letters must match exactly: "Quote" equals "QUOTE", but "É" and
// "é" differ.
bool equalNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}

} // namespace

void EventSinkMap::invokeEvent(DISPID id, Args args)
{
    auto it = handlers_.find(id);
    if (it != handlers_.end()) {
        it->second(args);
    }
}

DISPID Dispatch::idOfName(std::u16string_view name) const
{
    // The map is walked in ascending id order, so of two names that differ only in case the lower
    // id is found.
    for (const auto& [id, m] : members_) {
        if (equalNoCase(m.name, name)) return id;
    }
    return DISPID_UNKNOWN;
}

std::u16string Dispatch::nameOfId(DISPID id) const
{
    auto it = members_.find(id);
    return it == members_.end() ? std::u16string() : it->second.name;
}

DISPID Dispatch::eventIdOfName(std::u16string_view name) const
{
    for (const auto& [id, n] : events_) {
        if (equalNoCase(n, name)) return id;
    }
    return DISPID_UNKNOWN;
}

std::vector<MemberInfo> Dispatch::members() const
{
    std::vector<MemberInfo> list;
    list.reserve(members_.size());
    for (const auto& [id, m] : members_) {
        list.push_back({id, m.name, static_cast<bool>(m.method), static_cast<bool>(m.getter),
                        static_cast<bool>(m.setter), m.method ? m.paramCount : 0});
    }
    return list;
}

std::vector<EventInfo> Dispatch::events() const
{
    std::vector<EventInfo> list;
    list.reserve(events_.size());
    for (const auto& [id, name] : events_) list.push_back({id, name});
    return list;
}

HRESULT Dispatch::invoke(DISPID id, InvokeKind kind, Args args, Variant* result)
{
    auto it = members_.find(id);
    if (it == members_.end()) return DISP_E_MEMBERNOTFOUND;
    Member& m = it->second;
    Variant r;
    switch (kind) {
    case InvokeKind::Method:
        if (!m.method) return DISP_E_MEMBERNOTFOUND;
        // Functions made by bindMethod index args without a check of their own, so the count must
        // match before the call.
        if (args.size() != m.paramCount) return DISP_E_BADPARAMCOUNT;
        // fail() may also have been called outside a method, for instance by a getter, whose path
        // never reads failure_. Without this reset such a leftover code would fail the next
        // method.
        failure_ = S_OK;
        r = m.method(args);
        if (failure_ != S_OK) {
            const HRESULT hr = failure_;
            failure_ = S_OK;
            return hr;
        }
        break;
    case InvokeKind::PropertyGet:
        if (!m.getter) return DISP_E_MEMBERNOTFOUND;
        if (!args.empty()) return DISP_E_BADPARAMCOUNT;
        r = m.getter();
        break;
    case InvokeKind::PropertyPut:
        if (!m.setter) return DISP_E_MEMBERNOTFOUND;
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        if (!m.setter(args[0])) return DISP_E_TYPEMISMATCH;
        break;
    }
    // Reached only on success: after a failure the caller's *result keeps its old value. A
    // successful put stores a default Variant.
    if (result != nullptr) *result = std::move(r);
    return S_OK;
}

Variant Dispatch::call(DISPID id, std::initializer_list<Variant> args)
{
    Variant r;
    return invoke(id, InvokeKind::Method, Args(args.begin(), args.size()), &r) == S_OK ? r : Variant();
}

Variant Dispatch::call(std::u16string_view name, std::initializer_list<Variant> args)
{
    // An unknown name becomes DISPID_UNKNOWN (-1), which invoke looks up like any other id; with
    // no member under it the result is an empty Variant.
    return call(idOfName(name), args);
}

Variant Dispatch::get(DISPID id)
{
    Variant r;
    return invoke(id, InvokeKind::PropertyGet, {}, &r) == S_OK ? r : Variant();
}

HRESULT Dispatch::put(DISPID id, const Variant& value)
{
    return invoke(id, InvokeKind::PropertyPut, Args(&value, 1), nullptr);
}

uint32_t Dispatch::advise(EventSink* sink)
{
    if (sink == nullptr) return 0;
    const uint32_t cookie = nextCookie_++;
    // The pointer is kept without ownership, so a sink must be unadvised before it is destroyed.
    // Advising one sink twice gives two cookies and two calls per event.
    sinks_.emplace_back(cookie, sink);
    return cookie;
}

bool Dispatch::unadvise(uint32_t cookie)
{
    // Erasing keeps the remaining sinks in cookie order, which the binary search in fireEvent
    // depends on.
    return std::erase_if(sinks_, [cookie](const auto& s) { return s.first == cookie; }) != 0;
}

void Dispatch::addMethod(DISPID id, std::u16string name, size_t paramCount, Method method)
{
    // Reuses an entry already under this id and leaves its getter and setter alone, so a method
    // and a property can share one number; the name given last stays.
    Member& m = members_[id];
    m.name = std::move(name);
    m.paramCount = paramCount;
    m.method = std::move(method);
}

void Dispatch::addProperty(DISPID id, std::u16string name, std::function<Variant()> getter,
                           std::function<bool(const Variant&)> setter)
{
    Member& m = members_[id];
    m.name = std::move(name);
    m.getter = std::move(getter);
    m.setter = std::move(setter);
}

void Dispatch::addEvent(DISPID id, std::u16string name)
{
    events_[id] = std::move(name);
}

void Dispatch::fireEvent(DISPID id, std::initializer_list<Variant> args)
{
    fireEvent(id, Args(args.begin(), args.size()));
}

void Dispatch::fireEvent(DISPID id, Args args)
{
    // A sink may advise or unadvise (itself or others) while handling. Cookies grow in advising
    // order, so the walk goes by cookie rather than by position: each turn takes the next live
    // sink after the last one called, up to the newest advised before the event. No copy of
    // the list is made (events fire by the million).
    if (sinks_.empty()) return;
    const uint32_t newest = sinks_.back().first;
    uint32_t called = 0; // cookies are never 0
    for (;;) {
        // With sinks 1, 2 and 3, newest is 3. If sink 1 removes 2 and advises 4, the next search
        // finds 3, and the one after finds 4, which is past newest and ends the walk.
        const auto next = std::upper_bound(sinks_.begin(), sinks_.end(), called,
                                           [](uint32_t c, const auto& s) { return c < s.first; });
        if (next == sinks_.end() || next->first > newest) break;
        // Saved before the call, because the sink may change the vector and leave `next` invalid.
        called = next->first;
        next->second->invokeEvent(id, args);
    }
}

} // namespace platform
