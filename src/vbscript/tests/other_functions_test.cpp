/*
 * Checks the array, formatting, type-testing and dialog functions of the script library, and the
 * lookup of its functions and constants by name. Most checks compare an outcome written as text,
 * with the type and value of the result or "error" and a number. Array results are first joined
 * into one text with their upper bound added, so both content and size are compared. The dialog
 * checks replace the host's callbacks in a Runtime and look at what reaches them.
 */
#include "outcome.h"

#include "vbscript/numtext.h"

#include <gtest/gtest.h>

namespace vbs {
namespace {

using test::call;
using test::checkCalls;
using test::N;
using test::i;
using test::s;

// Builds a one-dimensional array value, with indexes from 0, out of the given elements.
Value list(std::vector<Value> values)
{
    return Value::array(Array::fromValues(std::move(values)));
}

// The elements of an array result, joined by "|".
std::string elements(Runtime& rt, std::u16string_view name, std::vector<Value> args)
{
    // The name must be that of an existing built-in, as the pointer is used unchecked. The
    // function is called directly, so a script error it raises leaves this helper as an exception
    // and does not become "error" text.
    const Builtin* b = findBuiltin(name);
    std::vector<Value> joinArgs{b->fn(rt, args), s(u"|")};
    // The upper bound tells apart results that join to the same text: an array with no elements
    // and one holding a single empty text both join to nothing, but their bounds are -1 and 0.
    return call(rt, u"Join", joinArgs) + " ubound " + call(rt, u"UBound", {joinArgs[0]});
}

TEST(VbsArrayFunctions, Table)
{
    Runtime rt;
    EXPECT_EQ(elements(rt, u"Split", {s(u"a,b,,c"), s(u",")}), "String a|b||c ubound Long 3");
    EXPECT_EQ(elements(rt, u"Split", {s(u"a b c")}), "String a|b|c ubound Long 2");
    // A limit of 2 leaves the rest of the text unsplit in the last element, "b,c".
    EXPECT_EQ(elements(rt, u"Split", {s(u"a,b,c"), s(u","), i(2)}), "String a|b,c ubound Long 1");
    EXPECT_EQ(elements(rt, u"Split", {s(u"aXbxc"), s(u"x"), i(-1), i(1)}), "String a|b|c ubound Long 2");
    EXPECT_EQ(elements(rt, u"Split", {s(u"")}), "String  ubound Long -1");
    // An empty delimiter splits nothing and gives the whole text as one element, whereas an empty
    // text gives no elements at all.
    EXPECT_EQ(elements(rt, u"Split", {s(u"abc"), s(u"")}), "String abc ubound Long 0");
    EXPECT_EQ(elements(rt, u"Array", {}), "String  ubound Long -1");
    EXPECT_EQ(elements(rt, u"Filter", {list({s(u"IBM"), s(u"MSFT"), s(u"ibmx")}), s(u"IBM")}), "String IBM ubound Long 0");
    EXPECT_EQ(elements(rt, u"Filter", {list({s(u"IBM"), s(u"MSFT"), s(u"ibmx")}), s(u"IBM"), Value(true), i(1)}),
              "String IBM|ibmx ubound Long 1");
    EXPECT_EQ(elements(rt, u"Filter", {list({s(u"IBM"), s(u"MSFT")}), s(u"IBM"), Value(false)}), "String MSFT ubound Long 0");

    // The sizes given are upper bounds, so this array is three by five and UBound answers 2 and 4.
    auto grid = std::make_shared<Array>(std::vector<int32_t>{2, 4}, true);
    const Value g = Value::array(grid);
    Array emptied;
    // A Null inside a joined array counts as empty text, hence the two commas in a row, but Null
    // as the text to split is error 94. Dimensions are counted from 1. Asking for a third one of
    // two, or for the bound of an array without dimensions, is error 9, while something that is no
    // array is error 13.
    checkCalls({
        {u"Join", {list({i(1), Value(2.5), N, s(u"x")}), s(u", ")}, "String 1, 2.5, , x"},
        {u"Join", {list({s(u"a"), s(u"b")})}, "String a b"},
        {u"Join", {s(u"a")}, "error 13"},
        {u"Join", {g}, "error 9"},
        {u"UBound", {g}, "Long 2"},
        {u"UBound", {g, i(2)}, "Long 4"},
        {u"UBound", {g, i(3)}, "error 9"},
        {u"LBound", {g, i(2)}, "Long 0"},
        {u"UBound", {Value::array(std::make_shared<Array>())}, "error 9"},
        {u"UBound", {s(u"a")}, "error 13"},
        {u"Split", {N}, "error 94"},
        {u"Array", {i(1), s(u"x")}, "Variant()"},
    });
}

TEST(VbsArrayFunctions, ArrayCopiesItsArguments)
{
    Runtime rt;
    const Value inner = list({i(1)});
    std::vector<Value> args{inner};
    const Value outer = findBuiltin(u"Array")->fn(rt, args);
    // The change is made after the call on purpose: if Array shared the inner array with its
    // result, the element read through outer would now be 2.
    inner.rawArray()->at(std::vector<int32_t>{0}) = i(2);
    EXPECT_EQ(outer.rawArray()->at(std::vector<int32_t>{0}).rawArray()->at(std::vector<int32_t>{0}).toInt32(), 1);
}

TEST(VbsFormatFunctions, Table)
{
    // Halves are rounded away from zero here, unlike in Round: 0.125 gives 0.13. A negative number
    // that rounds to zero loses its sign. After the digits come three switches, for the leading
    // zero, parentheses and grouping, where -1 is on, 0 off and -2 the default; by default only
    // FormatCurrency puts negatives in parentheses. The time fraction .6278356481 is 54,244.999996
    // seconds, so it must be rounded to show 3:04:05 and not 3:04:04.
    checkCalls({
        {u"FormatNumber", {Value(1234.5678)}, "String 1,234.57"},
        {u"FormatNumber", {Value(1234.5678), i(0)}, "String 1,235"},
        {u"FormatNumber", {Value(0.125), i(2)}, "String 0.13"},
        {u"FormatNumber", {Value(-0.5), i(2), i(0)}, "String -.50"},
        {u"FormatNumber", {Value(-1234.5), i(1), i(-2), i(-1)}, "String (1,234.5)"},
        {u"FormatNumber", {Value(1234567.0), i(0), i(-2), i(-2), i(0)}, "String 1234567"},
        {u"FormatNumber", {Value(-0.001), i(2)}, "String 0.00"},
        {u"FormatNumber", {s(u"12.5")}, "String 12.50"},
        {u"FormatNumber", {Value()}, "String 0.00"},
        {u"FormatNumber", {s(u"abc")}, "error 13"},
        {u"FormatNumber", {N}, "error 94"},
        {u"FormatNumber", {Value(1.0), i(-3)}, "error 5"},
        {u"FormatNumber", {Value(1e20), i(2)}, "String 100,000,000,000,000,000,000.00"},
        {u"FormatCurrency", {Value(1234.5)}, "String $1,234.50"},
        {u"FormatCurrency", {Value(-1234.5)}, "String ($1,234.50)"},
        {u"FormatCurrency", {Value(-1234.5), i(2), i(-2), i(0)}, "String -$1,234.50"},
        {u"FormatPercent", {Value(0.125)}, "String 12.50%"},
        {u"FormatPercent", {Value(-0.5), i(0)}, "String -50%"},
        {u"FormatDateTime", {Value::date(45293.6278356481)}, "String 1/2/2024 3:04:05 PM"},
        {u"FormatDateTime", {Value::date(45293.6278356481), i(1)}, "String Tuesday, January 02, 2024"},
        {u"FormatDateTime", {Value::date(45293.6278356481), i(2)}, "String 1/2/2024"},
        {u"FormatDateTime", {Value::date(45293.6278356481), i(3)}, "String 3:04:05 PM"},
        {u"FormatDateTime", {Value::date(45293.6278356481), i(4)}, "String 15:04"},
        {u"FormatDateTime", {Value::date(45293), i(5)}, "error 5"},
        {u"FormatDateTime", {s(u"x")}, "error 13"},
    });
}

// Gives TypeName a name to report that is no built-in type.
class Thing : public Object {
public:
    std::u16string typeName() const override { return u"Thing"; }
};

TEST(VbsTestFunctions, Table)
{
    const Value thing = Value::object(std::make_shared<Thing>());
    // Empty counts as a number but an empty text does not, and a date is not numeric although it
    // is stored as a number. VarType of an array is 8192 for the array plus 12 for its Variant
    // elements, which makes 8204.
    checkCalls({
        {u"IsNumeric", {s(u" 12.5 ")}, "Boolean True"},
        {u"IsNumeric", {s(u"&H1F")}, "Boolean True"},
        {u"IsNumeric", {s(u"$1,000")}, "Boolean True"},
        {u"IsNumeric", {s(u"")}, "Boolean False"},
        {u"IsNumeric", {s(u"1e400")}, "Boolean False"},
        {u"IsNumeric", {Value()}, "Boolean True"},
        {u"IsNumeric", {N}, "Boolean False"},
        {u"IsNumeric", {Value(true)}, "Boolean True"},
        {u"IsNumeric", {Value::date(1)}, "Boolean False"},
        {u"IsNumeric", {thing}, "Boolean False"},
        {u"IsDate", {s(u"1/2/2024")}, "Boolean True"},
        {u"IsDate", {s(u"2/30/2024")}, "Boolean False"},
        {u"IsDate", {Value(45293)}, "Boolean False"},
        {u"IsDate", {Value::date(1)}, "Boolean True"},
        {u"IsEmpty", {Value()}, "Boolean True"},
        {u"IsEmpty", {s(u"")}, "Boolean False"},
        {u"IsNull", {N}, "Boolean True"},
        {u"IsArray", {list({})}, "Boolean True"},
        {u"IsObject", {Value::nothing()}, "Boolean True"},
        {u"IsObject", {i(1)}, "Boolean False"},
        {u"TypeName", {thing}, "String Thing"},
        {u"TypeName", {Value::currency(1)}, "String Currency"},
        {u"TypeName", {list({})}, "String Variant()"},
        {u"TypeName", {Value::byte(1)}, "String Byte"},
        {u"VarType", {list({})}, "Integer 8204"},
        {u"VarType", {s(u"")}, "Integer 8"},
        {u"VarType", {Value::date(1)}, "Integer 7"},
        {u"VarType", {thing}, "Integer 9"},
        {u"VarType", {N}, "Integer 1"},
    });
}

TEST(VbsInteraction, DialogsGoThroughTheHost)
{
    Runtime rt;
    std::u16string seen;
    rt.msgBox = [&](std::u16string_view prompt, int32_t buttons, std::u16string_view title) {
        // Keeps what the host was given in the last call, in the order prompt, title, buttons.
        seen = std::u16string(prompt) + u"|" + std::u16string(title) + u"|" + Value(buttons).toString();
        return 6;   // vbYes
    };
    rt.inputBox = [&](std::u16string_view prompt, std::u16string_view title, std::u16string_view def) {
        return std::u16string(prompt) + std::u16string(title) + std::u16string(def);
    };
    EXPECT_EQ(call(rt, u"MsgBox", {s(u"Buy?"), i(4 + 32), s(u"Order")}), "Integer 6");
    EXPECT_EQ(seen, u"Buy?|Order|36");
    // The number 42 reaches the host as text, and the argument left out arrives as 0 buttons.
    EXPECT_EQ(call(rt, u"MsgBox", {i(42), Value::missing(), s(u"T")}), "Integer 6");
    EXPECT_EQ(seen, u"42|T|0");
    EXPECT_EQ(call(rt, u"InputBox", {s(u"a"), s(u"b"), s(u"c")}), "String abc");
    EXPECT_EQ(call(rt, u"MsgBox", {N}), "error 94");

    // The callbacks stay set, so the errors that follow come from this switch alone.
    rt.allowUI = false;
    // Cleared first, so that an empty text afterwards proves the message callback was not run.
    seen.clear();
    EXPECT_EQ(call(rt, u"MsgBox", {s(u"x")}), "error 70");
    EXPECT_EQ(call(rt, u"InputBox", {s(u"x")}), "error 70");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(errorDescription(70), u"Permission denied");

    // Here dialogs are not switched off, but there is no callback to run, and the answer must be
    // the same error.
    Runtime headless;   // no dialogs set by the host
    EXPECT_EQ(call(headless, u"MsgBox", {s(u"x")}), "error 70");

    // Red is the lowest byte and parts above 255 count as 255: 255 + 128 * 256 + 255 * 65536 =
    // 16744703. A negative part is an error and is not raised to 0.
    EXPECT_EQ(call(rt, u"RGB", {i(255), i(128), i(300)}), "Long 16744703");
    EXPECT_EQ(call(rt, u"RGB", {i(-1), i(0), i(0)}), "error 5");
}

TEST(VbsLibrary, NamesAnyCaseAndConstants)
{
    ASSERT_NE(findBuiltin(u"ucase"), nullptr);
    EXPECT_EQ(findBuiltin(u"UCASE"), findBuiltin(u"UCase"));
    EXPECT_EQ(findBuiltin(u"Eval"), nullptr);   // the interpreter's own
    EXPECT_EQ(findBuiltin(u"NoSuch"), nullptr);
    const auto all = allBuiltins();
    // The list must be sorted without regard to case. Strictly less also rules out duplicates,
    // including two names that differ only in case.
    for (size_t k = 1; k < all.size(); ++k)
        EXPECT_LT(compareText(all[k - 1].name, all[k].name, true), 0) << test::narrow(all[k].name);

    const struct {
        std::u16string_view name;
        const char* expected;
    } constants[] = {
        {u"vbcrlf", "String \r\n"},
        {u"vbTab", "String \t"},
        {u"vbString", "Long 8"},
        {u"vbTextCompare", "Long 1"},
        {u"vbSaturday", "Long 7"},
        {u"vbYesNo", "Long 4"},
        {u"vbObjectError", "Long -2147221504"},
        {u"vbArray", "Long 8192"},
    };
    for (const auto& c : constants) {
        const Value* v = findConstant(c.name);
        // An unknown name gives a null pointer, so this has to stop the test before the value is
        // read.
        ASSERT_NE(v, nullptr) << test::narrow(c.name);
        EXPECT_EQ(test::outcome([&] { return *v; }), c.expected);
    }
    EXPECT_EQ(findConstant(u"vbNothing"), nullptr);
    // Ties the list of names to the lookup: a name that is listed must also be found. The list
    // must not be empty, as front() needs an element.
    EXPECT_EQ(findConstant(allConstantNames().front()) != nullptr, true);
}

} // namespace
} // namespace vbs
