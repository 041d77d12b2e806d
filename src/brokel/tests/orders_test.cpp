// Order requests: the bodies of new orders, changes and cancels, their result codes, and the
// texts a certificate signs.
#include "brokel/order_request.h"
#include "brokel/signed_texts.h"
#include "client_fixture.h"

#include <dlfcn.h>

namespace {

// The end of a stock body is matched literally, so the exact comparison below holds only while the
// client writes this same 093005 into tags 124 and 224 on each run.
const std::string kTail = "124=093005;224=093005;189=-1;94=AMVR;";

class OrdersTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Logs in one account of each type used below, T, F and S; the frame with 59=1 carries no
        // account and closes the list.
        receive(frameOf("1=9;2=1;4=B1;5=A1;48=T;") + frameOf("1=9;2=1;4=F1;5=A2;48=F;") + frameOf("1=9;2=1;4=S1;5=A3;48=S;") +
                frameOf("1=9;2=1;59=1;"));
        // Drops what the login recorded, so that the last body belongs to a call made by the test
        // itself.
        Recorder::instance().clear();
    }
    // Places a buy of 1000 of symbol 2330 and returns the client's result code. What the tests do
    // not vary is fixed here, so an expected body can be written out in full.
    int stock(const char* price, const char* kind, int send = 1, char type = 'T', const char* branch = "B1",
              const char* account = "A1") {
        return client->sendStockOrder(type, branch, account, 1, 0, "2330", 'C', '0', 'B', price, 1000, "", kind, "", send, "");
    }
    // Gives an empty string when nothing was sent, because back() on an empty vector is undefined.
    std::string lastBody() {
        const auto bodies = Recorder::instance().sentBodies();
        return bodies.empty() ? std::string() : bodies.back();
    }
};

} // namespace

TEST_F(OrdersTest, StockOrderBodies) {
    // The link is closed: the order is built and framed but not queued (9).
    EXPECT_EQ(stock("15.5", "LMT"), 9);
    // Comparing the whole string pins the order of the tags as well as their values: price 15.5
    // becomes 16=S15.5, and the kind LMT lands in 181.
    EXPECT_EQ(lastBody(), "1=1;2=1;4=B1;5=A1;48=T;6=I;11=0;12=C;13=2330;14=1000;16=S15.5;17=B;106=0;214=0;51=1;52=0;"
                          "111=N;181=LMT;54=0;282= ;" + kTail);
    // Kind MKT sends S0 whatever the price, 00 shrinks to a bare 0, a leading S is not doubled,
    // and +0 goes out as given.
    const struct {
        const char* price;
        const char* kind;
        const char* sent;
    } prices[] = {{"15.5", "MKT", "16=S0;"}, {"00", "LMT", "16=0;"}, {"S0", "LMT", "16=S0;"}, {"+0", "", "16=+0;"}};
    for (const auto& p : prices) {
        stock(p.price, p.kind);
        EXPECT_NE(lastBody().find(p.sent), std::string::npos) << p.price << " " << p.kind << ": " << lastBody();
    }
    stock("15.5", "LMT", 1, 'S', "S1", "A3");
    // rfind from position 0 can match only at the start, so a result of 0 means the body begins
    // with this text. An S account sends 2=20 where the T account sent 2=1.
    EXPECT_EQ(lastBody().rfind("1=1;2=20;", 0), 0u);
    EXPECT_EQ(lastBody().substr(lastBody().size() - 9), ";94=AMVR;");
    EXPECT_EQ(lastBody().find("189="), std::string::npos);
}

TEST_F(OrdersTest, FuturesOrderCodeAndResultCodes) {
    // The record is reused by the calls below, each changing a field or two, so a new result comes
    // from that change. The negative price keeps its sign behind the S: -2 gives 16=S-2.
    brokel::FutureOrderArgs a;
    a.type = 'F', a.branch = "F1", a.account = "A2", a.mExch = 2, a.sExch = 65535, a.symbol = "TXFA4", a.tran = 'T';
    a.oType = 'R', a.buySell = 'B', a.fordt = "ROD", a.prcml = "LMT", a.dayTrade = 'N', a.price = "-2", a.qty = 1;
    a.mtType = ' ', a.fTimes = 0, a.send = 1;
    EXPECT_EQ(client->sendFutureOrder(a), 9);
    const std::string body = lastBody();
    EXPECT_NE(body.find(";16=S-2;"), std::string::npos) << body;
    EXPECT_NE(body.find(";102=INPSSR 002;"), std::string::npos) << body;
    EXPECT_NE(body.find(";100=F;"), std::string::npos) << body;

    // Without this the body of the order just sent would still be there, and the check for no sent
    // bodies would fail.
    Recorder::instance().clear();
    a.send = 0;
    EXPECT_EQ(client->sendFutureOrder(a), -6);
    EXPECT_TRUE(Recorder::instance().sentBodies().empty()) << "built and checked, not sent";
    a.tran = 'Q';
    // Sending is switched back on so that the 5 comes from the tran and not from the -6 case
    // before it.
    a.send = 1;
    EXPECT_EQ(client->sendFutureOrder(a), 5) << "an unknown tran cannot be built";
    EXPECT_EQ(stock("10", "LMT", 1, 'T', "B9", "A9"), 1) << "not logged";

    // Trading through a group whose first account may not trade for others.
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=T;77=G;75=B1;76=A1;") + frameOf("1=9;2=1;59=1;"));
    // The frames above make B1/A1 the first account of its own group. The flag is set after them,
    // on the account as they left it; 32 is a different bit from the 0x40 that makes an account
    // sign.
    client->findAccount('T', "B1", "A1")->id_cmt = 32;
    EXPECT_EQ(stock("10", "LMT"), 4);

    // After the link dropped, no account is logged.
    client->resetSession();
    client->onReplyTimer(); // the host thread applies the reset
    // The same call gave 4 just before; with the account gone the answer is 1, as for the unknown
    // B9/A9.
    EXPECT_EQ(stock("10", "LMT"), 1);
}

