// Exchange states, risk, branch and entrust notices, notices passed on, and the reference
// downloads, fed to the order client as received bodies.
#include "brokel/clock.h"
#include "brokel/entry_refs.h"
#include "brokel/order_client.h"
#include "brokel/profile_file.h"
#include "platform/codepage.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <filesystem>

using brokel::OrderClient;
using brokeltest::Recorder;
namespace fs = std::filesystem;

namespace {

// Collects the exchange-state texts in order of arrival. The callback gets the text and no
// context, so the texts land in a global that SetUp empties. makeClient leaves them in place, so a
// test that makes a second client still counts the earlier texts.
std::vector<std::string> g_exchInfo;
void onExchInfo(const char* text) { g_exchInfo.emplace_back(text); }

// Gives a test its own client and folder. Bodies go straight into dispatch as "tag=value;" text,
// with no connection or frame in between, and the effects are read back from the Recorder, from
// g_exchInfo or from the client's own tables.
class Replies : public ::testing::Test {
protected:
    static void SetUpTestSuite() { brokeltest::ensureCoreApplication(); }

    void SetUp() override {
        // The recorder is one object shared by all tests. Without this, event counts such as
        // active(520).size() would include events of the test before.
        Recorder::instance().clear();
        g_exchInfo.clear();
        brokel::clock().localNow = [] { return brokel::LocalDateTime{20240102, 93005}; };
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        // The closing slash matters, because the tests append "Order/Symbols/..." to the folder
        // directly. The test's name keeps the folders apart.
        folder = std::string(scratch ? scratch : "/tmp/brokel-replies") + "/replies/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Files such as Relation.dat are saved below this folder, and leftovers of an earlier run
        // would satisfy the checks that they exist.
        fs::remove_all(folder);
        makeClient();
    }
    // The interface language is taken when the client is made.
    void makeClient() {
        // Destroys the old client before the new one is built. The assignment below alone would do
        // it the other way round, with two clients alive on the same folder for a moment.
        client.reset();
        client = std::make_unique<OrderClient>();
        // Callbacks are in place before init, so anything reported while it runs would reach the
        // recorder too.
        client->callbacks.active = &Recorder::onActive;
        client->callbacks.exchInfo = &onExchInfo;
        client->revSymData = 1;
        client->init(folder);
    }
    void TearDown() override {
        // The client goes first, while the fixed clock still stands. The clock, the language
        // variable and the code page belong to the whole process, so they are put back for the
        // tests that follow.
        client.reset();
        brokel::resetClock();
        unsetenv("TESSEL_UI_LANGUAGE");
        platform::setAnsiCodePage(950);
    }

    void receive(const std::string& body) { client->dispatch(body); }
    // Picks the "active" events with one code, in order of arrival. The result is a copy, so a
    // list taken earlier does not grow with later receive calls.
    std::vector<brokeltest::Event> active(int code) {
        std::vector<brokeltest::Event> out;
        for (const auto& e : Recorder::instance().of("active"))
            if (e.code == code) out.push_back(e);
        return out;
    }

    std::string folder;
    std::unique_ptr<OrderClient> client;
};

} // namespace

