// The trading windows' lists, offscreen. BM_OrderListScreen: one full paint of a 1920x1080
// report list of 10,000 orders in 20 columns with cell colours on every second row, at the top
// or scrolled to a new place each time. BM_LadderPriceLevel: a 60-row price ladder on the
// offscreen screen refreshes one price level (its price and both side texts) and lets the
// event loop paint what changed. BM_LadderFullRepaint: one full paint of that ladder.
// BM_OrderListRows: the rows of BM_OrderListScreen alone.

#include "../gui_bench_main.h"
#include "basic/controls/kt_listctrl.h"
#include "basic/controls/quick_listctrl.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOrders = 10000;
constexpr int kOrderColumns = 20;
constexpr int kLevels = 60;
constexpr int kLevelHeight = 26;

std::unique_ptr<basic::KtListCtrl> makeOrderList()
{
    auto list = std::make_unique<basic::KtListCtrl>();
    list->resize(1920, 1080);
    for (int c = 0; c < kOrderColumns; ++c)
        list->InsertColumn(c, QStringLiteral("Field %1").arg(c), c >= 4 ? basic::hdf::Right : basic::hdf::Left, 96);
    list->SetRowHeight(22);
    list->AddRows(kOrders);
    for (int r = 0; r < kOrders; ++r) {
        list->SetItemText(r, 0, QStringLiteral("A%1").arg(r, 5, 10, QLatin1Char('0')));
        list->SetItemText(r, 1, QStringLiteral("TXF%1").arg(r % 12 + 1));
        list->SetItemText(r, 2, r % 2 ? QStringLiteral("Sell") : QStringLiteral("Buy"));
        list->SetItemText(r, 3, QStringLiteral("ROD"));
        for (int c = 4; c < kOrderColumns; ++c)
            list->SetItemText(r, c, QString::number(17000 + (r * 7 + c) % 500));
    }
    // Every second order in its side's colours: a background and a text colour per cell.
    for (int r = 0; r < kOrders; r += 2)
        for (int c = 0; c < kOrderColumns; ++c) {
            list->SetCellColors(r, c, platform::rgb(255, 236, 236), platform::rgb(255, 236, 236), 1);
            list->SetCellTextColor(r, c, platform::rgb(200, 0, 0));
        }
    list->show();
    return list;
}

// Paints `target` (the whole list or its rows) once per iteration, scrolled to a new place
// each time when asked.
void paintOrderList(benchmark::State& state, bool rowsOnly)
{
    auto list = makeOrderList();
    QWidget* target = rowsOnly ? list->viewport() : list.get();
    QImage screen(target->size(), QImage::Format_RGB32);
    const bool scrolling = state.range(0) != 0;
    int top = 0;
    for (auto _ : state) {
        if (scrolling) {
            top = (top + 379) % kOrders;
            list->verticalScrollBar()->setValue(top);
        }
        target->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["rows_per_screen"] = list->GetCountPerPage();
}

void BM_OrderListScreen(benchmark::State& state) { paintOrderList(state, false); }
BENCHMARK(BM_OrderListScreen)->Arg(0)->Arg(1)->ArgName("scroll")->Unit(benchmark::kMillisecond);

// The list's own part of that paint: the rows in the viewport, without the header and the
// style's scroll bars (which take about 40 % of the screen above and are the same for any list).
void BM_OrderListRows(benchmark::State& state) { paintOrderList(state, true); }
BENCHMARK(BM_OrderListRows)->Arg(0)->Arg(1)->ArgName("scroll")->Unit(benchmark::kMillisecond);

QString priceOf(int level) { return QString::number(17400 - level * 5); }

std::unique_ptr<basic::QuickListCtrl> makeLadder()
{
    auto ladder = std::make_unique<basic::QuickListCtrl>();
    const int widths[] = {110, 60, 100, 60, 110};
    for (int c = 0; c < 5; ++c)
        ladder->InsertColumn(c, QStringLiteral("C%1").arg(c), c == 2 ? basic::hdf::Center : basic::hdf::Left, widths[c]);
    ladder->SetRowHeight(kLevelHeight);
    ladder->AddRows(kLevels);
    for (int r = 0; r < kLevels; ++r)
        ladder->DrawCell(r, 2, priceOf(r));
    for (int r = 0; r < kLevels; ++r) {
        ladder->DrawCell(r, 0, QString());
        ladder->DrawCell(r, 4, QString());
        ladder->SetItemText(r, 1, QString::number(r % 17));
        ladder->SetItemText(r, 3, QString::number(r % 13));
    }
    ladder->SetCellColors(-1, 1, platform::rgb(255, 225, 225), platform::rgb(255, 225, 225), 1);
    ladder->SetCellColors(-1, 3, platform::rgb(220, 240, 220), platform::rgb(220, 240, 220), 1);
    ladder->SetCaption(priceOf(kLevels / 2));
    ladder->resize(448, kLevels * kLevelHeight + ladder->header().preferredHeight() + 4);
    ladder->show();
    QCoreApplication::processEvents();
    return ladder;
}

void BM_LadderPriceLevel(benchmark::State& state)
{
    auto ladder = makeLadder();
    const int row = kLevels / 2;
    int n = 0;
    for (auto _ : state) {
        ++n;
        ladder->DrawCell(row, 2, priceOf(row));
        ladder->m_strMatch = priceOf(row);
        ladder->DrawCell(row, 0, QStringLiteral("B %1").arg(n % 50));
        ladder->DrawCell(row, 4, QStringLiteral("S %1\t\nS %2").arg(n % 30).arg(n % 7));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LadderPriceLevel)->Unit(benchmark::kMicrosecond);

void BM_LadderFullRepaint(benchmark::State& state)
{
    auto ladder = makeLadder();
    QImage screen(ladder->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        ladder->viewport()->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["rows"] = ladder->GetCountPerPage();
}
BENCHMARK(BM_LadderFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
