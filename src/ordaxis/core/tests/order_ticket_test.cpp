// Tickets as the record the control, its confirmations and the order library read: the letters
// and texts each window's order goes out with.
#include "ordaxis/core/order_ticket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ordaxis;

namespace {

struct RecordCase {
    const char* name;
    OrderTicket ticket;
    // Expected record fields.
    char tran, oType, side;
    const char* fordt;   // of the stock fields for a securities board, else of the futures ones
    const char* prcml;
    char dayTrade;
    std::int32_t qty;
    char side2, mtType;
    std::int32_t legs;
};

OrderTicket stockTicket()
{
    OrderTicket t;
    t.accountType = 'T';
    t.branch = "9A95";
    t.account = "0012345";
    t.exch = 1;
    t.symbol = "2330";
    t.price = "590";
    t.info = "AA";
    return t;
}

OrderTicket futuresTicket()
{
    OrderTicket t;
    t.accountType = 'F';
    t.branch = "F000";
    t.account = "0098765";
    t.exch = 2;
    t.subExch = 2;
    t.symbol = "TXF01";
    t.board = Board::Futures;
    t.price = "17000";
    t.info = "AB";
    return t;
}

template <class F>
OrderTicket with(OrderTicket t, F change)
{
    change(t);
    return t;
}

} // namespace

TEST(OrderTicket, WritesEachWindowsOrderWithTheLettersAndTextsItSendsToday)
{
    const RecordCase cases[] = {
        // The order-and-account window: 3 regular lots of 1,000 shares, cash, sell, ROD limit.
        {"stock regular", with(stockTicket(), [](OrderTicket& t) {
             t.openClose = OpenClose::Cash; t.side = Side::Sell; t.timeInForce = TimeInForce::ROD;
             t.lots = 3; t.lotSize = 1000; }),
         'C', '0', 'S', "ROD", "LMT", 0, 3000, ' ', ' ', 0},
        // Odd shares go as they are; a day-trade sell first.
        {"stock odd lot", with(stockTicket(), [](OrderTicket& t) {
             t.board = Board::OddLot; t.openClose = OpenClose::DayTradeSell; t.timeInForce = TimeInForce::IOC;
             t.lots = 37; }),
         'D', '7', 'B', "IOC", "LMT", 0, 37, ' ', ' ', 0},
        // The click order's market stock order: no day-trade flag at all.
        {"stock market", with(stockTicket(), [](OrderTicket& t) {
             t.openClose = OpenClose::Margin; t.priceKind = PriceKind::Market; t.price = "S0";
             t.timeInForce = TimeInForce::ROD; t.lots = 2000; }),
         'C', '1', 'B', "ROD", "MKT", 0, 2000, ' ', ' ', 0},
        // The quick ladder's day-trade futures order with an IOC.
        {"futures day trade", with(futuresTicket(), [](OrderTicket& t) {
             t.openClose = OpenClose::DayTrade; t.dayTrade = DayTrade::Yes; t.timeInForce = TimeInForce::IOC;
             t.lots = 2; }),
         'T', '2', 'B', "IOC", "LMT", 'Y', 2, ' ', ' ', 0},
        // A two-leg spread: the second leg's side opposite, one leg more.
        {"futures spread", with(futuresTicket(), [](OrderTicket& t) {
             t.openClose = OpenClose::Automatic; t.dayTrade = DayTrade::No; t.side = Side::Sell;
             t.side2 = Side::Buy; t.combination = 'S'; t.legs = 1; t.priceKind = PriceKind::MarketRange;
             t.price = "T0"; t.lots = 1; }),
         'T', '9', 'S', "", "MTL", 'N', 1, 'B', 'S', 1},
        // The options market button: FOK at market.
        {"options market", with(futuresTicket(), [](OrderTicket& t) {
             t.board = Board::Options; t.openClose = OpenClose::Open; t.dayTrade = DayTrade::No;
             t.timeInForce = TimeInForce::FOK; t.priceKind = PriceKind::Market; t.price = "S0"; t.lots = 4; }),
         'O', '0', 'B', "FOK", "MKT", 'N', 4, ' ', ' ', 0},
        // A foreign OCO order keeps its trade type letter.
        {"foreign", with(futuresTicket(), [](OrderTicket& t) {
             t.board = Board::Foreign; t.exch = 16; t.openClose = OpenClose{'R'}; t.dayTrade = DayTrade::No;
             t.timeInForce = TimeInForce::OCO; t.lots = 5; t.reverseQty = 5; }),
         'S', 'R', 'B', "OCO", "LMT", 'N', 5, ' ', ' ', 0},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderStrRecordEx r = ToOrderRecord(c.ticket);
        EXPECT_EQ(r.lType, c.ticket.accountType);
        EXPECT_EQ(r.BranchNo.view(), c.ticket.branch);
        EXPECT_EQ(r.Account.view(), c.ticket.account);
        EXPECT_EQ(r.Symbol.view(), c.ticket.symbol);
        EXPECT_EQ(r.mExch, c.ticket.exch);
        EXPECT_EQ(r.sExch, c.ticket.subExch);
        EXPECT_EQ(r.Price.view(), c.ticket.price);
        EXPECT_EQ(r.Tran, c.tran);
        EXPECT_EQ(r.oType, c.oType);
        EXPECT_EQ(r.BuySell, c.side);
        EXPECT_EQ(r.Qty, c.qty);
        EXPECT_EQ(r.Info.view(), c.ticket.info);
        EXPECT_EQ(r.OrderInfo.view(), "H");
        // An empty text stays the record's "not given" mark, as the positional sends left it.
        const auto shown = [](const char* t) { return std::string_view(*t ? t : "--"); };
        const bool stock = std::string_view("CDEF").find(c.tran) != std::string_view::npos;
        EXPECT_EQ((stock ? r.StockFordt : r.Fordt).view(), shown(c.fordt));
        EXPECT_EQ((stock ? r.StockPrcml : r.Prcml).view(), shown(c.prcml));
        EXPECT_EQ((stock ? r.Fordt : r.StockFordt).view(), "--");
        if (!stock) {
            EXPECT_EQ(r.DayTrade, c.dayTrade);
            EXPECT_EQ(r.BuySell2, c.side2);
            EXPECT_EQ(r.MtType, c.mtType);
            EXPECT_EQ(r.FTimes, c.legs);
            EXPECT_EQ(r.RevQty, c.ticket.reverseQty);
        }
    }
}

