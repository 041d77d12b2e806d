// Order and deal replies merged into the order book, the texts the host receives for them, and
// the queries around them.
#include "client_fixture.h"

#include "brokel/order_record.h"
#include "brokel/wire/tag_table.h"

#include "platform/codepage.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Splits a host text at ';' and each piece at its first '@', keeping order and repeats, so
// "KeyNo@K1;Fordt@;" gives (KeyNo, K1) and (Fordt, ""). A piece without '@' becomes a key with an
// empty value. A ';' inside a value would end it early, so test messages must not contain one.
Fields keyValues(const std::string& text) {
    Fields out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find(';', pos);
        // For a last piece without ';', end is npos and the count is far larger than what is left;
        // substr cuts it to the end of the text.
        const std::string pair = text.substr(pos, end - pos);
        const auto at = pair.find('@');
        out.emplace_back(pair.substr(0, at), at == std::string::npos ? "" : pair.substr(at + 1));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// For a repeated key the last value wins. Looking up a missing key with [] gives "" and inserts
// it, so comparing with "" cannot tell an empty value from an absent key. Tests of absence use
// count(), before any [] on that key.
std::map<std::string, std::string> asMap(const std::string& text) {
    std::map<std::string, std::string> out;
    for (auto& [k, v] : keyValues(text)) out[k] = v;
    return out;
}

// A status word as the host receives it: in the system code page.
std::string narrow(std::u16string_view text) { return platform::toNarrow(text); }

// Ends in ';' so that further tags can be joined straight on. SetUp makes this account known to
// the client, and replies built on it belong to that account.
const std::string kAccount = "4=B1;5=A1;48=T;";
// The base order of most tests here: key K1, sheet S01, number N1, 10 of symbol 2330 bought at
// 600. The closing ';' lets a test append a tag, as with "101=IOC;".
const std::string kNew = "1=1;2=1;" + kAccount + "6=I;9=K1;10=S01;104=N1;12=C;13=2330;14=10;16=S600;17=B;24=Y;19=20240102;20=93000;21=20240102;181=LMT;";

class BookTest : public ClientTest {
protected:
    // The language is set before the base set-up runs, so it is in place for whatever that
    // creates. The two account replies come next, and the recorder is cleared last so that a test
    // sees just the events it causes itself.
    void SetUp() override {
        setenv("TESSEL_UI_LANGUAGE", "1028", 1);
        ClientTest::SetUp();
        receive(frameOf("1=9;2=1;" + kAccount) + frameOf("1=9;2=1;59=1;"));
        Recorder::instance().clear();
    }
    // Removes the variable after the base tear-down, which also undoes the other language one test
    // sets, so nothing leaks into later tests of the same process.
    void TearDown() override {
        ClientTest::TearDown();
        unsetenv("TESSEL_UI_LANGUAGE");
    }
    // Copies the recorded texts of one kind in the order they came, counted from the last clear().
    // Being copies, they outlive the next clear().
    std::vector<std::string> texts(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : Recorder::instance().of(kind)) out.push_back(e.text);
        return out;
    }
    // The count check records a failure but goes on, so a caller must already have put an entry in
    // the book. The reference points at the book's own entry and shows later merges.
    const brokel::OrderEntry& only() {
        EXPECT_EQ(client->orderBook().entries().size(), 1u);
        return *client->orderBook().entries().front();
    }
};

} // namespace

// One reply produces two texts: first that of the reply alone (ReportFlag 6), then that of the
// order as the book now holds it (ReportFlag 3). Later tests rely on this order when they take
// front() or back().
TEST_F(BookTest, NewOrderReportGivesTheSingleCopyTextThenTheOrderText) {
    receive(frameOf(kNew));
    const auto reports = texts("report");
    ASSERT_EQ(reports.size(), 2u);
    // The part before ReportFlag is compared as one string because it pins key order as well as
    // values: Fordt and OrderInfo are absent from the reply, yet their keys are written with
    // nothing after '@'.
    EXPECT_EQ(reports[0].substr(0, reports[0].find("ReportFlag")),
              "KeyNo@K1;TranType@C;BranchNo@B1;Account@A1;Symbol@2330;BuySell@B;Fordt@;Prcml@LMT;OrderInfo@;");
    auto single = asMap(reports[0]);
    auto order = asMap(reports[1]);
    EXPECT_EQ(single["ReportFlag"], "6");
    EXPECT_EQ(order["ReportFlag"], "3");
    EXPECT_EQ(order["tprice"], "600");
    EXPECT_EQ(order["tqty"], "10");
    EXPECT_EQ(order["uqty"], "10");
    EXPECT_EQ(order["Msg"], "-");
    EXPECT_EQ(order["statusstr"], narrow(u"委託成功"));
    EXPECT_EQ(order["mExch"], "1");
    EXPECT_EQ(order["sExch"], "-1");
    EXPECT_EQ(order["extratype1"], " ");
    EXPECT_EQ(single["cqty"], "0");
    EXPECT_EQ(single.count("aprice"), 0u) << "a real-time report carries no aprice";
    // The keys come in their fixed order.
    const Fields fields = keyValues(reports[1]);
    // The key order is taken from the pair list, since the map sorts its keys and would hide a
    // change of order.
    std::vector<std::string> keys;
    for (const auto& f : fields) keys.push_back(f.first);
    const std::vector<std::string> expected = {"KeyNo", "TranType", "BranchNo", "Account", "Symbol", "BuySell", "Fordt",
        "Prcml", "OrderInfo", "ReportFlag", "lType", "Status", "scoden", "OrderSheet", "Msg", "sname", "Cdi", "mExch",
        "sExch", "OrderNo", "tprice", "tqty", "cqty", "ocqty", "lqty", "eqty", "mqty", "aqty", "bqty", "uqty", "valid",
        "kdate", "ktime", "bdate", "btime", "ttime", "stoptp", "stopprc", "rcvrprc", "extratype1", "statusstr"};
    EXPECT_EQ(keys, expected);
    const auto& e = only();
    EXPECT_EQ(e.AcceptedRow, 0);
    // Two texts went to the host, but the reply is logged once.
    EXPECT_EQ(client->orderBook().reportLog().size(), 1u);
}

