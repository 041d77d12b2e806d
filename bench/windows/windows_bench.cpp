// The data centre's windows over a 20,000-symbol market: one keystroke of the symbol search,
// the search with the refill and paint of the pop-up's list, and one frame of the
// server-command monitor formatted and queued.
#include "../gui_bench_main.h"
#include "quonda/basics/infosave.h"
#include "quonda/basics/nameindex.h"
#include "quonda/basics/symbolsearch.h"
#include "quonda/lockedqueue.h"
#include "quonda/windows/surveillancedlg.h"
#include "quonda/windows/symbolresultmodel.h"

#include "platform/codepage.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSymbols = 20000;

// Codes 100000 .. 119999 with Big5 and English names, as a quote server's answer fills them.
struct Market {
    Market()
    {
        std::mt19937 random(1);
        const std::string sampleNames[] = {platform::toNarrow(u"\u53F0\u7A4D\u96FB", 950),
                                           platform::toNarrow(u"\u806F\u96FB", 950), "Amber Robotics Inc",
                                     "Summit Energy Corp"};
        symbols.Reserve(kSymbols);
        for (int i = 0; i < kSymbols; ++i) {
            _SINFO* s = symbols.Add();
            s->Exch = static_cast<uint16_t>(1 + i % 3);
            s->sExch = 0xFFFF;
            const std::string code = std::to_string(100000 + i);
            symbols.SetPart(-1, 0, 0, code.c_str());
            symbols.SetPart(-1, 1, 0, (sampleNames[random() % 4] + std::to_string(i)).c_str());
        }
        symbols.SortByCode();
        names.Build(symbols, 1028);
    }
    Kt_InfoSave<_SINFO> symbols;
    basics::NameIndex names;
};

Market& market()
{
    static Market m;
    return m;
}

// One keystroke: the texts a user types on the way to a code, and a name's first letters.
void BM_FindCommodityKeystroke(benchmark::State& state)
{
    Market& m = market();
    const std::string texts[] = {"1", "11", "119", "1199", "A", "Am"};
    std::vector<int64_t> found;
    found.reserve(200);
    size_t k = 0;
    for (auto _ : state) {
        const std::string& text = texts[k++ % std::size(texts)];
        found.clear();
        benchmark::DoNotOptimize(basics::FindSymbolsByPrefix(m.symbols, m.names, text,
                                                             std::u16string(text.begin(), text.end()), 100, found));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindCommodityKeystroke)->Unit(benchmark::kMicrosecond);

// The search, then the pop-up's list refilled with up to 200 rows, its columns sized to their
// contents and painted once.
void BM_SearchAndRefillPopupList(benchmark::State& state)
{
    Market& m = market();
    quonda::SymbolResultModel model;
    QTreeView view;
    view.setModel(&model);
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view.resize(260, 200);
    QImage canvas(260, 200, QImage::Format_ARGB32_Premultiplied);
    std::vector<int64_t> found;
    const std::string texts[] = {"1", "A"}; // 100 codes, or 100 codes and 100 names
    size_t k = 0;
    for (auto _ : state) {
        const std::string& text = texts[k++ % std::size(texts)];
        found.clear();
        const int n = basics::FindSymbolsByPrefix(m.symbols, m.names, text, std::u16string(text.begin(), text.end()),
                                                  100, found);
        model.reset(found.data(), n, n < 100 ? Qt::blue : Qt::red);
        view.doItemsLayout();
        view.render(&canvas);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchAndRefillPopupList)->Unit(benchmark::kMicrosecond);

// One sent frame as the monitor takes it: queued by the link's thread, formatted by the worker.
void BM_MonitorFrame(benchmark::State& state)
{
    const std::string frame = std::string("\xFF\x01\x31", 3) + "600000,0,ba5=1,4," + "\xEF\xFE";
    quonda::LockedQueue queue;
    quonda::QueueRecord r;
    for (auto _ : state) {
        queue.pushCopy(1, frame.data(), static_cast<int32_t>(frame.size()));
        queue.peek(r);
        benchmark::DoNotOptimize(quonda::FormatSentFrame(static_cast<const uint8_t*>(r.data), r.length));
        queue.pop();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonitorFrame)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
