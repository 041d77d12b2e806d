/*
 * Checks that the wrapper windows and Aux drivers turn their C++ calls into the right DISPID
 * calls, with fakes standing in for the controls. registerFake puts factories in the process-wide
 * class table, Create on a wrapper makes a FakeObject through them, and g_lastCreated hands that
 * object to the test. The test then sets answers in results or behaviour in actions, calls the
 * wrapper and reads what arrived in calls. Because each Create overwrites g_lastCreated, a test
 * must take the pointer before it creates the next control. Other tests go the opposite way, with
 * events fired by the fake or calls made through a wrapper's address().
 */
#include "shell_fixture.h"

#include "ordaxis/drivers/cdordaxis.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/drivers/order_drivers.h"
#include "platform/classtable.h"
#include "plotrix/drivers/aux_drivers.h"
#include "plotrix/drivers/cdplotrix.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/drivers/quonda_lookup.h"
#include "quonda/drivers/quondactrl_ids.h"
#include "tessel/shell/window_state.h"

#include <functional>
#include <map>
#include <vector>

using namespace tessel;
using platform::Bstr;
using platform::DISPID;
using platform::InvokeKind;
using platform::Variant;
using platform::VarType;

namespace {

// One recorded call. args holds the Variants, but a by-reference one still points at the caller's
// memory, so it may be followed only while that memory lives. A property read leaves args empty; a
// property write puts the new value in args[0].
struct Call {
    DISPID id;
    InvokeKind kind;
    std::vector<Variant> args;
};

// A control or Aux object that records every call and answers from a table. Members are
// methods unless listed as properties.
class FakeObject : public platform::Dispatch {
public:
    // Each pair in methods is a DISPID and its argument count. Member names are built from the id,
    // last digit first, so that different ids get different names: method 12 becomes "M2b" (12 %
    // 10 = 2, 12 / 10 = 1) and property 13 becomes "P3b".
    FakeObject(std::vector<std::pair<DISPID, std::size_t>> methods, std::vector<DISPID> properties = {})
    {
        for (auto [id, count] : methods) {
            // The handler captures this, so a copied FakeObject would go on recording into the
            // original. id = id makes a real variable of the structured binding, which a C++17
            // lambda cannot capture by name.
            addMethod(id, u"M" + std::u16string(1, char16_t(u'0' + id % 10)) + std::u16string(1, char16_t(u'a' + id / 10)), count,
                      [this, id = id](platform::Args args) {
                          calls.push_back({id, InvokeKind::Method, {args.begin(), args.end()}});
                          // The action runs after the call is recorded but before the answer is
                          // read, so it can set results[id] for the very call it serves. The
                          // kGetHInfo action in the commodity test depends on this order.
                          if (auto it = actions.find(id); it != actions.end())
                              it->second(args);
                          // An id without a prepared answer gets a default Variant, which
                          // operator[] inserts here.
                          return results[id];
                      });
        }
        for (DISPID id : properties) {
            addProperty(
                id, u"P" + std::u16string(1, char16_t(u'0' + id % 10)) + std::u16string(1, char16_t(u'a' + id / 10)),
                [this, id] {
                    calls.push_back({id, InvokeKind::PropertyGet, {}});
                    return results[id];
                },
                [this, id](const Variant& v) {
                    calls.push_back({id, InvokeKind::PropertyPut, {v}});
                    // A written value becomes the answer to later reads of the same id, replacing
                    // whatever the test had prepared.
                    results[id] = v;
                    return true;
                });
        }
    }

    // Lets a test raise an event from the control's side, since the wrappers only listen.
    void fire(DISPID id, std::initializer_list<Variant> args) { fireEvent(id, args); }