// A stop order's condition is named by the field description of its stop type: both keys come
// after extratype1 (the deal text: after rcvrprc) and before the spread's times.
TEST_F(BookTest, StopConditionKeysNameTheStopTypeFromTheFieldDescriptions) {
    // Descriptions are looked up by tag and value together: 131 names the tag being described, 132
    // its value and 53 the words. They are received before the orders, whose texts need them.
    const std::string touch = narrow(u"觸價");
    receive(frameOf("1=2;2=26;131=214;132=2;53=" + touch + ";67=1;"));
    receive(frameOf("1=2;2=26;131=101;132=5;53=Other;67=1;")); // the same code described for another tag
    receive(frameOf("1=2;2=26;131=214;132=0;53=None;67=1;"));  // no stop type, though described
    // Leaves out key and order number; each case adds its own, so the four cases make four
    // separate orders instead of merging into one.
    const std::string stop = "1=1;2=1;" + kAccount + "6=I;12=F;13=TXFA4;14=1;16=S0;17=B;24=Y;19=20240102;20=93000;21=20240102;181=MKT;";
    // K1 has both prices, so stopcondstr is the words, S17500, two spaces and S17520; the S and
    // the 02 of its tag 102 become mttype and ftimes. K2 has no second price, and its spaces go
    // too. Type 5 is described for tag 101 alone and type 0 means no stop, so K3 and K4 get
    // neither condition key.
    const struct {
        std::string fields;
        std::string tail; // the report text from stoptp on
    } cases[] = {
        {"9=K1;104=N1;214=2;216=S17500;217=S17520;102=O 0  0S021;",
         "stoptp@2;stopprc@S17500;rcvrprc@S17520;extratype1@ ;stopcond@" + touch + ";stopcondstr@" + touch +
             " S17500  S17520;ftimes@02;mttype@S;statusstr@" + narrow(u"委託成功") + ";"},
        {"9=K2;104=N2;214=2;216=S17500;",
         "stoptp@2;stopprc@S17500;rcvrprc@;extratype1@ ;stopcond@" + touch + ";stopcondstr@" + touch + " S17500;statusstr@" +
             narrow(u"委託成功") + ";"},
        {"9=K3;104=N3;214=5;216=S17500;",
         "stoptp@5;stopprc@S17500;rcvrprc@;extratype1@ ;statusstr@" + narrow(u"委託成功") + ";"},
        {"9=K4;104=N4;214=0;216=S17500;", "stoptp@0;stopprc@S17500;rcvrprc@;extratype1@ ;statusstr@" + narrow(u"委託成功") + ";"},
    };
    for (const auto& c : cases) {
        Recorder::instance().clear();
        receive(frameOf(stop + c.fields));
        const auto reports = texts("report");
        // Asserted, not expected, because the lines below index both texts.
        ASSERT_EQ(reports.size(), 2u) << c.fields;
        // The single copy's text is the same but for its empty extratype1.
        std::string copyTail = c.tail;
        // 13 is the length of "extratype1@ ;": ten letters and digits, '@', the blank and ';'.
        // Each tail contains that piece, so find() does not miss.
        copyTail.replace(copyTail.find("extratype1@ ;"), 13, "extratype1@;");
        EXPECT_EQ(reports[0].substr(reports[0].find("stoptp@")), copyTail) << c.fields;
        EXPECT_EQ(reports[1].substr(reports[1].find("stoptp@")), c.tail) << c.fields;
    }

    // The deal text of the first order: after rcvrprc, before the times and the status.
    Recorder::instance().clear();
    // The deal carries no tag 214, 216 or 217; the stop keys in the second text come from the
    // order already in the book. Its quantity of 1 fills the order of 1, which gives the full-fill
    // status.
    receive(frameOf("1=1;2=2;" + kAccount + "9=K1;104=N1;12=F;13=TXFA4;17=B;16=S17530;21=20240102;34=1;36=T1;38=1;"));
    const auto deals = texts("deal");
    ASSERT_EQ(deals.size(), 2u);
    const std::string& whole = deals[1];
    EXPECT_EQ(whole.substr(whole.find("stoptp@")),
              "stoptp@2;stopprc@S17500;rcvrprc@S17520;stopcond@" + touch + ";stopcondstr@" + touch +
                  " S17500  S17520;ftimes@02;mttype@S;statusstr@" + narrow(u"全部成交") + ";tmno@1;");
    EXPECT_EQ(asMap(deals[0]).count("stopcond"), 0u) << "the deal's own copy carries no stop type";
}

