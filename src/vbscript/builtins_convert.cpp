// Conversion functions: CBool, CByte, CCur, CDate, CDbl, CInt, CLng, CSng, CStr, Hex and Oct.

#include "vbscript/builtin_support.h"
#include "vbscript/numtext.h"

#include <cstdio>

namespace vbs::lib {

namespace {

// The argument, which a conversion may not take as Null.
Value operand(std::span<Value> a)
{
    Value v = a[0].scalar();
    if (v.isNull())
        raise(err::InvalidNull);
    return v;
}

Value fnCBool(Runtime&, std::span<Value> a)
{
    return Value(operand(a).toBool());
}

Value fnCByte(Runtime&, std::span<Value> a)
{
    return Value::byte(operand(a).toByte());
}

Value fnCCur(Runtime&, std::span<Value> a)
{
    return Value::currency(operand(a).toCurrency());
}

Value fnCDate(Runtime&, std::span<Value> a)
{
    return Value::date(operand(a).toDate());
}

Value fnCDbl(Runtime&, std::span<Value> a)
{
    const double d = operand(a).toDouble();
    return Value(d);
}

Value fnCInt(Runtime&, std::span<Value> a)
{
    return Value::integer(operand(a).toInt16());
}

Value fnCLng(Runtime&, std::span<Value> a)
{
    return Value(operand(a).toInt32());
}

Value fnCSng(Runtime&, std::span<Value> a)
{
    return Value::single(operand(a).toSingle());
}

Value fnCStr(Runtime&, std::span<Value> a)
{
    return Value(operand(a).toString());
}

// Hex and Oct: an Integer-sized value (Empty, Boolean, Byte, Integer) in 16 bits, anything else
// rounded to a Long in 32.
Value radix(std::span<Value> a, const char* format)
{
    const Value v = a[0].scalar();
    if (v.isNull())
        return v;
    uint32_t bits;
    switch (v.type()) {
    case Type::Empty: bits = 0; break;
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer: bits = static_cast<uint16_t>(v.toInt16()); break;
    default: bits = static_cast<uint32_t>(v.toInt32()); break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, format, bits);
    return Value(fromAscii(buf));
}

Value fnHex(Runtime&, std::span<Value> a)
{
    return radix(a, "%X");
}

Value fnOct(Runtime&, std::span<Value> a)
{
    return radix(a, "%o");
}

constexpr Builtin kConvertBuiltins[] = {
    {u"CBool", 1, 1, fnCBool},
    {u"CByte", 1, 1, fnCByte},
    {u"CCur", 1, 1, fnCCur},
    {u"CDate", 1, 1, fnCDate},
    {u"CDbl", 1, 1, fnCDbl},
    {u"CInt", 1, 1, fnCInt},
    {u"CLng", 1, 1, fnCLng},
    {u"CSng", 1, 1, fnCSng},
    {u"CStr", 1, 1, fnCStr},
    {u"Hex", 1, 1, fnHex},
    {u"Oct", 1, 1, fnOct},
};

} // namespace

std::span<const Builtin> convertBuiltins()
{
    return kConvertBuiltins;
}

} // namespace vbs::lib
