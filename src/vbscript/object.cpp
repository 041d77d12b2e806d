/*
 * Supplies what an Object does when a host class overrides nothing, and converts values to and
 * from the platform's variants. get is built on call, so a class that overrides call has its reads
 * answered too. fromVariant picks a script subtype that can hold the variant's value, and
 * toVariant goes the other way. The two are not exact inverses: a Currency or a Date goes out as a
 * double.
 */
#include "vbscript/value.h"

#include "platform/dispatch.h"
#include "platform/variant.h"

#include <cmath>
#include <limits>

namespace vbs {

Value Object::get(std::u16string_view name, std::span<Value> args)
{
    Value result;
    // A false answer means there is no such member and becomes the error; true without a written
    // result returns the default Value.
    if (call(name, args, &result))
        return result;
    raise(err::NoSuchMember);
}

void Object::put(std::u16string_view, std::span<Value>, const Value&, bool)
{
    raise(err::NoSuchMember);
}

bool Object::call(std::u16string_view, std::span<Value>, Value*)
{
    return false;
}

std::vector<Value> Object::items()
{
    raise(err::NotACollection);
}

bool Object::writable(std::u16string_view) const
{
    return false;
}

namespace {

Value fromWhole(int64_t v)
{
    // Takes the narrowest fit: 100 becomes an Integer, 40000 a Long and 3000000000 a Double, which
    // is exact up to 2^53.
    if (v >= -32768 && v <= 32767)
        return Value::integer(static_cast<int16_t>(v));
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Value(static_cast<int32_t>(v));
    return Value(static_cast<double>(v));
}

} // namespace

Value fromVariant(const platform::Variant& v, const DispatchWrap& wrap)
{
    using namespace platform;
    switch (v.type()) {
    case VT_EMPTY: return {};
    case VT_NULL: return Value::null();
    case VT_BOOL: return Value(v.toBool());
    case VT_UI1: return Value::byte(static_cast<uint8_t>(v.toInt64()));
    // A signed byte can be negative, which Byte cannot hold, so it widens to Integer.
    case VT_I1:
    case VT_I2: return Value::integer(static_cast<int16_t>(v.toInt64()));
    // Unsigned 16-bit values reach 65535, past Integer, so they become a Long.
    case VT_UI2:
    case VT_I4: return Value(static_cast<int32_t>(v.toInt64()));
    case VT_UI4:
    case VT_I8: return fromWhole(v.toInt64());
    case VT_UI8: {
        const uint64_t u = v.toUInt64();
        // Compared while still unsigned: a value of 2^63 or more would turn negative in the cast
        // that fromWhole needs.
        return u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? fromWhole(static_cast<int64_t>(u))
                                                                             : Value(static_cast<double>(u));
    }
    case VT_R4: return Value::single(static_cast<float>(v.toDouble()));
    case VT_R8: return Value(v.toDouble());
    case VT_DATE: return Value::date(v.toDouble());
    case VT_BSTR: return Value(v.toBstr());
    case VT_DISPATCH: {
        Dispatch* d = v.toDispatch();
        // Tested before wrap, so a null pointer becomes Nothing even when the caller gave no way
        // to wrap objects.
        if (d == nullptr)
            return Value::nothing();
        if (!wrap)
            raise(err::TypeMismatch);
        return Value::object(wrap(d));
    }
    default: break;
    }
    // Elements arrive as doubles whatever the element type; date arrays give Dates and the others
    // give Doubles.
    if (v.isArray() && v.arrayElements() != nullptr) {
        const auto elementType = static_cast<VarType>(v.type() & ~VT_ARRAY);
        std::vector<Value> values;
        values.reserve(v.arrayElements()->size());
        for (double d : *v.arrayElements())
            values.push_back(elementType == VT_DATE ? Value::date(d) : Value(d));
        return Value::array(Array::fromValues(std::move(values)));
    }
    raise(err::TypeMismatch);
}

platform::Variant toVariant(const Value& v0)
{
    using namespace platform;
    // The raw accessors below read the value itself, so a reference is resolved first.
    const Value& v = v0.deref();
    switch (v.type()) {
    case Type::Empty:
    case Type::Error: return {};
    case Type::Null: return Variant::null();
    case Type::Boolean: return Variant(v.rawInt() != 0);
    case Type::Byte: return Variant(static_cast<uint8_t>(v.rawInt()));
    case Type::Integer: return Variant(static_cast<int16_t>(v.rawInt()));
    case Type::Long: return Variant(static_cast<int32_t>(v.rawInt()));
    case Type::Single: return Variant(static_cast<float>(v.rawDouble()));
    case Type::Double: return Variant(v.rawDouble());
    // The platform's variants carry no currency: the amount as a double.
    case Type::Currency: return Variant(v.toDouble());
    // The platform's variants make no single date: it travels as its OLE number.
    case Type::Date: return Variant(v.rawDouble());
    case Type::String: return Variant(v.rawString());
    case Type::Object: {
        const auto& o = v.rawObject();
        // Nothing travels as a null dispatch pointer, which fromVariant turns back into Nothing.
        if (!o)
            return Variant(static_cast<Dispatch*>(nullptr));
        // An object without a dispatch interface cannot cross and is a type mismatch.
        if (Dispatch* d = o->dispatch())
            return Variant(d);
        raise(err::TypeMismatch);
    }
    case Type::Array: {
        std::vector<double> dates;
        const auto& a = v.rawArray();
        // Among arrays, one dimension holding nothing but Dates can cross. An empty one passes as
        // an empty date array, and the first other element raises.
        if (a && a->dimensions() == 1) {
            for (const Value& e : a->elements()) {
                if (e.type() != Type::Date)
                    raise(err::TypeMismatch);
                dates.push_back(e.rawDouble());
            }
            return Variant::dateArray(std::move(dates));
        }
        raise(err::TypeMismatch);
    }
    default: raise(err::TypeMismatch);
    }
}

} // namespace vbs