// A deal gives two texts like a report does: the deal alone (ReportFlag 7), then the order with
// its deals added up (ReportFlag 4). Running totals such as mqty and uqty must be read from the
// second.
TEST_F(BookTest, DealsPartialFullAndRepeated) {
    receive(frameOf(kNew));
    Recorder::instance().clear();
    // Sequence number (tag 36) and quantity (tag 38) are left open, so the same deal can be sent
    // twice and must not count twice.
    const std::string deal = "1=1;2=2;" + kAccount + "9=K1;10=S01;104=N1;12=C;13=2330;17=B;16=S599;21=20240102;34=1;";
    receive(frameOf(deal + "36=T1;38=4;"));
    auto deals = texts("deal");
    ASSERT_EQ(deals.size(), 2u);
    auto single = asMap(deals[0]);
    auto whole = asMap(deals[1]);
    EXPECT_EQ(single["ReportFlag"], "7");
    // The deal's own text omits these keys altogether, hence count() and not a comparison with "".
    EXPECT_EQ(single.count("tseno"), 0u);
    EXPECT_EQ(single.count("tmno"), 0u);
    EXPECT_EQ(whole["ReportFlag"], "4");
    EXPECT_EQ(whole["tseno"], "T1");
    EXPECT_EQ(whole["mqty"], "4");
    EXPECT_EQ(whole["sqty"], "4");
    // 10 ordered less 4 filled leaves 6.
    EXPECT_EQ(whole["uqty"], "6");
    EXPECT_EQ(whole["mprice"], "599");
    EXPECT_EQ(whole["aprice"], "599.00");
    EXPECT_EQ(whole["statusstr"], narrow(u"部分成交"));
    EXPECT_EQ(whole["tmno"], "1");

    receive(frameOf(deal + "36=T1;38=4;")); // the same deal again replaces its row
    // Still 4 and not 8: the filled quantity follows from the distinct deals, not from the number
    // of replies received.
    EXPECT_EQ(only().Main.mqty, 4);
    EXPECT_EQ(only().Deals.size(), 1u);

    Recorder::instance().clear();
    // A new sequence number, T2, makes this a second deal: 4 + 6 = 10 fills the order, so uqty
    // falls to 0 and the status becomes a full fill.
    receive(frameOf("1=1;2=2;" + kAccount + "9=K1;10=S01;104=N1;12=C;13=2330;17=B;16=S601;21=20240102;34=1;36=T2;38=6;"));
    whole = asMap(texts("deal").back());
    EXPECT_EQ(whole["mqty"], "10");
    EXPECT_EQ(whole["uqty"], "0");
    EXPECT_EQ(whole["aprice"], "600.20"); // (4 x 599 + 6 x 601) / 10
    EXPECT_EQ(whole["statusstr"], narrow(u"全部成交"));
}

// Numbers of every length and sign are written in full (the digit count is worked out before
// the digits are written).
TEST_F(BookTest, NumbersOfTheTextsAtEveryLength) {
    // The values sit on both sides of many powers of ten, where a digit count is easily one off,
    // and reach both ends of a signed 32-bit integer.
    const std::vector<long long> values = {10, 99, 100, 999, 1000, 65535, 99999, 100000, 999999, 1000000, 9999999,
        10000000, 20240102, 99999999, 100000000, 536870912, 999999999, 1000000000, 2147483647, -1, -9, -10, -100,
        -99999999, -2147483647, -2147483648LL};
    int key = 100;
    for (const long long v : values) {
        Recorder::instance().clear();
        // A fresh key and order number for each value (K101, K102 and so on) make a new order each
        // time; with a shared key the values would merge into one entry.
        const std::string n = std::to_string(v), k = std::to_string(++key);
        receive(frameOf("1=1;2=1;" + kAccount + "6=I;9=K" + k + ";104=N" + k + ";12=C;13=2330;14=" + n +
                        ";16=S600;17=B;24=Y;19=" + n + ";20=93000;21=20240102;"));
        const auto reports = texts("report");
        ASSERT_EQ(reports.size(), 2u) << v;
        for (const auto& text : reports) {
            auto fields = asMap(text);
            EXPECT_EQ(fields["tqty"], n);
            EXPECT_EQ(fields["kdate"], n);
        }
    }
}

// A long server message makes the text longer than the room it started with: the text grows
// and stays whole.
TEST_F(BookTest, ATextWithALongMessageIsWhole) {
    const std::string message(2000, 'm');
    // The final ';' is taken off and put back by ";26=", so no empty pair comes between the
    // order's tags and the message.
    receive(frameOf(kNew.substr(0, kNew.size() - 1) + ";26=" + message + ";"));
    const auto reports = texts("report");
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& text : reports) {
        const Fields fields = keyValues(text);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(asMap(text)["Msg"], message);
        // Finding the first and the last key at their places shows that neither end was lost when
        // the text grew.
        EXPECT_EQ(fields.front().first, "KeyNo");
        EXPECT_EQ(fields.back().first, "statusstr");
    }
}

// The texts are built in one buffer kept by the client. A host that runs an event loop inside
// its report callback can take the next reply there: the text it is reading stays whole, and
// the nested reply's texts are complete too.
TEST_F(BookTest, AReplyTakenInsideAReportCallbackLeavesTheTextBeingReadWhole) {
    // Static, so that the lambda can use them without a capture. They outlive the test, which is
    // why each is set afresh before the callback is installed.
    static OrderClient* nestedClient;
    static std::string nestedBody;
    static std::vector<std::pair<std::string, std::string>> seen; // text on entry, text on return
    nestedClient = client.get();
    nestedBody = "1=1;2=1;" + kAccount + "6=I;9=K2;10=S02;104=N2;12=C;13=2317;14=3;16=S100;17=S;24=Y;19=20240102;"
                 "20=93001;21=20240102;181=LMT;";
    seen.clear();
    client->callbacks.orderReport = [](const char* text) {
        const std::string onEntry = text;
        // Just the first call finds the list empty. It reserves slot 0 before dispatching, so the
        // nested calls see a non-empty list and take the plain branch; without that, each call
        // would nest again.
        if (seen.empty()) {
            seen.emplace_back(); // taken before the nested reply so that it only nests once
            std::string body = nestedBody;
            // dispatch takes a bare body, without the frame that receive needs, and is given a
            // copy so that nestedBody keeps its text.
            nestedClient->dispatch(std::move(body));
            // Reads text again after the nested reply has been handled; if that reply had written
            // over the outer buffer, the two halves would differ. The slot is looked up anew
            // because the nested calls append to the vector and may move its elements.
            seen.front() = {onEntry, text};
            return;
        }
        seen.emplace_back(onEntry, text);
    };
    receive(frameOf(kNew));
    // Slot 0 is the outer single text, slots 1 and 2 are the nested K2 texts, and slot 3 is the
    // outer order text, sent once the first callback has returned.
    ASSERT_EQ(seen.size(), 4u) << "the outer reply's two texts with the nested reply's two between";
    for (const auto& [onEntry, onReturn] : seen) EXPECT_EQ(onEntry, onReturn);
    EXPECT_EQ(asMap(seen[0].first)["KeyNo"], "K1");
    EXPECT_EQ(asMap(seen[0].first)["ReportFlag"], "6");
    EXPECT_EQ(asMap(seen[1].first)["KeyNo"], "K2");
    EXPECT_EQ(asMap(seen[2].first)["KeyNo"], "K2");
    EXPECT_EQ(asMap(seen[2].first)["statusstr"], narrow(u"委託成功"));
    EXPECT_EQ(asMap(seen[3].first)["KeyNo"], "K1");
    EXPECT_EQ(asMap(seen[3].first)["ReportFlag"], "3");
    EXPECT_EQ(client->orderBook().entries().size(), 2u);
}

