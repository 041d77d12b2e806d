#include "tessel/scripts/script_bridge.h"

#include <QJSEngine>

#include <cmath>
#include <limits>

namespace tessel {

using platform::Variant;

int ScriptBridge::add(const std::u16string& name, platform::Dispatch* object, const std::vector<std::u16string>& members)
{
    Target target{name, object, {}};
    for (const std::u16string& m : members)
        target.members.push_back({object ? object->idOfName(m) : platform::DISPID_UNKNOWN, m});
    targets_.push_back(std::move(target));
    return static_cast<int>(targets_.size()) - 1;
}

QVariant ScriptBridge::invoke(int object, int member, const QVariantList& args)
{
    if (object < 0 || object >= static_cast<int>(targets_.size()) || member < 0 ||
        member >= static_cast<int>(targets_[object].members.size()))
        return {};
    const Target& t = targets_[object];
    const Member& m = t.members[member];
    const QString what = QString::fromStdU16String(t.name + u"." + m.name);
    if (t.object == nullptr || m.id == platform::DISPID_UNKNOWN) {
        engine_->throwError(QStringLiteral("Object required: ") + what);
        return {};
    }
    std::vector<Variant> values;
    values.reserve(args.size());
    for (const QVariant& a : args)
        values.push_back(toVariant(a));
    Variant result;
    const platform::HRESULT hr = t.object->invoke(m.id, platform::InvokeKind::Method, values, &result);
    switch (hr) {
    case platform::S_OK:
        return fromVariant(result);
    case platform::DISP_E_BADPARAMCOUNT:
        engine_->throwError(QStringLiteral("Wrong number of arguments: ") + what);
        return {};
    case platform::DISP_E_OVERFLOW:
        // A number the member cannot take (NaN, an infinity, out of its range): JavaScript's
        // own error for a number out of range.
        engine_->throwError(QJSValue::RangeError, QStringLiteral("Overflow: ") + what);
        return {};
    default:
        engine_->throwError(QStringLiteral("Type mismatch: ") + what);
        return {};
    }
}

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
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Variant(static_cast<long long>(value.toLongLong()));
    case QMetaType::Double: {
        // Script numbers are doubles: whole ones go on as integers, so a registration handle
        // (an address below 2^53) comes back to the object exactly as it left.
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
            if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(d));
            return Variant(static_cast<long long>(d));
        }
        return Variant(d);
    }
    case QMetaType::QString:
        return Variant(value.toString().toStdU16String());
    default:
        return Variant(value.toString().toStdU16String());
    }
}

QVariant ScriptBridge::fromVariant(const Variant& value)
{
    switch (value.type()) {
    case platform::VT_EMPTY:
        return {};
    case platform::VT_NULL:
        return QVariant::fromValue(nullptr);
    case platform::VT_BOOL:
        return value.toBool();
    case platform::VT_BSTR:
        return QString::fromStdU16String(value.toBstr());
    case platform::VT_R4:
    case platform::VT_R8:
    case platform::VT_DATE:
        return value.toDouble();
    default:
        if (value.isNumeric())
            return static_cast<double>(value.toInt64());
        return {};
    }
}

} // namespace tessel
