// The strategy window on the demo servers: a price frame of the quote server to the order frame
// of a touch strategy on the order server's socket (the window sends without a confirmation),
// the window's reading of the order reports when the control holds 10,000 of them, and its
// trailing close's rows and holdings list over many positions.
#include "../gui_bench_main.h"
#include "../ordaxis/demo_market.h"
#include "../ordaxis/order_sim_login.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/strategy/dlg_move_close.h"
#include "ordaxis/strategy/dlg_query_stock.h"
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/strategy/strategy_family.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "platform/codepage.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/aux_drivers.h"
#include "universe.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace ordaxis;

constexpr int kStocks = 40, kSeed = 3;

// The demo market, the order server with the demo login, and one strategy window on a future
// whose ladder is built, its account the futures account; made once for both benchmarks.
struct StrategyBench {
    benchorders::DemoMarket* market = nullptr;
    std::unique_ptr<ordersim::OrderSimServer> orders;
    std::unique_ptr<StrategyFamily> family;
    std::unique_ptr<CDlgStrategyPrice> window;
    quotesim::USymbol future;
    int volume = 50000000;   // above any volume the demo reached
    std::atomic<std::chrono::steady_clock::rep> lastOrderAt{0};   // when the last new order came in

    bool start()
    {
        market = benchorders::demoMarket("bench-strategy-window", kStocks, true);
        if (!market)
            return false;
        // Quote updates as the program relays them to the trading control.
        market->host.on(quonda::quondactrl::kOnQuote, [this](platform::Args a) {
            struct {
                std::int32_t kind, field;
                std::int64_t registration;
            } r{static_cast<std::int32_t>(a[1].toInt64()), static_cast<std::int32_t>(a[2].toInt64()), a[0].toInt64()};
            platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
            market->control->sendMessage(platform::WM_BUSEVENT, 0,
                                         static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        });
        COrdaxisCtrl& control = *market->control;
        const std::string folder = (std::filesystem::temp_directory_path() / "bench-strategy-window").string();
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        control.SetOrderPath(folder.c_str());
        control.Init();
        ordersim::SimOptions options;
        options.heartbeatMs = 0;
        options.matchMs = 0;
        // The arrival of a new order, stamped on the order server's own thread: the window's
        // thread goes on with its log and repaint after the send, so a check from this thread
        // would see the order late.
        options.onBody = [this](const std::string& b) {
            if (b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos)
                lastOrderAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
        };
        orders = std::make_unique<ordersim::OrderSimServer>(options);
        if (!benchorders::logInToOrderSim(control, orders->start()))
            return false;
        control.sendMessage(WM_ORDER_PRESETCHANGED);
        benchorders::waitUntilQuiet(*orders);
        COrdaxisApp::instance().loggedIn = true;

        family = std::make_unique<StrategyFamily>(control);
        window = std::make_unique<CDlgStrategyPrice>(*family, u"1");
        window->show();
        for (int i = 0; i < window->accountBox()->count(); ++i)
            if (reinterpret_cast<const tagSETACCOUNTEVENT*>(window->accountBox()->itemData(i).value<quintptr>())
                    ->AccountType == 'F')
                window->OnAccountChange(i);
        quonda::SymbolAuxDriver symbol;
        symbol.bind(control.quoteSite());
        const quotesim::Universe universe({.seed = kSeed, .stocks = kStocks});
        for (const quotesim::USymbol& u : universe.symbols()) {
            if (u.kind != quotesim::SymbolKind::Future || u.exch != 2 || u.deleted)
                continue;
            const std::u16string code = platform::toWide(u.code.toStdString());
            const std::int64_t handle = quonda::QuoteCtrlGetHInfo(control.quoteSite(), 2, 0xFFFF, code);
            if (handle == 0)
                continue;
            symbol.put_Handle(handle);
            _KT_SYMINFO entry;
            entry.Symbol = code;
            entry.Exch = 2;
            entry.sExch = symbol.get_sExch();
            entry.hInfo = handle;
            window->SelectCommodity(entry);
            window->OnCommodityChange();
            if (benchsupport::waitFor([this] { return window->ladder().rowCount() > 0; }, 5000)) {
                future = u;
                break;
            }
        }
        if (window->ladder().rowCount() == 0)
            return false;
        market->sim.command("quotes stop");   // the benchmark pushes the prices
        window->setSessionReader([] { return true; });
        window->OnTimer();
        return true;
    }
    // A price frame with this last price; true once the ladder shows it (or, when `wait` is
    // false, at once).
    bool push(double price, bool wait = true)
    {
        market->sim.command("quotes push 2 " + future.code + " dec=2 4=" + QByteArray::number(qRound64(price * 100)) +
                            " 8=" + QByteArray::number(++volume));
        const std::u16string text = window->ladder().FormatPrice(price);
        return !wait || benchsupport::waitFor([&] { return window->ladder().lastPriceText() == text; }, 5000);
    }
    int newOrders() const
    {
        int n = 0;
        for (const std::string& b : orders->receivedBodies())
            n += b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
        return n;
    }
};

// The program's one set-up, made at the first call; null (the benchmark skipped) when the demo
// servers did not come up.
StrategyBench* bench(benchmark::State& state)
{
    static StrategyBench* b = [] {
        auto* made = new StrategyBench;
        return made->start() ? made : nullptr;
    }();
    if (!b)
        state.SkipWithError("the demo servers did not come up");
    return b;
}

// Drops the records a benchmark appended to one of the control's lists.
template <typename Record>
void dropAfter(ListBase<Record>& list, int kept)
{
    while (list.GetCount() > kept)
        list.RemoveAt(list.GetCount() - 1);
}

// The nearest-rank percentile: the smallest value with at least the fraction p of the values at
// or below it (p99 of 100 values is the 99th, not the largest).
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Each round: the price back on its row, a touch buy one row above it, the library's pause
// after its last frame waited out; measured from the price frame sent to the quote server to
// the order frame read by the order server (stamped on the server's thread).
void BM_PriceFrameToTheOrderFrame(benchmark::State& state)
{
    StrategyBench* b = bench(state);
    if (!b)
        return;
    CDlgStrategyPrice& w = *b->window;
    const int row = w.ladder().RowOfText(w.ladder().lastPriceText());
    if (row < 2) {
        state.SkipWithError("the last price is on the ladder's first rows");
        return;
    }
    w.OnKindRadio(kTouchPrice);
    w.quantityEdit()->setText(QStringLiteral("1"));
    std::vector<double> micros, clearedMicros;
    for (auto _ : state) {
        if (!b->push(w.ladder().PriceOfRow(row))) {
            state.SkipWithError("the price did not come back");
            break;
        }
        w.OnLadderClick(row - 1, StrategyLadder::kBuyStrategies);
        // The library holds a frame until 100 ms after the one before, and the control asks
        // the server after each order's reports: wait until the link is quiet.
        benchorders::waitUntilQuiet(*b->orders, 300);
        const int sent = b->newOrders() + 1;
        const auto start = std::chrono::steady_clock::now();
        b->push(w.ladder().PriceOfRow(row - 1), false);
        if (!benchsupport::waitAsleep([&] { return b->newOrders() >= sent; }, 5000)) {
            state.SkipWithError("the order did not reach the server");
            break;
        }
        const std::chrono::steady_clock::time_point arrived{std::chrono::steady_clock::duration{b->lastOrderAt.load()}};
        const std::chrono::duration<double> took = arrived - start;
        // For comparison: until the window has the order's report back and its level is gone.
        benchsupport::waitFor([&] { return w.levels().empty(); }, 5000);
        const std::chrono::duration<double> cleared = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        clearedMicros.push_back(cleared.count() * 1e6);
    }
    if (!micros.empty()) {
        state.counters["p50_us"] = percentile(micros, 0.50);
        state.counters["p99_us"] = percentile(micros, 0.99);
        state.counters["max_us"] = percentile(micros, 1.0);
        state.counters["level_gone_p50_us"] = percentile(clearedMicros, 0.50);
    }
}
BENCHMARK(BM_PriceFrameToTheOrderFrame)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseManualTime();

// The quote part of the path above: a price frame sent to the quote server until the window's
// ladder marks the price, frames back to back or each after the link was quiet for 300 ms (as
// the order path's frames are).
void BM_PriceFrameToTheLadder(benchmark::State& state)
{
    const int quietMs = int(state.range(0));
    StrategyBench* b = bench(state);
    if (!b)
        return;
    CDlgStrategyPrice& w = *b->window;
    const int row = w.ladder().RowOfText(w.ladder().lastPriceText());
    int step = 0;
    for (auto _ : state) {
        if (quietMs > 0) {
            state.PauseTiming();
            benchsupport::waitFor([] { return false; }, quietMs);
            state.ResumeTiming();
        }
        if (!b->push(w.ladder().PriceOfRow(row + (++step % 2 == 0 ? 0 : 1)))) {
            state.SkipWithError("the price did not reach the ladder");
            break;
        }
    }
}
BENCHMARK(BM_PriceFrameToTheLadder)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();

// 10,000 reports of the day in the control's list, about 200 of them the window's own (its tag, its
// account and commodity, 20 prices), the announced fill the last; the window in stop-loss and
// take-profit mode reloads its order quantities and looks for the fill to arm from.
void BM_ReportOf10000(benchmark::State& state)
{
    StrategyBench* b = bench(state);
    if (!b)
        return;
    CDlgStrategyPrice& w = *b->window;
    COrdaxisCtrl& control = *b->market->control;
    w.DeleteAllStrategies();
    w.OnKindRadio(kStopLossTakeProfit);
    ListBase<tagORDERREPORT>& rows = control.kernel().ReportRows;
    const int kept = rows.GetCount();   // the reports of the first benchmark's orders
    const std::string tag = platform::toNarrow(w.orderTag());
    const int lastRow = w.ladder().RowOfText(w.ladder().lastPriceText());
    for (int i = kept; i < 10000; ++i) {
        tagORDERREPORT* r = rows.Add();
        const bool own = i % 50 == 0 || i == 9999;
        r->BranchNo.Assign(std::string(w.account()->BranchNo.view()).c_str());
        r->Account.Assign(own ? std::string(w.account()->Account.view()).c_str() : "0000000");
        r->Symbol.Assign(own ? b->future.code.constData() : "OTHER");
        r->symbol2.Assign("--");
        r->OrderInfo.Assign((tag + "TSO" + std::to_string(i)).c_str());
        r->OrderSheet.Assign(("S" + std::to_string(i)).c_str());
        r->KeyNo.Assign(std::to_string(i).c_str());
        r->tseno.Assign(std::to_string(i).c_str());
        const int k = i / 50;
        r->reporttype = k % 2 == 0 ? 4 : 512;   // fills and working orders
        r->BuySell = k % 4 < 2 ? 'B' : 'S';
        const std::u16string price = w.ladder().FormatPrice(w.ladder().PriceOfRow(std::max(0, lastRow - 10 + i % 20)));
        r->tprice.Assign(platform::toNarrow(price).c_str());
        r->mprice.Assign(platform::toNarrow(price).c_str());
        r->mExch = 2;
        r->sExch = 0;
        r->tqty = r->uqty = r->sqty = 1;
        r->cqty = 0;
        r->mqty = r->reporttype == 4 ? 1 : 0;
    }
    const tagORDERREPORT& announced = *rows.GetAt(rows.GetCount() - 1);
    control.BroadcastBus(BUS_ORD_DEALSPECIAL, sizeof announced,
                         static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&announced)));
    for (auto _ : state)
        control.BroadcastBus(BUS_ORD_REPORT, 0, 0);
    state.counters["working_buys"] = w.controls().totals.buyOrders->text().toDouble();
    dropAfter(rows, kept);
}
BENCHMARK(BM_ReportOf10000)->Unit(benchmark::kMicrosecond);

