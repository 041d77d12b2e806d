// The quote list panel's hot paths: one quote update of a 20-column row with 3 changed cells
// (values in, changed cells drawn; also with the live clipboard copy on), a full paint of a 1280 x 900 panel beside one screen of
// the owner-drawn list control in the same run, and the price text of one cell.

#include "../gui_bench_main.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/common/tests/map_source.h"
#include "plotrix/quotelist/quotelist_engine.h"

#include "basic/controls/kt_listctrl.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

using namespace plotrix;

constexpr int kColumns = 20;
constexpr int kRows = 300;

// The fields of the 20 columns: code, name, then prices and volumes.
constexpr int32_t kFields[kColumns] = {331, 0, 4, 6, 7, 8, 18, 19, 1, 2, 3, 5, 15, 11, 12, 9, 29, 48, 10, 53};

uint8_t kindOf(int32_t f)
{
    if (f == 331 || f == 0)
        return kTextCell;
    if (f == 15)
        return kTimeCell;
    if (f == 8 || f == 9 || f == 10 || f == 11 || f == 12 || f == 48)
        return kIntegerCell;
    return kPriceCell;
}

// Every cell's values; the code and the name.
class Source : public plotrixtest::MapSource {
public:
    Source() { texts = {{0, u"Alpha Industries"}, {331, u"2330"}}; }
};

std::unique_ptr<QuoteListEngine> makePanel(Source& src)
{
    auto engine = std::make_unique<QuoteListEngine>();
    engine->sw.tLayout = false;
    for (int32_t f : kFields) {
        _FIELDN c;
        copyText(c.title, (u"F" + std::u16string(1, char16_t(u'A' + f % 26))).c_str());
        c.fieldId = f;
        c.kind = kindOf(f);
        c.titleFont = 1;
        c.riseColor = 1, c.fallColor = 2, c.titlePair = 1, c.oddPair = 3, c.evenPair = 4;
        c.rosePair = 9, c.fellPair = 10, c.hotPair = 7, c.selectedPair = 8, c.flash = 1;
        c.compareClose = c.kind == kPriceCell ? 1 : 0;
        engine->AddColumn(c);
    }
    for (int f : kFields)
        src.values[int16_t(f)] = f == 15 ? 93000 : 100 + f % 7;
    src.values[5] = 100;
    src.values[43] = 110;
    src.values[44] = 90;
    for (int r = 0; r < kRows; ++r) {
        _SYMLISTA s;
        copyText(s.symbol, u"2330");
        s.hInfo = 1000 + r;
        engine->AddRow(&s, nullptr, 0, 0);
        engine->FindRow(s.hInfo);
        engine->UpdateCurrentRow(src);
    }
    const QRect panel(0, 0, 1280, 900);
    engine->Paint(&panel, false);
    engine->Paint(&panel, false);
    return engine;
}

// Quote updates of one row: three cells change, the row's changed cells are drawn.
void runUpdates(benchmark::State& state, QuoteListEngine& engine, Source& src, int64_t hInfo)
{
    double tick = 0;
    for (auto _ : state) {
        tick += 0.01;
        src.values[4] = 101 + tick;
        src.values[6] = 100.5 + tick;
        src.values[18] = 1 + tick;
        engine.FindRow(hInfo);
        engine.UpdateCurrentRow(src);
        engine.DrawRow(nullptr, true, false, false);
    }
}

void BM_ItemChangeAndDrawRow(benchmark::State& state)
{
    Source src;
    auto engine = makePanel(src);
    int shown = 0;
    engine->show = [&](const QRect&) { ++shown; };
    runUpdates(state, *engine, src, 1005);
    state.counters["cells_drawn_per_update"] = double(shown) / double(state.iterations());
}
BENCHMARK(BM_ItemChangeAndDrawRow)->Unit(benchmark::kMicrosecond);

// The same update with the live clipboard copy on: of a copied row (2, its cells are handed to
// the copy's worker) and of a shown row that is not copied (10, nothing more to do).
void BM_ItemChangeWithLiveCopy(benchmark::State& state)
{
    Source src;
    auto engine = makePanel(src);
    engine->SetLiveCopy(true);
    runUpdates(state, *engine, src, 1000 + state.range(0));
    engine->liveCopy()->WaitIdle();
    engine->SetLiveCopy(false);
}
BENCHMARK(BM_ItemChangeWithLiveCopy)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_FullPaintQuoteList(benchmark::State& state)
{
    Source src;
    auto engine = makePanel(src);
    const QRect panel(0, 0, 1280, 900);
    for (auto _ : state) {
        engine->Paint(&panel, false);
        benchmark::DoNotOptimize(engine->bitmap().constBits());
    }
    state.counters["rows_per_screen"] = engine->rowsPerPage();
}
BENCHMARK(BM_FullPaintQuoteList)->Unit(benchmark::kMillisecond);

// The owner-drawn list control's one-screen paint, as its own benchmark does it, for the ratio.
void BM_ListCtrlOneScreen(benchmark::State& state)
{
    basic::KtListCtrl list;
    list.resize(1280, 900);
    const char* titles[8] = {"Symbol", "Name", "Bid", "Ask", "Last", "Change", "Volume", "Time"};
    for (int c = 0; c < 8; ++c)
        list.InsertColumn(c, titles[c], c >= 2 ? basic::hdf::Right : basic::hdf::Left, 150);
    list.SetRowHeight(24);
    list.AddRows(100000);
    for (int r = 0; r < 100000; ++r) {
        list.SetItemText(r, 0, QString::number(1000 + r));
        list.SetItemText(r, 1, QStringLiteral("Symbol %1").arg(r));
        for (int c = 2; c < 7; ++c)
            list.SetItemText(r, c, QString::number(100.0 + (r % 97) * 0.25 + c, 'f', 2));
        list.SetItemText(r, 7, QStringLiteral("13:30:00"));
    }
    list.show();
    QImage screen(list.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        list.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_ListCtrlOneScreen)->Unit(benchmark::kMillisecond);

void BM_FormatPrice(benchmark::State& state)
{
    KtNumberFormat nf;
    _QUOTEDATAN_S cell;
    cell.nFieldID = 4;
    cell.decimals = 2;
    cell.fracDenominator = uint8_t(state.range(0));
    char16_t out[64];
    double v = 12345.05;
    for (auto _ : state) {
        cell.value.price = v;
        v += 0.01;
        benchmark::DoNotOptimize(FormatPrice(nf, out, 64, &cell));
    }
}
BENCHMARK(BM_FormatPrice)->Arg(0)->Arg(32)->ArgName("denominator");

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
