// The order client without a link: frame reading, dispatch, the login answer, account messages,
// the heartbeat and what the traces show.
#include "client_fixture.h"

#include <gtest/gtest.h>

#include <atomic>

using brokel::OrderClient;
using brokeltest::Recorder;


// Account records are held until a record with tag 59 ends the list. Then the connect event comes
// first, followed by one main event per new account and a closing one.
TEST_F(ClientTest, LoginAnswerAnnouncesNewAccountsOnly) {
    // Three frames arrive in one read, so this also covers cutting several frames out of one
    // buffer.
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=T;28=ID;31=0;") + frameOf("1=9;2=1;4=B1;5=A2;48=F;28=ID;") +
            frameOf("1=9;2=1;4=B2;5=A3;48=S;28=ID;"));
    EXPECT_TRUE(Recorder::instance().of("main").empty()) << "nothing before the list is complete";
    receive(frameOf("1=9;2=1;59=3;"));
    auto events = Recorder::instance().events();
    // One connect, four main and three account events make 8; debug traces may add more.
    ASSERT_GE(events.size(), 8u);
    std::vector<std::string> seen;
    for (const auto& e : events)
        if (e.kind == "main") seen.push_back(std::to_string(e.code) + "," + std::to_string(e.a) + "," +
                                            std::to_string(e.b) + "," + e.text);
        else if (e.kind == "connect") seen.push_back("connect " + std::to_string(e.code) + " " + e.text);
    // Each main entry reads code, a, b, text. With a = 1, b numbers the accounts from 1; the
    // closing entry has a = 2, b = -1 and no text.
    EXPECT_EQ(seen, (std::vector<std::string>{"connect 0 Login Success.", "1,1,1,T/B1/A1", "1,1,2,F/B1/A2",
                                              "1,1,3,S/B2/A3", "1,2,-1,"}));
    EXPECT_EQ(Recorder::instance().of("account").size(), 3u);
    EXPECT_TRUE(client->initialQueriesSent());

    Recorder::instance().clear();
    // A1 is already known, so only A4 is announced, numbered from 1 again. That makes 2 main
    // events, A4 and the closing one, and 3 + 1 = 4 accounts.
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=T;") + frameOf("1=9;2=1;4=B3;5=A4;48=F;") + frameOf("1=9;2=1;59=1;"));
    const auto mains = Recorder::instance().of("main");
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_EQ(mains[0].text, "F/B3/A4");
    EXPECT_EQ(mains[0].b, 1);
    EXPECT_EQ(client->accounts().size(), 4u);
}

TEST_F(ClientTest, AccountLookupMatchesTypes) {
    // An account logged as M answers to T, F and 0, but the match does not run the other way: A2,
    // logged as T, is not found as M. An empty branch is no wildcard either.
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=M;") + frameOf("1=9;2=1;4=B1;5=A2;48=T;"));
    EXPECT_NE(client->findAccount('T', "B1", "A1"), nullptr);
    EXPECT_NE(client->findAccount('F', "B1", "A1"), nullptr);
    EXPECT_NE(client->findAccount(0, "B1", "A1"), nullptr);
    EXPECT_EQ(client->findAccount('M', "B1", "A2"), nullptr);
    EXPECT_EQ(client->findAccount('T', "", "A2"), nullptr);
}

TEST_F(ClientTest, AccountMessageWithoutLoggedAccountClosesTheSession) {
    // No account is logged yet, so this message ends the session. It has no tag 26, hence no Msg
    // part in the event and no event with code 1.
    receive(frameOf("1=9;2=4;4=B1;5=A1;48=T;28=ID;"));
    EXPECT_TRUE(Recorder::instance().has("connect", -1, "Socket Disconnect."));
    EXPECT_TRUE(Recorder::instance().has("active", 516, "AccountType@T;BranchNo@B1;Account@A1;Id@ID;id_cmt@0"));
    EXPECT_FALSE(Recorder::instance().has("active", 1));
    EXPECT_EQ(client->link().closeReason(), brokel::OrderLink::kCloseDisconnectRule);

    Recorder::instance().clear();
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=T;") + frameOf("1=9;2=1;59=1;"));
    // With A1 logged the session stays open, and the text of tag 26 is reported twice: inside the
    // 512 details and alone under code 1. Id@ is empty because no frame here carries tag 28.
    receive(frameOf("1=9;2=2;4=B1;5=A1;48=T;26=Password expires soon.;"));
    EXPECT_FALSE(Recorder::instance().has("connect", -1));
    EXPECT_TRUE(Recorder::instance().has(
        "active", 512, "AccountType@T;BranchNo@B1;Account@A1;Id@;id_cmt@0;Msg@Password expires soon."));
    EXPECT_TRUE(Recorder::instance().has("active", 1, "Password expires soon."));
}