    // In order of arrival. The object never clears it, so a test that counts or indexes the calls
    // of one step empties it first.
    std::vector<Call> calls;
    // Answers by DISPID, one table for methods and properties alike, so an id must not be used as
    // both with different answers.
    std::map<DISPID, Variant> results;
    std::map<DISPID, std::function<void(platform::Args)>> actions;
};

// The newest fake made by a registered factory; one built directly in a test does not appear here.
// It owns nothing and dangles once the control's owner releases the object.
FakeObject* g_lastCreated = nullptr;

void registerFake(const char16_t* clsid, const char16_t* name, std::vector<std::pair<DISPID, std::size_t>> methods)
{
    // The factory copies methods because the table keeps it after this function has returned and
    // can run it for every Create.
    platform::ClassTable::process().add({clsid, name, [methods] {
                                             auto object = std::make_unique<FakeObject>(methods);
                                             // Taken before the move below, which leaves object
                                             // null.
                                             g_lastCreated = object.get();
                                             return std::unique_ptr<platform::Dispatch>(std::move(object));
                                         }});
}

// Reduces a call to its argument types, so that a right value in the wrong width, such as VT_I4
// where VT_I8 is expected, still fails the comparison.
std::vector<VarType> types(const Call& c)
{
    std::vector<VarType> t;
    for (const Variant& v : c.args)
        t.push_back(v.type());
    return t;
}

class ControlsTest : public ShellTest {
protected:
    // googletest runs this once, before the suite's first test, so the tests share the
    // registrations while each Create still gets a fresh fake.
    static void SetUpTestSuite()
    {
        registerFake(ordaxis::ctrl::kClsid, u"Test.Ordaxis",
                     {{ordaxis::ctrl::kInit, 0}, {ordaxis::ctrl::kGetHandle, 0}, {ordaxis::ctrl::kSetQuoteOcxHandle, 1},
                      {ordaxis::ctrl::kPointValueOrder, 9}, {ordaxis::ctrl::kSetOrderPath, 1},
                      {ordaxis::ctrl::kRequestStoryHinfo, 0}, {ordaxis::ctrl::kKtPreTranslateMessage, 1},
                      {ordaxis::ctrl::kAccQuery, 1}, {ordaxis::ctrl::kGetData, 1}});
        // These ids are plain numbers: the tests below reach 4 through SetAppType, 7 through
        // SetQuoteOcxHandle and 12 through GetBkColor.
        registerFake(plotrix::CDPlotrix::kClsid, u"Test.Plotrix", {{4, 1}, {6, 0}, {7, 1}, {12, 0}});
        registerFake(quonda::CDQuonda::kClsid, u"Test.Quonda",
                     {{quonda::quondactrl::kConnectServer, 2}, {quonda::quondactrl::kGetServerTime64, 0}, {quonda::quondactrl::kGetHInfo, 4}, {quonda::quondactrl::kCloseSymbol, 2},
                      {quonda::quondactrl::kRegSymbol2, 2}, {quonda::quondactrl::kGetHandle, 0}, {quonda::quondactrl::kFindCommoditySym, 3}, {quonda::quondactrl::kDelFindSymbolDlg, 1},
                      {quonda::quondactrl::kPauseHook, 1}, {quonda::quondactrl::kGetDataInfo, 4}});
    }
};

} // namespace

TEST_F(ControlsTest, WrappersCreateTheirControlThroughTheClassTable)
{
    // Declared before the wrappers so that it is destroyed after them. A QWidget deletes the
    // children it still has, and these children live on the stack.
    QWidget host;
    ordaxis::CDOrdaxis ordaxis;
    EXPECT_EQ(ordaxis.GetHandle(), 0);   // no control yet: calls do nothing
    ASSERT_TRUE(ordaxis.Create(u"", true, QRect(0, 0, 200, 100), &host, ordaxis::CDOrdaxis::kControlId));
    FakeObject* control = g_lastCreated;
    EXPECT_EQ(ordaxis.control(), control);
    // The literal pins the value of kControlId, so changing the constant fails here.
    EXPECT_EQ(ordaxis.controlId(), 61697);
    EXPECT_EQ(ordaxis.parentWidget(), &host);

    quonda::CDQuonda quonda;
    ASSERT_TRUE(quonda.Create(u"", false, QRect(), &host, quonda::CDQuonda::kControlId));
    EXPECT_TRUE(quonda.isHidden());
    EXPECT_NE(quonda.control(), ordaxis.control());
}

