// The checks every order passes before its confirmation: which prices are limit prices, what a
// two-leg order's net price may be, the order of the checks, and their words in each language.
#include "ordaxis/core/order_checks.h"

#include "basic/ktregistry.h"

#include "control_fixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>

using namespace ordaxis;

namespace {

OrderTicket ticket(const char* price, PriceKind kind = PriceKind::Limit)
{
    OrderTicket t;
    t.accountType = 'T';
    t.exch = 1;
    t.symbol = "2330";
    t.price = price;
    t.priceKind = kind;
    t.lots = 1;
    return t;
}

// A plain future TXFA7 with the combination kind and leg count a caller wrote on it.
OrderTicket future(const char* price, char combination, std::int32_t legs)
{
    OrderTicket t = ticket(price);
    t.accountType = 'F';
    t.exch = 2;
    t.subExch = 2;
    t.symbol = "TXFA7";
    t.board = Board::Futures;
    t.combination = combination;
    t.legs = legs;
    return t;
}

OrderTicket combination(const char* price, const char* symbol2)
{
    OrderTicket t = future(price, '1', 1);
    t.board = Board::Options;
    t.symbol = "TXO16800A7";
    t.symbol2 = symbol2;
    return t;
}

OrderTicket spread(const char* price)
{
    OrderTicket t = ticket(price);
    t.exch = 2;
    t.subExch = 5;
    t.board = Board::Futures;
    SetFuturesLegs(t);
    return t;
}

} // namespace

