// Painting one screen of the owner-drawn list holding 100,000 rows, offscreen; the time per
// iteration is the time of one paint.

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

std::unique_ptr<basic::KtListCtrl> makeList()
{
    auto list = std::make_unique<basic::KtListCtrl>();
    list->resize(1280, 900);
    const char* titles[kColumns] = {"Symbol", "Name", "Bid", "Ask", "Last", "Change", "Volume", "Time"};
    for (int c = 0; c < kColumns; ++c)
        list->InsertColumn(c, titles[c], c >= 2 ? basic::hdf::Right : basic::hdf::Left, 150);
    list->SetRowHeight(24);
    list->AddRows(kRows);
    for (int r = 0; r < kRows; ++r) {
        list->SetItemText(r, 0, QString::number(1000 + r));
        list->SetItemText(r, 1, QStringLiteral("Symbol %1").arg(r));
        for (int c = 2; c < 7; ++c)
            list->SetItemText(r, c, QString::number(100.0 + (r % 97) * 0.25 + c, 'f', 2));
        list->SetItemText(r, 7, QStringLiteral("13:30:00"));
    }
    // Quote colours: change column red or green, a band under the last price.
    for (int r = 0; r < kRows; r += 2)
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