TEST_F(Replies, ExchangeStateTextsInTheInterfaceLanguage) {
    setenv("TESSEL_UI_LANGUAGE", "2052", 1);
    platform::setAnsiCodePage(936);
    // SetUp already made a client before the language was set, so another one is needed here.
    makeClient();
    receive("1=21;2=1;51=2;32=2;12=T;42=3;21=20240102;110=Futures;109=ALL;194=20240102084500;");
    ASSERT_EQ(g_exchInfo.size(), 1u);
    // Tag 52 is missing and shows as 65535, which is -1 in 16 unsigned bits. The missing alarm
    // leaves its field in place with nothing after the "@". With no tag 26 the message is the
    // client's own text, in code page 936 bytes.
    EXPECT_EQ(g_exchInfo[0], "mExch@2;sExch@65535;TranType@T;ExchState@3;TradeDate@20240102;ExchAlarm@;ExchName@Futures;"
                             "ExtraType@ALL;ExchTime@20240102084500;" +
                                 platform::toNarrow(u"ExchMessage@预约;", 936));

    // A message of its own is given instead; no kind gives the kind of the letter, and the
    // market follows the letter.
    receive("1=21;2=1;12=S;42=1;261=5;26=Hello;");
    ASSERT_EQ(g_exchInfo.size(), 2u);
    // Neither 51 nor 32 was sent: the letter S gives 16 for both the market and the kind. The
    // missing 109 shows as "-" and the missing time as nothing.
    EXPECT_NE(g_exchInfo[1].find("mExch@16;"), std::string::npos) << g_exchInfo[1];
    EXPECT_NE(g_exchInfo[1].find("ExtraType@-;ExchTime@;ExchMessage@Hello;"), std::string::npos) << g_exchInfo[1];
    EXPECT_EQ(client->replies().exchStates[1].Kind, 16);

    // English texts are empty.
    setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    makeClient();
    receive("1=21;2=1;51=1;32=1;42=9;109=ALL;");
    // "ExchTime@;" is ten characters long, so finding it at the very end shows that no ExchMessage
    // field follows it.
    EXPECT_EQ(g_exchInfo.back().substr(g_exchInfo.back().size() - 10), "ExchTime@;");
}

// An entry is found by market, kind and commodity. The letter in tag 12 is no part of that key:
// the four messages for market 2, kind 2 and ALL come with F and T and still leave one entry.
TEST_F(Replies, ExchangeStatesAreKeptOncePerMarketKindAndCommodityAndOpenTheSymbolTable) {
    // Tells whether the symbol table of market m has been asked for. The serials are indexed by
    // the market number itself.
    const auto requested = [&](int m) { return client->reference().serials[static_cast<std::size_t>(m)].Requested; };
    receive("1=21;2=1;51=2;32=2;12=F;42=3;109=ALL;"); // kind 2 reloads only for 'T'
    EXPECT_FALSE(requested(2));
    receive("1=21;2=1;51=2;32=2;12=F;42=1;109=ALL;");
    EXPECT_FALSE(requested(2));
    // The entry stands at state 1 after the message before. This one moves it to 3, so that the
    // next one is a change back to 1.
    receive("1=21;2=1;51=2;32=2;12=T;42=3;109=ALL;");
    receive("1=21;2=1;51=2;32=2;12=T;42=1;109=ALL;"); // reopens, with 'T'
    EXPECT_TRUE(requested(2));
    EXPECT_EQ(client->replies().exchStates.size(), 1u);
    // None of the messages so far carried a date in tag 21.
    EXPECT_EQ(client->replies().firstTradeDate, 0);

    receive("1=21;2=1;51=5;32=7;42=1;21=20240103;109=TXF;"); // a new entry of another kind: reloads
    EXPECT_TRUE(requested(5));
    receive("1=21;2=1;51=5;32=7;42=3;21=20240104;109=ALL;");
    // The first date received stays. 20240104 came with the later message and does not replace it.
    EXPECT_EQ(client->replies().firstTradeDate, 20240103);
    ASSERT_EQ(client->replies().exchStates.size(), 3u);
    // The arguments are kind, market and commodity, in that order, while the messages give the
    // market in 51 and the kind in 32.
    const brokel::ExchStateEntry* exact = client->findExchState(7, 5, "TXF");
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->ExtraType, "TXF") << "the commodity's own entry wins over a later ALL";
    // MXF has no entry of its own in market 5, so the ALL entry of the same kind answers for it.
    ASSERT_NE(client->findExchState(7, 5, "MXF"), nullptr);
    EXPECT_EQ(client->findExchState(7, 5, "MXF")->ExtraType, "ALL");
    // Market 5 has entries of kind 7 alone. The fall back to ALL does not cross kinds, so the
    // answer is null.
    EXPECT_EQ(client->findExchState(2, 5, "TXF"), nullptr);
}

