/*
 * Lets script code call the members of named automation objects by number, converting arguments
 * and results on the way. add() looks up each member's id once and stores it in targets_, whose
 * indexes are the numbers later calls carry; they stay valid because targets_ only grows. invoke()
 * converts its arguments and goes through call() to run(), which calls the object and turns a
 * failure code into a script error. Only a raw pointer to each object is kept, so the object must
 * outlive the calls.
 */
#include "tessel/scripts/script_bridge.h"

#include <QJSEngine>

#include <cmath>
#include <limits>

namespace tessel {

using platform::Variant;

int ScriptBridge::add(const std::u16string& name, platform::Dispatch* object, const std::vector<std::u16string>& members)
{
    // The number is the index the target takes at the push_back below, so nothing may be added to
    // targets_ in between.
    const int number = static_cast<int>(targets_.size());
    Target target{name, object, {}};
    const std::vector<platform::MemberInfo> known = object ? object->members() : std::vector<platform::MemberInfo>{};
    for (const std::u16string& m : members) {
        Member member;
        // An unknown name stays in the list with DISPID_UNKNOWN, so the indexes follow the
        // caller's list and the error comes only when a script calls it.
        member.id = object ? object->idOfName(m) : platform::DISPID_UNKNOWN;
        member.name = m;
        for (const platform::MemberInfo& info : known)
            if (info.id == member.id && info.method)
                member.params = static_cast<int>(info.paramCount);
        // A member not found as a method still has params -1 and gets no call object, like a
        // method with too many parameters; both remain reachable through invoke().
        if (member.params >= 0 && member.params <= ScriptMemberCall::kMostParams) {
            // The size before the push_back is this member's own index: the third member gets 2.
            member.call = std::make_unique<ScriptMemberCall>(*this, number, static_cast<int>(target.members.size()));
            // The unique_ptr owns the call object; without this the engine's garbage collector
            // could delete it as well once a script value wraps it.
            QJSEngine::setObjectOwnership(member.call.get(), QJSEngine::CppOwnership);
        }
        target.members.push_back(std::move(member));
    }
    targets_.push_back(std::move(target));
    return number;
}

std::optional<Variant> ScriptBridge::run(int object, int member, platform::Args args)
{
    // Numbers outside the tables give an empty result, undefined to the script, and not an error.
    // The object is checked first because the member check indexes targets_ with it.
    if (object < 0 || object >= static_cast<int>(targets_.size()) || member < 0 ||
        member >= static_cast<int>(targets_[object].members.size()))
        return Variant();
    const Target& t = targets_[object];
    const Member& m = t.members[member];
    // The member's full name only for an error's text.
    auto what = [&] { return QString::fromStdU16String(t.name + u"." + m.name); };
    // A target added with a null object has only unknown ids, so each of its members ends here
    // when called.
    if (t.object == nullptr || m.id == platform::DISPID_UNKNOWN) {
        engine_->throwError(QStringLiteral("Object required: ") + what());
        return std::nullopt;
    }
    Variant result;
    const platform::HRESULT hr = t.object->invoke(m.id, platform::InvokeKind::Method, args, &result);
    switch (hr) {
    case platform::S_OK:
        return result;
    case platform::DISP_E_BADPARAMCOUNT:
        engine_->throwError(QStringLiteral("Wrong number of arguments: ") + what());
        return std::nullopt;
    case platform::DISP_E_OVERFLOW:
        // A number the member cannot take (NaN, an infinity, out of its range): JavaScript's
        // own error for a number out of range.
        engine_->throwError(QJSValue::RangeError, QStringLiteral("Overflow: ") + what());
        return std::nullopt;
    default:
        // Every code not listed above reaches the script under this one text, whatever its cause.
        engine_->throwError(QStringLiteral("Type mismatch: ") + what());
        return std::nullopt;
    }
}

QJSValue ScriptBridge::invoke(int object, int member, const QVariantList& args)
{
    std::vector<Variant> values;
    values.reserve(args.size());
    for (const QVariant& a : args)
        values.push_back(toVariant(a));
    return call(object, member, values);
}

QJSValue ScriptBridge::call(int object, int member, platform::Args args)
{
    const std::optional<Variant> result = run(object, member, args);
    // With no result the error is already pending in the engine, so the undefined returned here is
    // only a placeholder.
    return result ? toScriptValue(*result) : QJSValue();
}

namespace {

// Script numbers are doubles: whole ones go on as integers, so a registration handle (an
// address below 2^53) comes back to the object exactly as it left.
Variant numberVariant(double d)
{
    // The bounds come before the casts, since casting NaN, an infinity or too large a double to an
    // integer is undefined. So 5.0 becomes a 32-bit 5, 3000000000.0 a 64-bit integer, and 2.5 or
    // anything from 2^53 up stays a double.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
        if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(d));
        return Variant(static_cast<long long>(d));
    }
    return Variant(d);
}

} // namespace

Variant ScriptBridge::toVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return Variant();
    case QMetaType::Nullptr:
        return Variant::null();
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
        return Variant(static_cast<int32_t>(value.toInt()));
    // An unsigned 32-bit value such as 3000000000 does not fit int32_t, so it shares the 64-bit
    // path.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Variant(static_cast<long long>(value.toLongLong()));
    case QMetaType::Double:
        return numberVariant(value.toDouble());
    case QMetaType::QString:
        return Variant(value.toString().toStdU16String());
    // A type with no text form, such as a list, gives an empty text and no error.
    default:
        return Variant(value.toString().toStdU16String());
    }
}

// As the same value through a QVariant: an object or an array as the text of its QVariant.
Variant ScriptBridge::toVariant(const QJSValue& value)
{
    if (value.isUndefined())
        return Variant();
    if (value.isNull())
        return Variant::null();
    if (value.isBool())
        return Variant(value.toBool());
    if (value.isNumber())
        return numberVariant(value.toNumber());
    if (value.isString())
        return Variant(value.toString().toStdU16String());
    return toVariant(value.toVariant());
}

// Null as null, numbers as numbers (script numbers are doubles), texts as strings; anything else
// as undefined.
QJSValue ScriptBridge::toScriptValue(const Variant& value)
{
    switch (value.type()) {
    case platform::VT_EMPTY:
        return QJSValue();
    case platform::VT_NULL:
        return QJSValue(QJSValue::NullValue);
    case platform::VT_BOOL:
        return QJSValue(value.toBool());
    case platform::VT_BSTR:
        return QJSValue(QString::fromStdU16String(value.toBstr()));
    // A date arrives as its plain number, not as a JavaScript Date.
    case platform::VT_R4:
    case platform::VT_R8:
    case platform::VT_DATE:
        return QJSValue(value.toDouble());
    default:
        // The remaining integer types go through 64 bits to a double, which is exact up to 2^53.
        // The width is not kept: a 64-bit 7 comes back from the script as a 32-bit one.
        if (value.isNumeric())
            return QJSValue(static_cast<double>(value.toInt64()));
        return QJSValue();
    }
}

} // namespace tessel
