// Reading the order library's texts into trading records.
#include "ordaxis/core/event_text.h"
#include "ordaxis/core/trading_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <cstring>
#include <string>

using namespace ordaxis;

namespace {

// Splits a whole text into code and value pairs. SplitEventText moves text past the pair it has
// read, so the loop ends at the terminating zero; an empty text gives an empty list. "tqty@5;"
// gives one pair, KEY_TQTY with "5".
std::vector<std::pair<int, std::string>> pairsOf(const char* text)
{
    std::vector<std::pair<int, std::string>> pairs;
    std::string value;
    while (*text) {
        const int code = SplitEventText(text, value);
        pairs.emplace_back(code, value);
    }
    return pairs;
}

} // namespace

TEST(EventText, KeysMatchWholeInAnyCaseAndSharedCodesFillOneField)
{
    // Several keys may share one code: scoden, ExchTime and bitsbalancetoday all give KEY_SCODEN,
    // and cnt gives KEY_APRICE. The code alone therefore does not tell which key stood in the
    // text; the record being read decides which field it fills.
    const struct {
        const char* text;
        int code;
        const char* value;
    } cases[] = {
        {"AccountType@T;", KEY_ACCOUNTTYPE, "T"},
        {"ACCOUNTTYPE@F;", KEY_ACCOUNTTYPE, "F"},
        {"BranchNo@9A95;", KEY_BRANCHNO, "9A95"},
        {"SYMBOL@2330;", KEY_SYMBOL, "2330"},
        {"symbols@2330;", KEY_UNKNOWN, "2330"},   // one letter longer
        {"symbo@2330;", KEY_UNKNOWN, "2330"},     // one letter shorter
        {"sym@1;", KEY_UNKNOWN, "1"},
        {"scoden@A;", KEY_SCODEN, "A"},
        {"ExchTime@09:00;", KEY_SCODEN, "09:00"},
        {"bitsbalancetoday@7;", KEY_SCODEN, "7"},
        {"aprice@12.5;", KEY_APRICE, "12.5"},
        {"cnt@3;", KEY_APRICE, "3"},
        {"tmno@8;", KEY_TMNO, "8"},
        {"BuyStockBalanceToday@9;", KEY_TMNO, "9"},
        {"id_cmt@4;", KEY_ID_CMT, "4"},
        {"stopcond@x;", KEY_STOPCOND, "x"},
        {"Carry@1;", KEY_UNKNOWN, "1"},
        {"msg@a=b@c", KEY_MSG, "a=b@c"},          // the value runs to ';' or the end
        {"tqty", KEY_TQTY, ""},                   // a last pair without '@'
        {"@5;", KEY_UNKNOWN, "5"},
    };
    for (const auto& c : cases) {
        const auto pairs = pairsOf(c.text);
        ASSERT_EQ(pairs.size(), 1u) << c.text;
        EXPECT_EQ(pairs[0].first, c.code) << c.text;
        EXPECT_EQ(pairs[0].second, c.value) << c.text;
    }
    EXPECT_EQ(ParseEventKey("secumatchprice"), 290);
    EXPECT_EQ(ParseEventKey("accounttype"), KEY_UNKNOWN);   // known only to the pair reader
}

TEST(EventText, LongKeysAndValuesAreReadWholeWithoutOverrun)
{
    const std::string longValue(300, 'x');
    const std::string longKey(400, 'k');
    // The overlong key is unknown, but its pair must still be consumed to its ';', or msg and tqty
    // after it would be misread.
    const std::string text = longKey + "@1;msg@" + longValue + ";tqty@5;";
    const auto pairs = pairsOf(text.c_str());
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, KEY_UNKNOWN);
    EXPECT_EQ(pairs[1].second, longValue);
    EXPECT_EQ(pairs[2].first, KEY_TQTY);

    tagORDERREPORT report;
    ReadOrderReport(text.c_str(), true, report, nullptr);
    EXPECT_EQ(report.Msg.view(), longValue);   // the field grows; nothing is cut
    EXPECT_EQ(report.tqty, 5);
}