TEST_F(BookTest, DealBeforeItsOrderMakesAPlaceholderThatKeepsTheQuantity) {
    receive(frameOf("1=1;2=2;" + kAccount + "9=K1;10=S01;104=N1;12=C;13=2330;17=B;16=S599;21=20240102;34=1;36=T1;38=3;"));
    // The placeholder's key reads "--" although the deal carried K1. The order report that follows
    // is merged into the same entry and supplies the real key.
    EXPECT_STREQ(only().Main.KeyNo, "--");
    EXPECT_EQ(only().Main.mqty, 3);
    receive(frameOf(kNew));
    EXPECT_STREQ(only().Main.KeyNo, "K1");
    EXPECT_EQ(only().Main.mqty, 3);
    EXPECT_EQ(only().Main.tqty, 10);
    // 10 ordered less the 3 filled before the order was known.
    EXPECT_EQ(brokel::OrderBook::remainingQty(only()), 7);
}

TEST_F(BookTest, ChangeAndCancelRowsAndWhatRemains) {
    receive(frameOf(kNew));
    // On a change, tag 15 is the quantity taken off: 10 - 3 = 7 remain.
    receive(frameOf("1=1;2=1;" + kAccount + "6=C;9=K1;10=S01;104=N1;12=C;13=2330;14=10;15=3;24=Y;19=20240102;20=93100;21=20240102;192=N;"));
    EXPECT_EQ(brokel::OrderBook::remainingQty(only()), 7);
    Recorder::instance().clear();
    receive(frameOf("1=1;2=1;" + kAccount + "6=D;9=K1;10=S01;104=N1;12=C;13=2330;14=10;15=7;24=Y;19=20240102;20=93200;21=20240102;"));
    auto order = asMap(texts("report").back());
    EXPECT_EQ(order["Cdi"], "D");
    // cqty adds up what was taken off, 3 by the change and 7 by the cancel, while ocqty is this
    // cancel's own 7.
    EXPECT_EQ(order["cqty"], "10");
    EXPECT_EQ(order["ocqty"], "7");
    EXPECT_EQ(order["uqty"], "0");
    EXPECT_EQ(order["statusstr"], narrow(u"刪單成功"));
    // One row each for the new order, the change and the cancel.
    EXPECT_EQ(only().Actions.size(), 3u);
    // The cancel carried no price: its single-reply text shows the order's, its row keeps none.
    EXPECT_EQ(asMap(texts("report").front())["tprice"], "600");
    // The order's price is filled in for the text alone; the stored row must stay as the server
    // sent it.
    EXPECT_STREQ(only().Actions.back().Price, "");
    const auto& log = client->orderBook().reportLog();
    ASSERT_EQ(log.size(), 3u);
    for (const auto& item : log) {
        // Each logged copy points back to its order, so a log item must not outlive the entry it
        // names.
        EXPECT_EQ(item.Owner, &only());
        // Class and subtype are joined into one number: "1=1;2=1;" gives 1 * 100 + 1 = 101.
        EXPECT_EQ(item.Class * 100 + item.Subtype, 101);
    }

    // A refused change of a reservation is told to the host and leaves the book alone.
    Recorder::instance().clear();
    receive(frameOf("1=1;2=1;" + kAccount + "6=C;9=K1;104=N1;12=C;13=2330;24=E;19=20240102;20=93300;"));
    EXPECT_TRUE(Recorder::instance().has("active", 1, "\xee\x41\xbc\x73\xb8\xc4\x86\xce\xe5\x65\xd5\x60\xa3\xa1"));
    EXPECT_EQ(only().Actions.size(), 3u);
    EXPECT_TRUE(texts("report").empty());
}

TEST_F(BookTest, ImmediateOrderKeepsItsUnfilledRestAsACancel) {
    receive(frameOf(kNew + "101=IOC;"));
    receive(frameOf("1=1;2=2;" + kAccount + "9=K1;10=S01;104=N1;12=C;13=2330;17=B;16=S600;21=20240102;34=1;36=T1;38=4;"));
    const auto& e = only();
    // No cancel reply was received: the book adds the second row itself when the deal arrives. Of
    // 10 ordered 4 were filled, so the row takes off 6 and 10 - 4 - 6 leaves 0.
    ASSERT_EQ(e.Actions.size(), 2u);
    EXPECT_EQ(e.Actions[1].Cdi, 'D');
    EXPECT_EQ(e.Actions[1].Status, 'Y');
    EXPECT_EQ(e.Actions[1].ChgQty, 6);
    EXPECT_EQ(e.Main.valid, 0);
    EXPECT_EQ(brokel::OrderBook::remainingQty(e), 0);
}

