// Position answers and the balance and open-interest texts they give.
#include "client_fixture.h"

namespace {

// Gathers the texts that the client passes to its openInterest callback, with one F and one M
// account logged in.
class PositionsTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        client->callbacks.openInterest = &PositionsTest::onText;
        receive(frameOf("1=9;2=1;4=B1;5=F1;48=F;") + frameOf("1=9;2=1;4=B1;5=M1;48=M;") + frameOf("1=9;2=1;59=1;"));
        // The list outlives each test, and the login may have added to it, so every test starts by
        // emptying it here.
        texts().clear();
    }
    // Static, because the callback is set as a plain function address with no object; that is also
    // why the texts live in a static list.
    static void onText(const char* text) { texts().push_back(text); }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> t;
        return t;
    }
    // One position reply of a futures account with its detail rows.
    static std::string futures(const std::string& symbol, const std::string& group) {
        // 60=9 stays the same however many rows the group makes, so the rows expected by the tests
        // follow from the tags in the group alone.
        return frameOf("1=2;2=6;4=B1;5=F1;48=F;51=2;32=7;11=0;13=" + symbol + ";79=TWD;60=9;" + group);
    }
    // A full answer is an opening frame that names the account, the replies, and a closing frame
    // with 59=1; the texts are checked only after that last one.
    void answer(const std::string& account, char type, const std::string& replies) {
        receive(frameOf("1=2;2=6;4=B1;5=" + account + ";48=" + std::string(1, type) + ";") + replies +
                frameOf("1=2;2=6;59=1;"));
    }
};

} // namespace

TEST_F(PositionsTest, EmptyAnswersSayCountZeroPerKind) {
    receive(frameOf("1=2;2=6;4=B1;5=F1;48=F;59=0;"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Cnt@0;AccountType@F;BranchNo@B1;Account@F1;"}));
    texts().clear();
    receive(frameOf("1=2;2=6;4=B1;5=M1;48=M;59=0;"));
    // An M account is reported once for each of its three kinds, so an empty answer gives the same
    // text three times, where the F account gives one.
    EXPECT_EQ(texts(), (std::vector<std::string>(3, "Cnt@0;AccountType@M;BranchNo@B1;Account@M1;")));
}

TEST_F(PositionsTest, FuturesSummaryAndOnlyTheLatestAnswer) {
    // Tag 64 sets the data kind for the sides after it. Kind 0 B 2 gives OILongYesterday 2, kind 2
    // gives MatchLong 3 and MatchShort 1, and kind 11 gives the value 51000; whatever the answer
    // lacks is shown as zero.
    answer("F1", 'F', futures("TXF", "64=0;17=B;65=2;64=2;17=B;65=3;17=S;65=1;64=11;17=B;66=51000;"));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0],
              "Cnt@1;AccountType@F;BranchNo@B1;Account@F1;mExch@2;TranType@7;Symbol@TXF;Currency@TWD;"
              "SettleUp@0;OILongYesterday@2;OIShortYesterday@0;TrustLong@0;TrustShort@0;MatchLong@3;MatchShort@1;"
              "OILongToday@0;OIShortToday@0;MatchLongPrice@0.000;MatchShortPrice@0.000;MatchLongValue@51000.000;"
              "MatchShortValue@0.000");
    // Two sides after one data kind make two rows.
    const auto& details = client->positions().positions.front()->Details;
    EXPECT_EQ(details.size(), 4u);

    texts().clear();
    answer("F1", 'F', futures("MXF", "64=4;17=S;65=1;"));
    ASSERT_EQ(texts().size(), 1u) << "the first answer's position is not reported again";
    EXPECT_NE(texts()[0].find("Symbol@MXF;"), std::string::npos);
    EXPECT_NE(texts()[0].find("OIShortToday@1;"), std::string::npos);
}

