// Test functions: IsArray, IsDate, IsEmpty, IsNull, IsNumeric, IsObject, TypeName, VarType, and
// the engine's name and version.

#include "vbscript/builtin_support.h"
#include "vbscript/dates.h"
#include "vbscript/numtext.h"

namespace vbs::lib {

namespace {

Value fnIsArray(Runtime&, std::span<Value> a)
{
    // Reads a[0] without a size check, so the caller must pass one argument; the other
    // one-argument functions here rely on the same.
    return Value(a[0].isArray());
}

Value fnIsEmpty(Runtime&, std::span<Value> a)
{
    return Value(a[0].isEmpty());
}

Value fnIsNull(Runtime&, std::span<Value> a)
{
    return Value(a[0].isNull());
}

Value fnIsObject(Runtime&, std::span<Value> a)
{
    return Value(a[0].isObject());
}

// The value an object stands for, or nothing when it has no default member.
std::optional<Value> plain(const Value& v)
{
    // A value that is not an object is only looked through its reference. An object may raise a
    // ScriptError when asked for its default value, and that becomes "no value", so a test answers
    // False where a plain read would stop the script.
    if (!v.isObject())
        return v.deref();
    try {
        return v.scalar();
    } catch (const ScriptError&) {
        return std::nullopt;
    }
}

Value fnIsNumeric(Runtime&, std::span<Value> a)
{
    const auto v = plain(a[0]);
    if (!v)
        return Value(false);
    // Empty and Boolean count as numeric, while Date and Null fall to the default and answer
    // False.
    switch (v->type()) {
    case Type::Empty:
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency: return Value(true);
    // Text counts only when parseNumber reports Ok; any other status means False.
    case Type::String: return Value(parseNumber(v->rawString()).status == ParsedNumber::Ok);
    default: return Value(false);
    }
}

Value fnIsDate(Runtime& rt, std::span<Value> a)
{
    const auto v = plain(a[0]);
    if (!v)
        return Value(false);
    if (v->type() == Type::Date)
        return Value(true);
    // Text such as "1/2" names no year, so the current one is taken from the runtime's clock.
    if (v->type() == Type::String)
        return Value(parseDate(v->rawString(), splitDate(rt.now()).year).has_value());
    return Value(false);
}

Value fnTypeName(Runtime&, std::span<Value> a)
{
    return Value(a[0].typeName());
}

Value fnVarType(Runtime&, std::span<Value> a)
{
    // The result is narrowed to 16 bits: vbArray + vbVariant, 8192 + 12 = 8204, still fits.
    return Value::integer(static_cast<int16_t>(a[0].varType()));
}

Value fnScriptEngine(Runtime&, std::span<Value>)
{
    return Value(u"VBScript");
}

// The language version the engine implements: 5.8.
Value fnScriptEngineMajorVersion(Runtime&, std::span<Value>)
{
    return Value(5);
}

Value fnScriptEngineMinorVersion(Runtime&, std::span<Value>)
{
    return Value(8);
}

constexpr Builtin kTestBuiltins[] = {
    {u"IsArray", 1, 1, fnIsArray},
    {u"IsDate", 1, 1, fnIsDate},
    {u"IsEmpty", 1, 1, fnIsEmpty},
    {u"IsNull", 1, 1, fnIsNull},
    {u"IsNumeric", 1, 1, fnIsNumeric},
    {u"IsObject", 1, 1, fnIsObject},
    {u"ScriptEngine", 0, 0, fnScriptEngine},
    {u"ScriptEngineMajorVersion", 0, 0, fnScriptEngineMajorVersion},
    {u"ScriptEngineMinorVersion", 0, 0, fnScriptEngineMinorVersion},
    {u"TypeName", 1, 1, fnTypeName},
    {u"VarType", 1, 1, fnVarType},
};

} // namespace

std::span<const Builtin> testBuiltins()
{
    // The table is static, so the span stays valid after the call.
    return kTestBuiltins;
}

} // namespace vbs::lib