TEST_F(BookTest, AcceptedQuantityChangeAndLookups) {
    // An accepted new order whose server changed the quantity keeps the former one.
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=K2;104=N2;12=C;13=2330;14=10;15=8;24=Y;19=20240102;20=93000;"));
    EXPECT_EQ(only().Main.tqty, 8);
    EXPECT_EQ(only().Main.OrigQty, 10);
    EXPECT_EQ(only().Main.ChgQty, 0);

    // Long order numbers are matched by themselves, whatever the keys say.
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=KA;104=ORDER-NUMBER-1;12=F;13=TXF;14=1;24=Y;19=20240102;20=93000;"));
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=KB;104=ORDER-NUMBER-1;12=F;13=TXF;14=1;24=Y;19=20240102;20=93001;"));
    // K2 and one entry for both long-numbered replies, although their keys KA and KB differ.
    EXPECT_EQ(client->orderBook().entries().size(), 2u);

    // aqty, when given, is what remains.
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=K3;104=N3;12=C;13=2317;14=10;112=2;24=Y;19=20240102;20=93000;"));
    receive(frameOf("1=1;2=2;" + kAccount + "9=K3;104=N3;12=C;13=2317;17=B;16=S10;34=1;36=T9;38=5;"));
    // Tag 112 gave 2, and that wins over the sum 10 - 5 = 5. A newly seen order is appended, so
    // back() is K3.
    EXPECT_EQ(brokel::OrderBook::remainingQty(*client->orderBook().entries().back()), 2);

    // A reply without a symbol merges nothing.
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=K4;104=N4;12=C;13= ;14=1;24=Y;"));
    // The count stays at three: K2, the long-numbered order and K3.
    EXPECT_EQ(client->orderBook().entries().size(), 3u);
}

TEST_F(BookTest, DetailAndForeignRepliesFireTheirFlags) {
    // This reply carries no side: the text still holds every key after it.
    receive(frameOf("1=1;2=19;" + kAccount + "6=I;9=K5;104=N5;12=T;13=CL;14=2;24=Y;19=20240102;"));
    std::vector<std::string> flags;
    for (const auto& t : texts("report")) flags.push_back(asMap(t)["ReportFlag"]);
    EXPECT_EQ(flags, (std::vector<std::string>{"6", "3"}));
    Recorder::instance().clear();
    // Subtype 20 in class 2 takes another path to the host: its text carries ReportFlag 2, and the
    // average price comes from the reply's own tag 113, shown as it was sent and not padded to two
    // decimals.
    receive(frameOf("1=2;2=20;" + kAccount + "6=I;9=K5;104=N5;12=T;13=CL;14=2;24=Y;19=20240102;113=S71.5;"));
    auto report = asMap(texts("report").back());
    EXPECT_EQ(report["ReportFlag"], "2");
    EXPECT_EQ(report["aprice"], "71.5");
    EXPECT_EQ(report["valid"], "N");
    EXPECT_EQ(report["BuySell"], "");
    EXPECT_EQ(report["Prcml"], "");
}

// The first byte of a price is a mark and the rest is the number, so "S15.5" shows 15.5 and "T-2"
// shows -2. At zero the mark decides: '+' gives M0, '-' gives D0 and 'S' gives S0. A blank mark
// with zero gives S0 for a market order or for TranType 'F', and otherwise nothing.
TEST(OrderTexts, PriceTextForms) {
    const struct {
        const char* price;
        char tran;
        const char* prcml;
        const char* shown;
    } cases[] = {
        {"+0", 'C', "", "M0"}, {"-0", 'C', "", "D0"}, {"S0", 'C', "", "S0"}, {" 0", 'C', "MKT", "S0"},
        {" 0", 'F', "", "S0"}, {"00", 'C', "LMT", "0"}, {" 0", 'C', "", ""}, {"S15.5", 'C', "", "15.5"},
        {"T-2", 'O', "", "-2"}, {" 7", 'C', "", "7"}, {"", 'C', "", ""},
    };
    for (const auto& c : cases) {
        brokel::OrderRecord r;
        brokel::copyField(r.Price, c.price);
        r.TranType = c.tran;
        brokel::copyField(r.Prcml, c.prcml);
        EXPECT_EQ(OrderClient::priceText(r), c.shown) << c.price << " " << c.prcml;
    }
}

// A reply's values are cut to their record fields (which stay NUL-terminated); a blank order sheet
// and a stop price of one byte are none.
TEST(OrderRecords, ValuesAreCutToTheirFields) {
    // The branch has 20 letters for room of 15 and the symbol 40 for room of 19, while the 15
    // letters of the key just fit. The order sheet starts with a blank and so counts as none.
    std::string body = "4=" + std::string(20, 'b') + ";9=" + std::string(15, 'k') + ";13=" + std::string(40, 's') +
                       ";10= X;104=N1;216=5;217=12;";
    brokel::wire::TagTable tags;
    ASSERT_TRUE(tags.parse(body.data(), body.size()));
    const brokel::OrderRecord r = brokel::parseOrderRecord(tags);
    EXPECT_EQ(std::string(r.BranchNo), std::string(15, 'b'));
    EXPECT_EQ(std::string(r.KeyNo), std::string(15, 'k'));
    EXPECT_EQ(std::string(r.Symbol), std::string(19, 's'));
    EXPECT_STREQ(r.OrderSheet, "");
    EXPECT_STREQ(r.OrderNo, "N1");
    // "5" is a single byte and is dropped; "12" is the shortest form that is kept.
    EXPECT_STREQ(r.stopprc, "");
    EXPECT_STREQ(r.rcvrprc, "12");
}