TEST_F(PositionsTest, NegativeSettleUpIsWorkedOutFromTheDeals) {
    brokel::PositionRecord p;
    // The row of kind 3 holds the negative settle-up of -1. Bought are 5 + 1 = 6 and sold 2 + 1 =
    // 3, so 3 settle, 3 stay long and none stay short.
    p.Details = {{7, '0', 'B', 0, 1}, {7, '0', 'B', 2, 5}, {7, '0', 'S', 2, 2}, {7, '0', 'S', 0, 1}, {7, '0', 0, 3, -1}};
    const brokel::FuturesSummary f = brokel::futuresSummary(p);
    EXPECT_EQ(f.SettleUp, 3);  // MatchShort + OIShortYesterday
    EXPECT_EQ(f.OILongToday, 3); // 5 + 1 - 2 - 1
    EXPECT_EQ(f.OIShortToday, 0);
}

TEST_F(PositionsTest, StockPositionsAndKindSixteen) {
    receive(frameOf("1=9;2=1;4=B1;5=T1;48=T;") + frameOf("1=9;2=1;59=1;"));
    texts().clear();
    // Here kind 0 is yesterday's balance of 1000, kind 4 with side B today's 2000, and kind 5 the
    // match price of 600; today's figure does not include yesterday's.
    receive(frameOf("1=2;2=34;4=B1;5=T1;48=T;") +
            frameOf("1=2;2=34;4=B1;5=T1;48=T;51=1;52=0;32=1;11=0;13=2330;79=TWD;60=4;64=0;65=1000;64=4;17=B;65=2000;64=5;65=600;") +
            frameOf("1=2;2=34;59=1;"));
    ASSERT_EQ(texts().size(), 1u);
    const std::string& t = texts()[0];
    EXPECT_EQ(t.rfind("Cnt@1;AccountType@T;BranchNo@B1;Account@T1;mExch@1;sExch@0;TranType@1;Symbol@2330;Currency@TWD;", 0), 0u);
    EXPECT_NE(t.find("StockBalanceYesterday@1000;StockBalanceToday@2000;BuyStockBalanceToday@2000;"), std::string::npos);
    EXPECT_NE(t.find("StockMatchPrice@600.000;"), std::string::npos);

    texts().clear();
    // The reply says 48=F, yet with kind 16 the text must name account type S.
    answer("M1", 'M', frameOf("1=2;2=6;4=B1;5=M1;48=F;51=16;32=16;11=0;13=AAPL;79=USD;60=2;64=4;17=B;65=5;"));
    // The other kinds of the account report too, so the text wanted is picked out by its symbol.
    std::vector<std::string> withAapl;
    for (const auto& text : texts())
        if (text.find("AAPL") != std::string::npos) withAapl.push_back(text);
    ASSERT_EQ(withAapl.size(), 1u);
    EXPECT_EQ(withAapl[0].rfind("Cnt@1;AccountType@S;", 0), 0u);
    // This layout differs from the futures one: prices have two decimals instead of three, and the
    // text ends with a semicolon.
    EXPECT_NE(withAapl[0].find("MatchLongPrice@0.00;"), std::string::npos);
    EXPECT_EQ(withAapl[0].back(), ';');
    EXPECT_EQ(texts().size(), 3u) << "stock and futures kinds of the M account are empty";
}

TEST_F(PositionsTest, DetailRowsStartAtEachRepeatOfTheFirstTag) {
    // Tag 13 comes first, so its second appearance opens the second row. A row need not have the
    // same tags as the one before: only the first has 16, only the second 111. No closing frame is
    // needed before the rows can be read.
    receive(frameOf("1=2;2=13;4=B1;5=F1;48=F;166=0;60=2;13=TXF;17=B;65=2;26=;16=17500;13=MXF;17=S;65=1;111=Y;"));
    const auto& details = client->positions().details;
    ASSERT_EQ(details.size(), 1u);
    const auto& rows = details[0].Rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0].Symbol, "TXF");
    EXPECT_EQ(rows[0].BuySell, 'B');
    EXPECT_EQ(rows[0].Tag65, 2);
    EXPECT_STREQ(rows[0].Price, "17500") << "read past an empty value";
    EXPECT_STREQ(rows[1].Symbol, "MXF");
    EXPECT_EQ(rows[1].BuySell, 'S');
    EXPECT_EQ(rows[1].Tag65, 1);
    EXPECT_EQ(rows[1].DayTrade, 'Y');
}