TEST(OrderTicket, ReadsTheKindsOfAnOutsideCallerAndRefusesWhatNoTicketHolds)
{
    const struct {
        const char* text;
        bool known;
    } tifs[] = {{"", true}, {"ROD", true}, {"IOC", true}, {"FOK", true}, {"FAK", true}, {"GTC", true},
                {"GTC-2026", true}, {"ROD-AND-MORE", false}};
    for (const auto& c : tifs) {
        SCOPED_TRACE(c.text);
        const std::optional<TimeInForce> tif = TimeInForceOf(c.text);
        ASSERT_EQ(tif.has_value(), c.known);
        // A kind a caller names goes out with the same text, named or not.
        if (tif) {
            EXPECT_EQ(WireText(*tif), c.text);
        }
    }
    EXPECT_EQ(TimeInForceOf("ROD"), TimeInForce::ROD);
    EXPECT_EQ(PriceKindOf("MKT"), PriceKind::Market);
    EXPECT_EQ(PriceKindOf(""), PriceKind::None);
    EXPECT_EQ(WireText(PriceKind::MarketRange), "MTL");
    EXPECT_FALSE(PriceKindOf(std::string_view("LM\0T", 4)).has_value());
}

namespace {

TEST(OrderTicket, AQuantityFitsTheRecordOnlyWhenItsSharesDo)
{
    const struct {
        std::int64_t lots, lotSize;
        bool fits;
    } cases[] = {
        {2147483, 1000, true},                  // 2,147,483,000 shares
        {2147484, 1000, false},                 // 2,147,484,000: past the record's field
        {2147483647, 1, true},
        {2147483648LL, 1, false},
        {std::numeric_limits<std::int64_t>::max(), 1000, false},   // the product would not fit 64 bits
        {3, std::numeric_limits<std::int64_t>::max(), false},
        {-1, 1000, false},
    };
    for (const auto& c : cases) {
        OrderTicket t;
        t.lots = c.lots;
        t.lotSize = c.lotSize;
        EXPECT_EQ(FitsOrderRecord(t), c.fits) << c.lots << " x " << c.lotSize;
        if (c.fits) {
            EXPECT_EQ(ToOrderRecord(t).Qty, c.lots * c.lotSize);
        }
    }
}

} // namespace
