// The report lists of the order report window and of the order-and-account window: a rebuild
// from 10,000 merged reports against the trading control's own merge of the same stream, one
// live report rewriting its row in a 10,000-row list, and a full-screen repaint of that list;
// and the order detail's rebuild over grouped lists of that size.
#include "../gui_bench_main.h"
#include "../ordaxis/day_of_orders.h"
#include "../ordaxis/quote_stand_ins.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/dlg_report_detail.h"
#include "ordaxis/order-report/order_report_dlg.h"

#include "platform/classtable.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ordaxis;

using benchquotes::QuoteSite;
using benchquotes::SymbolAux;

// The static's initialiser runs at the first call only, so the benchmarks that come through here
// share one folder and one class registration for the whole process.
void setUpOnce()
{
    static const bool done = [] {
        const std::string folder = QDir::tempPath().toStdString() + "/bench-order-report";
        QDir().mkpath(QString::fromStdString(folder));
        // The final 1 replaces a value inherited from the environment, so this process sees the
        // temporary folder.
        setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
        platform::ClassTable::process().add(
            {u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"SymbolAux", [] { return std::make_unique<SymbolAux>(std::int16_t{2}); }, {}});
        return true;
    }();
    (void)done;
}

// A control holding n merged orders of the stock account A1, logged in, its market open.
std::unique_ptr<COrdaxisCtrl> tradingControl(int n)
{
    // Comes before the control is built, so the folder, the environment variable and the class are
    // in place by then.
    setUpOnce();
    // Static because the control receives just its address, as an integer: a local would be gone
    // once this function returns, while the control lives on in the caller.
    static QuoteSite site;
    auto control = std::make_unique<COrdaxisCtrl>();
    control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control->module().loggedIn = true;
    TradeKernel& k = control->kernel();
    tagSETACCOUNTEVENT* account = k.AccountList.Add();
    account->AccountType = 'T';
    account->BranchNo.Assign("B1");
    account->Account.Assign("A1");
    tagSETEXCHINFOEVENT* market = k.ExchInfoList.Add();
    market->mExch = 1;
    market->TranType = 'C';
    market->ExtraType.Assign("ALL");
    market->ExchState = 1;
    // Merged last, into a kernel that already has its account and market. The options match those
    // in BM_ControlMerge, so equal sizes give the same stream.
    benchorders::mergeInto(k, benchorders::dayOfOrders(n, {.alternateSides = true}));
    return control;
}

// The baseline for the window rebuilds. The report texts are made once, before the loop, so the
// time covers merging them and not generating them.
void BM_ControlMerge(benchmark::State& state)
{
    const auto texts = benchorders::dayOfOrders(static_cast<int>(state.range(0)), {.alternateSides = true});
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs an empty control, because a second merge into the same one would meet
        // orders it already holds.
        auto control = std::make_unique<COrdaxisCtrl>();
        state.ResumeTiming();
        benchorders::mergeInto(control->kernel(), texts);
        benchmark::DoNotOptimize(control->kernel().ReportRows.GetCount());
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped; left to the end of the loop body, freeing
        // the merged rows would be timed too.
        control.reset();
        state.ResumeTiming();
    }
}
// The same size as the reload runs below, so the figures can be set side by side.
BENCHMARK(BM_ControlMerge)->Arg(10000)->Unit(benchmark::kMillisecond);

// The two windows over the same control: the order report window, and the order-and-account
// window with its account 'T' and market 'S' chosen.
template <class Window>
std::unique_ptr<Window> windowOn(COrdaxisCtrl& control);
template <>
std::unique_ptr<COrderReportDlg> windowOn(COrdaxisCtrl& control)
{
    return std::make_unique<COrderReportDlg>(control, nullptr);
}
template <>
std::unique_ptr<DlgMoneyQuery> windowOn(COrdaxisCtrl& control)
{
    return std::make_unique<DlgMoneyQuery>(control, true);
}

// The merge and the window's construction happen once, outside the loop. Each round then refills
// the same list from unchanged kernel rows.
template <class Window>
void BM_ReloadReports(benchmark::State& state)
{
    auto control = tradingControl(static_cast<int>(state.range(0)));
    // Declared after the control it takes by reference, so it is destroyed first.
    auto window = windowOn<Window>(*control);
    for (auto _ : state) {
        window->ReloadReports();
        benchmark::DoNotOptimize(window->reportList().GetItemCount());
    }
    // Shows how many rows the list really held; a low count would mean the time is for less work
    // than intended.
    state.counters["rows"] = window->reportList().GetItemCount();
}
BENCHMARK(BM_ReloadReports<COrderReportDlg>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadReports<DlgMoneyQuery>)->Arg(10000)->Unit(benchmark::kMillisecond);

