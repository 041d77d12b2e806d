// The trading control's hot paths: order-report and deal texts to records, one bus record to
// 50 order windows, and draining queued main events.
#include "brokel/login_account.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/core/trading_records.h"

#include "basic/langtext.h"

#include "../gui_bench_main.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Texts shaped like the order library's: the head keys, then the order's state.
std::vector<std::string> reportTexts(int n, bool deal)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Symbol runs through 300 codes, 1101 for i = 0 up to 1400 for i = 299, and starts again
        // at 1101 for i = 300. KeyNo, OrderSheet and OrderNo differ in each text.
        std::string t = "KeyNo@K" + std::to_string(100000 + i) + ";TranType@S;BranchNo@9A95;Account@0012345;Symbol@" +
                        std::to_string(1101 + i % 300) +
                        ";BuySell@B;Fordt@ROD;Prcml@LMT;OrderSheet@X" + std::to_string(i) + ";OrderNo@" +
                        std::to_string(500000 + i) + ";lType@T;oType@0;DayTrade@N;mExch@1;sExch@0;";
        // Both kinds end in a Msg of non-ASCII bytes, written as escapes so that the encoding of
        // the source file cannot change them.
        if (deal)
            t += "tmno@" + std::to_string(i) + ";sqty@1;tseno@" + std::to_string(9000 + i) + ";mprice@101.5;mqty@1;"
                 "ttime@93001123;bdate@20240105;Msg@\xa6\xa8\xa5\xe6;";
        else
            t += "Status@Y;tqty@5;cqty@0;lqty@5;mqty@0;tprice@101.5;kdate@20240105;ktime@93000123;bdate@20240105;"
                 "ttime@93000456;ReportFlag@3;OrderInfo@AB" + std::to_string(i) + ";statusstr@OK;Msg@\xa9\x65\xb0\x55;";
        texts.push_back(std::move(t));
    }
    return texts;
}

void textsToRecords(benchmark::State& state, bool deal)
{
    // The texts are built once, ahead of the loop, so the figure holds the parsing and not the
    // string building.
    const std::vector<std::string> texts = reportTexts(10000, deal);
    KtLangText conversions;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            // A new record for each text keeps fields of the previous one from showing through;
            // making it is part of the measured time.
            ordaxis::tagORDERREPORT record;
            ordaxis::ReadOrderReport(text.c_str(), !deal, record, &conversions);
            benchmark::DoNotOptimize(record.tqty);
        }
    }
    // Has to match the count given to reportTexts above, or the items per second come out wrong.
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_ReportTextsToRecords(benchmark::State& state)
{
    textsToRecords(state, false);
}
BENCHMARK(BM_ReportTextsToRecords)->Unit(benchmark::kMillisecond);

void BM_DealTextsToRecords(benchmark::State& state)
{
    textsToRecords(state, true);
}
BENCHMARK(BM_DealTextsToRecords)->Unit(benchmark::kMillisecond);

// Reads the event through lParam while the message is being handled, so the sender must keep the
// BusEvent alive until windowProc returns. Summing Type makes each delivery touch the event.
class Window : public platform::Wnd {
public:
    std::int64_t sum = 0;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) override
    {
        if (msg == platform::WM_BUSEVENT || msg == ordaxis::WM_CTRLBUSEVENT)
            sum += reinterpret_cast<platform::BusEvent*>(lParam)->Type;
        return 0;
    }
};

void BM_BroadcastBus(benchmark::State& state)
{
    Window control;
    std::vector<std::unique_ptr<Window>> windows;
    // Declared after the windows, so it is destroyed before them and does not outlive the handles
    // it was given.
    ordaxis::TradingBus bus(control.handle());
    for (int i = 0; i < state.range(0); ++i) {
        windows.push_back(std::make_unique<Window>());
        bus.AddHWnd(windows.back()->handle());
    }
    for (auto _ : state)
        bus.BroadcastBus(ordaxis::BUS_ORD_REPORT, 0, 0);
    // One item is one delivery to one window: with Arg(50) each broadcast counts as 50.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BroadcastBus)->Arg(50);

void BM_DrainMainEvents(benchmark::State& state)
{
    // The kernel's drain with its handler: account events of ten accounts (the first of each
    // is listed and broadcast, the repeats are recognised) and the end of each list.
    ordaxis::COrdaxisCtrl control;
    ordaxis::TradeKernel& kernel = control.kernel();
    std::vector<brokel::LoginAccountRecord> accounts(10);
    for (int i = 0; i < 10; ++i) {
        // The index picks one letter of the literal: accounts 0 to 3 get T, F, S and M, account 4
        // gets T again.
        accounts[static_cast<std::size_t>(i)].AccountType = "TFSM"[i % 4];
        std::snprintf(accounts[static_cast<std::size_t>(i)].Account, 15, "%07d", 1000 + i);
        std::snprintf(accounts[static_cast<std::size_t>(i)].BranchNo, 10, "9A95");
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Without emptying the list, the accounts of the previous iteration would still be there
        // and even their first events would count as repeats.
        kernel.AccountList.RemoveAll(true);
        for (int i = 0; i < 1000; ++i) {
            ordaxis::MainEventEntry entry;
            entry.Kind = 1;
            // Entries 99, 199 and so on to 999 are list ends, ten in all; the other 990 carry an
            // account.
            entry.Sub = i % 100 == 99 ? 2 : 1;
            if (entry.Sub == 1) {
                entry.account.reset(new unsigned char[sizeof(brokel::LoginAccountRecord)]);
                // The record is copied byte by byte, so LoginAccountRecord must stay trivially
                // copyable.
                std::memcpy(entry.account.get(), &accounts[static_cast<std::size_t>(i % 10)], sizeof(brokel::LoginAccountRecord));
                // Data is the plain address of the buffer that entry.account owns. Moving the
                // entry into the queue hands over the ownership but leaves the buffer where it is,
                // so the address still holds.
                entry.Data = reinterpret_cast<std::intptr_t>(entry.account.get());
            }
            kernel.mainEvents().push(std::move(entry));
        }
        state.ResumeTiming();
        kernel.DrainMainEvents();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrainMainEvents)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