TEST(EventText, ATextCutAtEveryLengthSplitsAsASimpleSearchDoes)
{
    // The pair reader searches eight bytes at a time and reads keys in place away from the
    // text's end: every cut of the text puts a separator or a key at another distance from it.
    const std::string full = "BranchNo@B1;Account@A1;lType@T;KeyNo@K12345;OrderSheet@S7;Symbol@2330;"
                             "mExch@1;Status@Y;tqty@10;Msg@@x;;OrderInfo@H9;StockBalanceYesterday@3;buysell";
    // Runs from the empty text to the full one, both included. The expected pairs come from a
    // plain search that reads one pair after another.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        const std::string text = full.substr(0, length);
        std::vector<std::pair<int, std::string>> expected;
        for (std::size_t at = 0; at < text.size();) {
            // The search for '@' does not stop at a ';', so in "Msg@@x;;OrderInfo@H9" the value of
            // Msg is "@x" and the next key is ";OrderInfo", stray separator included. Without any
            // '@' left, the key runs to the end: the cut "BranchNo" gives that key and an empty
            // value.
            const std::size_t sign = std::min(text.find('@', at), text.size());
            const std::size_t start = std::min(sign + 1, text.size());
            const std::size_t stop = std::min(text.find(';', start), text.size());
            std::string key = text.substr(at, sign - at);
            // ParseEventKey is given the key in lower case, since here nothing else folds it as
            // the pair reader does.
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            expected.emplace_back(ParseEventKey(key), text.substr(start, stop - start));
            // Steps over the ';'. When the value ran to the end this lands one past the size,
            // which also ends the loop.
            at = stop + 1;
        }
        EXPECT_EQ(pairsOf(text.c_str()), expected) << "cut at " << length;
    }
}

TEST(EventText, TheKeyMemoryGivesTheCodesAPlainReadGivesWhateverTheOrderOfKeys)
{
    // Texts of one kind read with one memory: the keys keep their places, move, change case,
    // turn into unknown or overlong keys, fall near the text's end, or start with the key met
    // at their place last time and go on past it.
    const char* texts[] = {
        "BranchNo@B1;Account@A1;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty@10;",
        "BranchNo@B2;Account@A2;KeyNo@K2;OrderSheet@S2;Symbol@2331;tqty@11;",
        "Account@A3;BranchNo@B3;KEYNO@K3;OrderSheet@S3;Symbol@2332;tqty@12;",
        "Account@A3;Carry@1;keyno@K3;StockBalanceYesterday@5;Symbols@2332;tqty@12;",
        "BranchNo@B1;Account@A1;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty@10;",
        "BranchNo@B1;Account@A1;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty",
        "Branch@B1;Accoun@A1;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty@10;",
        "BranchNo@B1;Account@A1;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty@10;",
        "BranchNo@B1;AccountX@A1;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty@10;",
        "BranchNo@B1;Account;KeyNo@K1;OrderSheet@S1;Symbol@2330;tqty@10;",
    };
    // One memory serves all the texts on purpose: a fresh one for each would hold nothing from an
    // earlier text, and a wrong reuse of a remembered key could not show.
    KeyMemory memory;
    for (const char* text : texts) {
        const char* cursor = text;
        const char* end = text + std::strlen(text);
        // The position is the pair's number within its own text, so it starts again at 0 while the
        // memory lives on.
        std::size_t position = 0;
        // The reader without a memory supplies the expected codes and values.
        for (const auto& [code, value] : pairsOf(text)) {
            std::string_view read;
            EXPECT_EQ(SplitEventPair(cursor, end, read, memory, position), code) << text << " pair " << position;
            EXPECT_EQ(read, value);
            ++position;
        }
        // The loop runs as often as pairsOf found pairs, so only this check shows that nothing was
        // left unread.
        EXPECT_EQ(cursor, end);
    }
}

TEST(TradingRecords, ReportsAndDealsKeepDefaultsAndStoreOnlyTheirKeys)
{
    // The defaults tell a key that never came from one that came with a zero: further down,
    // tqty@abc turns -999 into 0, while the report's sqty stays at -999.
    tagORDERREPORT fresh;
    EXPECT_EQ(fresh.Fordt.view(), "--");
    EXPECT_EQ(fresh.tqty, -999);
    EXPECT_EQ(fresh.tmno, -1);
    EXPECT_EQ(fresh.BuySell, ' ');

    const char* text = "BRANCHNO@9A95;Account@0012345;ExchTime@093001;tmno@42;sqty@3;OrderInfo@AB1;fordt@;"
                       "buysell@B;mexch@65537;status@;Price@99;tqty@abc;";
    tagORDERREPORT report, deal;
    // The same text is read twice; the flag chooses whether it counts as a report (true) or a deal
    // (false), and with it which keys are stored.
    ReadOrderReport(text, true, report, nullptr);
    ReadOrderReport(text, false, deal, nullptr);

    EXPECT_EQ(report.BranchNo.view(), "9A95");
    EXPECT_EQ(report.scoden.view(), "093001");   // "exchtime" shares the code of scoden
    EXPECT_EQ(report.Fordt.view(), "--");        // empty value changes no text
    EXPECT_EQ(report.BuySell, 'B');
    EXPECT_EQ(report.mExch, 1);                  // the low 16 bits of 65537
    EXPECT_EQ(report.Status, '\0');              // an empty value sets a character to 0
    EXPECT_EQ(report.tqty, 0);                   // not a number: 0
    EXPECT_EQ(report.OrderInfo.view(), "AB1");
    EXPECT_EQ(report.tmno, -1);                  // deals only
    EXPECT_EQ(report.sqty, -999);

    EXPECT_EQ(deal.tmno, 42);
    EXPECT_EQ(deal.sqty, 3);
    EXPECT_EQ(deal.OrderInfo.view(), "--");      // reports only
    // The text does hold "status@;", which set the report's character to 0. The deal keeps its
    // blank because it does not take that key.
    EXPECT_EQ(deal.Status, ' ');
}

