// Odd values and odd text given to every conversion and every built-in function end in a
// result or in a script error, never in a crash, a hang or another exception.

#include "outcome.h"

#include "vbscript/dates.h"
#include "vbscript/numtext.h"

#include "platform/variant.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace vbs {
namespace {

// An object that defines nothing but its type name, so every other operation on it gets the
// behaviour of the base class.
class Plain : public Object {
public:
    std::u16string typeName() const override { return u"Plain"; }
};

// The values sit at the edges of their types: the smallest and largest numbers, NaN and
// infinities, dates at both ends of the range, half-written numbers and dates, a lone surrogate,
// very long texts, objects and arrays.
std::vector<Value> oddValues()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Failure messages of the conversion test name a value by its position here, counted from 0.
    // Adding a value also changes which arguments the random calls of EveryFunction pick. The last
    // two arrays are one without dimensions and one of two by two elements.
    std::vector<Value> v = {
        Value(), Value::null(), Value::missing(), Value(true), Value::byte(255), Value::integer(-32768),
        Value::integer(32767), Value(std::numeric_limits<int32_t>::min()), Value(std::numeric_limits<int32_t>::max()),
        Value(0), Value(-1), Value(1), Value(2), Value(7), Value(1e308), Value(-1e308), Value(nan), Value(inf),
        Value(-inf), Value(4.9e-324), Value::single(3.4e38f), Value::currency(std::numeric_limits<int64_t>::max()),
        Value::currency(std::numeric_limits<int64_t>::min()), Value::date(kMaxDate), Value::date(kMinDate),
        Value::date(nan), Value(u""), Value(u"&H"), Value(u"&O"), Value(u"&O9"), Value(u"&HFFFFFFFFF"),
        Value(u"1e400"), Value(u"-1e400"), Value(u"1e-400"), Value(u"NaN"), Value(u"Infinity"), Value(u"1e"),
        Value(u"--1"), Value(u"(1"), Value(u"$"), Value(u"1,,,2"), Value(u"."), Value(u"yyyy"), Value(u"ww"),
        Value(u"\u0000"), Value(std::u16string(1, char16_t(0xD800))), Value(u"12/31/9999 23:59:59"), Value(u"1/1/100"), Value(u"99:99"),
        Value(u"13 PM"), Value(u"January"), Value(u"Feb 30 2024"), Value(u"1/2/3/4"), Value(u"::"),
        Value(std::u16string(1000, u'9')), Value(std::u16string(5000, u'1') + u"/1/1"),
        Value::nothing(), Value::object(std::make_shared<Plain>()),
        Value::array(Array::fromValues({Value(1), Value(u"a"), Value::null()})),
        Value::array(std::make_shared<Array>()),
        Value::array(std::make_shared<Array>(std::vector<int32_t>{1, 1}, true)),
    };
    return v;
}

// Runs f and accepts either a normal return or a ScriptError. Anything else thrown is recorded as
// a failure without ending the test, so the remaining values are still tried. The result of f is
// not looked at, and a crash or a hang cannot be caught here: it ends or blocks the whole test
// program.
void expectOnlyScriptErrors(const std::function<void()>& f, const std::string& what)
{
    // The ScriptError handler has to stay first, as handlers are tried in order and a more general
    // one before it could report an allowed error as a failure.
    try {
        f();
    } catch (const ScriptError&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
    } catch (...) {
        ADD_FAILURE() << what << ": an exception that is not a script error";
    }
}