TEST_F(OrdersTest, ChangeAndCancelOfAKnownOrder) {
    // The order that the calls below look up by K1, S1, N1 and its date: quantity 10, price S600,
    // status Y.
    receive(frameOf("1=1;2=3;4=B1;5=A1;48=T;6=I;9=K1;10=S1;104=N1;11=0;12=C;13=2330;14=10;16=S600;17=B;24=Y;19=20240102;21=20240102;51=1;52=0;"));
    EXPECT_EQ(client->changeOrder('T', "B1", "A1", "K9", "S9", "N9", 20240102, "", "", "601", "", "", 1, 'N'), -1);
    EXPECT_EQ(client->changeOrder('T', "B1", "A1", "K1", "S1", "N1", 20240102, "", "", "601", "", "", -1, 'N'), -2);
    EXPECT_EQ(client->changeOrder('T', "B1", "A1", "K1", "S1", "N1", 20240102, "", "", "0", "", "", 0, 'Y'), -1)
        << "a zero price is refused";

    // Tags 14 and 15 add up to the order's quantity of 10: a change by 3 gives 14=3 and 15=7, and
    // the cancel below gives 14=10 and 15=0.
    EXPECT_EQ(client->changeOrder('T', "B1", "A1", "K1", "S1", "N1", 20240102, "", "", "601", "", "", 3, 'Y'), 111);
    std::string body = lastBody();
    EXPECT_EQ(body.rfind("1=1;2=1;4=B1;5=A1;48=T;6=C;9=K1;10=S1;11=0;12=C;13=2330;14=3;15=7;16=S601;17=B;", 0), 0u) << body;
    // 89 is the character code of 'Y', the value that tag 24 had in the received order.
    EXPECT_NE(body.find(";24=89;"), std::string::npos) << "status 'Y' as a number";
    EXPECT_NE(body.find(";192=Y;"), std::string::npos);

    // The cancel carries S600 and 10, not the 601 and 3 just sent: sending a change leaves the
    // stored order as it was.
    EXPECT_EQ(client->cancelOrder('T', "B1", "A1", "K1", "S1", "N1", 20240102), 111);
    body = lastBody();
    EXPECT_EQ(body.rfind("1=1;2=1;4=B1;5=A1;48=T;6=D;9=K1;10=S1;11=0;12=C;13=2330;14=10;15=0;16=S600;", 0), 0u) << body;
}

TEST_F(OrdersTest, SignedOrdersCheckTheCertificateExpiry) {
    // TESSEL_BIN_DIR must be set, as a std::string cannot be made from a null pointer. Opening a
    // library that is already loaded gives the same copy, which is how these hooks can see the
    // signing done for the client.
    void* signerLib = dlopen((std::string(std::getenv("TESSEL_BIN_DIR")) + "/libCertSigner.so").c_str(), RTLD_NOW);
    ASSERT_NE(signerLib, nullptr) << dlerror();
    // dlsym returns an untyped pointer, so each cast has to match the library's function exactly;
    // the compiler cannot check it.
    auto setExpiry = reinterpret_cast<void (*)(int, int)>(dlsym(signerLib, "TestSigner_SetExpiry"));
    auto count = reinterpret_cast<int (*)()>(dlsym(signerLib, "TestSigner_TextCount"));
    auto text = reinterpret_cast<const char* (*)(int)>(dlsym(signerLib, "TestSigner_Text"));
    auto secret = reinterpret_cast<const char* (*)()>(dlsym(signerLib, "TestSigner_LastSecret"));

    int error = 0, date = 0, time = 0;
    EXPECT_EQ(client->setCertInfo("/certs/a.pfx", "s3cret", "ID", "B1", "A1", 'T', &error, &date, &time), 0);
    EXPECT_STREQ(secret(), "s3cret");
    client->findAccount('T', "B1", "A1")->id_cmt = 0x40; // this account signs its orders
    setExpiry(20240102, 130000);
    receive(frameOf("1=8;2=8;19=20240102;20=130000;"));
    EXPECT_EQ(stock("15.5", "LMT"), 10) << "expired at 13:00:00";
    // The expiry moment itself already counts as expired: 130000 gave 10, while one second earlier
    // the order is signed. The client must also accept a time that goes back.
    receive(frameOf("1=8;2=8;19=20240102;20=125959;"));
    const int before = count();
    EXPECT_EQ(stock("15.5", "LMT"), 7) << "signed, framed, not queued on a closed link";
    ASSERT_EQ(count(), before + 1);
    // A signed body starts with 2=2, where the unsigned order of the same account has 2=1.
    EXPECT_EQ(std::string(text(count() - 1)).rfind("1=1;2=2;4=B1;5=A1;48=T;6=I;", 0), 0u) << "the body is signed";
    for (const auto& e : Recorder::instance().of("debug")) EXPECT_EQ(e.text.find("s3cret"), std::string::npos);
    // Closed last, since the function pointers and the texts they return belong to the library.
    dlclose(signerLib);
}