// Runs a table of wrapper calls against three fakes. Each row must cause exactly one method call,
// on the expected object, with the expected DISPID and argument types; the return values are
// checked inside the row's own lambda.
TEST_F(ControlsTest, CallsGoByDispidWithTheirParameterTypes)
{
    ordaxis::CDOrdaxis ordaxis;
    ASSERT_TRUE(ordaxis.Create(u"", true, QRect(), nullptr, ordaxis::CDOrdaxis::kControlId));
    FakeObject& o = *g_lastCreated;
    plotrix::CDPlotrix plotrix;
    ASSERT_TRUE(plotrix.Create(u"A0001", true, QRect(), nullptr, plotrix::CDPlotrix::kFirstControlId));
    FakeObject& p = *g_lastCreated;
    quonda::CDQuonda quonda;
    ASSERT_TRUE(quonda.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    FakeObject& q = *g_lastCreated;

    // The answers must be in place before the rows run, because the EXPECT_EQ inside each lambda
    // compares the wrapper's converted return value with them.
    o.results[ordaxis::ctrl::kPointValueOrder] = Variant(int32_t(7));
    o.results[ordaxis::ctrl::kAccQuery] = Variant(Bstr(u"A1|B2"));
    q.results[quonda::quondactrl::kConnectServer] = Variant(true);
    q.results[quonda::quondactrl::kGetHInfo] = Variant(int64_t(0x7000));
    q.results[quonda::quondactrl::kGetDataInfo] = Variant(Bstr(u"x=1"));
    p.results[12] = Variant(uint32_t(0x00FFEEDD));

    const char price[] = "123.5";
    const struct {
        std::function<void()> call;
        FakeObject* object;
        DISPID id;
        // The types follow the C++ parameters: a char travels as VT_I1, a char16_t text as
        // VT_BSTR, and a narrow text or an out pointer as VT_BYREF.
        std::vector<VarType> args;
    } cases[] = {
        {[&] { ordaxis.Init(); }, &o, ordaxis::ctrl::kInit, {}},
        {[&] { ordaxis.SetQuoteOcxHandle(quonda.address()); }, &o, ordaxis::ctrl::kSetQuoteOcxHandle, {platform::VT_I8}},
        {[&] { EXPECT_EQ(ordaxis.PointValueOrder(0x7000, 'S', 1, 'B', price, 3, "", "", 0), 7); }, &o,
         ordaxis::ctrl::kPointValueOrder,
         {platform::VT_I8, platform::VT_I1, platform::VT_I1, platform::VT_I1, platform::VT_BYREF, platform::VT_UI4,
          platform::VT_BYREF, platform::VT_BYREF, platform::VT_I1}},
        {[&] { ordaxis.SetOrderPath("/data/Order/"); }, &o, ordaxis::ctrl::kSetOrderPath, {platform::VT_BYREF}},
        {[&] { EXPECT_EQ(ordaxis.AccQuery(1), u"A1|B2"); }, &o, ordaxis::ctrl::kAccQuery, {platform::VT_I1}},
        {[&] { ordaxis.KtPreTranslateMessage(0x1234); }, &o, ordaxis::ctrl::kKtPreTranslateMessage, {platform::VT_UI8}},
        {[&] { plotrix.SetAppType(0x48); }, &p, 4, {platform::VT_I4}},
        {[&] { EXPECT_EQ(plotrix.GetBkColor(), 0x00FFEEDDu); }, &p, 12, {}},
        {[&] { EXPECT_TRUE(quonda.ConnectServer(u"127.0.0.1", 9000)); }, &q, quonda::quondactrl::kConnectServer, {platform::VT_BSTR, platform::VT_UI4}},
        {[&] { EXPECT_EQ(quonda.GetHInfo(1, 0xFFFF, u"2330", nullptr), 0x7000); }, &q, quonda::quondactrl::kGetHInfo,
         {platform::VT_UI2, platform::VT_UI2, platform::VT_BSTR, platform::VT_BYREF}},
        {[&] { EXPECT_EQ(quonda.GetDataInfo(u"key", u"f", 44, 61), u"x=1"); }, &q, quonda::quondactrl::kGetDataInfo,
         {platform::VT_BSTR, platform::VT_BSTR, platform::VT_I4, platform::VT_I4}},
    };
    for (const auto& c : cases) {
        // Creating or wiring the controls and the earlier rows may have left calls behind; without
        // this, calls[0] would not be the call of this row.
        c.object->calls.clear();
        c.call();
        // ASSERT rather than EXPECT, since the lines below index calls[0].
        ASSERT_EQ(c.object->calls.size(), 1u) << c.id;
        EXPECT_EQ(c.object->calls[0].id, c.id);
        EXPECT_EQ(c.object->calls[0].kind, InvokeKind::Method);
        EXPECT_EQ(types(c.object->calls[0]), c.args) << c.id;
    }
    // A narrow text goes by reference, as the caller's own bytes.
    o.calls.clear();
    ordaxis.PointValueOrder(1, 0, 0, 0, price, 1, "", "", 0);
    // Compares addresses, not contents: argument 4 is the fifth parameter, price, and a copy of
    // "123.5" would fail. The caller's buffer must therefore stay valid for the length of the
    // call.
    EXPECT_EQ(o.calls[0].args[4].toPointer(), static_cast<const void*>(price));
}

// Follows an event from the fake to the handler registered on the wrapper's events(). The handler
// sees the arguments in the order in which they were fired.
TEST_F(ControlsTest, EventsComeBackThroughTheSink)
{
    quonda::CDQuonda quonda;
    ASSERT_TRUE(quonda.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    FakeObject& q = *g_lastCreated;
    std::vector<std::int64_t> seen;
    quonda.events().on(quonda::quondactrl::kOnQuoteNotice, [&](platform::Args args) {
        for (const Variant& v : args)
            seen.push_back(v.toInt64());
    });
    // The arguments have 16, 64 and 32 bits; toInt64 brings them to one width so that they fit one
    // list.
    q.fire(quonda::quondactrl::kOnQuoteNotice, {Variant(int16_t(4097)), Variant(int16_t(2)), Variant(int64_t(0)), Variant(int32_t(0))});
    q.fire(99, {Variant(int32_t(5))});   // no handler: ignored
    EXPECT_EQ(seen, (std::vector<std::int64_t>{4097, 2, 0, 0}));
}

// Follows the address a host hands to a chart: SetQuoteOcxHandle gives the chart fake the address
// of the quonda window, the fake calls GetHandle on it, and the window passes that on to the
// data-centre fake, which answers 0xD0C0.
TEST_F(ControlsTest, AChartControlReachesTheDataCentreThroughTheHostsWindow)
{
    quonda::CDQuonda quonda;
    ASSERT_TRUE(quonda.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    // g_lastCreated is still the data centre here; after chart.Create below it is the chart.
    g_lastCreated->results[quonda::quondactrl::kGetHandle] = Variant(int64_t(0xD0C0));
    plotrix::CDPlotrix chart;
    ASSERT_TRUE(chart.Create(u"A0002", true, QRect(), nullptr, plotrix::CDPlotrix::kFirstControlId + 1));
    FakeObject& c = *g_lastCreated;

    // What a chart control does with the address it is given: call GetHandle through it.
    std::int64_t dataCentre = 0;
    c.actions[7] = [&](platform::Args args) {
        auto* site = static_cast<platform::Dispatch*>(args[0].toPointer());
        dataCentre = site->call(quonda::quondactrl::kGetHandle).toInt64();
    };
    // The action runs inside this call, so dataCentre is already set when it returns.
    chart.SetQuoteOcxHandle(quonda.address());
    EXPECT_EQ(dataCentre, 0xD0C0);
}

// Sends three method calls through the window's address and checks that the id, the arguments and
// the result pass unchanged in both directions.
TEST_F(ControlsTest, TheSymbolSearchAndTheHookPauseReachTheDataCentreThroughTheHostsWindow)
{
    quonda::CDQuonda quonda;
    ASSERT_TRUE(quonda.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    FakeObject& q = *g_lastCreated;
    q.results[quonda::quondactrl::kFindCommoditySym] = Variant(int32_t(3));
    q.results[quonda::quondactrl::kDelFindSymbolDlg] = Variant(int32_t(1));
    q.results[quonda::quondactrl::kPauseHook] = Variant(true);
    // What the trading control does with the address it is given.
    auto* site = reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(quonda.address()));
    // Only its address travels, as a 64-bit number. No action is set for kFindCommoditySym, so
    // nothing writes through it and the test compares just the number.
    std::int64_t* found = nullptr;
    const struct {
        DISPID id;
        std::vector<Variant> args;
        Variant result;
    } cases[] = {
        {quonda::quondactrl::kFindCommoditySym, {Variant(Bstr(u"TX")), Variant(int32_t(100)), Variant(int64_t(reinterpret_cast<std::intptr_t>(&found)))},
         Variant(int32_t(3))},
        {quonda::quondactrl::kDelFindSymbolDlg, {Variant(int64_t(0x4242))}, Variant(int32_t(1))},
        {quonda::quondactrl::kPauseHook, {Variant(true)}, Variant(true)},
    };
    for (const auto& c : cases) {
        q.calls.clear();
        Variant result;
        // invoke reports its status apart from the method's result, so both are checked: S_OK
        // alone would not show that the answer came back.
        ASSERT_EQ(site->invoke(c.id, InvokeKind::Method, c.args, &result), platform::S_OK) << c.id;
        EXPECT_TRUE(result == c.result) << c.id;
        ASSERT_EQ(q.calls.size(), 1u) << c.id;
        EXPECT_EQ(q.calls[0].id, c.id);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(q.calls[0].args.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i)
            EXPECT_TRUE(q.calls[0].args[i] == c.args[i]) << c.id << " argument " << i;
    }
}

// Saves a commodity handle as a reference read from the symbol object, then loads it again through
// GetHInfo. Handle 0x5000 goes out as ("2330", 1, 0) and must come back as 0x5000.
TEST_F(ControlsTest, CommodityReferencesThroughSymbolAuxAndGetHInfo)
{
    quonda::CDQuonda quonda;
    ASSERT_TRUE(quonda.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    FakeObject& q = *g_lastCreated;
    // The data centre knows one commodity: handle 0x5000 is ("2330", 1, 0).
    q.actions[quonda::quondactrl::kGetHInfo] = [&](platform::Args a) {
        const bool known = a[0].toInt64() == 1 && a[1].toInt64() == 0 && a[2].toBstr() == u"2330";
        // Replaces the answer on each call, so an unknown reference yields 0 even after a known
        // one gave 0x5000.
        q.results[quonda::quondactrl::kGetHInfo] = Variant(int64_t(known ? 0x5000 : 0));
    };
    FakeObject symbolAux({}, {quonda::symbolaux::kOcxHandle, quonda::symbolaux::kHandle, quonda::symbolaux::kExch, quonda::symbolaux::kSExch, quonda::symbolaux::kSymbol});
    // The fake does not link these values to Handle: it reports the same symbol and numbers
    // whichever handle was put last.
    symbolAux.results[quonda::symbolaux::kSymbol] = Variant(Bstr(u"2330"));
    symbolAux.results[quonda::symbolaux::kExch] = Variant(uint16_t(1));
    symbolAux.results[quonda::symbolaux::kSExch] = Variant(uint16_t(0));

    // Declared before state and so destroyed after it, because state is given its address.
    quonda::QuondaCommodityLookup lookup(quonda, &symbolAux);
    WindowState state([] { return std::string("UserSeg1.dat"); });
    state.setCommodityLookup(&lookup);
    ASSERT_TRUE(state.saveHInfo(4, 0, u"", 0x5000));
    ASSERT_FALSE(symbolAux.calls.empty());
    EXPECT_EQ(symbolAux.calls[0].kind, InvokeKind::PropertyPut);   // Handle is put first
    EXPECT_EQ(symbolAux.calls[0].id, quonda::symbolaux::kHandle);
    EXPECT_EQ(symbolAux.calls[0].args[0].toInt64(), 0x5000);
    EXPECT_EQ(state.loadHInfo(4, 0, u""), 0x5000);

    // A code the record cannot hold is refused; handle 0 never binds the object.
    symbolAux.calls.clear();
    EXPECT_FALSE(state.saveHInfo(4, 0, u"", 0));
    EXPECT_TRUE(symbolAux.calls.empty());
    // A code of 40 characters. As the fake reports it for any handle, 0x6000 needs no set-up of
    // its own.
    symbolAux.results[quonda::symbolaux::kSymbol] = Variant(Bstr(40, u'X'));
    EXPECT_FALSE(state.saveHInfo(4, 0, u"Long", 0x6000));
}

// Calls five driver classes against one fake. That works because no id is used here as a method by
// one driver and as a property by another.
TEST_F(ControlsTest, AuxDriversCallTheirDispids)
{
    FakeObject aux({{2, 3}, {3, 1}, {6, 0}, {8, 2}, {14, 1}, {15, 1}, {16, 2}, {17, 2}}, {4, 5, 7, 9, 13, 19});
    aux.results[2] = Variant(Bstr(u"Sector"));
    aux.results[7] = Variant(int32_t(12));
    aux.results[13] = Variant(true);
    // The grid and report windows' handles come back through the second argument.
    aux.actions[16] = [](platform::Args a) {
        // toPointer reports through ok whether the argument held a pointer. On a mismatch nothing
        // is written, and the driver's result then fails the comparison with 0x77.
        bool ok = false;
        if (auto* out = static_cast<std::int64_t*>(a[1].toPointer(&ok)); ok && out)
            *out = 0x77;
    };
    aux.actions[17] = [](platform::Args a) {
        bool ok = false;
        // A different value from the one for id 16, so that a mix-up of DlgNOrder and DlgNReport
        // shows in the returned handle as well as in the id.
        if (auto* out = static_cast<std::int64_t*>(a[1].toPointer(&ok)); ok && out)
            *out = 0x88;
    };
    // Serves as the output of EnumClassify and, further down, as a one-element array for
    // SetMaketSymList.
    std::int64_t classify = 0;
    const struct {
        std::function<void()> call;
        DISPID id;
        InvokeKind kind;
    } cases[] = {
        {[&] { EXPECT_EQ(quonda::QtegrpAuxDriver(&aux).EnumClassify(true, u"", &classify), u"Sector"); }, quonda::qtegrpaux::kEnumClassify, InvokeKind::Method},
        {[&] { quonda::QtegrpAuxDriver(&aux).put_Handle(0x10); }, quonda::qtegrpaux::kHandle, InvokeKind::PropertyPut},
        {[&] { quonda::QtegrpAuxDriver(&aux).UpDate(); }, quonda::qtegrpaux::kUpDate, InvokeKind::Method},
        {[&] { EXPECT_EQ(quonda::QtegrpAuxDriver(&aux).get_SymCount(), 12); }, quonda::qtegrpaux::kSymCount, InvokeKind::PropertyGet},
        {[&] { quonda::QtegrpAuxDriver(&aux).GetGrptp(0x10); }, quonda::qtegrpaux::kGetGrptp, InvokeKind::Method},
        {[&] { quonda::SymbolAuxDriver(&aux).get_Exch(); }, quonda::symbolaux::kExch, InvokeKind::PropertyGet},
        {[&] { plotrix::DetailQuoteAuxDriver(&aux).ItemChange(0x20); }, 3, InvokeKind::Method},
        {[&] { plotrix::DetailQuoteAuxDriver(&aux).LoadColFont(u"dark.skin"); }, 14, InvokeKind::Method},
        {[&] { plotrix::DrawTickAuxDriver(&aux).SetMaketSymList(&classify, 1); }, 8, InvokeKind::Method},
        {[&] { EXPECT_TRUE(plotrix::DrawTickAuxDriver(&aux).get_IsShowAve()); }, 13, InvokeKind::PropertyGet},
        {[&] { plotrix::DrawTickAuxDriver(&aux).get_AutoExp(); }, 19, InvokeKind::PropertyGet},
        {[&] { EXPECT_EQ(ordaxis::ComOrderDriver(&aux).DlgNOrder(0x40), 0x77); }, 16, InvokeKind::Method},
        {[&] { EXPECT_EQ(ordaxis::ComOrderDriver(&aux).DlgNReport(0x40), 0x88); }, 17, InvokeKind::Method},
    };
    for (const auto& c : cases) {
        aux.calls.clear();
        c.call();
        ASSERT_EQ(aux.calls.size(), 1u) << c.id;
        EXPECT_EQ(aux.calls[0].id, c.id);
        // The id alone is not enough, since reading and writing a property share one DISPID.
        EXPECT_EQ(aux.calls[0].kind, c.kind) << c.id;
    }
    EXPECT_EQ(plotrix::DrawTickAuxDriver(nullptr).get_IsShowLay(), false);   // no object: no call, no crash
}
