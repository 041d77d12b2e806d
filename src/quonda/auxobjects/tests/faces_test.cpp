// The data centre's dispatch faces as outside callers see them: every member's number, name,
// kind and arguments and every event, compared with the lists kept in faces/.
#include "auxfixture.h"

#include "quonda/auxobjects/historyaux.h"
#include "quonda/auxobjects/nmessage.h"
#include "quonda/auxobjects/ovdebug.h"
#include "quonda/auxobjects/ovquote.h"
#include "quonda/auxobjects/qtegrpaux.h"
#include "quonda/auxobjects/quoteaux.h"
#include "quonda/auxobjects/symbolaux.h"
#include "quonda/auxobjects/tickaux.h"
#include "quonda/cloudsync/cloudssyn.h"
#include "quonda/quotes/quoteregistry.h"

#include "platform/tests/dispatch_face.h"

namespace {

using platform::Variant;

using platform::testing::Face;

// The parameter pairs a class id with the name of its list; the base fixture supplies the filled
// class table.
class FaceTest : public auxtest::AuxTest, public ::testing::WithParamInterface<Face> {};

TEST_P(FaceTest, ListsTheKeptMembersAndEvents)
{
    // Created without OcxHandle, so the full member list has to stand as soon as the constructor
    // has run.
    const std::unique_ptr<platform::Dispatch> object = classes.create(GetParam().clsid);
    ASSERT_NE(object, nullptr);
    // The list name picks the file: "SymbolAux" is compared with faces/SymbolAux.txt.
    EXPECT_TRUE(platform::testing::faceMatches(*object, std::string("faces/") + GetParam().list + ".txt"));
}

// A new class needs an entry here and a list file. The last argument names each case after its
// list, so list names must be unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(Quonda, FaceTest,
                         ::testing::Values(Face{quonda::CQuondaCtrl::kClsid, "QuondaCtrl"},
                                           Face{quonda::CQuoteAux::kClsid, "QuoteAux"},
                                           Face{quonda::CSymbolAux::kClsid, "SymbolAux"},
                                           Face{quonda::CQtegrpAux::kClsid, "QtegrpAux"},
                                           Face{quonda::CNMessage::kClsid, "NMessage"},
                                           Face{quonda::COVQuote::kClsid, "OVQuote"},
                                           Face{quonda::COVDebug::kClsid, "OVDebug"},
                                           Face{quonda::CHistoryAux::kClsid, "HistoryAux"},
                                           Face{quonda::CTickAux::kClsid, "TickAux"},
                                           Face{quonda::CCloudsSyn::kClsid, "CloudsSyn"}),
                         [](const auto& info) { return std::string(info.param.list); });

// An outside caller's use of each object: members reached by number and by name alone.
class CallerTest : public auxtest::AuxTest {
protected:
    // Leaves OcxHandle unset, unlike make(), so that the tests can put it themselves. EXPECT_NE is
    // used because the ASSERT macros work only in functions returning void.
    std::unique_ptr<platform::Dispatch> object(const char16_t* clsid)
    {
        std::unique_ptr<platform::Dispatch> o = classes.create(clsid);
        EXPECT_NE(o, nullptr);
        return o;
    }
    // Puts the number by member number and reads it back by name and by member number.
    void roundTrip(platform::Dispatch& o, platform::DISPID id, const char16_t* name, int64_t value)
    {
        // Checking the name's number first shows whether a later mismatch comes from the numbering
        // or from the stored value.
        EXPECT_EQ(o.idOfName(name), id);
        EXPECT_EQ(o.put(id, Variant(value)), platform::S_OK);
        Variant back;
        EXPECT_EQ(o.invoke(o.idOfName(name), platform::InvokeKind::PropertyGet, {}, &back), platform::S_OK);
        EXPECT_EQ(back.toInt64(), value);
        EXPECT_EQ(o.get(id).toInt64(), value);
    }
};

TEST_F(CallerTest, TheControlAndTheReadersOfOneSymbol)
{
    // Member numbers are written out as literals, since outside callers hold them that way;
    // renumbering a member makes this test fail.
    roundTrip(*ctrl, 4, u"HostPort", 7001);
    EXPECT_EQ(ctrl->call(u"GetHandle").toInt64(), ctrl->GetHandle());

    _SINFO* s = addSymbol("2330", 1, 0xFFFF, "TSMC");
    const int64_t ocx = ctrl->GetHandle();
    const int64_t handle = quotes::ToHandle(s);
    auto symbol = object(quonda::CSymbolAux::kClsid);
    // OcxHandle goes first because putting Handle looks up the companion records through the
    // control.
    roundTrip(*symbol, 1, u"OcxHandle", ocx);
    roundTrip(*symbol, 2, u"Handle", handle);
    EXPECT_EQ(symbol->get(symbol->idOfName(u"Exch")).toInt64(), 1);
    EXPECT_EQ(symbol->get(6).toBstr(), u"2330");

    auto quote = object(quonda::CQuoteAux::kClsid);
    // The numbers are the reverse of SymbolAux's: here OcxHandle is 2 and Handle is 1.
    roundTrip(*quote, 2, u"OcxHandle", ocx);
    const Variant reg = ctrl->call(u"RegSymbol", {Variant(uint16_t{1}), Variant(uint16_t{0xFFFF}), Variant(u"2330"),
                                                  Variant(uint16_t{0xFFFF})});
    // Stops the test here, as the next lines put the registration into Handle and read the symbol
    // through it.
    ASSERT_NE(reg.toInt64(), 0);
    roundTrip(*quote, 1, u"Handle", reg.toInt64());
    EXPECT_EQ(quote->call(u"GetSymbol").toBstr(), u"2330");

    for (const char16_t* clsid : {quonda::CQtegrpAux::kClsid, quonda::CNMessage::kClsid, quonda::CHistoryAux::kClsid,
                                  quonda::CTickAux::kClsid, quonda::CCloudsSyn::kClsid})
        roundTrip(*object(clsid), 1, u"OcxHandle", ocx);
    auto history = object(quonda::CHistoryAux::kClsid);
    EXPECT_EQ(history->get(history->idOfName(u"Count")).toInt64(), 0); // no history bound yet
    auto sync = object(quonda::CCloudsSyn::kClsid);
    roundTrip(*sync, 5, u"HostPort", 8012);
}

TEST_F(CallerTest, TheScriptsQuoteAndLogObjects)
{
    addSymbol("2330", 1, 0xFFFF, "TSMC");
    auto quote = object(quonda::COVQuote::kClsid);
    // Plain integers are passed, where the control's RegSymbol above got 16-bit values; both forms
    // must convert. The object gets no OcxHandle, yet it has to find the symbol added to the
    // fixture's control.
    const Variant reg = quote->call(u"RegSymbol", {Variant(1), Variant(65535), Variant(u"2330")});
    ASSERT_NE(reg.toInt64(), 0);
    // Reading back the name shows that the registration leads to the record added above.
    EXPECT_EQ(quote->call(3, {reg, Variant(0)}).toBstr(), u"TSMC");
    quote->call(u"CloseSymbol", {reg});

    auto log = object(quonda::COVDebug::kClsid);
    Variant result;
    // Only the call results are checked, once by name and once by number; what the log holds is
    // not looked at.
    EXPECT_EQ(log->invoke(log->idOfName(u"ClearLog"), platform::InvokeKind::Method, {}, &result), platform::S_OK);
    EXPECT_EQ(log->invoke(3, platform::InvokeKind::Method, {}, &result), platform::S_OK);
}

} // namespace