// Four sorts of notice come out as events with codes of their own: 2/2 as 520, 2/10 as 532, 8/7 as
// 531 and 2/29 as 528, where the pair is tags 1 and 2. Bodies without the part they need raise no
// event, which the counts of one check.
TEST_F(Replies, RiskBranchEntrustAndServerNotices) {
    receive("1=2;2=2;51=1;52=0;13=2330;262=3;191=P;189=1000;");
    receive("1=2;2=10;69=DEMO;67=1;61=Main;48=F;");
    receive("1=2;2=10;4=9A95;67=1;"); // no company: nothing
    // Tag 261 gives the length of the text in 26: "No money." is 9 bytes. The sequence number
    // keeps its leading zeros, as it is passed on as text.
    receive("1=8;2=7;4=9A95;5=0012345;195=A0001;261=9;26=No money.;");
    receive("1=2;2=29;261=4;26=News;");
    receive("1=2;2=29;");
    ASSERT_EQ(active(520).size(), 1u);
    // All values are written as strings, numbers too. The keys stand in byte order, with capitals
    // before small letters, and the text ends in a line feed. The host sees this exact text, so a
    // change in order or spacing fails here.
    EXPECT_EQ(active(520)[0].text, "{\"Risk\":\"3\",\"Symbol\":\"2330\",\"UType\":\"P\",\"Unit\":\"1000\",\"mExch\":\"1\","
                                   "\"sExch\":\"0\"}\n");
    EXPECT_EQ(client->findRisk(1, "2330"), active(520)[0].text) << "kept for the risk lookup";
    ASSERT_EQ(active(532).size(), 1u);
    EXPECT_EQ(active(532)[0].text,
              "{\"Bhno\":\"\",\"CompId\":\"DEMO\",\"Enabled\":\"1\",\"IBName\":\"Main\",\"LType\":\"F\",\"Seq\":\"\"}\n");
    // The body without a company left nothing behind here either.
    EXPECT_EQ(client->branchTexts().size(), 1u);
    ASSERT_EQ(active(531).size(), 1u);
    EXPECT_EQ(active(531)[0].text, "{\"bhno\":\"9A95\",\"cseq\":\"0012345\",\"emesg\":\"No money.\",\"ordsn\":\"A0001\"}\n");
    ASSERT_EQ(active(528).size(), 1u);
    EXPECT_EQ(active(528)[0].text, "News");

    receive("1=8;2=1;261=6;26=Closed;");
    receive("1=8;2=1;");
    receive("1=8;2=2;261=3;26=Bye;");
    // Three events come from four bodies, since the 8/1 notice without a text is not passed on. In
    // these events a and b hold tags 1 and 2 of the notice.
    const auto passed = active(1);
    ASSERT_EQ(passed.size(), 3u);
    // The entrust error names an order the book does not hold: its message goes to the host.
    EXPECT_EQ(passed[0].text, "No money.");
    EXPECT_EQ(passed[0].a, 8);
    EXPECT_EQ(passed[0].b, 7);
    EXPECT_EQ(passed[1].text, "Closed");
    EXPECT_EQ(passed[2].a, 8);
    EXPECT_EQ(passed[2].b, 2);

    // Exchange states and risk texts belong to a session. They are checked after both the reset
    // and a run of the reply timer, and an unknown risk then gives an empty text, not an error.
    client->resetSession();
    client->onReplyTimer();
    EXPECT_TRUE(client->replies().exchStates.empty());
    EXPECT_EQ(client->findRisk(1, "2330"), "");
}

