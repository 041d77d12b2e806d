// The chart control with a K-line chart of 2,000 bars at 1920 x 1080 (application type 0x3D0):
// a full paint (every pane into the memory image, the copy to the screen, the cross-hair), a
// pointer move (cursor, cross-hair strips repainted, OnData, the data window), and the bar fill catching up 500
// periods. Beside the full paint, in the same run, a bare QPainter drawing 1,900 candles into a
// QImage: the yardstick the full paint is measured against.

#include "../gui_bench_main.h"
#include "chart_bench_bars.h"
#include "chart_bench_control.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/panes/drawforeg.h"

#include "platform/classtable.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace plotrix;

using benchbars::Control;
using benchbars::kHeight;
using benchbars::kWidth;

using benchbars::addr;

std::vector<_KLINEDATA> makeBars(int count) { return benchbars::makeMinuteBars(count, 1262304000); }

// The exchange clock the bar fill reads.
int64_t g_now = 0;

class ClockSymbolAux : public platform::Dispatch {
public:
    ClockSymbolAux()
    {
        addProperty(quonda::symbolaux::kGetExchangeTime64, [] { return platform::Variant(g_now); }, nullptr);
    }
};

void BM_ControlFullPaint(benchmark::State& state)
{
    Control c(makeBars(2000), 2000);
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        c.ctrl->Invalidate();
        c.ctrl->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ControlFullPaint)->Unit(benchmark::kMillisecond);

// The yardstick: 1,900 candles (wick and body) with a bare QPainter into a cleared QImage.
void BM_RawQPainter1900Candles(benchmark::State& state)
{
    const int count = 1900;
    const std::vector<_KLINEDATA> bars = makeBars(count);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double max = -1e300, min = 1e300;
    for (const _KLINEDATA& b : bars) {
        max = std::max(max, b.High);
        min = std::min(min, b.Low);
    }
    const double slot = double(kWidth - 70) / count;
    const auto y = [&](double v) { return int(1050 - (v - min) / (max - min) * 1040); };
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::black);
        for (int i = 0; i < count; ++i) {
            const _KLINEDATA& b = bars[size_t(i)];
            const int x = int(slot * i + slot / 2);
            const QColor c = b.Close >= b.Open ? QColor(255, 0, 0) : QColor(0, 255, 255);
            p.fillRect(QRect(x, y(b.High), 1, std::max(1, y(b.Low) - y(b.High))), c);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawQPainter1900Candles)->Unit(benchmark::kMillisecond);

// One pointer move and the repaint of what it dirtied, as the event loop would do it; with
// argument 1 the K-line data window shows and is refilled and repainted too.
void BM_ControlPointerMove(benchmark::State& state)
{
    Control c(makeBars(2000), 2000);
    QWidget* dataWindow = nullptr;
    if (state.range(0) == 1) {
        c.ctrl->OnLButtonDblClk(0, 0);
        dataWindow = c.ctrl->klineDataDlg();
    }
    c.ctrl->repaint();
    int step = 0;
    for (auto _ : state) {
        const int n = step++;
        const QPointF at(400 + (n % 2) * 600, 300 + (n % 3) * 100);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.ctrl.get(), &move);
        QCoreApplication::sendPostedEvents(c.ctrl.get(), QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(c.ctrl->window(), QEvent::UpdateRequest);
        if (dataWindow != nullptr)
            QCoreApplication::sendPostedEvents(dataWindow, QEvent::UpdateRequest);
    }
}
BENCHMARK(BM_ControlPointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bar fill appending 500 flat bars in one timer tick.
void BM_BarFillCatchUp500(benchmark::State& state)
{
    platform::ClassTable::process().add(
        {quonda::symbolaux::kClsid, u"SymbolAux", [] { return std::make_unique<ClockSymbolAux>(); }, {}});
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Control>(makeBars(2500), 2000);
        g_now = c->ctrl->m_LastBarTime + 500 * 300;
        state.ResumeTiming();
        c->ctrl->AddEmptyMinuteBars(false);
        state.PauseTiming();
        if (c->ctrl->m_CurBarCount != 2499) {
            state.SkipWithError("the fill did not catch up");
            break;
        }
        c.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_BarFillCatchUp500)->Unit(benchmark::kMicrosecond)->Iterations(200); // each pass builds and shows a chart untimed

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
