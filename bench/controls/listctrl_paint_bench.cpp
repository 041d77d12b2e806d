// The owner-drawn list as a quote list, offscreen. BM_PaintOneScreen: one full paint of a list
// of 100,000 rows. BM_TickThreeCells and BM_ScrollOneRow: a list of 37 visible rows shown on the
// offscreen screen, updated as a trader's screen is (one tick changing three cells far apart, a
// scroll by one row); each iteration makes the change and lets the event loop paint what the
// list asked for. Their `full` variants also invalidate the whole list: what a list that
// repaints everything costs.

#include "../gui_bench_main.h"
#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;

std::unique_ptr<basic::KtListCtrl> makeList(int rows = kRows)
{
    auto list = std::make_unique<basic::KtListCtrl>();
    list->resize(1280, 900);
    const char* titles[kColumns] = {"Symbol", "Name", "Bid", "Ask", "Last", "Change", "Volume", "Time"};
    for (int c = 0; c < kColumns; ++c)
        list->InsertColumn(c, titles[c], c >= 2 ? basic::hdf::Right : basic::hdf::Left, 150);
    list->SetRowHeight(24);
    list->AddRows(rows);
    for (int r = 0; r < rows; ++r) {
        list->SetItemText(r, 0, QString::number(1000 + r));
        list->SetItemText(r, 1, QStringLiteral("Symbol %1").arg(r));
        for (int c = 2; c < 7; ++c)
            list->SetItemText(r, c, QString::number(100.0 + (r % 97) * 0.25 + c, 'f', 2));
        list->SetItemText(r, 7, QStringLiteral("13:30:00"));
    }
    // Quote colours: change column red or green, a band under the last price.
    for (int r = 0; r < rows; r += 2)
        list->SetCellTextColor(r, 5, platform::rgb(220, 0, 0));
    list->SetCellStyle(-1, 4, basic::cellflag::LowBand);
    list->show();
    return list;
}

void BM_PaintOneScreen(benchmark::State& state)
{
    auto list = makeList();
    QImage screen(list->size(), QImage::Format_RGB32);
    const bool scrolling = state.range(0) != 0;
    int top = 0;
    for (auto _ : state) {
        if (scrolling) {
            top = (top + 7919) % kRows;
            list->verticalScrollBar()->setValue(top);
        }
        list->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["rows_per_screen"] = list->GetCountPerPage();
}
BENCHMARK(BM_PaintOneScreen)->Arg(0)->Arg(1)->ArgName("scroll")->Unit(benchmark::kMillisecond);

// 37 whole rows under the header, painted once.
std::unique_ptr<basic::KtListCtrl> showQuoteScreen(int rows)
{
    auto list = makeList(rows);
    list->resize(kColumns * 150 + 4, 37 * 24 + list->header().preferredHeight() + 4);
    QCoreApplication::processEvents();
    return list;
}

void BM_TickThreeCells(benchmark::State& state)
{
    auto list = showQuoteScreen(37);
    const bool full = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        const QString price = QString::number(100.0 + (n % 50) * 0.05, 'f', 2);
        list->SetItemText(1, 4, price);
        list->SetItemText(18, 2, price);
        list->SetItemText(35, 6, QString::number(n));
        if (full)
            list->viewport()->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickThreeCells)->Arg(0)->Arg(1)->ArgName("full")->Unit(benchmark::kMicrosecond);

void BM_ScrollOneRow(benchmark::State& state)
{
    auto list = showQuoteScreen(1000);
    const bool full = state.range(0) != 0;
    QScrollBar* bar = list->verticalScrollBar();
    int top = 0;
    for (auto _ : state) {
        top = top + 1 < bar->maximum() ? top + 1 : 0;
        bar->setValue(top);
        if (full)
            list->viewport()->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollOneRow)->Arg(0)->Arg(1)->ArgName("full")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
