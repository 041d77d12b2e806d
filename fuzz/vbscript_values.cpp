// The VBScript engine's built-in functions and operators driven with hostile values: numbers at
// and past every subtype's range (NaN, infinities, denormals, the Currency and Date extremes),
// texts that look like numbers and dates, long texts (up to 256 K characters), Null, Empty, a missing argument, arrays
// (nested, two-dimensional, empty), Nothing and objects of a script's classes (a default member,
// one that returns itself, a GetRef reference). The input picks the calls and their values; each
// call runs under the engine's stop (vbscript_stop.h) and may end only in a script error or the
// interrupt. Its result is then read as a script would (text, type, number).
#include "fuzz_target.h"
#include "fuzz_support.h"
#include "vbscript_stop.h"

#include "vbscript/builtins.h"
#include "vbscript/engine.h"

#include <QString>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using vbs::Value;

// Classes whose objects the values include, made once per input by the engine.
const char16_t* const kObjects = uR"(Class Quote
    Public Default Property Get Price : Price = 600.5 : End Property
End Class
Class Mirror
    Public Default Property Get Self : Set Self = Me : End Property
End Class
Class Plain
    Public Count
End Class
Function Twice(v) : Twice = v * 2 : End Function
Set quote = New Quote : Set mirror = New Mirror : Set plain = New Plain : Set twice = GetRef("Twice"))";

// Texts that conversions read as numbers or dates, or nearly.
const char16_t* const kTexts[] = {
    u"", u" ", u"0", u"-0", u"1e308", u"-1e309", u"1D400", u"4.9E-324", u"&HFFFF", u"&H80000000", u"&O777777777777",
    u"&H", u"(5)", u"$1,000.50", u"1,2,3", u"  12  ", u"12abc", u"NaN", u"Infinity", u"True", u"#1/1/2000#",
    u"2024-02-30", u"12/31/9999 23:59:59", u"1/1/100", u"99:99", u"Jan 32", u"13 PM", u"\u4E2D\u6587", u"\xD800",
    u"%u12", u"%ZZ", u"yyyy-mm-dd", u"9223372036854775808", u"922337203685477.5808", u"-922337203685477.5809",
};

const double kNumbers[] = {
    0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 32767.5, 32768.0, -32768.5, 2147483647.5, 2147483648.0, -2147483648.5,
    922337203685477.5807, 9.2233720368547758e18, 1e308, -1e308, 4.9e-324, 2958465.99999999, 2958466.0, -657434.0,
    -657435.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
};

class Values {
public:
    Values(fuzz::Input& in, std::vector<Value> objects) : in_(in), objects_(std::move(objects)) {}

    Value next(int depth = 0)
    {
        switch (in_.take<std::uint8_t>() % 22) {
        case 0: return Value::empty();
        case 1: return Value::null();
        case 2: return Value::boolean((in_.take<std::uint8_t>() & 1) != 0);
        case 3: return Value::byte(in_.take<std::uint8_t>());
        case 4: return Value::integer(in_.take<std::int16_t>());
        case 5: return Value::longInt(in_.take<std::int32_t>());
        case 6: return Value::single(bits<float, std::uint32_t>());
        case 7: return Value::dbl(bits<double, std::uint64_t>());
        case 8: return Value::currency(in_.take<std::int64_t>());
        case 9: return Value::date(bits<double, std::uint64_t>());
        case 10: return Value::date(kNumbers[in_.take<std::uint8_t>() % std::size(kNumbers)]);
        case 11: return Value::dbl(kNumbers[in_.take<std::uint8_t>() % std::size(kNumbers)]);
        case 12: return Value(kTexts[in_.take<std::uint8_t>() % std::size(kTexts)]);
        case 13: {
            const std::string_view piece = in_.piece();
            return Value(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())).toStdU16String());
        }
        case 14: {
            // A long text: up to 256 K of one character.
            const auto length = in_.take<std::uint32_t>() % (std::uint32_t{1} << 18);
            const auto c = static_cast<char16_t>(in_.take<std::uint16_t>());
            return Value(std::u16string(length, c == 0 ? u'a' : c));
        }
        case 15: return depth < 3 ? array(depth) : Value();
        case 16: return depth < 3 ? matrix(depth) : Value();
        case 17: return Value::array(std::make_shared<vbs::Array>());
        case 18: return Value::nothing();
        case 19: return Value::missing();
        default: return objects_.empty() ? Value() : objects_[in_.take<std::uint8_t>() % objects_.size()];
        }
    }