TEST(SignedTexts, TextsNamesAndDate) {
    brokel::BodyTemplate t;
    // The first argument is a slot, not a tag: slot 2 holds what the body sends as tag 4, and slot
    // 13 the price of tag 16.
    t.set(2, "B1");
    t.set(3, "A1");
    t.set(5, 'I');
    t.set(9, 'C');
    t.set(10, "2330");
    t.set(11, "1000");
    t.set(13, "S15.5");
    t.set(14, 'B');
    t.set(34, "LMT");
    std::string text, names;
    ASSERT_TRUE(brokel::buildTText(t, 20160519, false, text));
    ASSERT_TRUE(brokel::buildTNames(t, names));
    // The year is counted from 1911, so 2016 becomes 105, and the price loses its S. The twelve
    // values stand in the same order as the twelve names.
    EXPECT_EQ(text, "0,0,105/05/19,B1,A1,TAIEX,2330,1,1000,15.5,0,0");
    EXPECT_EQ(names, "type|lino|date|comp|sett|mark|symb|orls|orsh|orpr|orpt|ortr");
    // A zero price is left out of the text and of the names alike, which keeps the two lists in
    // step at eleven entries.
    t.set(13, " 0");
    ASSERT_TRUE(brokel::buildTText(t, 20160519, false, text));
    ASSERT_TRUE(brokel::buildTNames(t, names));
    EXPECT_EQ(text, "0,0,105/05/19,B1,A1,TAIEX,2330,1,1000,0,0");
    EXPECT_EQ(names.find("orpr"), std::string::npos);

    brokel::BodyTemplate cancel;
    cancel.set(2, "B1");
    cancel.set(3, "A1");
    cancel.set(5, 'D');
    cancel.set(6, "K1");
    cancel.set(9, 'T');
    ASSERT_TRUE(brokel::buildTNames(cancel, names));
    EXPECT_EQ(names, "type|lino|date|orse|comp|sett");
    // Slot 7 is optional: once filled, it adds comm right after orse.
    cancel.set(7, "S1");
    ASSERT_TRUE(brokel::buildTNames(cancel, names));
    EXPECT_EQ(names, "type|lino|date|orse|comm|comp|sett");

    brokel::BodyTemplate futures = t;
    futures.set(9, 'T');
    ASSERT_TRUE(brokel::buildFText(futures, text));
    // Branch and account are each padded with spaces to seven characters, 14 in all.
    EXPECT_EQ(text.substr(0, 14), "B1     A1     ");
    brokel::BodyTemplate other;
    other.set(5, 'Z');
    EXPECT_FALSE(brokel::buildFText(other, text));
    EXPECT_FALSE(brokel::buildTText(other, 20160519, false, text));
}

TEST(SignedTexts, TradingDateComesFromTheFirstStateOfTheTransMarket) {
    std::vector<brokel::ExchStateEntry> states(3);
    states[0].TranType = 'T';
    states[0].TradeDate = 20240105;
    states[1].TranType = 'C';
    states[1].TradeDate = 20240103;
    states[2].TranType = 'C';
    states[2].TradeDate = 20240104;
    brokel::BodyTemplate t;
    const std::size_t board = t.slotOf(52);
    struct Case {
        char tran;
        const char* board;
        int expected;
    };
    // The first state with the same tran wins, so C gives 0103 and not 0104. O has no state and
    // falls back to the date passed in, and so does C on board 4 while no E state exists.
    for (const Case& c : {Case{'C', "", 20240103}, Case{'T', "", 20240105}, Case{'O', "", 20240102},
                          Case{'C', "4", 20240102}}) {
        t.set(9, c.tran);
        t.set(board, std::string(c.board));
        EXPECT_EQ(brokel::signedTradingDate(t, states, 20240102), c.expected) << c.tran << c.board;
    }
    // The template still holds the last case, C on board 4, which now finds this state instead of
    // a C one.
    states[0].TranType = 'E'; // the emerging board's own state
    EXPECT_EQ(brokel::signedTradingDate(t, states, 20240102), 20240105);

    std::string text;
    // The text builder refuses an action it does not know, so slot 5 is filled before the call.
    t.set(5, 'I');
    ASSERT_TRUE(brokel::buildTText(t, brokel::signedTradingDate(t, states, 20240102), false, text));
    EXPECT_NE(text.find(",113/01/05,"), std::string::npos) << text;
}
