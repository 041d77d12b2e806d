// A K-line pane of 2,000 candles at 1920x1080 on an offscreen screen, drawn through the layered
// bitmap: a cross-hair move over the cached candles, the same move when every paint redraws
// the candles (what a pane without a cache costs), and a quote that redraws the last candle.
// Each iteration makes the change and lets the event loop paint what the pane asked for.

#include "../gui_bench_main.h"
#include "platform/layered_bitmap.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using platform::Dc;
using platform::rgb;

struct Candle {
    double open, high, low, close;
};

// The benchmarks edit the public candles and cross directly, then tell layers which part is stale.
// The price scale is fixed in the constructor, so later edits must stay within low and high.
class CandlePane : public QWidget {
public:
    explicit CandlePane(int count)
    {
        // Tells Qt not to erase the background first, which obliges the pane to paint every pixel
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(1920, 1080);
        double price = 100;
        for (int i = 0; i < count; ++i) {
            const double open = price;
            // A fixed formula, so each run draws the same series. Candle 0 opens at 100 and closes
            // at 100.5, which gives a high of 101.1 and a low of 99.4.
            price += std::sin(i * 0.37) * 0.8 + std::cos(i * 0.11) * 0.5;
            candles.push_back({open, std::max(open, price) + 0.6, std::min(open, price) - 0.6, price});
        }
        for (const Candle& c : candles) {
            low = std::min(low, c.low);
            high = std::max(high, c.high);
        }
    }
    // Leaves ten pixels free at top and bottom: at height 1080, high maps to 10 and low to 1070.
    // One candle already spans at least 1.2, so the divisor is not zero.
    int yOf(double price) const { return int((high - price) / (high - low) * (height() - 20)) + 10; }
    // With 2,000 candles on 1,920 pixels the step is 0.96, so the rectangle is 2 wide. The last
    // one starts at 1919 and its neighbour is drawn at 1918, so clearing it spares the neighbour.
    QRect candleRect(int i) const
    {
        const double step = double(width()) / double(candles.size());
        const Candle& c = candles[std::size_t(i)];
        return QRect(int(i * step), yOf(c.high), std::max(int(step), 1) + 1, yOf(c.low) - yOf(c.high) + 1);
    }
    void drawCandle(Dc& dc, int i) const
    {
        const double step = double(width()) / double(candles.size());
        const Candle& c = candles[std::size_t(i)];
        const int x = int(i * step);
        // A step of 0.96 would truncate to a width of 0; the minimum keeps a one-pixel body.
        const int w = std::max(int(step * 0.7), 1);
        const auto colour = c.close >= c.open ? rgb(220, 0, 0) : rgb(0, 160, 0);
        dc.setPen(colour);
        dc.line(QPoint(x + w / 2, yOf(c.high)), QPoint(x + w / 2, yOf(c.low)));
        const int top = yOf(std::max(c.open, c.close));
        dc.fillSolidRect(QRect(x, top, w, std::max(yOf(std::min(c.open, c.close)) - top, 1)), colour);
    }
    // The union has no overlapping rectangles, so the crossing point is not reported twice.
    QRegion crossRegion() const { return QRegion(cross.x(), 0, 1, height()) + QRegion(0, cross.y(), width(), 1); }
    void moveCross(QPoint to)
    {
        // The old strips must be marked while cross still holds the old position, or the previous
        // lines would stay on screen.
        for (const QRect& r : crossRegion())
            layers.updateOverlay(r);
        cross = to;
        for (const QRect& r : crossRegion())
            layers.updateOverlay(r);
    }

    std::vector<Candle> candles;
    double low = 1e9, high = -1e9;
    QPoint cross{10, 10};
    platform::LayeredBitmap layers{this};

protected:
    void paintEvent(QPaintEvent* event) override
    {
        layers.paint(
            *event,
            [this](Dc& dc, const QRect& area) {
                // The fill comes first and the grid second, so the candles lie on top.
                dc.fillSolidRect(area, rgb(0, 0, 0));
                dc.setPen(rgb(60, 60, 60), 1, Qt::DotLine);
                for (int y = 0; y < height(); y += 90)
                    dc.line(QPoint(0, y), QPoint(width(), y));
                // Draws all candles whatever the area, so a base redraw bears the full cost.
                for (int i = 0; i < int(candles.size()); ++i)
                    drawCandle(dc, i);
            },
            [this](Dc& dc) {
                dc.setPen(rgb(255, 255, 255));
                dc.line(QPoint(cross.x(), 0), QPoint(cross.x(), height()));
                dc.line(QPoint(0, cross.y()), QPoint(width(), cross.y()));
            });
    }
};

// Handles the pending events, so the paint falls inside the round that asked for it.
void settle() { QCoreApplication::processEvents(); }

void BM_CrossHairMove(benchmark::State& state)
{
    CandlePane pane(2000);
    pane.show();
    // Gets the first paint out of the way before timing starts.
    settle();
    const bool redrawBase = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Both coordinates change each round and stay inside the pane: x from 100 to 1799, y from
        // 100 to 999.
        pane.moveCross(QPoint(100 + (n * 7) % 1700, 100 + (n * 13) % 900));
        if (redrawBase)
            pane.layers.invalidateBase();
        settle();
    }
    // Tells whether the cache held: with redraw_base 1 the base is invalidated every round.
    state.counters["base_redraws"] = pane.layers.baseRedraws();
}
BENCHMARK(BM_CrossHairMove)->Arg(0)->Arg(1)->ArgName("redraw_base")->Unit(benchmark::kMicrosecond);

void BM_LastCandleQuote(benchmark::State& state)
{
    CandlePane pane(2000);
    pane.show();
    settle();
    const int last = int(pane.candles.size()) - 1;
    int n = 0;
    for (auto _ : state) {
        Candle& c = pane.candles.back();
        // The close stays within 0.5 of the open while the wick reaches at least 0.6 either way,
        // so neither the scale nor the candle's rectangle changes.
        c.close = c.open + std::sin(++n * 0.3) * 0.5;
        const QRect area = pane.candleRect(last);
        pane.layers.drawIntoBase(area, [&](Dc& dc) {
            // Clears the old body first, since the new one may be shorter.
            dc.fillSolidRect(area, rgb(0, 0, 0));
            pane.drawCandle(dc, last);
        });
        settle();
    }
    state.counters["base_redraws"] = pane.layers.baseRedraws();
}
BENCHMARK(BM_LastCandleQuote)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
