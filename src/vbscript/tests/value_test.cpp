/*
 * Checks the script's Value type: conversions, printed text, operators, comparison, objects,
 * references, arrays and the exchange with platform variants. Most tests are tables of small
 * expressions that check runs through outcome, which yields the subtype and text of the result or
 * the number of the ScriptError raised. The subtype matters because Integer 2 and Long 2 print the
 * same digits but are different results to a script. Identity, aliasing and array bounds are
 * tested by direct assertions on objects built in the test.
 */
#include "vbscript/value.h"

#include "outcome.h"

#include "platform/dispatch.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vbs {
namespace {

using test::outcome;

Value str(const char16_t* s)
{
    return Value(s);
}

struct ExpressionCase {
    const char* what;
    // Kept as a function so that it runs inside outcome's try block; a plain Value would throw
    // while the table is being built, before a row is compared.
    std::function<Value()> expression;
    const char* expected;
};

// The rows run before this returns, so their lambdas may capture the test's locals by reference. A
// mismatch is reported with its what, and the loop goes on.
void check(const std::vector<ExpressionCase>& cases)
{
    for (const ExpressionCase& c : cases)
        EXPECT_EQ(outcome(c.expression), c.expected) << c.what;
}

// Halves round to the even neighbour, and the range is tested after rounding: 32767.5 becomes
// 32768, one past Integer, hence error 6. Hexadecimal text takes its sign from its width: &HFFFF
// fills 16 bits and reads as -1, &H10000 needs a 17th and is 65536, &HFFFFFFFF fills 32 and is -1
// again, and a 33rd bit overflows.
TEST(VbsValue, Conversions)
{
    // The conversions return plain C++ numbers, so each row wraps the result in the target subtype
    // again. For Currency that number counts ten-thousandths: 1.23455 scales to 12345.5, which
    // rounds to the even 12346 and prints as 1.2346.
    check({
        {"CInt 2.5 rounds to even", [] { return Value::integer(Value(2.5).toInt16()); }, "Integer 2"},
        {"CInt 3.5 rounds to even", [] { return Value::integer(Value(3.5).toInt16()); }, "Integer 4"},
        {"CInt -2.5", [] { return Value::integer(Value(-2.5).toInt16()); }, "Integer -2"},
        {"CInt 32767.5 overflows", [] { return Value::integer(Value(32767.5).toInt16()); }, "error 6"},
        {"CInt of text", [] { return Value::integer(str(u" 12 ").toInt16()); }, "Integer 12"},
        {"CInt of words", [] { return Value::integer(str(u"abc").toInt16()); }, "error 13"},
        {"CInt of Null", [] { return Value::integer(Value::null().toInt16()); }, "error 94"},
        {"CInt of Empty", [] { return Value::integer(Value().toInt16()); }, "Integer 0"},
        {"CLng 1.5", [] { return Value(Value(1.5).toInt32()); }, "Long 2"},
        {"CLng 2147483647.6", [] { return Value(Value(2147483647.6).toInt32()); }, "error 6"},
        {"CLng of &HFFFF text", [] { return Value(str(u"&HFFFF").toInt32()); }, "Long -1"},
        {"CLng of &H10000 text", [] { return Value(str(u"&H10000").toInt32()); }, "Long 65536"},
        {"CLng of &HFFFFFFFF text", [] { return Value(str(u"&HFFFFFFFF").toInt32()); }, "Long -1"},
        {"CLng of &H100000000 text", [] { return Value(str(u"&H100000000").toInt32()); }, "error 6"},
        {"CLng of &O text", [] { return Value(str(u"&O17").toInt32()); }, "Long 15"},
        {"CLng of &H without digits", [] { return Value(str(u"&H").toInt32()); }, "error 13"},
        {"CDbl of thousands", [] { return Value(str(u"$1,234.5").toDouble()); }, "Double 1234.5"},
        {"CDbl of exponent", [] { return Value(str(u"1.5E3").toDouble()); }, "Double 1500"},
        {"CDbl of a huge number", [] { return Value(str(u"1e400").toDouble()); }, "error 6"},
        {"CDbl of NaN text", [] { return Value(str(u"NaN").toDouble()); }, "error 13"},
        {"CDbl of empty text", [] { return Value(str(u"").toDouble()); }, "error 13"},
        {"CDbl of True", [] { return Value(Value(true).toDouble()); }, "Double -1"},
        {"CBool of text", [] { return Value(str(u"true").toBool()); }, "Boolean True"},
        {"CBool of numeric text", [] { return Value(str(u"0").toBool()); }, "Boolean False"},
        {"CBool of words", [] { return Value(str(u"yes").toBool()); }, "error 13"},
        {"CByte 256", [] { return Value::byte(Value(256).toByte()); }, "error 6"},
        {"CCur rounds to even at four places", [] { return Value::currency(Value(1.23455).toCurrency()); }, "Currency 1.2346"},
        {"CCur huge", [] { return Value::currency(Value(1e16).toCurrency()); }, "error 6"},
        {"CSng 1e39", [] { return Value::single(Value(1e39).toSingle()); }, "error 6"},
    });
}

// Doubles print with up to 15 significant digits, which hides the binary error of 0.1 + 0.2; 1E+15
// would need a 16th and so switches to the exponent form.
TEST(VbsValue, TextOfNumbersAndDates)
{
    // A date counts days from 30 December 1899, and its fraction is the time whatever the sign:
    // -1.25 is day -1, the 29th, at a quarter of the day, 6:00 AM. Midnight leaves the time out,
    // except on day 0, where the time stands alone. Numeric dates read month first unless that
    // month would exceed 12. Day 3e6 lies past the year 9999 and overflows.
    check({
        {"a third", [] { return Value(1.0 / 3.0); }, "Double 0.333333333333333"},
        {"0.1 + 0.2", [] { return add(Value(0.1), Value(0.2)); }, "Double 0.3"},
        {"1E15", [] { return Value(1e15); }, "Double 1E+15"},
        {"15 digits", [] { return Value(123456789012345.0); }, "Double 123456789012345"},
        {"0.0001", [] { return Value(0.0001); }, "Double 0.0001"},
        {"0.00001", [] { return Value(0.00001); }, "Double 1E-05"},
        {"negative", [] { return Value(-2.5); }, "Double -2.5"},
        {"single", [] { return Value::single(1.1f); }, "Single 1.1"},
        {"currency", [] { return Value::currency(15000); }, "Currency 1.5"},
        {"currency negative", [] { return Value::currency(-1); }, "Currency -0.0001"},
        {"date", [] { return Value::date(45293.6278356481); }, "Date 1/2/2024 3:04:05 PM"},
        {"date at midnight", [] { return Value::date(45293); }, "Date 1/2/2024"},
        {"time alone", [] { return Value::date(0.5); }, "Date 12:00:00 PM"},
        {"midnight of day 0", [] { return Value::date(0); }, "Date 12:00:00 AM"},
        {"before 1899-12-30", [] { return Value::date(-1.25); }, "Date 12/29/1899 6:00:00 AM"},
        {"text to date", [] { return Value::date(str(u"January 2, 2024 3:04 PM").toDate()); }, "Date 1/2/2024 3:04:00 PM"},
        {"ISO text to date", [] { return Value::date(str(u"2024-01-02").toDate()); }, "Date 1/2/2024"},
        {"day first when month > 12", [] { return Value::date(str(u"13/1/2024").toDate()); }, "Date 1/13/2024"},
        {"two-digit year", [] { return Value::date(str(u"1/2/30").toDate()); }, "Date 1/2/1930"},
        {"not a date", [] { return Value::date(str(u"2/30/2024").toDate()); }, "error 13"},
        {"number to date", [] { return Value::date(Value(2.5).toDate()); }, "Date 1/1/1900 12:00:00 PM"},
        {"date out of range", [] { return Value::date(Value(3e6).toDate()); }, "error 6"},
    });
}

// The result's subtype follows the operands and widens when the value doesn't fit: Byte 200 + 100
// gives Integer 300, Integer 32767 + 1 gives Long 32768, and Long 2147483647 + 1 gives a Double.
// Past the range of Double or Currency, error 6 is raised instead.
TEST(VbsValue, ArithmeticSubtypes)
{
    const Value i1 = Value::integer(1), i32767 = Value::integer(32767);
    check({
        {"Integer + Integer", [&] { return add(i1, i1); }, "Integer 2"},
        {"Integer overflow to Long", [&] { return add(i32767, i1); }, "Long 32768"},
        {"Long overflow to Double", [] { return add(Value(2147483647), Value(1)); }, "Double 2147483648"},
        {"Byte + Byte", [] { return add(Value::byte(200), Value::byte(50)); }, "Byte 250"},
        {"Byte overflow to Integer", [] { return add(Value::byte(200), Value::byte(100)); }, "Integer 300"},
        {"Single + Long is Double", [] { return add(Value::single(1.5f), Value(1)); }, "Double 2.5"},
        {"Double + Currency is Currency", [] { return add(Value(1.5), Value::currency(10000)); }, "Currency 2.5"},
        {"True + True", [] { return add(Value(true), Value(true)); }, "Integer -2"},
        {"Empty + Empty", [] { return add(Value(), Value()); }, "Integer 0"},
        {"string + string joins", [] { return add(str(u"1"), str(u"2")); }, "String 12"},
        {"string + number adds", [] { return add(str(u"1"), Value::integer(2)); }, "Double 3"},
        {"string + Empty", [] { return add(str(u"a"), Value()); }, "String a"},
        {"words + number", [] { return add(str(u"a"), Value::integer(2)); }, "error 13"},
        {"Null + 1", [] { return add(Value::null(), Value(1)); }, "Null"},
        {"date + 1", [] { return add(Value::date(45293), Value::integer(1)); }, "Date 1/3/2024"},
        {"date - date", [] { return sub(Value::date(45293), Value::date(45290)); }, "Double 3"},
        {"Integer * Integer overflow", [] { return mul(Value::integer(300), Value::integer(300)); }, "Long 90000"},
        {"Currency * Currency", [] { return mul(Value::currency(15000), Value::currency(15000)); }, "Currency 2.25"},
        {"1 / 2", [] { return div(Value::integer(1), Value::integer(2)); }, "Double 0.5"},
        {"Single / Integer", [] { return div(Value::single(1), Value::integer(4)); }, "Single 0.25"},
        {"1 / 0", [] { return div(Value::integer(1), Value::integer(0)); }, "error 11"},
        {"0 / 0", [] { return div(Value::integer(0), Value::integer(0)); }, "error 6"},
        {"7 \\ 2", [] { return intDiv(Value::integer(7), Value::integer(2)); }, "Integer 3"},
        {"7.5 \\ 2 rounds first", [] { return intDiv(Value(7.5), Value::integer(2)); }, "Long 4"},
        {"1 \\ 0", [] { return intDiv(Value::integer(1), Value::integer(0)); }, "error 11"},
        {"-7 Mod 3", [] { return mod(Value::integer(-7), Value::integer(3)); }, "Integer -1"},
        {"5.5 Mod 3 rounds first", [] { return mod(Value(5.5), Value::integer(3)); }, "Long 0"},
        {"2 ^ 10", [] { return pow(Value::integer(2), Value::integer(10)); }, "Double 1024"},
        {"(-8) ^ 0.5", [] { return pow(Value::integer(-8), Value(0.5)); }, "error 5"},
        {"-(-32768)", [] { return neg(Value::integer(-32768)); }, "Long 32768"},
        {"-Empty", [] { return neg(Value()); }, "Integer 0"},
        {"Double overflow", [] { return mul(Value(1e308), Value(10.0)); }, "error 6"},
        {"Long to Currency overflow", [] { return mul(Value::currency(int64_t{9'000'000'000'000'000'000}), Value(2)); }, "error 6"},
        {"a & Null", [] { return concat(str(u"a"), Value::null()); }, "String a"},
        {"Null & Null", [] { return concat(Value::null(), Value::null()); }, "Null"},
        {"1 & 2.5", [] { return concat(Value::integer(1), Value(2.5)); }, "String 12.5"},
    });
}

// Null means unknown: the result is Null unless the other operand settles it alone, as False does
// for And and True for Or. For Imp, a False left side or a True right side is enough.
TEST(VbsValue, LogicalOperatorsAndNull)
{
    const Value t(true), f(false), n = Value::null();
    // Numbers are combined bit by bit, and True counts as -1, all bits set, so True And 3 is 3.
    // Not stays within the operand's width: Byte 1 becomes 254. In binary, 12 And 10 is 1100 And
    // 1010, which leaves 1000, or 8.
    check({
        {"True And False", [&] { return andOp(t, f); }, "Boolean False"},
        {"Null And False", [&] { return andOp(n, f); }, "Boolean False"},
        {"Null And True", [&] { return andOp(n, t); }, "Null"},
        {"Null Or True", [&] { return orOp(n, t); }, "Boolean True"},
        {"Null Or False", [&] { return orOp(n, f); }, "Null"},
        {"Null Xor True", [&] { return xorOp(n, t); }, "Null"},
        {"False Imp Null", [&] { return impOp(f, n); }, "Boolean True"},
        {"Null Imp True", [&] { return impOp(n, t); }, "Boolean True"},
        {"True Imp Null", [&] { return impOp(t, n); }, "Null"},
        {"True Eqv False", [&] { return eqvOp(t, f); }, "Boolean False"},
        {"Not Null", [&] { return notOp(n); }, "Null"},
        {"Not 0", [] { return notOp(Value::integer(0)); }, "Integer -1"},
        {"Not Empty", [] { return notOp(Value()); }, "Integer -1"},
        {"Not Byte", [] { return notOp(Value::byte(1)); }, "Byte 254"},
        {"12 And 10", [] { return andOp(Value::integer(12), Value::integer(10)); }, "Integer 8"},
        {"Byte Or Byte", [] { return orOp(Value::byte(1), Value::byte(2)); }, "Byte 3"},
        {"2.5 Or 0 rounds", [] { return orOp(Value(2.5), Value::integer(0)); }, "Long 2"},
        {"True And 3", [&] { return andOp(t, Value::integer(3)); }, "Integer 3"},
    });
}

// A number and a string are not converted to each other here: the number sorts below the text
// whatever either holds, so "0" is greater than 1e300. Empty acts as 0 or as empty text, to suit
// the other side. Strings compare by character code, where "a" (97) follows "B" (66), unless cmp's
// fourth argument asks to ignore case.
TEST(VbsValue, Comparisons)
{
    const auto eq = [](const Value& a, const Value& b) { return cmp(CmpOp::Eq, a, b); };
    check({
        {"1 = 1.0", [&] { return eq(Value::integer(1), Value(1.0)); }, "Boolean True"},
        {"variables: 1 < \"1\"", [] { return cmp(CmpOp::Lt, Value::integer(1), str(u"1")); }, "Boolean True"},
        {"variables: 1 = \"1\"", [&] { return eq(Value::integer(1), str(u"1")); }, "Boolean False"},
        {"text to the left", [] { return cmp(CmpOp::Gt, str(u"0"), Value(1e300)); }, "Boolean True"},
        {"Empty = 0", [&] { return eq(Value(), Value::integer(0)); }, "Boolean True"},
        {"Empty = \"\"", [&] { return eq(Value(), str(u"")); }, "Boolean True"},
        {"Null = Null", [&] { return eq(Value::null(), Value::null()); }, "Null"},
        {"a < B binary", [] { return cmp(CmpOp::Lt, str(u"a"), str(u"B")); }, "Boolean False"},
        {"a < B text", [] { return cmp(CmpOp::Lt, str(u"a"), str(u"B"), true); }, "Boolean True"},
        {"abc = ABC text", [] { return cmp(CmpOp::Eq, str(u"abc"), str(u"ABC"), true); }, "Boolean True"},
        {"ab < abc", [] { return cmp(CmpOp::Lt, str(u"ab"), str(u"abc")); }, "Boolean True"},
        {"True < 0", [] { return cmp(CmpOp::Lt, Value(true), Value::integer(0)); }, "Boolean True"},
        {"date >= number", [] { return cmp(CmpOp::Ge, Value::date(45293), Value(45293)); }, "Boolean True"},
        {"currency vs currency", [] { return cmp(CmpOp::Gt, Value::currency(2), Value::currency(1)); }, "Boolean True"},
    });
    // cmp can answer a Null operand with Null, but compare returns an order, which has no value
    // for that, so it throws.
    EXPECT_THROW(compare(Value::null(), Value(1)), ScriptError);
    // The quick truth of two numbers is the general order's, NaN equal to anything; other pairs
    // are left to the general comparison.
    const Value numbers[] = {Value::integer(-3), Value::integer(2), Value::longInt(2),      Value::longInt(100000),
                             Value(2.0),          Value(-0.0),       Value(2.5),            Value(std::nan(""))};
    for (const Value& a : numbers)
        for (const Value& b : numbers)
            for (int op = 0; op <= static_cast<int>(CmpOp::Ge); ++op) {
                const int quick = numberCmpTruth(static_cast<CmpOp>(op), a, b);
                // -2 is the answer for a pair the quick path doesn't decide. Integer 2 against
                // Long 2 is decided and must match compare, but Long 2 against Double 2.0 must
                // give -2 for every operator.
                if (a.type() != b.type() && (a.type() == Type::Double || b.type() == Type::Double)) {
                    EXPECT_EQ(quick, -2);
                    continue;
                }
                const int r = compare(a, b);
                // Indexed by the operator's number, so the entries must stand in CmpOp's order.
                // With a NaN on one side r is 0, which makes the first, fourth and sixth entries
                // true and the others false.
                const bool expected[] = {r == 0, r != 0, r < 0, r <= 0, r > 0, r >= 0};
                EXPECT_EQ(quick, expected[op] ? 1 : 0) << test::narrow(a.toString()) << " op " << op << " " << test::narrow(b.toString());
            }
    EXPECT_EQ(numberCmpTruth(CmpOp::Eq, Value::single(2), Value::single(2)), -2);
    EXPECT_EQ(numberCmpTruth(CmpOp::Eq, Value::currency(2), Value::integer(2)), -2);
    // A condition that is Null is False; text converts by CBool rules.
    EXPECT_FALSE(conditionTrue(cmp(CmpOp::Eq, Value::null(), Value(1))));
    EXPECT_TRUE(conditionTrue(Value(u"True")));
    EXPECT_TRUE(conditionTrue(Value(-2)));
    EXPECT_EQ(outcome([] { return Value(conditionTrue(Value(u"maybe"))); }), "error 13");
}

// A minimal script object with just a default member, the value it was built with. It shows
// whether operators fetch that value from an object operand.
class Box : public Object {
public:
    explicit Box(Value v) : v_(std::move(v)) {}
    std::u16string typeName() const override { return u"Box"; }
    // Serves the default member, which is asked for by an empty name; result may be null, and the
    // call still succeeds. Another name returns false, and the test below expects a get of such a
    // member to end in error 438.
    bool call(std::u16string_view name, std::span<Value>, Value* result) override
    {
        if (!name.empty())
            return false;
        if (result != nullptr)
            *result = v_;
        return true;
    }

private:
    Value v_;
};

TEST(VbsValue, ObjectsAndIdentity)
{
    // box and other hold equal values but are separate objects, so is must tell them apart, while
    // two separately made Nothings count as the same.
    const Value box = Value::object(std::make_shared<Box>(Value(41)));
    const Value other = Value::object(std::make_shared<Box>(Value(41)));
    const Value nothing = Value::nothing();
    // Operators replace an object by its default member first: Long 41 + Long 1 is Long 42.
    // Nothing has no object to ask, hence error 91.
    check({
        {"default member in arithmetic", [&] { return add(box, Value(1)); }, "Long 42"},
        {"default member as text", [&] { return concat(box, str(u"!")); }, "String 41!"},
        {"Nothing in arithmetic", [&] { return add(nothing, Value(1)); }, "error 91"},
        {"TypeName", [&] { return Value(box.typeName()); }, "String Box"},
        {"TypeName Nothing", [&] { return Value(nothing.typeName()); }, "String Nothing"},
        {"member missing", [&] { return box.rawObject()->get(u"Foo", {}); }, "error 438"},
        {"not a collection", [&] { box.rawObject()->items(); return Value(); }, "error 451"},
    });
    EXPECT_TRUE(is(box, box));
    EXPECT_FALSE(is(box, other));
    EXPECT_TRUE(is(nothing, Value::nothing()));
    EXPECT_FALSE(is(box, nothing));
    EXPECT_EQ(outcome([] { return Value(is(Value(1), Value::nothing())); }), "error 424");
}

TEST(VbsValue, ReferencesAndCopies)
{
    Value variable(5);
    // The reference points at variable without owning it, so variable must outlive ref. Type and
    // arithmetic look through it: it reports Long, the subtype of the 5 it refers to, and adding 1
    // gives Long 6.
    Value ref = Value::byRef(&variable);
    EXPECT_EQ(ref.type(), Type::Long);
    EXPECT_EQ(outcome([&] { return add(ref, Value(1)); }), "Long 6");
    ref.deref() = Value(u"x");   // a ByRef argument's assignment reaches the variable
    EXPECT_EQ(variable.toString(), u"x");

    // Assignment copies an array, and the copy of a fixed array may be resized.
    auto fixed = std::make_shared<Array>(std::vector<int32_t>{2}, true);
    (*fixed)[0] = Value(1);
    const Value original = Value::array(fixed);
    Value copy = original.copied();
    // Had the copy shared its elements with fixed, this write would show there; the next check
    // expects fixed to hold 1 still.
    copy.rawArray()->at(std::vector<int32_t>{0}) = Value(2);
    EXPECT_EQ(fixed->at(std::vector<int32_t>{0}).toInt32(), 1);
    EXPECT_NO_THROW(copy.rawArray()->redim({5}, true));
    EXPECT_EQ(outcome([&] { fixed->redim({5}, false); return Value(); }), "error 10");
}

TEST(VbsValue, Arrays)
{
    // The numbers are upper bounds and indices start at 0, so {2, 3} is 3 by 4, 12 elements.
    // ubound counts dimensions from 1. Error 9 covers a missing dimension, an index past its bound
    // and a wrong number of indices.
    Array a({2, 3}, false);
    a.at(std::vector<int32_t>{1, 2}) = Value(u"x");
    EXPECT_EQ(a.ubound(1), 2);
    EXPECT_EQ(a.ubound(2), 3);
    EXPECT_EQ(a.size(), 12u);
    EXPECT_EQ(outcome([&] { return Value(a.ubound(3)); }), "error 9");
    EXPECT_EQ(outcome([&] { return a.at(std::vector<int32_t>{3, 0}); }), "error 9");
    EXPECT_EQ(outcome([&] { return a.at(std::vector<int32_t>{1}); }), "error 9");
    // Preserve keeps the elements and may change only the last dimension.
    a.redim({2, 5}, true);
    EXPECT_EQ(a.at(std::vector<int32_t>{1, 2}).toString(), u"x");
    EXPECT_EQ(outcome([&] { a.redim({3, 5}, true); return Value(); }), "error 9");
    // Without Preserve the number of dimensions may change too, here from two to one, and the old
    // elements are dropped.
    a.redim({1}, false);
    EXPECT_TRUE(a.at(std::vector<int32_t>{0}).isEmpty());
    // Erasing a resizable array takes its dimensions away, while the fixed array b below keeps its
    // 4 elements and has them set to Empty.
    a.erase();
    EXPECT_EQ(a.dimensions(), 0u);
    EXPECT_EQ(outcome([] { Array huge({100000, 100000}, false); return Value(); }), "error 7");
    // Indices convert by CLng rules.
    Array b({3}, true);
    // 1.5 rounds to the even 2, so the element written is b[2].
    const Value index[] = {Value(1.5)};
    b.at(std::span<const Value>(index)) = Value(7);
    EXPECT_EQ(b[2].toInt32(), 7);
    b[1] = Value::nothing();
    b.erase();
    EXPECT_EQ(b.size(), 4u);
    EXPECT_TRUE(b[1].isEmpty());
    EXPECT_TRUE(b[2].isEmpty());
}

class Recorder : public platform::Dispatch {
};

TEST(VbsValue, Variants)
{
    // A 64-bit integer gets its subtype from its size: 7 fits Integer, while 2^40 is past Long and
    // becomes a Double. A null dispatch pointer becomes Nothing, but a live one needs a wrap to
    // become a script object, and without it error 13 is raised.
    check({
        {"I4", [] { return fromVariant(platform::Variant(int32_t{7})); }, "Long 7"},
        {"I8 small", [] { return fromVariant(platform::Variant(int64_t{7})); }, "Integer 7"},
        {"I8 large", [] { return fromVariant(platform::Variant(int64_t{1} << 40)); }, "Double 1099511627776"},
        {"BOOL", [] { return fromVariant(platform::Variant(true)); }, "Boolean True"},
        {"BSTR", [] { return fromVariant(platform::Variant(u"abc")); }, "String abc"},
        {"null dispatch", [] { return fromVariant(platform::Variant(static_cast<platform::Dispatch*>(nullptr))); }, "Nothing"},
        {"dispatch without wrap", [] {
             Recorder r;
             return fromVariant(platform::Variant(static_cast<platform::Dispatch*>(&r)));
         }, "error 13"},
    });
    // True crosses as -1, not 1, and a Currency crosses as its amount: 15000 ten-thousandths
    // arrive as 1.5.
    EXPECT_EQ(toVariant(Value(true)).toInt64(), -1);
    EXPECT_EQ(toVariant(Value::integer(3)).type(), platform::VT_I2);
    EXPECT_EQ(toVariant(Value(u"s")).toBstr(), u"s");
    EXPECT_DOUBLE_EQ(toVariant(Value::currency(15000)).toDouble(), 1.5);
    EXPECT_THROW(toVariant(Value::object(std::make_shared<Box>(Value(1)))), ScriptError);
}

TEST(VbsValue, CopyStaysSmall)
{
    // Numbers and short strings copy without an allocation of their own beyond the string's.
    static_assert(sizeof(Value) <= 40);
    // t goes from string to Long and back, then is moved over s, which still holds a string, so
    // assignment is tested across kinds as well as between strings.
    Value s(u"short");
    Value t = s;
    EXPECT_EQ(t.rawString(), u"short");
    t = Value(3);
    t = s;
    s = std::move(t);
    EXPECT_EQ(s.rawString(), u"short");
}

} // namespace
} // namespace vbs