private:
    template <class F, class Bits>
    F bits()
    {
        const Bits b = in_.take<Bits>();
        F f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }

    Value array(int depth)
    {
        std::vector<Value> items;
        for (int n = in_.take<std::uint8_t>() % 5; n > 0; --n)
            items.push_back(next(depth + 1));
        return Value::array(vbs::Array::fromValues(std::move(items)));
    }

    Value matrix(int depth)
    {
        auto a = std::make_shared<vbs::Array>(std::vector<std::int32_t>{in_.take<std::uint8_t>() % 3, 1}, false);
        for (Value& v : a->elements())
            v = next(depth + 1);
        return Value::array(std::move(a));
    }

    fuzz::Input& in_;
    std::vector<Value> objects_;
};

using Operator = Value (*)(const Value&, const Value&);
const Operator kOperators[] = {vbs::add,   vbs::sub,   vbs::mul,  vbs::div,    vbs::intDiv, vbs::mod,    vbs::pow,
                               vbs::concat, vbs::andOp, vbs::orOp, vbs::xorOp, vbs::eqvOp,  vbs::impOp};

// Reads a result as a script would; errors are the script's.
void use(const Value& v)
{
    try {
        (void)v.varType();
        (void)v.typeName();
        (void)v.toString();
        (void)v.toDouble();
    } catch (const vbs::ScriptError&) {
    }
}

void callOne(vbs::Runtime& rt, fuzz::Input& in, Values& values)
{
    const auto builtins = vbs::allBuiltins();
    const auto pick = in.take<std::uint16_t>() % (builtins.size() + std::size(kOperators) + 3);
    if (pick < builtins.size()) {
        const vbs::Builtin& b = builtins[pick];
        const int most = std::min(b.maxArgs, b.minArgs + 3);
        const int count = b.minArgs + in.take<std::uint8_t>() % (most - b.minArgs + 1);
        std::vector<Value> args;
        for (int k = 0; k < count; ++k)
            args.push_back(values.next());
        use(b.fn(rt, args));
        return;
    }
    const Value a = values.next(), b = values.next();
    const auto op = pick - builtins.size();
    if (op < std::size(kOperators))
        use(kOperators[op](a, b));
    else if (op == std::size(kOperators))
        use(vbs::cmp(static_cast<vbs::CmpOp>(in.take<std::uint8_t>() % 6), a, b, (in.take<std::uint8_t>() & 1) != 0));
    else if (op == std::size(kOperators) + 1)
        use(vbs::neg(a));
    else
        use(vbs::notOp(a));
}

} // namespace

TESSEL_FUZZ_TARGET(vbscript_values)
{
    vbs::Engine engine;
    engine.runtime().allowUI = false;
    engine.runtime().now = [] { return 45293.5; };
    std::vector<Value> objects;
    if (engine.AddCode(kObjects)) {
        for (const char16_t* name : {u"quote", u"mirror", u"plain", u"twice"}) {
            Value v;
            if (engine.Eval(name, &v))
                objects.push_back(v);
        }
    }
    fuzz::Input in(data, size);
    Values values(in, std::move(objects));
    fuzz::ScriptStop& stop = fuzz::ScriptStop::instance();
    for (int calls = 0; calls < 16 && !in.empty(); ++calls) {
        stop.run(engine, [&] {
            try {
                callOne(engine.runtime(), in, values);
            } catch (const vbs::ScriptError&) {
            } catch (const vbs::Interrupted&) {
            }
        });
    }
    return 0;
}