// The trailing close's rows from 5,000 securities position records of other commodities and
// accounts, the window's own the last.
void BM_FillPositionsOf5000(benchmark::State& state)
{
    StrategyBench* b = bench(state);
    if (!b)
        return;
    COrdaxisCtrl& control = *b->market->control;
    tagSETACCOUNTEVENT account;
    account.AccountType = 'T';
    account.BranchNo.Assign("9A95");
    account.Account.Assign("0012345");
    const _KT_SYMINFO stock{u"2330", 1, 0, u"Demo", {}, 1000, 0, 0, {}};
    ListBase<tagSETOPENINTERESTEVENTSTOCK>& positions = control.kernel().StockPositions;
    const int kept = positions.GetCount();
    for (int i = 0; i < 5000; ++i) {
        tagSETOPENINTERESTEVENTSTOCK* r = positions.Add();
        const bool own = i == 4999;
        r->AccountType = 'T';
        r->mExch = 1;
        r->BranchNo.Assign("9A95");
        r->Account.Assign(own || i % 2 == 0 ? "0012345" : "0054321");
        r->Symbol.Assign(own ? "2330" : std::to_string(1000 + i % 3000).c_str());
        r->BuyStockBalanceToday = 3000;
    }
    CMoveClose dialog(*b->window, control);
    for (auto _ : state)
        dialog.FillPositions(account, stock);
    state.counters["close_lots"] = dialog.closeQuantity();
    dropAfter(positions, kept);
}
BENCHMARK(BM_FillPositionsOf5000)->Unit(benchmark::kMicrosecond);

