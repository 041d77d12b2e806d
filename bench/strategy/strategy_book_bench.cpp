// The strategy window's pass over its orders for a changed last price: 500 touch orders on 250
// levels of a 2-decimal ladder, none of them reached (the pass a quote costs while strategies
// wait), and the same with every order of an OCO pair.

#include "ordaxis/strategy/strategy_book.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cmath>
#include <map>

namespace {

using namespace ordaxis;

class Rows : public LadderRows {
public:
    Rows()
    {
        for (int r = 0; r < 600; ++r) {
            prices_.push_back(103.00 - 0.01 * r);
            rowOf_[FormatPrice(prices_.back())] = r;
        }
    }
    std::u16string FormatPrice(double value) const override
    {
        return QString::number(value, 'f', 2).toStdU16String();
    }
    int RowOfText(const std::u16string& text) const override
    {
        const auto it = rowOf_.find(text);
        return it == rowOf_.end() ? -1 : it->second;
    }
    double PriceOfRow(int row) const override { return row >= 0 && row < 600 ? prices_[std::size_t(row)] : std::nan(""); }
    int rowCount() const override { return 600; }

private:
    std::vector<double> prices_;
    std::map<std::u16string, int> rowOf_;
};

// Answers everything and sends nothing (nothing fires in these passes).
class QuietHost : public StrategyHost {
public:
    QString logText(int) const override { return {}; }
    QString uiText(int) const override { return {}; }
    void WriteLog(const QString&) override {}
    void showMessage(const QString&) override {}
    std::u16string timeOfDay() override { return u"09:30:00"; }
    bool hasCommodity() const override { return true; }
    bool commoditySelected() const override { return true; }
    bool securities() const override { return false; }
    std::int32_t SendStrategyOrder(const StrategySendRequest&) override { return 0; }
    void clearPendingCheck() override {}
    void repaintStrategies() override {}
    QString kindCaption(std::int32_t) const override { return {}; }
    void cancelEntryOrder(const std::u16string&, const std::u16string&) override {}
    QString limitRefusal() const override { return {}; }
};

void BM_PassNoneReached(benchmark::State& state)
{
    Rows rows;
    QuietHost host;
    StrategyBook book(rows, host);
    book.decimals = 2;
    book.off = false;
    book.kind = static_cast<std::int32_t>(state.range(0));
    book.setLastPrice(100.00);
    // 125 levels above the market, 125 below, two orders each: buys above wait for ">=",
    // sells below for "<=".
    for (int i = 0; i < 125; ++i)
        for (int n = 0; n < 2; ++n) {
            if (book.kind == kTouchPrice) {
                book.AddTouchOrder('B', 1, 100.50 + 0.01 * i, 0);
                book.AddTouchOrder('S', 1, 99.50 - 0.01 * i, 0);
            } else {
                book.FlipOcoPair();
                book.AddOcoOrder('B', 1, 100.50 + 0.01 * i, 0);
                book.FlipOcoPair();
                book.AddOcoOrder('S', 1, 99.50 - 0.01 * i, 0);
            }
        }
    int tick = 0;
    for (auto _ : state) {
        book.Evaluate(100.00 + 0.01 * (tick++ % 20));
        benchmark::ClobberMemory();
    }
    state.counters["levels"] = double(book.levels().size());
}
BENCHMARK(BM_PassNoneReached)->Arg(kTouchPrice)->Arg(kOco)->Unit(benchmark::kMicrosecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
