// The demo order server beside the demo quote server, as the demo run starts them: an order fills
// at the price the quotes show, on today's trading date, its fill time in the protocol's form.
#include "order_entry_fixture.h"

#include "ordaxis/core/order_send.h"
#include "ordaxis/core/text_helpers.h"

#include "quonda/drivers/aux_drivers.h"

#include <QDate>

#include <cmath>
#include <cstdlib>

namespace demomarkettest {
namespace {

using namespace ordertest;

class DemoMarket : public LiveOrders {
protected:
    ordersim::SimOptions simOptions() const override
    {
        ordersim::SimOptions options = LiveOrders::simOptions();
        options.quotePort = pricePort;
        return options;
    }
    void SetUp() override
    {
        LiveOrders::SetUp();
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // orders go without a confirmation
        control->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
    }
    // A stock of the main board no other test of the program holds still.
    static const quotesim::USymbol& stock()
    {
        int n = 0;
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc == -1 && !u.deleted && ++n == 7)
                return u;
        throw std::runtime_error("the demo market has too few stocks");
    }
    // Holds the stock's quotes at the price they show (both limits there), buys 1000 shares at
    // the upper limit and gives the fill; `shown` is the price the data centre showed.
    const ordaxis::tagORDERREPORT* buyAtTheHeldPrice(double& shown)
    {
        const quotesim::USymbol& u = stock();
        market->sim.command("quotes start");   // a test before may have stopped the stream
        quonda::QuoteAuxDriver quote;
        EXPECT_TRUE(quote.bind(control->quoteSite()));
        const std::int64_t registration = control->RegSymbol2(market->handleOf(u.code, 1), 0);
        quote.put_Handle(registration);
        if (!pump([&] { return quote.GetData(4) > 0 && quote.GetData(43) > 0; }))
            return nullptr;
        const long long upper = std::llround(quote.GetData(43) * 100), lower = std::llround(quote.GetData(44) * 100);
        const long long held = std::llround(quote.GetData(4) * 100);
        const QByteArray limits = "quotes limits 1 " + u.code + " ";
        market->sim.command(limits + QByteArray::number(held) + " " + QByteArray::number(held));
        if (market->sim.waitForLine("quotes limits 1 " + u.code).isEmpty())
            return nullptr;
        shown = double(held) / 100;
        if (!pump([&] { return std::llround(quote.GetData(4) * 100) == held; }))
            return nullptr;
        const std::string price = QByteArray::number(double(upper) / 100, 'f', 2).toStdString();
        control->SendStockOrder('T', "9A95", "0012345", 1, 0, u.code.constData(), 'C', '0', 'B', price.c_str(), 1000,
                                "ROD", "LMT", "H", "AT");
        const ListBase<ordaxis::tagORDERREPORT>& deals = control->kernel().DealRows;
        const bool filled = pump([&] { return deals.GetCount() == 1 && deals.GetAt(0)->mqty == 1000; });
        // The stock's quotes walk again between its own limits.
        market->sim.command(limits + QByteArray::number(upper) + " " + QByteArray::number(lower));
        market->sim.waitForLine("quotes limits 1 " + u.code);
        control->CloseSymbol(registration, 0);
        market->sim.command("quotes stop");
        return filled ? deals.GetAt(0) : nullptr;
    }
};

TEST_F(DemoMarket, AnOrderFillsAtThePriceTheQuotesShow)
{
    double shown = 0;
    const ordaxis::tagORDERREPORT* fill = buyAtTheHeldPrice(shown);
    ASSERT_NE(fill, nullptr);
    EXPECT_DOUBLE_EQ(std::strtod(fill->mprice.text(), nullptr), shown) << fill->mprice.text();
}

TEST_F(DemoMarket, TheTradingDateIsTodayAndAFillTimeReadsAsItsReportTime)
{
    const QDate today = QDate::currentDate();
    const int date = today.year() * 10000 + today.month() * 100 + today.day();
    const auto& states = control->kernel().ExchInfoList;
    ASSERT_GT(states.GetCount(), 0);
    for (int i = 0; i < states.GetCount(); ++i)
        EXPECT_EQ(states.GetAt(i)->TradeDate, date) << "exchange state " << i;

    double shown = 0;
    const ordaxis::tagORDERREPORT* fill = buyAtTheHeldPrice(shown);
    ASSERT_NE(fill, nullptr);
    // The fill time (hundredths of a second, read as tenfold milliseconds) is a time of day a moment
    // from the report time (milliseconds): the order's report and its fill may be a few
    // milliseconds apart, across a hundredth or a second. It reads as that time.
    const auto msOfDay = [](std::int64_t hhmmssmmm) {
        return hhmmssmmm / 10000000 * 3600000 + hhmmssmmm / 100000 % 100 * 60000 + hhmmssmmm % 100000;
    };
    EXPECT_LE(std::abs(msOfDay(fill->ttime) - msOfDay(fill->ktime)), 5000) << fill->ttime << " " << fill->ktime;
    const std::u16string time = ordaxis::FormatTimeHmsMs(static_cast<std::uint32_t>(fill->ttime));
    EXPECT_EQ(time.substr(0, 8), ordaxis::FormatHHMMSS(static_cast<std::uint32_t>(fill->ttime / 1000)));
    EXPECT_EQ(fill->bdate, date);
}

} // namespace
} // namespace demomarkettest