// Every fill's time is kept in milliseconds: a domestic fill's hundredths (tag 39) and a foreign
// fill's milliseconds (tag 391) read as the same time of day.
TEST(OrderRecords, AFillTimeIsKeptInMillisecondsWhicheverTagGivesIt) {
    // Tag 39 is multiplied by ten: 14302212 (14:30:22.12) becomes 143022120. When both tags are
    // present, 391 wins. A morning time has no leading zero, so 9300512 is 09:30:05.12 and becomes
    // 93005120.
    const struct {
        const char* body;
        int32_t ttime;
    } cases[] = {{"39=14302212;", 143022120}, {"39=9300512;", 93005120}, {"39=14302212;391=143022123;", 143022123},
                 {"391=93005007;", 93005007}};
    for (const auto& c : cases) {
        std::string body = c.body;
        brokel::wire::TagTable tags;
        ASSERT_TRUE(tags.parse(body.data(), body.size()));
        EXPECT_EQ(brokel::parseOrderRecord(tags).ttime, c.ttime) << c.body;
    }
}

TEST(OrderTexts, ImmediateOrdersInAnyCase) {
    // The whole text must match apart from case: a longer text (IOCX) or just the beginning of one
    // (I, FO) is not immediate.
    const struct {
        const char* fordt;
        bool immediate;
    } cases[] = {{"IOC", true}, {"ioc", true}, {"Fok", true}, {"FOK", true}, {"ROD", false}, {"", false},
                 {"IOCX", false}, {"I", false}, {"FO", false}, {"iOc", true}};
    for (const auto& c : cases) EXPECT_EQ(brokel::immediateOrder(c.fordt), c.immediate) << c.fordt;
}

// One record is altered step by step, so each expectation also depends on the fields set before
// it.
TEST_F(BookTest, StatusWordsFollowTheInterfaceLanguage) {
    brokel::OrderRecord r;
    r.Cdi = 'C';
    r.Status = 'E';
    EXPECT_EQ(client->statusText(r, 3), narrow(u"改單錯誤"));
    r.tqty = 5;
    r.mqty = 5;
    // The record still has status 'E', so a full fill (5 of 5) outranks the error word.
    EXPECT_EQ(client->statusText(r, 3), narrow(u"全部成交"));
    r.mqty = 0;
    r.Status = 'T';
    brokel::copyField(r.Fordt, "ioc");
    // The word is built from the record's own spelling, so the lower-case "ioc" is kept.
    EXPECT_EQ(client->statusText(r, 3), narrow(u"ioc取消"));
    r.TranType = 'S';
    r.setMsg("0123456789");
    // For TranType 'S' the status is the server's message, cut to its first eight bytes.
    EXPECT_EQ(client->statusText(r, 3), "01234567");

    // Set before the second client is constructed, so that client takes up this language.
    setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    OrderClient english;
    r.TranType = 'C';
    r.Fordt[0] = '\0';
    r.mqty = 5;
    // Filled 5 of 5 once more, but in this language the status text is empty.
    EXPECT_EQ(english.statusText(r, 3), "");
}

TEST_F(BookTest, ReportQueryClearsOnlyItsAccountAndSendsTodayThenForeign) {
    // A second account with an order of its own, so that clearing too much would show.
    receive(frameOf("1=9;2=1;4=B2;5=A2;48=F;") + frameOf("1=9;2=1;59=1;"));
    receive(frameOf(kNew) + frameOf("1=1;2=3;4=B2;5=A2;48=F;6=I;9=K9;104=N9;12=F;13=TXF;14=1;24=Y;"));
    ASSERT_EQ(client->orderBook().entries().size(), 2u);
    Recorder::instance().clear();
    EXPECT_EQ(client->queryReports('T', "B1", "A1"), 0) << "the link is closed: nothing was queued";
    // Both requests name the same account and differ only in the subtype, 8 and then 20; the order
    // in which they are sent is part of the check.
    EXPECT_EQ(Recorder::instance().sentBodies(),
              (std::vector<std::string>{"1=2;2=8;4=B1;5=A1;48=T;67=N;94=AMVR;", "1=2;2=20;4=B1;5=A1;48=T;67=N;94=AMVR;"}));
    ASSERT_EQ(client->orderBook().entries().size(), 1u);
    EXPECT_STREQ(client->orderBook().entries()[0]->Main.Account, "A2");
    EXPECT_TRUE(client->orderBook().reportLog().empty()) << "the copies went with their orders";
}

TEST_F(BookTest, HolderCountsAskForPositionsOnce) {
    // The first call sends the position query; the second adds a holder without sending it again.
    client->reserveQuery('T', "B1", "A1", true, false);
    client->reserveQuery('T', "B1", "A1", true, false);
    EXPECT_EQ(Recorder::instance().sentBodies(),
              (std::vector<std::string>{"1=2;2=6;4=B1;5=A1;48=T;28=;67=N;187=0;94=AMVR;"}));
    EXPECT_EQ(client->findAccount('T', "B1", "A1")->PosQueryFlag, 0);

    // With order holders, every accepted order report asks again.
    Recorder::instance().clear();
    receive(frameOf(kNew));
    EXPECT_EQ(Recorder::instance().sentBodies().size(), 1u);

    // Three releases against two reservations: the count stops at 0 and does not become -1, which
    // would swallow the next reservation.
    client->reserveQuery('T', "B1", "A1", false, false);
    client->reserveQuery('T', "B1", "A1", false, false);
    client->reserveQuery('T', "B1", "A1", false, false);
    EXPECT_EQ(client->findAccount('T', "B1", "A1")->OrderHolders, 0);
}