TEST(OrderChecks, ALimitPriceIsANumberAboveZeroAndOnlyTheCodesStandForOthers)
{
    struct Case {
        OrderTicket t;
        OrderCheck expected;
    };
    const Case cases[] = {
        // What a trader may type into a limit price field.
        {ticket("0"), OrderCheck::PriceNotAboveZero},
        {ticket(""), OrderCheck::PriceNotAboveZero},
        {ticket("0.00"), OrderCheck::PriceNotAboveZero},
        {ticket("-1"), OrderCheck::PriceNotAboveZero},
        {ticket("   "), OrderCheck::PriceNotAboveZero},
        {ticket("12a"), OrderCheck::PriceNotAboveZero},
        {ticket("0 0/32"), OrderCheck::PriceNotAboveZero},
        {ticket("76.29"), OrderCheck::Passed},
        {ticket(" 1,234.5 "), OrderCheck::Passed},
        {ticket("0.01"), OrderCheck::Passed},
        {ticket("112 5/32"), OrderCheck::Passed},
        {ticket("0 5/32"), OrderCheck::Passed},
        // The prices the exchange sets, and the market kinds, whatever the text.
        {ticket("M0"), OrderCheck::Passed},
        {ticket("D0"), OrderCheck::Passed},
        {ticket("S0"), OrderCheck::Passed},
        {ticket("T0", PriceKind::MarketRange), OrderCheck::Passed},
        {ticket("", PriceKind::Market), OrderCheck::Passed},
        // A lower-case code is no code.
        {ticket("m0"), OrderCheck::PriceNotAboveZero},
        // The net price of two legs may be 0 or below, but must be a number.
        {spread("0"), OrderCheck::Passed},
        {spread("-1"), OrderCheck::Passed},
        {spread(""), OrderCheck::NoPrice},
        {spread("x"), OrderCheck::NoPrice},
        // A net price is the commodity's, not the combination kind or leg count a caller writes
        // on a plain future.
        {future("0", '2', 0), OrderCheck::PriceNotAboveZero},
        {future("-5", ' ', 1), OrderCheck::PriceNotAboveZero},
        {future("-5", '2', 1), OrderCheck::PriceNotAboveZero},
        {future("15000", '2', 1), OrderCheck::Passed},
        // An options combination that names its second leg is net priced; without one it is not.
        {combination("-1", "TXO17000A7"), OrderCheck::Passed},
        {combination("-1", ""), OrderCheck::PriceNotAboveZero},
        // What the order library's price field holds, as the price is sent: "S" and 14 more.
        {ticket("0000000000000005"), OrderCheck::Passed},
        {ticket("12345678901.25"), OrderCheck::Passed},
        {ticket("12345678901.255"), OrderCheck::PriceTooLong},
        {ticket("0.00000000000001"), OrderCheck::PriceTooLong},
        {spread("-0.0000000000001"), OrderCheck::PriceTooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPrice(c.t), c.expected) << '"' << c.t.price << "\" legs " << c.t.legs;
}

// A stop price, when an order has one, is a price as the limit price is: a number above 0 (any
// number for a net price) that the order library carries whole.
TEST(OrderChecks, AStopPriceIsHeldAsAPrice)
{
    struct Case {
        OrderTicket t;
        const char* stop;
        OrderCheck expected;
    };
    const Case cases[] = {
        {future("15000", ' ', 0), "", OrderCheck::Passed},
        {future("15000", ' ', 0), "--", OrderCheck::Passed},   // a record's "none"
        {future("15000", ' ', 0), "14990", OrderCheck::Passed},
        {future("15000", ' ', 0), "1,499.5", OrderCheck::Passed},
        {future("15000", ' ', 0), "0", OrderCheck::StopPriceNotAboveZero},
        {future("15000", ' ', 0), "-5", OrderCheck::StopPriceNotAboveZero},
        {future("15000", ' ', 0), "abc", OrderCheck::StopPriceNotAboveZero},
        {future("15000", ' ', 0), "0.00000000000001", OrderCheck::PriceTooLong},
        {future("15000", ' ', 0), "0.0000000000001", OrderCheck::Passed},   // 15 characters, as the field holds
        {future("0", ' ', 0), "14990", OrderCheck::PriceNotAboveZero},   // the limit price first
        {spread("-3"), "-5", OrderCheck::Passed},
    };
    for (Case c : cases) {
        c.t.stopPrice = c.stop;
        EXPECT_EQ(CheckPrice(c.t), c.expected) << '"' << c.t.price << "\" stop \"" << c.stop << '"';
    }
}

TEST(OrderChecks, APriceIsAPlainDecimalNumberWithGroupingCommasOnlyInTheirPlaces)
{
    struct Case {
        const char* text;
        bool read;
        double value;
        const char* sent;   // what the order library is given
    };
    const Case cases[] = {
        {"76.29", true, 76.29, "76.29"},
        {" 1,234.5 ", true, 1234.5, "1234.5"},
        {"1,234,567", true, 1234567, "1234567"},
        {"-5", true, -5, "-5"},
        {".5", true, 0.5, ".5"},
        {"5.", true, 5, "5."},
        {"112 5/32", true, 112.15625, "112 5/32"},
        {"1,112 5/32", true, 1112.15625, "1112 5/32"},
        // Zeros before the first digit go, so the text sent is as long as the number needs.
        {"0000000000000005", true, 5, "5"},
        {"00.5", true, 0.5, "0.5"},
        {"-007", true, -7, "-7"},
        {"000", true, 0, "0"},
        {"0.00000000000001", true, 1e-14, "0.00000000000001"},
        // A comma out of its place would be read as another number, or refused by the order
        // library after the check.
        {"1,2", false, 0, "1,2"},
        {"0,5", false, 0, "0,5"},
        {"12,34", false, 0, "12,34"},
        {"1234,567", false, 0, "1234,567"},
        {",123", false, 0, ",123"},
        {"1,234,", false, 0, "1,234,"},
        {"1,234.5,6", false, 0, "1,234.5,6"},
        // Only plain decimal numbers: no exponent, no hexadecimal, no words, no plus.
        {"1e3", false, 0, "1e3"},
        {"0x10", false, 0, "0x10"},
        {"inf", false, 0, "inf"},
        {"nan", false, 0, "nan"},
        {"+5", false, 0, "+5"},
        {"1 .5", false, 0, "1 .5"},
        {".", false, 0, "."},
        {"-", false, 0, "-"},
        {"5 -1/2", false, 0, "5 -1/2"},
        {"S0", false, 0, "S0"},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(ReadLimitPrice(c.text, value), c.read) << '"' << c.text << '"';
        if (c.read) {
            EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
        }
        EXPECT_EQ(PlainPrice(c.text), c.sent) << '"' << c.text << '"';
    }
}

TEST(OrderChecks, AnOrderHasASideLotsAboveZeroAndItsPrice)
{
    struct Case {
        Side side;
        std::int64_t lots;
        const char* price;
        OrderCheck expected;
    };
    const Case cases[] = {
        {Side::Buy, 1, "590", OrderCheck::Passed},
        {Side::Sell, 499, "1,234.5", OrderCheck::Passed},   // the stock windows' largest lots
        {Side::Buy, 500, "590", OrderCheck::LotsOutOfRange},
        {Side{'X'}, 1, "590", OrderCheck::NoSide},
        {Side::None, 1, "590", OrderCheck::NoSide},
        {Side::Buy, 0, "590", OrderCheck::LotsNotANumber},
        {Side::Buy, -5, "590", OrderCheck::LotsNotANumber},
        {Side::Buy, 1, "1,2", OrderCheck::PriceNotAboveZero},
        {Side{'X'}, 0, "0", OrderCheck::NoSide},   // the side first, then the quantity, then the price
        {Side::Buy, 0, "0", OrderCheck::LotsNotANumber},
    };
    for (const Case& c : cases) {
        OrderTicket t = ticket(c.price);
        t.side = c.side;
        t.lots = c.lots;
        EXPECT_EQ(CheckOrder(t), c.expected) << static_cast<char>(c.side) << ' ' << c.lots << " \"" << c.price << '"';
    }
    // The fixed-price board trades at the exchange's price: the order's own is not looked at.
    OrderTicket fixed = ticket("0");
    fixed.board = Board::FixedPrice;
    EXPECT_EQ(CheckOrder(fixed), OrderCheck::Passed);
}

// The lots of every order are held to the lot range of its market as Order\PreSet holds it for
// the order windows, a closing futures or options order to all that is open when that is more;
// odd shares to the odd-lot windows' range; any order to what the send record holds.
TEST(OrderChecks, LotsAreHeldToTheRangeOfTheirMarket)
{
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_FNumDown", 20);
    struct Case {
        Board board;
        OpenClose openClose;
        std::int64_t lots;
        OrderBounds bounds;
        OrderCheck expected;
    } const cases[] = {
        {Board::Regular, OpenClose::Cash, 499, {}, OrderCheck::Passed},
        {Board::FixedPrice, OpenClose::Cash, 500, {}, OrderCheck::LotsOutOfRange},
        {Board::Regular, OpenClose::Margin, 500, {}, OrderCheck::LotsOutOfRange},   // '1' is no closing here
        {Board::Regular, OpenClose::Cash, 500, {false, 0, 0}, OrderCheck::Passed},   // lots nobody counted
        {Board::Futures, OpenClose::Open, 20, {}, OrderCheck::Passed},
        {Board::Futures, OpenClose::Open, 21, {}, OrderCheck::LotsOutOfRange},   // the stored range
        {Board::Futures, OpenClose::Open, 21, {true, 30, 0}, OrderCheck::LotsOutOfRange},   // opens more
        // A close of all that is open, beyond the range; with nothing open, within it.
        {Board::Futures, OpenClose::Close, 30, {true, 30, 0}, OrderCheck::Passed},
        {Board::Futures, OpenClose::Close, 31, {true, 30, 0}, OrderCheck::LotsOutOfRange},
        {Board::Futures, OpenClose::Close, 21, {}, OrderCheck::LotsOutOfRange},
        {Board::Futures, OpenClose::Close, 500, {}, OrderCheck::LotsOutOfRange},
        {Board::Futures, OpenClose::Close, 20, {}, OrderCheck::Passed},
        {Board::Options, OpenClose::Automatic, 201, {}, OrderCheck::LotsOutOfRange},
        {Board::Options, OpenClose::Close, 201, {true, 201, 0}, OrderCheck::Passed},
        {Board::Options, OpenClose::Close, 201, {}, OrderCheck::LotsOutOfRange},
        // Odd shares: fewer than a lot.
        {Board::OddLot, OpenClose::Cash, 999, {true, 0, 999}, OrderCheck::Passed},
        {Board::OddLot, OpenClose::Cash, 1000, {true, 0, 999}, OrderCheck::OddSharesOutOfRange},
        {Board::OddLot, OpenClose::Cash, 2147483647, {true, 0, 999}, OrderCheck::OddSharesOutOfRange},
        // Unknown commodity, foreign: no window's range, but the send record's field.
        {Board::OddLot, OpenClose::Cash, 2147483647, {}, OrderCheck::Passed},
        {Board::Foreign, OpenClose::Open, 2147483647, {}, OrderCheck::Passed},
        {Board::Foreign, OpenClose::Open, 2147483648, {}, OrderCheck::LotsOutOfRange},
        {Board::Regular, OpenClose::Cash, 4294968296, {false, 0, 0}, OrderCheck::LotsOutOfRange},
    };
    for (const Case& c : cases) {
        OrderTicket t = ticket("590");
        t.accountType = 0;   // any market's account
        t.board = c.board;
        t.openClose = c.openClose;
        t.lots = c.lots;
        EXPECT_EQ(CheckOrder(t, c.bounds), c.expected)
            << static_cast<char>(c.board) << ' ' << static_cast<char>(c.openClose) << ' ' << c.lots << " open "
            << c.bounds.open;
    }
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
}

TEST(OrderChecks, AForeignTicketsPriceValueCountsOverItsText)
{
    OrderTicket t = ticket("112 5/32");
    t.board = Board::Foreign;
    t.priceValue = 0;
    EXPECT_EQ(CheckPrice(t), OrderCheck::PriceNotAboveZero);
    t.price = "0";
    t.priceValue = 112.15625;
    EXPECT_EQ(CheckPrice(t), OrderCheck::Passed);
    t.priceValue = std::nan("");
    EXPECT_EQ(CheckPrice(t), OrderCheck::PriceNotAboveZero) << "without a value the text counts";
}

TEST(OrderChecks, TheLoginComesFirstThenTheCommodityThenThePrice)
{
    OrderTicket t = ticket("0");
    t.symbol.clear();
    EXPECT_EQ(CheckTicket(t, false), OrderCheck::NotLoggedIn);
    EXPECT_EQ(CheckTicket(t, true), OrderCheck::NoCommodity);
    t.symbol = " ";
    EXPECT_EQ(CheckTicket(t, true), OrderCheck::NoCommodity);
    t.symbol = "2330";
    EXPECT_EQ(CheckTicket(t, true), OrderCheck::PriceNotAboveZero);
    t.price = "590";
    EXPECT_EQ(CheckTicket(t, true), OrderCheck::Passed);

    EXPECT_EQ(CheckLots(500, {1, 499}), OrderCheck::LotsOutOfRange);
    EXPECT_EQ(CheckLots(0, {1, 499}), OrderCheck::LotsOutOfRange);
    EXPECT_EQ(CheckLots(499, {1, 499}), OrderCheck::Passed);
}

// A quantity is read whole or refused whole: a text a field once cut to its digits ("1.5" to 15,
// "-3" to 3) is no quantity at all.
TEST(OrderChecks, TypedLotsAreADigitsOnlyTextOrNoQuantity)
{
    struct Case {
        std::u16string typed;
        OrderCheck check;   // within 1~499
        std::int64_t lots;  // read, when it is a number
    };
    const Case cases[] = {
        {u"1", OrderCheck::Passed, 1},
        {u" 15 ", OrderCheck::Passed, 15},
        {u"499", OrderCheck::Passed, 499},
        {u"0", OrderCheck::LotsOutOfRange, 0},
        {u"500", OrderCheck::LotsOutOfRange, 500},
        {u"99999999999999999999", OrderCheck::LotsOutOfRange, std::numeric_limits<std::int64_t>::max()},
        {u"1.5", OrderCheck::LotsNotANumber, -1},
        {u"-3", OrderCheck::LotsNotANumber, -1},
        {u"+3", OrderCheck::LotsNotANumber, -1},
        {u"1e2", OrderCheck::LotsNotANumber, -1},
        {u"7,0", OrderCheck::LotsNotANumber, -1},
        {u"2,000", OrderCheck::LotsNotANumber, -1},   // never 2, as a reader of leading digits has it
        {u"1 5", OrderCheck::LotsNotANumber, -1},
        {u"\uFF11", OrderCheck::LotsNotANumber, -1},   // a full-width digit
        {u"", OrderCheck::LotsOutOfRange, -1},   // no lots: the range's words name its bounds
        {u"  ", OrderCheck::LotsOutOfRange, -1},
    };
    for (const Case& c : cases) {
        const std::string shown = QString::fromStdU16String(c.typed).toStdString();
        EXPECT_EQ(CheckLotsText(c.typed, {1, 499}), c.check) << '"' << shown << '"';
        std::int64_t lots = -1;
        EXPECT_EQ(ReadLots(c.typed, lots), c.lots >= 0) << '"' << shown << '"';
        EXPECT_EQ(lots, c.lots) << '"' << shown << '"';
        std::int64_t read = -1;
        EXPECT_EQ(ReadLots(std::string_view(shown), read), c.lots >= 0) << "8-bit \"" << shown << '"';
        EXPECT_EQ(read, c.lots) << "8-bit \"" << shown << '"';
    }
}

// An account trades its market's commodities only; the ticket's lots are checked before its price.
TEST(OrderChecks, ATicketGoesOnlyOnAnAccountOfItsMarketAndWithLots)
{
    struct Case {
        char account;
        std::uint16_t exch;
        OrderCheck check;
    };
    const Case cases[] = {
        {'T', 1, OrderCheck::Passed},
        {'M', 1, OrderCheck::Passed},
        {'F', 1, OrderCheck::AccountNotForMarket},   // a stock on the futures account
        {'S', 1, OrderCheck::AccountNotForMarket},
        {'F', 2, OrderCheck::Passed},
        {'M', 12, OrderCheck::Passed},
        {'T', 2, OrderCheck::AccountNotForMarket},   // a future on the securities account
        {'S', 30, OrderCheck::Passed},               // foreign markets are the foreign ticket's
        {0, 2, OrderCheck::Passed},                  // a ticket naming no account kind
    };
    for (const Case& c : cases) {
        OrderTicket t = ticket("60");
        t.accountType = c.account;
        t.exch = c.exch;
        EXPECT_EQ(CheckAccount(t), c.check) << c.account << ' ' << c.exch;
        EXPECT_EQ(CheckTicket(t, true), c.check) << c.account << ' ' << c.exch;
    }
    OrderTicket t = ticket("0");
    t.lots = 0;
    EXPECT_EQ(CheckTicket(t, true), OrderCheck::LotsNotANumber) << "no lots, whatever the price";
    t.lots = 1;
    EXPECT_EQ(CheckTicket(t, true), OrderCheck::PriceNotAboveZero);
}

TEST(OrderChecks, EachRefusalSaysWhatIsMissingInTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        OrderCheck check;
        LotMarket market;
        std::u16string words;
    };
    const Case cases[] = {
        {"1033", OrderCheck::NotLoggedIn, LotMarket::Stock, u"Please log in to trading first."},
        {"2052", OrderCheck::NotLoggedIn, LotMarket::Stock, u"请先登录交易。"},
        {"1028", OrderCheck::NotLoggedIn, LotMarket::Stock, u"請先登入交易。"},
        {"1033", OrderCheck::NoCommodity, LotMarket::Stock, u"Please choose a commodity."},
        {"2052", OrderCheck::NoCommodity, LotMarket::Stock, u"请选择商品。"},
        {"1028", OrderCheck::NoCommodity, LotMarket::Stock, u"請選擇商品。"},
        {"1033", OrderCheck::PriceNotAboveZero, LotMarket::Stock, u"Please enter a price above 0."},
        {"1028", OrderCheck::PriceNotAboveZero, LotMarket::Stock, u"請輸入大於0的價格。"},
        {"1033", OrderCheck::LotsOutOfRange, LotMarket::Stock, u"Out of range1~499"},
        {"1028", OrderCheck::LotsOutOfRange, LotMarket::Stock, u"張數必須在設定範圍內1~499"},
        {"2052", OrderCheck::LotsOutOfRange, LotMarket::Futures, u"口数必须在设定范围内1~499"},
        {"1033", OrderCheck::LotsNotANumber, LotMarket::Stock, u"Please enter the quantity as a whole number above 0."},
        {"2052", OrderCheck::LotsNotANumber, LotMarket::Futures, u"请输入大于0的整数数量。"},
        {"1028", OrderCheck::LotsNotANumber, LotMarket::Stock, u"請輸入大於0的整數數量。"},
        {"1033", OrderCheck::AccountNotForMarket, LotMarket::Stock, u"This account does not trade this commodity."},
        {"2052", OrderCheck::AccountNotForMarket, LotMarket::Stock, u"此账户不能交易此商品。"},
        {"1033", OrderCheck::NoSide, LotMarket::Stock, u"Please choose buy or sell."},
        {"2052", OrderCheck::NoSide, LotMarket::Stock, u"请选择买或卖。"},
        {"1028", OrderCheck::NoSide, LotMarket::Futures, u"請選擇買或賣。"},
        {"1033", OrderCheck::PriceTooLong, LotMarket::Stock, u"The price has more digits than an order can carry."},
        {"1028", OrderCheck::PriceTooLong, LotMarket::Stock, u"價格位數過多，無法下單。"},
        {"1033", OrderCheck::StopPriceNotAboveZero, LotMarket::Futures, u"Please enter a stop price above 0."},
        {"2052", OrderCheck::StopPriceNotAboveZero, LotMarket::Futures, u"请输入大于0的触发价。"},
        {"1033", OrderCheck::OddSharesOutOfRange, LotMarket::Stock, u"An odd-lot order takes at most 499 shares."},
        {"1028", OrderCheck::OddSharesOutOfRange, LotMarket::Stock, u"零股交易不得超過499股！"},
        {"1033", OrderCheck::Passed, LotMarket::Stock, u""},
    };
    for (const Case& c : cases) {
        ordaxistest::ScopedUiLanguage language{c.language};
        EXPECT_EQ(OrderCheckText(c.check, c.market, {1, 499}), c.words) << c.language << ' ' << static_cast<int>(c.check);
    }
}