TEST(TradingRecords, PositionsCountDueAndMarkEmptyKeysWithADash)
{
    std::int32_t due = 0;
    tagSETOPENINTERESTEVENTSTOCK stock;
    ReadStockPosition("AccountType@T;BranchNo@;Account@0012345;Symbol@2330;aprice@4;BuyStockBalanceToday@7;"
                      "BitsBalanceToday@5;StockMatchPrice@12.25;Currency@;",
                      stock, &due);
    // The 4 came in under aprice, which shares its code with cnt; a position reader takes that
    // code as the number of positions due.
    EXPECT_EQ(due, 4);
    // Unlike a report, a position records that a key came empty: BranchNo and Currency become "-",
    // whereas Name, which was not in the text, keeps its default "--".
    EXPECT_EQ(stock.BranchNo.view(), "-");
    EXPECT_EQ(stock.Currency.view(), "-");
    EXPECT_EQ(stock.Name.view(), "--");
    EXPECT_EQ(stock.BuyStockBalanceToday, 7);
    EXPECT_EQ(stock.BitsBalanceToday, 5);
    EXPECT_DOUBLE_EQ(stock.StockMatchPrice, 12.25);

    // Cleared so that the next result comes from the option text alone.
    due = 0;
    tagSETOPENINTERESTEVENTOPTION option;
    ReadOptionPosition("AccountType@F;cnt@2;cnt2@3;Symbol@TXF;mexch@2;MatchLongPrice@17000.5;", option, &due);
    // cnt and cnt2 are added together: 2 + 3 = 5.
    EXPECT_EQ(due, 5);
    EXPECT_EQ(option.serno, -1);
    // The cast is needed because plain char may be signed; 0xFF would then read as -1 and not
    // equal 255.
    EXPECT_EQ(static_cast<unsigned char>(option.mttype), 0xFF);
    EXPECT_EQ(option.mExch, 2);
    EXPECT_DOUBLE_EQ(option.MatchLongPrice, 17000.5);
}

TEST(TradingRecords, MarketStatesAndAccountNotices)
{
    tagSETEXCHINFOEVENT state;
    ReadExchInfo("mexch@70000;sexch@3;trantype@S;exchstate@1;tradedate@20240105;ExchTime@0900;ExtraType@TXF;", state,
                 nullptr);
    // The field takes the low 16 bits, as in a report: 70000 - 65536 = 4464.
    EXPECT_EQ(state.mExch, 70000 - 65536);
    EXPECT_EQ(state.sExch, 3);
    EXPECT_EQ(state.TranType, 'S');
    EXPECT_EQ(state.ExchState, 1);
    EXPECT_EQ(state.TradeDate, 20240105);
    EXPECT_EQ(state.ExchTime.view(), "0900");
    EXPECT_EQ(state.ExtraType.view(), "TXF");
    // No key in the text fills this one, so the default stays.
    EXPECT_EQ(state.ExchAlarm.view(), "--");

    ActiveEventRecord notice;
    ReadActiveEvent("AccountType@T;BranchNo@9A95;Account@0012345;id@A123456789;id_cmt@6;msg@removed;Symbol@x;", notice);
    EXPECT_EQ(notice.AccountType, 'T');
    EXPECT_EQ(notice.Account.view(), "0012345");
    // id is also the start of id_cmt. Keys match whole, so the two values land in separate fields:
    // the text in Id and the 6 in id_cmt.
    EXPECT_EQ(notice.Id.view(), "A123456789");
    EXPECT_EQ(notice.id_cmt, 6);
    EXPECT_EQ(notice.Msg.view(), "removed");
}
