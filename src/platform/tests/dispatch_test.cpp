/*
 * Checks three layers that build on one another: the Variant value type, the Dispatch object that
 * is called with Variants by number or name, and the ClassTable that makes Dispatch objects from a
 * class id or name. Counter is the shared specimen: its constructor registers methods, a property
 * and an event, and a call then runs from id lookup through argument conversion to the member
 * function and back as a Variant. Its step and total persist between calls, so the expected
 * numbers within one test depend on the order of the calls before them.
 */
#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ctime>
#include <optional>
#include <vector>

using namespace platform;

namespace {

TEST(Variant, KeepsTypeAndConvertsNumbers)
{
    EXPECT_EQ(Variant(int16_t{-2}).type(), VT_I2);
    EXPECT_EQ(Variant(uint32_t{7}).type(), VT_UI4);
    EXPECT_EQ(Variant(int64_t{-1}).toInt64(), -1);
    EXPECT_EQ(Variant(uint64_t{0xFFFFFFFFFFFFFFFFull}).toUInt64(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_DOUBLE_EQ(Variant(uint64_t{1} << 63).toDouble(), 9223372036854775808.0);
    // VARIANT_TRUE is -1, so a true Variant read as a number gives -1 and not 1.
    EXPECT_EQ(Variant(true).toInt64(), VARIANT_TRUE);
    EXPECT_EQ(Variant(u"台灣").toBstr(), u"台灣");

    // Starts as true so that a conversion which fails without writing the flag would be caught.
    bool ok = true;
    EXPECT_EQ(Variant(u"12").toInt64(&ok), 0);
    EXPECT_FALSE(ok); // strings are not parsed as numbers
    EXPECT_EQ(Variant(5).toBstr(&ok), u"");
    EXPECT_FALSE(ok);

    int x = 0;
    EXPECT_EQ(Variant::byRef(&x).toPointer(), &x);
    // An address stored as a plain 64-bit integer must come back as the same pointer, just as a
    // by-reference Variant does.
    EXPECT_EQ(Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(&x))).toPointer(), &x); // handles
    EXPECT_TRUE(Variant().isNullOrEmpty());
    EXPECT_TRUE(Variant::null().isNullOrEmpty());
    EXPECT_EQ(Variant(u"a"), Variant(u"a"));
    EXPECT_FALSE(Variant(1) == Variant(int64_t{1})); // different types
}

TEST(Variant, DoublesBecomeIntegersOnlyWithinRange)
{
    // Conversion cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. The lower limit -2^63 is
    // itself a double and converts, while 2^63 is already too large; a value outside the range, an
    // infinity or a NaN gives 0 and a false flag.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool converts;
        int64_t expected;
    } cases[] = {
        {2.9, true, 2},
        {-2.9, true, -2},
        {-9223372036854775808.0, true, std::numeric_limits<int64_t>::min()},
        {9223372036854775808.0, false, 0},   // 2^63: one past the top
        {-9223372036854777856.0, false, 0},  // the next double below -2^63
        {1e300, false, 0},
        {nan, false, 0},
        {inf, false, 0},
        {-inf, false, 0},
    };
    for (const auto& c : cases) {
        // Preset to the opposite of the expected answer, so the check passes only if toInt64
        // really writes the flag.
        bool ok = !c.converts;
        EXPECT_EQ(Variant(c.value).toInt64(&ok), c.expected) << c.value;
        EXPECT_EQ(ok, c.converts) << c.value;
    }
    bool ok = false;
    // This is 2^64 - 2048, the largest double below 2^64; the next one up is 2^64 itself, which
    // must be refused.
    EXPECT_EQ(Variant(18446744073709549568.0).toUInt64(&ok), 18446744073709549568ull);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Variant(18446744073709551616.0).toUInt64(&ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Variant(nan).toUInt64(&ok), 0u);
    EXPECT_FALSE(ok);
    // A negative whole number is accepted and wraps modulo 2^64, so -1.0 becomes the value with
    // all bits set.
    EXPECT_EQ(Variant(-1.0).toUInt64(&ok), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_TRUE(ok);
}

TEST(Variant, DateArraysCarryOleDatesOfLocalTimes)
{
    const char* saved = std::getenv("TZ");
    // The text is copied because the setenv below may invalidate what getenv returned; afterwards
    // the saved pointer only tells whether TZ was set at all.
    const std::string old = saved != nullptr ? saved : "";
    // POSIX counts offsets west of Greenwich as positive, hence the minus sign for an eastern
    // zone.
    setenv("TZ", "CST-8", 1);   // eight hours east of Greenwich, no daylight saving
    // Makes the C library take up the new TZ; the same call follows the restore at the end.
    tzset();
    // 2024-06-19 09:00 and 2024-06-19 13:45 local time.
    const int64_t nine = 1718758800, quarterToTwo = nine + 4 * 3600 + 45 * 60;
    // The whole part counts days and the fraction is the time of day: 09:00 is 9/24 = 0.375.
    EXPECT_DOUBLE_EQ(toOleDate(nine), 45462.375);
    EXPECT_DOUBLE_EQ(toOleDate(-2209190400), 0.0);   // 1899-12-30 00:00 UTC+8 is OLE day 0
    const Variant a = Variant::dateArray({toOleDate(nine), toOleDate(quarterToTwo)});
    EXPECT_EQ(a.type(), VT_ARRAY | VT_DATE);
    EXPECT_TRUE(a.isArray());
    ASSERT_NE(a.arrayElements(), nullptr);
    EXPECT_EQ(a.arrayElements()->size(), 2u);
    // 13:45 is 825 minutes of 1440, a fraction with no exact binary form, so the comparison allows
    // a small difference.
    EXPECT_NEAR(a.arrayElements()->at(1), 45462.0 + (13 * 60 + 45) / 1440.0, 1e-9);
    EXPECT_EQ(a, Variant(a));
    EXPECT_FALSE(a == Variant::dateArray({toOleDate(nine)}));
    EXPECT_FALSE(a.isNumeric());
    EXPECT_EQ(Variant(1).arrayElements(), nullptr);
    if (saved != nullptr) setenv("TZ", old.c_str(), 1); else unsetenv("TZ");
    tzset();
}

// A small object with the shapes of a control's interface.
// A few members come from a table, as a component's drivers/ tables give them.
constexpr DispMember kCounterName{2, u"Name"}, kCounterStep{10, u"Step"}, kCounterOnChanged{1, u"OnChanged"};

// Each binding takes its parameter types from the member function, so the conversions and argument
// counts tested below follow from these signatures. The property's lambdas capture this and work
// directly on the object's own step_.
class Counter : public Dispatch {
public:
    Counter()
    {
        bindMethod(1, u"Add", &Counter::add);
        bindMethod(kCounterName, &Counter::name);
        bindMethod(3, u"Fill", &Counter::fill);
        bindMethod(4, u"Greet", &Counter::greet);
        bindMethod(5, u"Total", &Counter::total);
        // The setter's result tells put whether the value was accepted: text has no integer value,
        // so put answers DISP_E_TYPEMISMATCH.
        addProperty(kCounterStep, [this] { return Variant(step_); }, [this](const Variant& v) {
            bool ok = false;
            step_ = static_cast<int32_t>(v.toInt64(&ok));
            return ok;
        });
        addEvent(kCounterOnChanged);
    }
    int64_t add(int32_t n)
    {
        total_ += n * step_;
        // Fired after the total is updated and before add returns, so a sink sees the new total
        // while the call is still running.
        fireEvent(1, {Variant(total_), Variant(true)});
        return total_;
    }
    Bstr name(const Bstr& prefix, bool upper) { return prefix + (upper ? u"X" : u"x"); }
    void fill(int32_t* out) { *out = 99; }
    // An empty Variant arrives as nullopt and an empty string as a present but empty value, which
    // is how the two give different greetings.
    Bstr greet(std::optional<Bstr> who) { return who ? u"hi " + *who : u"nobody"; }
    int64_t total() const { return total_; }

private:
    int64_t total_ = 0;
    int32_t step_ = 1;
};

TEST(Dispatch, MethodsAndPropertiesByIdAndName)
{
    Counter c;
    EXPECT_EQ(c.idOfName(u"add"), 1);
    EXPECT_EQ(c.idOfName(u"ADD"), 1);
    EXPECT_EQ(c.idOfName(u"Missing"), DISPID_UNKNOWN);
    EXPECT_EQ(c.nameOfId(2), u"Name");
    EXPECT_EQ(c.eventIdOfName(u"onchanged"), 1);

    EXPECT_EQ(c.put(10, Variant(3)), S_OK);
    EXPECT_EQ(c.get(10), Variant(3));
    // With the step set to 3, adding 2 gives 2 * 3 = 6, and the next call adds 1 * 3 to reach 9.
    EXPECT_EQ(c.call(1, {Variant(2)}).toInt64(), 6);
    // A 16-bit argument is converted to the method's 32-bit parameter.
    EXPECT_EQ(c.call(u"Add", {Variant(int16_t{1})}).toInt64(), 9);
    EXPECT_EQ(c.call(5).toInt64(), 9);
    EXPECT_EQ(c.call(2, {Variant(u"a"), Variant(true)}).toBstr(), u"aX");

    int32_t out = 0;
    // The method writes through the pointer carried by the Variant; having no return value, it
    // yields an empty result.
    EXPECT_TRUE(c.call(3, {Variant::byRef(&out)}).isEmpty());
    EXPECT_EQ(out, 99);

    // A null string argument differs from an empty one.
    EXPECT_EQ(c.call(4, {Variant()}).toBstr(), u"nobody");
    EXPECT_EQ(c.call(4, {Variant(u"")}).toBstr(), u"hi ");
}

TEST(Dispatch, ListsMembersAndEventsByNumber)
{
    Counter c;
    const auto members = c.members();
    // Five methods and one property. The event is listed apart, and its id 1 does not clash with
    // the method Add, which has the same number.
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(members[1].id, kCounterName);
    EXPECT_EQ(members[1].name, kCounterName.name);
    EXPECT_TRUE(members[1].method);
    EXPECT_FALSE(members[1].get || members[1].put);
    EXPECT_EQ(members[1].paramCount, 2u);
    EXPECT_EQ(members[5].id, 10);
    EXPECT_FALSE(members[5].method);
    EXPECT_TRUE(members[5].get && members[5].put);
    EXPECT_EQ(members[5].paramCount, 0u);
    ASSERT_EQ(c.events().size(), 1u);
    EXPECT_EQ(c.events()[0].id, 1);
    EXPECT_EQ(c.events()[0].name, u"OnChanged");
}

TEST(Dispatch, BadCallsGiveCodesNotCrashes)
{
    Counter c;
    Variant r;
    const Variant one[] = {Variant(1)};
    const Variant two[] = {Variant(1), Variant(2)};
    const Variant text[] = {Variant(u"x")};
    // The result code tells the stages apart: an unknown id, then a wrong number of arguments (too
    // many or none), then an argument of the wrong type.
    EXPECT_EQ(c.invoke(77, InvokeKind::Method, one, &r), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(c.invoke(1, InvokeKind::Method, two, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(c.invoke(1, InvokeKind::Method, {}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(c.invoke(1, InvokeKind::Method, text, &r), DISP_E_TYPEMISMATCH);
    // A number that no integer holds is an overflow, not a type mismatch.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e19}) {
        const Variant number[] = {Variant(bad)};
        EXPECT_EQ(c.invoke(1, InvokeKind::Method, number, &r), DISP_E_OVERFLOW) << bad;
    }
    // The kind of call is part of the lookup: id 1 exists as a method, so reading it as a property
    // finds no member.
    EXPECT_EQ(c.invoke(1, InvokeKind::PropertyGet, {}, &r), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(c.put(10, Variant(u"x")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(c.call(5).toInt64(), 0); // the failed calls changed nothing
}

TEST(Dispatch, EventsReachAdvisedSinksByDispid)
{
    Counter c;
    EventSinkMap first;
    EventSinkMap second;
    std::vector<int64_t> seenFirst, seenSecond;
    // Declared before the handlers because the second one captures it by reference; it gets its
    // real value from advise, before an event is fired.
    uint32_t secondCookie = 0;
    first.on(1, [&](Args a) {
        seenFirst.push_back(a[0].toInt64());
        EXPECT_EQ(a[1].toInt64(), VARIANT_TRUE);
    });
    second.on(1, [&](Args a) {
        seenSecond.push_back(a[0].toInt64());
        c.unadvise(secondCookie); // a sink may leave during the event
    });
    const uint32_t firstCookie = c.advise(&first);
    secondCookie = c.advise(&second);
    EXPECT_NE(firstCookie, 0u);
    EXPECT_NE(firstCookie, secondCookie);
    // The first event carries total 5 to both sinks, and the second sink then leaves. The next
    // total, 6, therefore reaches the first sink alone.
    c.call(1, {Variant(5)});
    c.call(1, {Variant(1)});
    EXPECT_EQ(seenFirst, (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(seenSecond, (std::vector<int64_t>{5}));
    EXPECT_TRUE(c.unadvise(firstCookie));
    // A cookie is good for one removal; using it again reports false.
    EXPECT_FALSE(c.unadvise(firstCookie));
    EXPECT_EQ(c.sinkCount(), 0u);
}

TEST(ClassTable, CreatesByClassIdOrNameAndRefusesDuplicates)
{
    ClassTable table;
    auto registerCounter = [](ClassTable& t) {
        return t.add({u"{48DD59B7-4DDF-4AF0-B9EF-A36F45261837}", u"Counter", [] { return std::make_unique<Counter>(); }});
    };
    ASSERT_TRUE(registerCounter(table));
    // Refused in turn: a repeated id and name, a new id with a name already taken, and an entry
    // without a factory. None of them may leave a trace, so the size stays 1.
    EXPECT_FALSE(registerCounter(table));
    EXPECT_FALSE(table.add({u"{00000000-0000-0000-0000-000000000001}", u"Counter", [] { return std::make_unique<Counter>(); }}));
    EXPECT_FALSE(table.add({u"{00000000-0000-0000-0000-000000000002}", u"NoFactory", nullptr}));
    EXPECT_EQ(table.size(), 1u);

    // Registered in capitals and asked for in small letters: class ids match without regard to
    // case, unlike names.
    auto byId = table.create(u"{48dd59b7-4ddf-4af0-b9ef-a36f45261837}");
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->idOfName(u"Add"), 1);
    EXPECT_NE(table.create(u"Counter"), nullptr);
    EXPECT_EQ(table.create(u"counter"), nullptr); // names are exact
    EXPECT_EQ(table.create(u"{FFFFFFFF-0000-0000-0000-000000000000}"), nullptr);
}

} // namespace