TEST_F(ClientTest, HeartbeatLearnsServerTimeUnlessItWaitedTooLong) {
    std::string late = frameOf("1=8;2=8;19=20240101;20=80000;");
    // Pushed with an arrival tick rather than through receive, because the age of the frame
    // decides. At tick 1000 this one arrived at 850 and is 150 ms old; the next arrived at 900,
    // and 100 ms is still accepted.
    client->link().pushReceived(late.data(), late.size(), fakeTick - 150);
    client->onReplyTimer();
    // The date is still the one from the fixture's local clock, not the 20240101 of the late
    // frame.
    EXPECT_EQ(client->serverDate(), 20240102) << "a late heartbeat is ignored";
    EXPECT_EQ(client->serverOffset(), 0);

    std::string fresh = frameOf("1=8;2=8;19=20160519;20=93000;263=srv1;");
    client->link().pushReceived(fresh.data(), fresh.size(), fakeTick - 100);
    client->onReplyTimer();
    EXPECT_EQ(client->serverDate(), 20160519);
    EXPECT_EQ(client->serverTime(), 93000);
    EXPECT_EQ(client->serverOffset(), 5); // 09:30:05 local against 09:30:00
    EXPECT_EQ(client->serverHost(), "srv1");
    EXPECT_TRUE(Recorder::instance().has("active", 519, "Host Name"));
    EXPECT_FALSE(Recorder::instance().has("debug", brokel::kDebugReceived)) << "heartbeats are not logged";
}

TEST_F(ClientTest, DamagedFramesAndBodiesAreRefusedAndLogged) {
    std::string bad = frameOf("1=9;2=1;4=B1;5=A1;48=T;");
    // Changes the last byte but one whatever it was: a 9 becomes 0, anything else becomes 9.
    bad[bad.size() - 2] = bad[bad.size() - 2] == '9' ? '0' : '9';
    const std::string good = frameOf("1=9;2=1;4=B2;5=A2;48=T;");
    // Six frames in one read, of which only the damaged one counts as refused and two as parse
    // errors. The good frame in the middle must still get through, so no bad one may stop the
    // reading.
    receive(bad + frameOf("1=9;2=1;900=1;4=B3;5=A3;48=T;") + frameOf("1=9;2=1;261=99;26=x;") + good +
            frameOf("1=11;2=1;") + frameOf("1=2;2=37;"));
    ASSERT_EQ(client->accounts().size(), 1u);
    EXPECT_STREQ(client->accounts()[0]->Account, "A2");
    int refused = 0, parse = 0;
    for (const auto& e : Recorder::instance().of("debug")) {
        // Both complaints share this code, so the text tells them apart.
        if (e.code != brokel::kDebugParse) continue;
        refused += e.text.rfind("Frame refused", 0) == 0;
        parse += e.text == "******** ParseString Error *******";
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(parse, 2);
}

TEST_F(ClientTest, PasswordNeverAppearsInTraces) {
    brokel::LoginRequest request{1, "B1", "A1", "s3cret!", "127.0.0.1", 1};
    client->sendLogin(request); // the link is closed: traced, built, not queued
    // The server's record carries the password in tag 47, so traces of received data need masking
    // as well as those of sent data.
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=T;47=s3cret!;"));
    int masked = 0;
    for (const auto& e : Recorder::instance().of("debug")) {
        // The search leaves off the final exclamation mark, so a password cut short by one
        // character is still caught.
        EXPECT_EQ(e.text.find("s3cret"), std::string::npos) << e.text;
        masked += e.text.find("********") != std::string::npos;
    }
    EXPECT_GE(masked, 3) << "login trace, record trace and the sent body";
    EXPECT_TRUE(Recorder::instance().has("debug", brokel::kDebugSent));
}

TEST_F(ClientTest, BadLoginArgumentsAreRefused) {
    // Two account types out of range, an empty account, an empty password, and two values with
    // separators. A semicolon ends a field in the body, so pw;48=S would smuggle in a second tag
    // 48.
    const brokel::LoginRequest bad[] = {
        {5, "B1", "A1", "pw", "h", 1}, {-1, "B1", "A1", "pw", "h", 1}, {1, "B1", "", "pw", "h", 1},
        {1, "B1", "A1", "", "h", 1},   {1, "B1", "A1", "pw;48=S", "h", 1}, {1, "B1,", "A1", "pw", "h", 1},
    };
    for (const auto& r : bad) {
        // Cleared on each pass, so that the event found below belongs to this request and not to
        // an earlier one.
        Recorder::instance().clear();
        EXPECT_EQ(client->sendLogin(r), -2);
        EXPECT_TRUE(Recorder::instance().has("connect", -2, "Login Parameter Error."));
    }
}

TEST_F(ClientTest, LoginAnswersKeepPairsGroupsAndTheTradableList) {
    // Group G1 trades through B9/A9, not logged: an account with id_cmt 8 stands in, once.
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=F;31=8;77=G1;78=n;75=B9;76=A9;68=x;") +
            frameOf("1=9;2=1;4=B1;5=A1;48=F;31=8;77=G1;78=n;75=B9;76=A9;68=x;") +
            // Group G2 trades through B1/A1, which is logged.
            frameOf("1=9;2=1;4=B2;5=A2;48=T;77=G2;75=B1;76=A1;") + frameOf("1=9;2=1;59=1;"));
    const brokel::AccountBook& book = client->accountBook();
    // Three records but two accounts, since A1 came twice. The two pairs are A1 with G1 and A2
    // with G2.
    EXPECT_EQ(book.logged().size(), 2u);
    EXPECT_EQ(book.pairs().size(), 2u) << "a repeated pair is kept once";
    EXPECT_EQ(book.groups().size(), 2u);
    ASSERT_EQ(book.tradable().size(), 1u) << "B1/A1 stands in for G1 and is G2's own trader";
    EXPECT_STREQ(book.tradable()[0]->Account, "A1");

    // An account that leaves takes its references with it.
    client->logoutAccount('F', "B1", "A1");
    // The only tradable entry was A1, serving both groups, so the list is empty once A1 leaves,
    // while A2 stays logged.
    EXPECT_TRUE(client->accountBook().tradable().empty());
    EXPECT_EQ(client->accounts().size(), 1u);
}