TEST_F(BookTest, RiskDataFromTheCacheAndQueryBodies) {
    // A cached text is found by its exchange and symbol and handed to the host as event 520 with
    // nothing sent. 2317 is not in the cache, so that call sends a request.
    client->riskTexts().push_back(R"({"mExch":"1","Symbol":"2330","Risk":"A"})");
    client->getRiskData(1, 0, "2330");
    EXPECT_TRUE(Recorder::instance().has("active", 520, R"({"mExch":"1","Symbol":"2330","Risk":"A"})"));
    EXPECT_TRUE(Recorder::instance().sentBodies().empty());
    client->getRiskData(1, 0, "2317");
    EXPECT_EQ(Recorder::instance().sentBodies(), (std::vector<std::string>{"1=2;2=2;51=1;52=0;13=2317;94=AMVR;"}));

    // The numeric argument packs two values: the low 16 bits go to tag 51 and the high 16 to tag
    // 52, so 1 | 4 << 16 gives "51=1;52=4;". 65535 stands for none and its tag is left out, as the
    // first two cases show. A request number without a form of its own, such as 99, yields just
    // its class and subtype.
    const struct {
        std::string body;
        std::string expected;
    } cases[] = {
        {OrderClient::formatRequest(5, nullptr, "20240102093000", nullptr, 3 | 65535u << 16, true),
         "1=2;2=5;51=3;123=GZ;21=20240102;62=20240102093000;500=1;"},
        {OrderClient::formatRequest(18, nullptr, "S1", nullptr, 65535), "1=2;2=18;500=1;62=S1;"},
        {OrderClient::formatRequest(18, nullptr, "S1", nullptr, 7), "1=2;2=18;500=4;62=S1;51=7;"},
        {OrderClient::formatRequest(27, nullptr, "S2", nullptr, 1 | 4u << 16), "1=2;2=27;51=1;52=4;62=S2;"},
        {OrderClient::formatRequest(29, client->findAccount('T', "B1", "A1"), "a;b"),
         "1=2;2=29;4=B1;5=A1;48=T;28=;405=cgicall;406=RozidIDU;261=3;26=a;b;"},
        {OrderClient::formatRequest(3, client->findAccount('T', "B1", "A1"), "note"),
         "1=2;2=3;4=B1;5=A1;48=T;28=;67=N;187=0;79=note;"},
        {OrderClient::formatRequest(99), "1=2;2=99;"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.body, c.expected);
}

TEST_F(BookTest, LookupTakesTheFirstMatchInBookOrderWhateverKeyMatched) {
    // A: known by its serial only; B: known by its order sheet.
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;195=SER1;12=C;13=2330;14=1;24=I;19=20240102;20=1;"));
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=KB;10=SB;104=NB;12=C;13=2330;14=2;24=Y;19=20240102;20=2;"));
    ASSERT_EQ(client->orderBook().entries().size(), 2u);
    // The probe carries B's order sheet and A's serial, so both entries match. A is expected
    // because it stands first in the book, not because one key ranks above another.
    brokel::OrderRecord probe;
    brokel::copyField(probe.BranchNo, "B1");
    brokel::copyField(probe.Account, "A1");
    brokel::copyField(probe.OrderSheet, "SB");
    brokel::copyField(probe.OrderSerialCopy, "SER1");
    EXPECT_EQ(client->orderBook().findOrder(probe), client->orderBook().entries()[0].get());

    // A learns its key later and is then found by it.
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;9=KA;195=SER1;12=C;13=2330;14=1;24=Y;19=20240102;20=3;"));
    ASSERT_EQ(client->orderBook().entries().size(), 2u);
    brokel::OrderRecord byKey;
    brokel::copyField(byKey.BranchNo, "B1");
    brokel::copyField(byKey.Account, "A1");
    brokel::copyField(byKey.KeyNo, "KA");
    EXPECT_EQ(client->orderBook().findOrder(byKey), client->orderBook().entries()[0].get());
    EXPECT_EQ(client->orderBook().entries()[0]->Main.Status, 'Y');
}

TEST_F(BookTest, EntrustErrorMarksAHeldOrder) {
    receive(frameOf("1=1;2=3;" + kAccount + "6=I;195=SER9;12=C;13=2330;14=1;24=H;19=20240102;20=1;"));
    // The error names its order by the serial in tag 195, the one identifier the held order has.
    receive(frameOf("1=8;2=7;4=B1;5=A1;195=SER9;261=7;26=No cash;"));
    const auto& e = *client->orderBook().entries().front();
    EXPECT_EQ(e.Main.Status, 'E');
    EXPECT_EQ(e.Main.Msg, "No cash");
    ASSERT_EQ(e.Errors.size(), 1u);
    // The error is recorded in the row of the new order as well as in the order itself, so the two
    // agree.
    EXPECT_EQ(e.Actions.front().Status, 'E');
    EXPECT_TRUE(Recorder::instance().has("active", 531));
    EXPECT_FALSE(Recorder::instance().has("active", 1)) << "a matched error has no message event";

    // No order has this serial, so the message goes out as event 1 instead of being attached to an
    // entry.
    receive(frameOf("1=8;2=7;4=B1;5=A1;195=NONE;261=4;26=Lost;"));
    EXPECT_TRUE(Recorder::instance().has("active", 1, "Lost")) << "an error for an unknown order goes to the host";
}

// The validity of an order without a flag of the server's, against its market's exchange state.
TEST(ValidFlag, JudgedAgainstTheExchangeState) {
    brokel::ExchStateEntry open;
    open.ExchState = 1;
    open.TradeDate = 20240102;
    brokel::ExchStateEntry reserving = open;
    reserving.ExchState = 3;
    brokel::ExchStateEntry halted = open;
    halted.ExchState = 9;
    struct Case {
        const char* what;
        char valid, status, cdi;
        int bdate, tqty, mqty;
        const char* fordt;
        // Null when the market has no state yet; without a flag of the server's that is enough for
        // 'N'.
        const brokel::ExchStateEntry* state;
        bool secondLeg; // a row of the second leg's symbol
        char expected;
    };
    // Its contents do not matter: the entry only has to point at some row to count as one of the
    // second leg.
    const brokel::SymbolRow leg2;
    // A flag from the server wins over the other conditions, even with no state or with a full
    // fill. Otherwise the order's date must equal the state's trading date, except for status 'W',
    // and something must remain unfilled. Status 'E' is fatal for a new order but not for a
    // change. IOC is not valid in state 1, while FOK is in state 3.
    const Case cases[] = {
        {"server says N", 'N', 'Y', 'I', 20240102, 10, 0, "", &open, false, 'N'},
        {"server says Y", 'Y', 'Y', 'I', 20231229, 10, 10, "", nullptr, true, 'Y'},
        {"open order of today", 0, 'Y', 'I', 20240102, 10, 0, "ROD", &open, false, 'Y'},
        {"no exchange state", 0, 'Y', 'I', 20240102, 10, 0, "", nullptr, false, 'N'},
        {"earlier day", 0, 'Y', 'I', 20231229, 10, 0, "", &open, false, 'N'},
        {"reservation of an earlier day", 0, 'W', 'I', 20231229, 10, 0, "", &open, false, 'Y'},
        {"market halted", 0, 'Y', 'I', 20240102, 10, 0, "", &halted, false, 'N'},
        {"second leg symbol", 0, 'Y', 'I', 20240102, 10, 0, "", &open, true, 'N'},
        {"all filled", 0, 'Y', 'I', 20240102, 10, 10, "", &open, false, 'N'},
        {"failed new order", 0, 'E', 'I', 20240102, 10, 0, "", &open, false, 'N'},
        {"failed change of a live order", 0, 'E', 'C', 20240102, 10, 0, "", &open, false, 'Y'},
        {"IOC while trading", 0, 'Y', 'I', 20240102, 10, 0, "IOC", &open, false, 'N'},
        {"FOK while reserving", 0, 'Y', 'I', 20240102, 10, 0, "FOK", &reserving, false, 'Y'},
    };
    for (const Case& c : cases) {
        brokel::OrderEntry e;
        e.Main.valid = c.valid;
        e.Main.Status = c.status;
        e.Main.Cdi = c.cdi;
        e.Main.bdate = c.bdate;
        e.Main.tqty = c.tqty;
        e.Main.mqty = c.mqty;
        // Copies at most one byte less than the field holds and relies on a new entry's field
        // being zeroed for its closing NUL.
        std::strncpy(e.Main.Fordt, c.fordt, sizeof e.Main.Fordt - 1);
        e.SymbolRef2 = c.secondLeg ? &leg2 : nullptr;
        EXPECT_EQ(brokel::OrderBook::validFlag(e, c.state), c.expected) << c.what;
    }
}

namespace {
// Stands in for the host's answer: symbols beginning with TXF belong to commodity TXF, others to
// none. It returns literals, so the pointer stays good after the call.
const char* commodityOf(uint16_t, uint16_t, const char* symbol) {
    return std::string_view(symbol).substr(0, 3) == "TXF" ? "TXF" : "";
}
} // namespace

TEST_F(BookTest, OrderTextsTakeValidityFromTheMarketsExchangeState) {
    receive(frameOf(kNew));
    EXPECT_EQ(asMap(texts("report").back())["valid"], "N") << "no state of the market yet";

    receive(frameOf("1=21;2=1;51=1;32=1;12=C;42=1;21=20240102;109=ALL;"));
    Recorder::instance().clear();
    // The same order again: its validity is worked out anew for each text, so the state received
    // in between turns 'N' into 'Y'.
    receive(frameOf(kNew));
    ASSERT_FALSE(texts("report").empty());
    EXPECT_EQ(asMap(texts("report").back())["valid"], "Y");

    // The market's next trading day makes today's order stale.
    receive(frameOf("1=21;2=1;51=1;32=1;12=C;42=1;21=20240103;109=ALL;"));
    // The order's date is 20240102 and the state's is now 20240103.
    EXPECT_EQ(client->validFlag(only()), 'N');

    // Futures: the commodity's own state, found through the host's Comn answer.
    client->getters.comn = &commodityOf;
    // Two states for one market: the whole market (ALL) halted and TXF open. TXFA4 resolves to TXF
    // and is valid; MXFA4 has no commodity, falls back to ALL and is not.
    receive(frameOf("1=21;2=1;51=2;32=7;12=T;42=9;21=20240102;109=ALL;"));
    receive(frameOf("1=21;2=1;51=2;32=7;12=T;42=1;21=20240102;109=TXF;"));
    brokel::OrderEntry futures;
    futures.Main.TranType = 'T';
    futures.Main.mExch = 2;
    futures.Main.sExch = 2;
    futures.Main.bdate = 20240102;
    futures.Main.tqty = 1;
    std::strcpy(futures.Main.Symbol, "TXFA4");
    EXPECT_EQ(client->validFlag(futures), 'Y');
    std::strcpy(futures.Main.Symbol, "MXFA4");
    EXPECT_EQ(client->validFlag(futures), 'N') << "the market-wide state is halted";

    // With the library's own symbol table the row's product code is the commodity, the getter unused.
    client->revSymData = 1;
    int at = -1;
    // The failed search is needed first: it sets the position at which addSymbolRow must insert
    // the row.
    ASSERT_EQ(client->reference().findSymbolRow(2, brokel::ReferenceData::kAny, "MXFA4", &at), nullptr);
    brokel::SymbolRow* row = client->reference().addSymbolRow(at, 2, brokel::ReferenceData::kAny, "MXFA4", 20240102);
    ASSERT_NE(row, nullptr);
    // Deliberately at odds with the getter, which answers "" for MXFA4, so a 'Y' can come only
    // from the row.
    brokel::setField(row->rec.Product, "TXF");
    EXPECT_EQ(client->validFlag(futures), 'Y') << "found again under any sub exchange";
    EXPECT_EQ(client->commodityCode(futures.Main), "TXF");
    std::strcpy(futures.Main.Symbol, "TXFA4");
    // The getter would answer TXF here, so the empty result shows that it is not asked as a
    // fallback.
    EXPECT_EQ(client->commodityCode(futures.Main), "") << "no row of the symbol";
}
