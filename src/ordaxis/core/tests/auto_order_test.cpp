// The automatic-order command file: reading its text and its commands.
#include "ordaxis/core/auto_order.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace ordaxis;

TEST(AutoOrderCommands, ItemsSetTheirFieldsAndAnyUnacceptedItemRefusesTheCommand)
{
    AutoOrder order;
    std::string bad;
    ASSERT_TRUE(ParseAutoCommand("BranchNo@9A95;Account@0012345;lType@T;Tran@C;mExch@1;sExch@0;Symbol@2330;oType@0;"
                                 "BuySell@B;Price@100;Qty@1",
                                 order, bad));
    EXPECT_EQ(order.BranchNo, "9A95");
    EXPECT_EQ(order.Tran, 'C');
    EXPECT_EQ(order.Qty, 1);
    EXPECT_EQ(order.OrderInfo, "A");
    EXPECT_EQ(MissingAutoField(order), "");

    // A later command sets only what it names.
    ASSERT_TRUE(ParseAutoCommand("Symbol@2317;Qty@2", order, bad));
    EXPECT_EQ(order.Symbol, "2317");
    EXPECT_EQ(order.Qty, 2);
    EXPECT_EQ(order.Account, "0012345");

    const struct {
        const char* command;
        const char* bad;
    } refused[] = {
        {"Tran@X", "Tran@X"},
        {"Qty;Price@100", "Qty;Price@100"},   // a piece without "@" joins the next key
        {"Fordt@GTC", "Fordt@GTC"},
        {"symbol@2330", "symbol@2330"},       // keys compare with case
        {"Symbol@2330;BuySell@b", "BuySell@b"},
        {"mExch@1x", "mExch@1x"},             // an exchange number is read whole or not at all
        {"sExch@5.5", "sExch@5.5"},
        {"sExch@65536", "sExch@65536"},
    };
    for (const auto& r : refused) {
        AutoOrder o;
        std::string item;
        EXPECT_FALSE(ParseAutoCommand(r.command, o, item)) << r.command;
        EXPECT_EQ(item, r.bad);
    }

    // A futures order needs its time-in-force, price kind and day-trade mark too.
    AutoOrder futures;
    ASSERT_TRUE(ParseAutoCommand("BranchNo@F000000;Account@9801234;lType@F;Tran@T;mExch@2;sExch@1;Symbol@TXF;"
                                 "oType@0;BuySell@S;Price@17000;Qty@1;Fordt@ROD;Symbol2@;DayTrade@N",
                                 futures, bad));
    EXPECT_EQ(MissingAutoField(futures), "Prcml");
    EXPECT_EQ(futures.Symbol2, "--") << "an empty text sets nothing";
}

// A quantity is read whole, never by its leading digits nor wrapped; an empty price is no price,
// never the one an earlier command gave.
TEST(AutoOrderCommands, AQuantityIsReadWholeAndAnEmptyPriceIsNone)
{
    const struct {
        const char* item;
        std::int64_t qty;
    } quantities[] = {
        {"Qty@2", 2}, {"Qty@ 15 ", 15}, {"Qty@1.5", 0}, {"Qty@2,000", 0}, {"Qty@-5", 0}, {"Qty@", 0},
        {"Qty@4294968296", 4294968296},
    };
    for (const auto& q : quantities) {
        AutoOrder order;
        order.Qty = 7;
        std::string bad;
        ASSERT_TRUE(ParseAutoCommand(q.item, order, bad)) << q.item;
        EXPECT_EQ(order.Qty, q.qty) << q.item;
    }
    AutoOrder order;
    std::string bad;
    ASSERT_TRUE(ParseAutoCommand("Price@1234.5", order, bad));
    ASSERT_TRUE(ParseAutoCommand("Price@", order, bad));
    EXPECT_EQ(order.Price, "");
    EXPECT_EQ(order.given.count("Price"), 1u) << "given, for the check of every order to refuse";
}

TEST(AutoOrderCommands, TheFileIsReadInTheSystemCodePageWithoutControlCharacters)
{
    const std::u16string wide = u"Symbol@2330;\r\nQty@1#Tran@C#";
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : wide) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(ReadCommandText(utf16), "Symbol@2330;Qty@1#Tran@C#");
    EXPECT_EQ(ReadCommandText("\xEF\xBB\xBFQty@1\n#"), "Qty@1#");
    EXPECT_EQ(ReadCommandText(std::string("Qty@\t1\xFF#", 8)), "Qty@1#");
}
