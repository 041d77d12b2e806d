// A quote list of 37 rows and 8 columns on an offscreen screen, updated as a trader's screen is:
// one tick changing three cells far apart, and a scroll by one row. Each iteration makes the
// change and lets the event loop paint what the list asked to be painted. The `full` variants
// also invalidate the whole list, which is what a list that repaints everything costs.

#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 37;
constexpr int kColumns = 8;

std::unique_ptr<basic::KtListCtrl> makeList(int rows)
{
    auto list = std::make_unique<basic::KtListCtrl>();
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
    list->SetCellStyle(-1, 4, basic::cellflag::LowBand);
    // 37 whole rows under the header.
    list->resize(kColumns * 150 + 4, 37 * 24 + list->header().preferredHeight() + 4);
    list->show();
    QCoreApplication::processEvents();
    return list;
}

void BM_TickThreeCells(benchmark::State& state)
{
    auto list = makeList(kRows);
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
    auto list = makeList(1000);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