TEST_F(Replies, ClassTableSeriesPausesEveryFiftyOneReplies) {
    for (int i = 0; i < 52; ++i)
        receive("1=2;2=4;51=2;52=3;13=C" + std::to_string(i) + ";53=Class;56=1;58=20240102;54=10;");
    // All 52 replies name market 2 and sub-market 3, so the second start event comes from the
    // count alone: replies 1 to 51 make one series and i = 51 opens the next.
    EXPECT_EQ(active(258).size(), 2u) << "the 52nd reply starts a series again";
    receive("1=2;2=4;51=2;52=5;13=D;56=1;58=20240102;60=3;57=1:2:TXF:1.5;57=0:1:TXF:1;57=2:2::1;");
    ASSERT_EQ(active(259).size(), 1u);
    // The event carries the sub-market that was left, 3, and not the 5 of the reply that caused
    // it. It is also the first 259 event, so the pause after 51 replies raised none.
    EXPECT_EQ(active(259)[0].b, 3) << "the market change ends the previous series";
    receive("1=2;2=4;51=0;13=X;56=1;");              // no market: skipped
    receive("1=2;2=4;51=2;52=5;13=NEW;56=0;58=1;"); // a new class of type 0 is not created
    receive("1=2;2=4;59=1;58=20240105;");
    EXPECT_EQ(active(259).size(), 2u);
    const auto& rows = client->reference().classRows();
    // The 52 "C" classes and "D" make 53 rows. "X" and "NEW" added none, which puts "D" at index
    // 52.
    ASSERT_EQ(rows.size(), 53u);
    EXPECT_EQ(rows[0]->rec.Carry, 0) << "10 is stored as 0";
    EXPECT_EQ(rows[0]->rec.Ordinal, 1);
    EXPECT_EQ(rows[52]->legs.size(), 1u) << "legs without a first number or code are skipped";
    EXPECT_DOUBLE_EQ(rows[52]->legs[0].Factor, 1.5);
    // The table's date is taken from the closing reply, 20240105, not from the rows, which came
    // with 20240102.
    EXPECT_EQ(client->reference().futTable, 20240105);
    EXPECT_TRUE(fs::exists(folder + "Order/Symbols/Relation.dat")) << "saved at the end of the table";
}

// Legs cut short (fewer than four ':' parts, or none) are read as far as they go: a leg keeps
// what it has and one without a first number or code is skipped.
TEST_F(Replies, ClassTableLegsWithMissingPartsAreReadAsFarAsTheyGo) {
    struct Case {
        const char* legs;
        std::size_t kept;
        double factor;
    };
    // A leg needs a first number above zero and a code. "1:2:TXF" has both and is kept with factor
    // 0, while "3:1:MXF:0.5:9" gives 0.5 and its fifth part is ignored. No body ends in ";", so
    // the last value runs to the end of the text.
    const Case cases[] = {
        {"57=1", 0, 0}, {"57=1:2", 0, 0}, {"57=", 0, 0}, {"57=:::", 0, 0},
        {"57=1:2:TXF", 1, 0}, {"57=1:2:TXF:", 1, 0}, {"57=3:1:MXF:0.5:9", 1, 0.5},
    };
    for (const Case& c : cases) {
        receive(std::string("1=2;2=4;51=2;56=1;13=S;") + c.legs);
        const auto& rows = client->reference().classRows();
        // All cases send class S, so one row is used again and again. Its legs are replaced and
        // not added to, otherwise the kept cases would pile up above 1.
        ASSERT_EQ(rows.size(), 1u) << c.legs;
        ASSERT_EQ(rows[0]->legs.size(), c.kept) << c.legs;
        if (c.kept) {
            EXPECT_DOUBLE_EQ(rows[0]->legs[0].Factor, c.factor) << c.legs;
        }
    }
    receive("1=2;2=4;51=2;56=1;57=1"); // no code at all
    // A reply without a code still makes a row, next to the one for S.
    EXPECT_EQ(client->reference().classRows().size(), 2u);
}