// The holdings list filled from 500 futures positions of the window's account: with every
// position shown (arg 1), and with only plain positions of contracts still traded, each looked
// up in the data centre (arg 0).
void BM_HoldingsOf500(benchmark::State& state)
{
    StrategyBench* b = bench(state);
    if (!b)
        return;
    COrdaxisCtrl& control = *b->market->control;
    CDlgStrategyPrice& w = *b->window;
    KtRegistry(u"Order\\Link").WriteInt(u"ShowDoubleOrder", std::int32_t(state.range(0)));
    ListBase<tagSETOPENINTERESTEVENTOPTION>& positions = control.kernel().FuturesPositions;
    const int kept = positions.GetCount();
    const std::int64_t handle = w.symbolHandle();
    for (int i = 0; i < 500; ++i) {
        tagSETOPENINTERESTEVENTOPTION* r = positions.Add();
        r->AccountType = w.account()->AccountType;
        r->mExch = 2;
        r->BranchNo.Assign(std::string(w.account()->BranchNo.view()).c_str());
        r->Account.Assign(std::string(w.account()->Account.view()).c_str());
        r->Symbol.Assign(b->future.code.constData());
        r->hInfo = handle;
        r->mttype = char(0xFF);
        r->OILongToday = 1;
    }
    for (auto _ : state)
        w.queryStock()->Refill();
    state.counters["rows"] = w.queryStock()->list()->count();
    dropAfter(positions, kept);
}
BENCHMARK(BM_HoldingsOf500)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
