// A trading script's orders in VBScript and in JavaScript, through the script's OVTrade object
// (the order gate over the trading-script object) to the demo order server: what the checks of
// every order refuse never reaches the server, the script's call answers false, its log names
// why and the price, and a refused order uses none of the orders a minute allows.
#include "demo_server_login.h"

#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/trade_script.h"
#include "tessel/scripts/order_throttle.h"
#include "tessel/scripts/script_host.h"
#include "tessel/scripts/script_trade_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tessel;
using namespace ordaxistest;

namespace {

class LogRecorder : public platform::Dispatch {
public:
    LogRecorder()
    {
        addMethod(1, u"ShowLog", 2, [this](platform::Args a) {
            lines.push_back(a[0].toBstr());
            return platform::Variant();
        });
    }
    std::vector<std::u16string> lines;
};

class ScriptOrdersLoopback : public DemoServerLogin {
protected:
    // The data centre knows 2330 with 1,000 shares a lot.
    void SetUp() override
    {
        logIn("script-orders");
        registerAuxStandIns();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    }
    // The prices of the new orders the server has received, in order.
    std::vector<std::string> pricesAtServer() const
    {
        std::vector<std::string> prices;
        for (const std::string& b : sim->receivedBodies())
            if (IsNewOrderBody(b))
                prices.push_back(PriceTagOf(b));
        return prices;
    }

    ScopedUiLanguage english{"1033"};
    QuoteSiteStandIn site;
};

struct Language {
    const char16_t* name;
    // A statement that sends a stock order with these price, quantity and side texts (a price
    // without quotes is a number) and logs the call's result.
    std::u16string (*send)(const std::u16string& price, const std::u16string& qty, const std::u16string& side);
    const char16_t* refused;   // the script's own word for the result false
};

const Language kLanguages[] = {
    {u"VBScript",
     [](const std::u16string& price, const std::u16string& qty, const std::u16string& side) {
         return u"OVDebug.ShowLog CStr(OVTrade.SendStockOrder(\"T\", \"9A95\", \"0012345\", 1, 0, \"2330\", \"C\", "
                u"\"0\", \"" + side + u"\", " + price + u", " + qty + u", \"H\")), 0\n";
     },
     u"False"},
    {u"JavaScript",
     [](const std::u16string& price, const std::u16string& qty, const std::u16string& side) {
         std::u16string p = price;
         std::replace(p.begin(), p.end(), u'"', u'\'');
         return u"OVDebug.ShowLog(String(OVTrade.SendStockOrder('T', '9A95', '0012345', 1, 0, '2330', 'C', '0', '" +
                side + u"', " + p + u", " + qty + u", 'H')), 0);\n";
     },
     u"false"},
};

} // namespace

TEST_F(ScriptOrdersLoopback, AScriptsOrderTheChecksRefuseFailsWithItsReasonAndUsesNoneOfTheMinutesOrders)
{
    const auto words = [](ordaxis::OrderCheck c) { return ordaxis::OrderCheckText(c); };
    const std::u16string stockLots = ordaxis::OrderCheckText(ordaxis::OrderCheck::LotsOutOfRange, ordaxis::LotMarket::Stock,
                                                             ordaxis::PresetLotRange(ordaxis::LotMarket::Stock));
    struct Case {
        std::u16string price, qty, side;
        std::u16string why;   // empty: the order goes
        std::u16string fields;   // the price, quantity and side as the log names them
    };
    const Case cases[] = {
        {u"\"0\"", u"1", u"B", words(ordaxis::OrderCheck::PriceNotAboveZero), u"B,0,1,"},
        {u"0", u"1", u"B", words(ordaxis::OrderCheck::PriceNotAboveZero), u"B,0,1,"},
        {u"\"\"", u"1", u"B", words(ordaxis::OrderCheck::PriceNotAboveZero), u"B,,1,"},
        {u"\"-5\"", u"1", u"B", words(ordaxis::OrderCheck::PriceNotAboveZero), u"B,-5,1,"},
        {u"\"1,2\"", u"1", u"B", words(ordaxis::OrderCheck::PriceNotAboveZero), u"B,1,2,1,"},
        {u"\"1e3\"", u"1", u"B", words(ordaxis::OrderCheck::PriceNotAboveZero), u"B,1e3,1,"},
        {u"\"590\"", u"0", u"B", words(ordaxis::OrderCheck::LotsNotANumber), u"B,590,0,"},
        {u"\"590\"", u"-5", u"B", words(ordaxis::OrderCheck::LotsNotANumber), u"B,590,-5,"},
        {u"\"590\"", u"1", u"X", words(ordaxis::OrderCheck::NoSide), u"X,590,1,"},
        // A quantity with a fraction, as a number or a text: never cut to 1.
        {u"\"590\"", u"1.5", u"B", u"argument 11 (Qty) could not be read", u"B,590,1.5,"},
        {u"\"590\"", u"\"1.5\"", u"B", u"argument 11 (Qty) could not be read", u"B,590,1.5,"},
        // Shares beyond the stock windows' 499 lots of 1,000.
        {u"\"590\"", u"2147483647", u"B", stockLots, u"B,590,2147483647,"},
        {u"\"590\"", u"499001", u"B", stockLots, u"B,590,499001,"},
        {u"\"1,234.5\"", u"1", u"B", u"", u""},
        {u"\"590\"", u"1", u"B", u"", u""},
    };
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(QString::fromStdU16String(language.name).toStdString());
        ordaxis::CCQVTradeScript trade;
        std::vector<std::u16string> notices;
        // Two orders a minute: the refused ones must leave both for the last two.
        ScriptTradeGate gate(&trade, OrderThrottle(2), [&](const std::u16string& n) { notices.push_back(n); });
        LogRecorder log;
        ScriptHost host;
        host.SetLanguage(language.name);
        host.AddObject(u"OVDebug", &log, {u"ShowLog"});
        host.AddObject(u"OVTrade", &gate, {u"SendOrder", u"SendStockOrder", u"SendFutureOrder"});
        const std::size_t before = pricesAtServer().size();
        for (const Case& c : cases) {
            SCOPED_TRACE(QString::fromStdU16String(c.price + u" " + c.qty + u" " + c.side).toStdString());
            const std::size_t noticed = notices.size();
            ASSERT_TRUE(host.AddCode(language.send(c.price, c.qty, c.side)))
                << QString::fromStdU16String(host.ErrorText()).toStdString();
            ASSERT_FALSE(log.lines.empty());
            if (c.why.empty()) {
                EXPECT_NE(log.lines.back(), language.refused);
                EXPECT_EQ(notices.size(), noticed);
                continue;
            }
            EXPECT_EQ(log.lines.back(), language.refused);
            ASSERT_EQ(notices.size(), noticed + 1);
            const std::u16string& line = notices.back();
            EXPECT_EQ(line.rfind(u"Script order not sent (" + c.why + u"): SendStockOrder(", 0), 0u)
                << QString::fromStdU16String(line).toStdString();
            EXPECT_NE(line.find(c.fields), std::u16string::npos) << "the log names the price";
        }
        // The two orders that went are the last two, the first without its grouping comma.
        ASSERT_TRUE(pumpUntil([&] { return pricesAtServer().size() >= before + 2; }));
        const std::vector<std::string> prices = pricesAtServer();
        EXPECT_EQ(std::vector<std::string>(prices.begin() + static_cast<std::ptrdiff_t>(before), prices.end()),
                  (std::vector<std::string>{"S1234.5", "S590"}));
    }
}