// Changes one of the kernel's own rows in place and announces it on the bus, so no merge is timed.
// The loop does not run the event loop itself, so a repaint posted for later is not part of its
// work.
template <class Window>
void BM_OneLiveReport(benchmark::State& state)
{
    auto control = tradingControl(10000);
    auto window = windowOn<Window>(*control);
    window->resize(1920, 1080);
    window->show();
    const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
    int i = 0;
    for (auto _ : state) {
        // Walks the rows in turn and wraps at the end. The merge must have left at least one row,
        // since the count is the divisor.
        tagORDERREPORT& r = *rows.GetAt(i++ % rows.GetCount());
        // The value differs from the old one at every visit: 3 becomes 4, on the next pass 5, then
        // 4 again. Writing an equal value could leave the row with nothing to change.
        r.mqty = r.mqty == 4 ? 5 : 4;   // a new fill each time
        // The record travels as its address in a 64-bit integer, and it is already changed when
        // the broadcast goes out.
        control->BroadcastBus(BUS_ORD_REPORT, sizeof r, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&r)));
    }
    state.counters["rows"] = window->reportList().GetItemCount();
}
BENCHMARK(BM_OneLiveReport<COrderReportDlg>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneLiveReport<DlgMoneyQuery>)->Unit(benchmark::kMicrosecond);

// Renders straight into an image, so each round draws the viewport at once instead of waiting for
// a paint event.
template <class Window>
void BM_RepaintScreen(benchmark::State& state)
{
    auto control = tradingControl(10000);
    auto window = windowOn<Window>(*control);
    window->resize(1920, 1080);
    window->show();
    basic::KtListCtrl& list = window->reportList();
    list.show();
    // Sized after the window is resized and shown, so that it matches the viewport as laid out.
    QImage image(list.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // Made anew each round, so beginning and ending the painter is included in the time.
        QPainter painter(&image);
        list.viewport()->render(&painter);
    }
    state.counters["rows"] = list.GetItemCount();
}
BENCHMARK(BM_RepaintScreen<COrderReportDlg>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintScreen<DlgMoneyQuery>)->Unit(benchmark::kMillisecond);

// The order detail of one foreign order rebuilt on the grouped-lists code while the lists hold
// 10,000 reports and 10,000 fills of other orders (the code comes with every foreign report and
// fill while the detail is open).
void BM_DetailRebuildOn4130(benchmark::State& state)
{
    setUpOnce();
    static QuoteSite site;
    COrdaxisCtrl control;
    control.SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    TradeKernel& k = control.kernel();
    // Builds a record whose KeyNo comes from n and whose ReportFlag is the given flag; the other
    // fields are constant. Thus record(5000, 0) and record(5000, 1) share the key "K5000" and
    // differ only in the flag.
    auto record = [](int n, int flag) {
        tagORDERREPORT r;
        const std::string key = "K" + std::to_string(n);
        r.KeyNo.Assign(key.c_str());
        r.OrderSheet.Assign("S1");
        r.BranchNo.Assign("B1");
        r.Account.Assign("A1");
        r.Symbol.Assign("CLF6");
        r.symbol2.Assign("--");
        r.OrderInfo.Assign("H1");
        r.Msg.Assign("working");
        r.statustext.Assign("working");
        r.Fordt.Assign("ROD");
        r.Prcml.Assign("LMT");
        r.tprice.Assign("7512");
        r.mprice.Assign("7512");
        r.scoden.Assign("AT");
        r.ftimes.Assign("00");
        r.lType = 'T';
        r.TranType = 'S';
        r.BuySell = 'B';
        r.oType = '0';
        r.DayTrade = 'N';
        r.Status = 'Y';
        r.mExch = 5;
        r.sExch = 0;
        r.uqty = 2;
        r.ocqty = r.cqty = r.eqty = 0;
        // The quantities agree with each other: mqty 1 and sqty 1 add up to uqty 2.
        r.mqty = r.sqty = 1;
        r.kdate = r.bdate = 20240105;
        r.ktime = 93005123;
        r.ttime = 93006;
        r.tmno = 1;
        r.ReportFlag = flag;
        r.reporttype = 4;
        return r;
    };
    // Both lists are filled directly, without a broadcast, and before the detail exists, so its
    // construction already finds them at full size.
    for (int i = 0; i < 10000; ++i) {
        *k.OrderDetailRowsS.Add() = record(i, 0);
        *k.DealRowsS.Add() = record(i, 1);
    }
    // Its key is one the loop has just added, so each list holds exactly one record with it. It is
    // a separate copy, declared before the detail so that it outlives the pointer handed over.
    const tagORDERREPORT selected = record(5000, 0);
    Dlg_ReportDetail detail(control, &selected, Dlg_ReportDetail::IDD, nullptr, true);
    // Neither the lists nor the record change between rounds, so each broadcast starts from the
    // same data.
    for (auto _ : state)
        control.BroadcastBus(BUS_ORD_REPORTGROUP, sizeof selected,
                             static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&selected)));
    // The two counts show what the last rebuild left in the detail, against the 10,000 records in
    // each source list.
    state.counters["orderRows"] = detail.orders().GetItemCount();
    state.counters["fillRows"] = detail.fills().GetItemCount();
}
BENCHMARK(BM_DetailRebuildOn4130)->Unit(benchmark::kMillisecond);

} // namespace

// The BENCHMARK lines register their functions during static initialisation, before main is
// entered, so only the run is left to start.
int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
