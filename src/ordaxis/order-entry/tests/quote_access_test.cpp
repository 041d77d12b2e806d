// The quote objects as the order windows use them, against the demo market: what a record put
// leaves unread until the decimals are asked for, a symbol without a commodity, the commodity
// search's array, and registrations counted call by call.
#include "order_entry_fixture.h"

#include "quonda/drivers/aux_drivers.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace ordertest {
namespace {

using QuoteAccess = LiveOrders;
using quotesim::SymbolKind;

platform::Dispatch* dataCentre()
{
    return market->quonda.get();
}

// A future whose commodity the market lists (same code and exchanges).
const quotesim::USymbol& futureWithCommodity()
{
    for (const quotesim::USymbol& u : market->market.symbols())
        for (const quotesim::UContract& c : market->market.contracts())
            if (u.kind == SymbolKind::Future && !u.deleted && u.comn == c.comn && u.exch == c.exch && u.sexc == c.sexc)
                return u;
    throw std::runtime_error("the demo market has no future with its commodity");
}

TEST_F(QuoteAccess, TheTableDecimalsStayZeroUntilTheDecimalsOrTheStepTableAreRead)
{
    quonda::SymbolAuxDriver aux;
    ASSERT_TRUE(aux.bind(dataCentre()));
    const quotesim::USymbol& future = symbolOf(SymbolKind::Future, 2);
    const std::int64_t h = market->handleOf(future.code, future.exch);
    ASSERT_NE(h, 0);

    aux.put_Handle(h);
    EXPECT_EQ(aux.get_Decp(), 0);
    EXPECT_EQ(aux.get_FmtDeciamlPoint(), 0u);
    aux.get_DeciamlPoint();
    const std::int32_t decp = aux.get_Decp();
    const std::uint16_t fmt = aux.get_FmtDeciamlPoint();
    EXPECT_NE(decp, 0) << "the demo market's futures price table has display decimals";

    // A new put forgets the match; the step table makes it again, as the decimals did.
    aux.put_Handle(h);
    EXPECT_EQ(aux.get_Decp(), 0);
    EXPECT_FALSE(aux.GetFmtprc().empty());
    EXPECT_EQ(aux.get_Decp(), decp);
    EXPECT_EQ(aux.get_FmtDeciamlPoint(), fmt);
}

TEST_F(QuoteAccess, ASymbolWithoutACommodityHasNoPointValueCurrencyOrFractionDigits)
{
    quonda::SymbolAuxDriver aux;
    ASSERT_TRUE(aux.bind(dataCentre()));
    const quotesim::USymbol& stock = symbolOf(SymbolKind::Stock, 1);
    aux.put_Handle(market->handleOf(stock.code, stock.exch));
    EXPECT_TRUE(std::isnan(aux.get_Bet()));
    EXPECT_TRUE(aux.get_Curr().empty());
    EXPECT_EQ(aux.get_fpDeciamlPoint(), 0u);

    // A future with its commodity: the same reads answer.
    const quotesim::USymbol& future = futureWithCommodity();
    aux.put_Handle(market->handleOf(future.code, future.exch));
    EXPECT_FALSE(std::isnan(aux.get_Bet()));
    EXPECT_FALSE(aux.get_Curr().empty());
}

TEST_F(QuoteAccess, TheCommoditySearchAnswersAnEmptyTextWithNothingAndEachSearchWithItsOwnArray)
{
    const quotesim::USymbol& stock = symbolOf(SymbolKind::Stock, 1);
    const std::int64_t untouched = 0x5A5A5A5A;
    std::int64_t where = untouched;
    const auto address = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&where));
    EXPECT_EQ(market->quonda->FindCommoditySym(u"", 10, address), 0);
    EXPECT_EQ(where, untouched);

    const std::u16string code(stock.code.begin(), stock.code.end());
    const std::int32_t count = market->quonda->FindCommoditySym(code, 10, address);
    ASSERT_GE(count, 1);
    const auto* first = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(where));
    EXPECT_EQ(first[0], market->handleOf(stock.code, stock.exch));

    // The next search answers with its own array (the first one's is no longer valid).
    const quotesim::USymbol& other = futureWithCommodity();
    const std::u16string otherCode(other.code.begin(), other.code.end());
    ASSERT_GE(market->quonda->FindCommoditySym(otherCode, 10, address), 1);
    const auto* next = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(where));
    EXPECT_EQ(next[0], market->handleOf(other.code, other.exch));
}

TEST_F(QuoteAccess, TwoRegistrationsOfOneSymbolNeedTwoClosesBeforeTheServerStops)
{
    const quotesim::USymbol& stock = symbolOf(SymbolKind::Stock, 1);
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(dataCentre(), stock.exch, 0xFFFF,
                                                         std::u16string(stock.code.begin(), stock.code.end()));
    ASSERT_EQ(hInfo, market->handleOf(stock.code, stock.exch));
    const QByteArray closed = "quotes closed " + QByteArray::number(stock.exch) + " " + stock.code;
    const qsizetype from = market->sim.currentLines().size();

    const std::int64_t a = quonda::QuoteCtrlRegSymbol2(dataCentre(), hInfo, 0);
    const std::int64_t b = quonda::QuoteCtrlRegSymbol2(dataCentre(), hInfo, 0);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    ASSERT_TRUE(pump([&] { return !market->lines("quotes registered " + QByteArray::number(stock.exch) + " " + stock.code, from).isEmpty(); }));

    // One close: the symbol stays registered (the answer says it was not closed) and its quotes
    // keep coming.
    EXPECT_FALSE(quonda::QuoteCtrlCloseSymbol(dataCentre(), a, 0));
    market->sim.command("quotes start");
    int updates = 0;
    market->onQuote = [&](std::uint64_t reg) { updates += static_cast<std::int64_t>(reg) == b ? 1 : 0; };
    ASSERT_TRUE(pump([&] { return updates >= 3; }));
    EXPECT_TRUE(market->lines(closed, from).isEmpty());

    // The second: the data centre unregisters it with the server.
    EXPECT_TRUE(quonda::QuoteCtrlCloseSymbol(dataCentre(), b, 0));
    EXPECT_TRUE(pump([&] { return !market->lines(closed, from).isEmpty(); }));
    market->sim.command("quotes stop");
    market->onQuote = nullptr;
}

} // namespace
} // namespace ordertest