TEST_F(Replies, SymbolTableRowsAndTheirEnd) {
    // One body carries two symbols. A second tag 13 starts a new row, and the tags after it, up to
    // the next 13, belong to that row; the market tags at the front hold for both.
    receive("1=2;2=5;51=2;52=3;21=20240102;60=2;13=TXO08000C6;46=201606;43=12.34;45=0;53=Call;13=TXO08000O6;"
            "46=201606;260=201609123;282=EXCODE;");
    receive("1=2;2=5;51=1;52=0;21=20240102;60=1;13=2330;53=Foundry;189=500;");
    ASSERT_EQ(active(256).size(), 1u);
    EXPECT_EQ(active(256)[0].a, 2);
    ASSERT_EQ(active(257).size(), 1u) << "the market change ends the previous series";
    receive("1=2;2=5;59=1;62=20240102090000;");
    EXPECT_EQ(active(257).size(), 2u);
    const auto& options = client->reference().symbols(2);
    ASSERT_EQ(options.size(), 2u);
    // Compared as float, because 12.34 has no exact binary value and would differ in the last
    // digits between float and double.
    EXPECT_FLOAT_EQ(static_cast<float>(options[0]->rec.Prices[0]), 12.34f);
    EXPECT_EQ(options[0]->rec.Prices[1], 0) << "stored only above 0";
    // The first part is tag 46. The second is the first eight characters of tag 260, so
    // "201609123" loses its last digit and gives "20160912".
    EXPECT_STREQ(options[1]->rec.Delivery, "201606-20160912");
    EXPECT_STREQ(options[1]->rec.ExchCode, "EXCODE");
    // Without tag 189 the unit is 1; the stock below brings its own 500.
    EXPECT_EQ(options[1]->rec.Unit, 1);
    const auto& stocks = client->reference().symbols(1);
    ASSERT_EQ(stocks.size(), 1u);
    EXPECT_EQ(stocks[0]->rec.Unit, 500);
    // The closing reply names no market, yet market 1 takes its tag 62 as serial. The file name
    // has the market in two digits.
    EXPECT_EQ(client->reference().serials[1].Serial, "20240102090000");
    EXPECT_TRUE(fs::exists(folder + "Order/Symbols/Exchange01.dat"));
}

TEST_F(Replies, TickClassesMergeIntoTheTable) {
    ASSERT_NE(client->tradeInfo(), nullptr);
    receive("1=2;2=14;51=2;168=7;169=1;170=20200101;171=99991231;54=0;183=0;184=1;172=0:100:0.5|;");
    receive("1=2;2=14;51=2;168=8;169=1;170=20200101;171=99991231;");  // no price format: skipped
    receive("1=2;2=14;51=0;59=1;");
    // One start and one end for the whole download; the skipped class changes neither count.
    EXPECT_EQ(active(264).size(), 1u);
    EXPECT_EQ(active(265).size(), 1u);
    ASSERT_EQ(client->tradeInfo()->ticks().size(), 1u);
    EXPECT_EQ(client->tradeInfo()->tickSerial(), "00000000000000");
}

TEST_F(Replies, CompressedSymbolFileIsReadBackAndItsFramesHandled) {
    // The file holds complete frames, one after the other, just as they would arrive. The client
    // has to unpack it and split it into frames before the bodies can be handled.
    std::string frame;
    std::string body = "1=2;2=5;51=1;52=0;21=20240102;60=1;13=1101;53=Cement;";
    brokel::wire::buildFrame(body, 0, nullptr, frame);
    std::string end = "1=2;2=5;59=1;62=20240102090000;";
    std::string endFrame;
    brokel::wire::buildFrame(end, 0, nullptr, endFrame);
    const std::string plain = frame + endFrame;
    // A gzip stream written with zlib's own gzip writer.
    const std::string gz = folder + "source.gz";
    gzFile out = gzopen(gz.c_str(), "wb");
    gzwrite(out, plain.data(), static_cast<unsigned>(plain.size()));
    gzclose(out);
    std::string bytes;
    brokel::readWholeFile(gz, bytes);

    receive("1=13;2=2;261=3;26=abc;"); // no open file: dropped
    // 2=1 opens the file, 2=2 adds a piece and 2=3 closes it and has it read back. The "abc" sent
    // before the opening must not show up in the stored bytes compared below.
    receive("1=13;2=1;");
    for (std::size_t at = 0; at < bytes.size(); at += 20) {
        const std::string chunk = bytes.substr(at, 20);
        // The length in 261 is what ends the value here: compressed bytes may contain ";" or zero,
        // so the text cannot be cut at a separator. The last piece is usually shorter than 20.
        std::string b = "1=13;2=2;261=" + std::to_string(chunk.size()) + ";26=" + chunk + ";";
        client->dispatch(std::move(b));
    }
    receive("1=13;2=3;");
    ASSERT_EQ(client->reference().symbols(1).size(), 1u);
    EXPECT_STREQ(client->reference().symbols(1)[0]->rec.Name, "Cement");
    std::string stored;
    brokel::readWholeFile(folder + "Order/Symbols/zGZTemp.dat", stored);
    EXPECT_EQ(stored, bytes);

    // A damaged file feeds nothing.
    receive("1=13;2=1;");
    receive("1=13;2=2;261=5;26=junk!;");
    receive("1=13;2=3;");
    // The row from the good file is still there, so a failed unpacking neither adds to the table
    // nor clears it.
    EXPECT_EQ(client->reference().symbols(1).size(), 1u);
}