TEST_F(ClientTest, AccountInformationFillsOrAddsAccounts) {
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=F;28=ID1;") + frameOf("1=9;2=1;59=1;"));
    Recorder::instance().clear();
    // The first record fills A1, the second adds the unknown A7, and the closing one adds nothing
    // although it names B8/A8. That leaves 1 + 1 = 2 accounts.
    receive(frameOf("1=2;2=1;4=B1;5=A1;48=F;29=Chen;31=;40=x40;") + frameOf("1=2;2=1;4=B7;5=A7;48=F;29=New;") +
            frameOf("1=2;2=1;59=1;4=B8;5=A8;"));
    ASSERT_EQ(client->accounts().size(), 2u);
    EXPECT_STREQ(client->accounts()[0]->Account, "A7") << "unknown accounts go to the front";
    // The record said F, yet an account added this way is stored as T.
    EXPECT_EQ(client->accounts()[0]->AccountType, 'T');
    EXPECT_STREQ(client->accounts()[1]->Name, "Chen");
    EXPECT_STREQ(client->accounts()[1]->Id, "ID1") << "an absent tag leaves the field";
    EXPECT_STREQ(client->accounts()[1]->Tag40, "x40");
    for (const auto& e : Recorder::instance().events()) EXPECT_EQ(e.kind, "debug") << "no event, no text";

    // A later login announces only what it added, whatever went to the front meanwhile.
    receive(frameOf("1=9;2=1;4=B3;5=A3;48=T;") + frameOf("1=9;2=1;59=1;"));
    const auto mains = Recorder::instance().of("main");
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_EQ(mains[0].text, "T/B3/A3");
}

TEST_F(ClientTest, NoticesSigningResetAndAuthorizedAccounts) {
    receive(frameOf("1=9;2=22;4=B1;5=A1;48=T;28=ID;26=Margin call.;"));
    EXPECT_FALSE(Recorder::instance().has("connect", -1)) << "a notice never closes the link";
    EXPECT_TRUE(Recorder::instance().has("active", 518, "AccountType@T;BranchNo@B1;Account@A1;Id@ID;id_cmt@0;Msg@Margin call."));
    EXPECT_FALSE(Recorder::instance().has("active", 1));

    // These authorized accounts arrive before either is logged in, so their Logged pointers can
    // only be filled later.
    receive(frameOf("1=9;2=14;4=B1;5=A1;48=M;29=Lin;") + frameOf("1=9;2=14;4=B2;5=A2;48=T;"));
    receive(frameOf("1=9;2=1;4=B1;5=A1;48=M;") + frameOf("1=9;2=1;59=1;"));
    const auto& authorized = client->accountBook().authorized();
    ASSERT_EQ(authorized.size(), 2u);
    // The null check turns a missing link into a failed comparison instead of a crash.
    EXPECT_STREQ(authorized[0].Logged ? authorized[0].Logged->Account : "", "A1");
    EXPECT_EQ(authorized[1].Logged, nullptr);
    // A2 is logged in first, so that the closing record of the authorized list finds it and can
    // set its pointer.
    receive(frameOf("1=9;2=1;4=B2;5=A2;48=T;") + frameOf("1=9;2=1;59=1;") + frameOf("1=9;2=14;59=1;"));
    EXPECT_NE(client->accountBook().authorized()[1].Logged, nullptr) << "the closing reply links the rest";

    brokel::LoginAccount* account = client->findAccount('T', "B1", "A1");
    ASSERT_NE(account, nullptr);
    // Both fields are filled first, so that finding them empty afterwards proves the message
    // cleared them.
    brokel::copyField(account->SignId, "id");
    brokel::copyField(account->SignSerial, "serial");
    receive(frameOf("1=9;2=13;4=B1;5=A1;48=M;"));
    EXPECT_STREQ(account->SignId, "");
    EXPECT_STREQ(account->SignSerial, "");
}