TEST(VbsOddInput, ConversionsAndOperators)
{
    const auto values = oddValues();
    for (size_t k = 0; k < values.size(); ++k) {
        const Value& v = values[k];
        const std::string what = "value " + std::to_string(k);
        expectOnlyScriptErrors([&] { (void)v.toBool(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toByte(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toInt16(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toInt32(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toSingle(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toDouble(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toCurrency(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toDate(); }, what);
        expectOnlyScriptErrors([&] { (void)v.toString(); }, what);
        expectOnlyScriptErrors([&] { (void)v.copied(); }, what);
        // Both loops run over the full list, so each pair is tried in both orders and each value
        // also with itself.
        for (size_t j = 0; j < values.size(); ++j) {
            const Value& w = values[j];
            const std::string pair = what + " with " + std::to_string(j);
            // The operators are plain functions of one signature, which is what lets them stand
            // together in this list. A new one of the same form needs only its name added.
            for (auto op : {add, sub, mul, div, intDiv, mod, pow, concat, andOp, orOp, xorOp, eqvOp, impOp})
                expectOnlyScriptErrors([&] { (void)op(v, w); }, pair);
            expectOnlyScriptErrors([&] { (void)cmp(CmpOp::Lt, v, w, true); }, pair);
            expectOnlyScriptErrors([&] { (void)is(v, w); }, pair);
        }
        expectOnlyScriptErrors([&] { (void)neg(v); }, what);
        expectOnlyScriptErrors([&] { (void)notOp(v); }, what);
        expectOnlyScriptErrors([&] { (void)toVariant(v); }, what);
    }
}

// Calls each built-in 400 times with arguments picked at random from the odd values, whether or
// not they make sense for that function.
TEST(VbsOddInput, EveryFunction)
{
    const auto values = oddValues();
    Runtime rt;
    rt.now = [] { return 45293.5; };
    // The dialogs answer at once, so MsgBox and InputBox run their own code without waiting for a
    // user.
    rt.msgBox = [](std::u16string_view, int32_t, std::u16string_view) { return 1; };
    rt.inputBox = [](std::u16string_view, std::u16string_view, std::u16string_view) { return std::u16string(); };
    // The fixed seed makes every run try the same calls. Taking remainders of the raw numbers
    // keeps this so across standard libraries, whose distribution classes may differ.
    std::mt19937 random(20240102);
    for (const Builtin& b : allBuiltins()) {
        // At most three optional arguments are tried. A function taking 1 to 6 arguments gets most
        // = 4, and the remainder by 4 below then gives counts from 1 to 4.
        const int most = std::min(b.maxArgs, b.minArgs + 3);
        for (int round = 0; round < 400; ++round) {
            const int count = b.minArgs + static_cast<int>(random() % static_cast<unsigned>(most - b.minArgs + 1));
            std::vector<Value> args;
            for (int k = 0; k < count; ++k)
                args.push_back(values[random() % values.size()]);
            expectOnlyScriptErrors([&] { (void)b.fn(rt, args); }, test::narrow(b.name));
        }
    }
}

TEST(VbsOddInput, RandomText)
{
    // Text made of the characters numbers and dates are written with, and a few others.
    const std::u16string alphabet = u"0123456789 ,.:/-+$()&HhOoEeDdAPMapmJanFebDec\t\u00A0\u4E2D";
    std::mt19937 random(7);
    // The texts have 0 to 23 characters, so the empty text is tried as well.
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        const size_t length = random() % 24;
        for (size_t k = 0; k < length; ++k)
            text.push_back(alphabet[random() % alphabet.size()]);
        // parseNumber and parseDate are called without the wrapper: they report bad text through
        // what they return, and an exception from them, even a ScriptError, fails the test.
        const ParsedNumber n = parseNumber(text);
        if (n.status == ParsedNumber::Ok) {
            // A number too large for a double must not be reported as Ok with an infinite value.
            EXPECT_TRUE(std::isfinite(n.value)) << test::narrow(text);
        }
        const auto d = parseDate(text, 2024);
        if (d) {
            // Whatever parseDate accepts must be a date the script can hold; text that looks like
            // a date outside the range has to give no result.
            EXPECT_TRUE(dateInRange(*d)) << test::narrow(text);
        }
        // The same text goes through Value as well, where a script error is the permitted way to
        // refuse it.
        expectOnlyScriptErrors([&] { (void)Value(text).toDate(); }, test::narrow(text));
        expectOnlyScriptErrors([&] { (void)Value(text).toCurrency(); }, test::narrow(text));
    }
}

} // namespace
} // namespace vbs