TEST(EntryRefs, CategoryRootOfTheSymbol) {
    // Market 1 gives a fixed name by sub-market. Market 2 takes the first three characters for
    // sub-markets 2 and 3 and the whole symbol for 5 and -1. In market 5 the root is what stands
    // before the last letter: "GC2Z4" gives "GC2", while "C123" has its last letter at the start
    // and stays whole.
    const struct {
        int mExch, sExch;
        const char* symbol;
        const char* root;
    } cases[] = {
        {1, 0, "2330", "TSE"},       {1, -1, "2330", "TSE"},     {1, 1, "6488", "OTC"},   {2, 2, "TXFA4", "TXF"},
        {2, 2, "X", ""},             {2, 3, "TXO17500C4", "TXO"}, {2, 3, "TX", "TX"},      {2, 5, "CDFA4", "CDFA4"},
        {2, -1, "CDFA4", "CDFA4"},   {16, -1, "ESH24", "ES"},    {16, 0, "ES", ""},       {5, 1, "CLZ4", "CL"},
        {5, 1, "GC2Z4", "GC2"},      {5, 1, "C123", "C123"},     {5, 1, "9A", "9"},       {7, 0, "A", "A"},
        {5, 1, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brokel::categoryRoot(c.mExch, c.sExch, c.symbol), c.root) << c.mExch << "/" << c.sExch << " " << c.symbol;
}

// Entries keep the class row of their symbol's root and their symbol rows, made when missing;
// the rows stay theirs across later downloads.
TEST_F(Replies, OrderEntriesKeepTheirClassAndSymbolRows) {
    // The fourth class has no code. It sits in market 16 to show that order ABC of that market is
    // not tied to it by accident.
    for (const char* cls : {"51=2;52=2;13=TXF;53=Index futures;", "51=2;52=3;13=TXO;53=Index options;",
                            "51=16;52=0;13=ES;53=Minis;", "51=16;52=0;53=Blank;", "51=5;52=1;13=CL;53=Crude;"})
        receive("1=2;2=4;" + std::string(cls) + "56=1;58=20240102;");
    receive("1=2;2=4;59=1;58=20240102;");
    // The one symbol row that is downloaded. The rows for the other orders are made when the
    // orders arrive, which is why their product is "-" below.
    receive("1=2;2=5;51=2;52=2;21=20240102;60=1;13=TXFA4;109=TXF;");
    receive("1=2;2=5;59=1;62=20240102090000;");
    const std::string head = "1=1;2=3;4=B1;5=A1;48=F;6=I;14=1;24=Y;19=20240102;21=20240102;";
    receive(head + "9=K1;104=N1;12=T;13=TXFA4;51=2;52=2;");
    // Without 51 and 52 the letter gives the market: O gives 2 and 3, S gives 16 and 65535, C
    // gives 1 and 65535. The second leg's symbol is the part of tag 103 before the first
    // underscore.
    receive(head + "9=K2;104=N2;12=O;13=TXO17500C4;103=TXO17600C4_S_1;");
    receive(head + "9=K3;104=N3;12=S;13=ESH24;");
    receive(head + "9=K4;104=N4;12=S;13=ABC;");
    receive(head + "9=K5;104=N5;12=F;13=CLZ4;51=5;52=1;");
    receive(head + "9=K6;104=N6;12=C;13=2330;");

    auto& ref = client->reference();
    const auto& book = client->orderBook().entries();
    ASSERT_EQ(book.size(), 6u);
    const struct {
        const char* category; // class code, or null for none
        uint16_t mExch, sExch;
        const char* symbol;
        const char* product;
    } expected[] = {
        {"TXF", 2, 2, "TXFA4", "TXF"}, {"TXO", 2, 3, "TXO17500C4", "-"}, {"ES", 16, 65535, "ESH24", "-"},
        {nullptr, 16, 65535, "ABC", "-"}, {"CL", 5, 1, "CLZ4", "-"},    {nullptr, 1, 65535, "2330", "-"},
    };
    for (std::size_t i = 0; i < book.size(); ++i) {
        const brokel::OrderEntry& e = *book[i];
        const auto& x = expected[i];
        if (x.category) {
            ASSERT_NE(e.CategoryRef, nullptr) << e.Main.Symbol;
            EXPECT_STREQ(e.CategoryRef->rec.Symbol, x.category);
        } else {
            EXPECT_EQ(e.CategoryRef, nullptr) << e.Main.Symbol << ": a root of nothing or of no class looks nothing up";
        }
        // Compares addresses, not contents: the entry must point at the table's own row, or later
        // downloads would not reach it.
        EXPECT_EQ(e.SymbolRef, ref.findSymbolRow(x.mExch, x.sExch, x.symbol)) << x.symbol;
        ASSERT_NE(e.SymbolRef, nullptr) << x.symbol;
        EXPECT_STREQ(e.SymbolRef->rec.Product, x.product);
        EXPECT_EQ(e.SymbolRef2 != nullptr, i == 1) << x.symbol;
    }
    ASSERT_NE(book[1]->SymbolRef2, nullptr);
    EXPECT_EQ(book[1]->SymbolRef2, ref.findSymbolRow(2, 3, "TXO17600C4")) << "the second leg's row, made for it";

    // Against open markets: the futures order's commodity is its row's product code; the spread
    // cannot be changed, having a second leg.
    receive("1=21;2=1;51=2;32=7;12=T;42=1;21=20240102;109=TXF;");
    // Options are open as well, under ALL, so the 'N' for the spread is not caused by a closed
    // market.
    receive("1=21;2=1;51=2;32=8;12=O;42=1;21=20240102;109=ALL;");
    EXPECT_EQ(client->validFlag(*book[0]), 'Y');
    EXPECT_EQ(client->validFlag(*book[1]), 'N');

    // Later downloads overwrite the rows in place and add rows around them.
    receive("1=2;2=4;51=2;52=2;13=TXF;53=Renamed;56=1;58=20240103;");
    receive("1=2;2=4;59=1;58=20240103;");
    // Two new symbols come in before TXFA4, so the table grows while the book points into it. Rows
    // that moved in memory would leave those pointers dangling. The closing tag 109 belongs to
    // TXFA4, the last symbol.
    receive("1=2;2=5;51=2;52=2;21=20240103;60=3;13=MXFA4;13=TXEA4;13=TXFA4;109=TXF2;");
    receive("1=2;2=5;59=1;62=20240103090000;");
    EXPECT_EQ(book[0]->CategoryRef, ref.findClassRow(2, 2, "TXF"));
    EXPECT_STREQ(book[0]->CategoryRef->rec.Name, "Renamed");
    EXPECT_EQ(book[0]->SymbolRef, ref.findSymbolRow(2, 2, "TXFA4"));
    EXPECT_STREQ(book[0]->SymbolRef->rec.Product, "TXF2");
}

TEST_F(Replies, EntriesMadeBeforeTheTablesLoadTakeTheLoadedRows) {
    // A client of its own, since the fixture's has already been through init.
    OrderClient early;
    early.revSymData = 1;
    early.dispatch("1=1;2=3;4=B1;5=A1;48=F;6=I;9=K1;104=N1;12=T;13=TXFA4;51=2;52=2;14=1;24=Y;19=20240102;");
    ASSERT_EQ(early.orderBook().entries().size(), 1u);
    // The reference is taken before init and read after it, so the entry itself has to stay where
    // it is while its row pointer may change.
    const brokel::OrderEntry& e = *early.orderBook().entries().front();
    ASSERT_NE(e.SymbolRef, nullptr);
    early.init(folder + "early/");
    ASSERT_NE(e.SymbolRef, nullptr);
    // The order is older than the tables set up by init. Its pointer must lead to the row that a
    // lookup finds now, not to one from before.
    EXPECT_EQ(e.SymbolRef, early.reference().findSymbolRow(2, 2, "TXFA4"));
    EXPECT_STREQ(e.SymbolRef->rec.Symbol, "TXFA4");
}
