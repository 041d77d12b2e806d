// The watch-list windows over the demo market of 20,000 stocks, with a real data centre logged
// in to quote-sim: the editor's search by code with the refill of its commodity list (at most
// 100 rows), the same search without a limit (as when the list takes the focus), and the
// screener's intersection of two 2,000-row screens.
#include "../gui_bench_main.h"
#include "platform/classtable.h"
#include "quonda/quondaregister.h"
#include "simprocess.h"
#include "tessel/shell/controls/cdquonda.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/dlg_sock_plus.h"
#include "tessel/watchwin/dlg_user_com.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <random>

namespace {

using benchsupport::waitFor;

// The frame's part for the editor: the data centre logged in, the lists, the catalogue.
struct Market : tessel::WatchListHost {
    quotesim::SimProcess sim;
    QWidget host;
    std::unique_ptr<tessel::CDQuonda> quonda;
    std::unique_ptr<platform::Dispatch> symbolAux;
    tessel::UserCom lists;
    tessel::TopReqKeyList keys;
    std::int32_t index = -1;
    bool autoSync = false;
    std::unique_ptr<tessel::TesselApp> app;
    bool ready = false;

    tessel::CDQuonda* watchQuonda() override { return quonda.get(); }
    platform::Dispatch* watchSymbolAux() override { return symbolAux.get(); }
    tessel::UserCom& watchUserCom() override { return lists; }
    tessel::TopReqKeyList& watchTopReqKeys() override { return keys; }
    std::int32_t& watchUserComIndex() override { return index; }
    bool watchQuoteLoggedIn() const override { return ready; }
    std::u16string watchQuoteUser() const override { return u"demo"; }
    bool& watchAutoSync() override { return autoSync; }
    bool watchDownloadApplied() const override { return false; }
    std::int64_t watchCurrentCommodity() const override { return 0; }
    void ShowAddUserComDlg(std::int64_t) override {}
    void ShowUserComDlg() override {}

    Market()
    {
        const QString scratch = QDir::tempPath() + "/bench_watchwin";
        qputenv("XDG_DATA_HOME", (scratch + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (scratch + "/config").toUtf8());
        if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
            qputenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8());
        if (!sim.start({"--stocks", "20000"}))
            return;
        quonda::QuondaRegisterClasses(platform::ClassTable::process());
        quonda = std::make_unique<tessel::CDQuonda>(&host);
        if (!quonda->Create(u"", false, QRect(0, 0, 10, 10), &host, tessel::CDQuonda::kControlId))
            return;
        quonda->ConnectServer(u"127.0.0.1", sim.port());
        quonda->LogServer(u"demo", u"demo", u"TSL", u"1.0", u"0001", u"");
        // The basics of the whole market are in once the last stock is known.
        if (!waitFor([this] { return quonda->GetHInfo(1, 65535, u"16101", nullptr) != 0; }, 180000))
            return;
        app = std::make_unique<tessel::TesselApp>();
        app->watchHost = this;
        ready = true;
    }
};

Market& market()
{
    static Market* m = new Market;   // never destroyed: its widgets would outlive the application
    return *m;
}

void BM_EditorSearchAndRefill(benchmark::State& state)
{
    Market& m = market();
    if (!m.ready) {
        state.SkipWithError("no logged-in market (TESSEL_BIN_DIR, quote-sim)");
        return;
    }
    tessel::Dlg_UserCom editor(*m.app, nullptr);
    const QString texts[] = {"1", "2"};
    int i = 0;
    for (auto _ : state)
        editor.searchEdit()->setText(texts[i++ % 2]);
    state.counters["rows"] = editor.commodityList()->topLevelItemCount();
}
BENCHMARK(BM_EditorSearchAndRefill)->Unit(benchmark::kMillisecond);

void BM_EditorSearchWithoutLimit(benchmark::State& state)
{
    Market& m = market();
    if (!m.ready) {
        state.SkipWithError("no logged-in market (TESSEL_BIN_DIR, quote-sim)");
        return;
    }
    tessel::Dlg_UserCom editor(*m.app, nullptr);
    editor.searchEdit()->setText(QString::fromStdString(std::to_string(state.range(0))));
    for (auto _ : state)
        editor.Search(tessel::CommodityPicker::kSearchAll);
    state.counters["rows"] = editor.commodityList()->topLevelItemCount();
}
BENCHMARK(BM_EditorSearchWithoutLimit)->Arg(11)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IntersectTwoScreens(benchmark::State& state)
{
    // Two screens of 2,000 commodities sharing a quarter, in no particular order.
    std::vector<std::int64_t> left(2000), right(2000);
    std::iota(left.begin(), left.end(), std::int64_t(0x10000000));
    std::iota(right.begin(), right.end(), std::int64_t(0x10000000 + 1500));
    std::mt19937 random(7);
    std::shuffle(left.begin(), left.end(), random);
    std::shuffle(right.begin(), right.end(), random);
    for (auto _ : state)
        benchmark::DoNotOptimize(tessel::CommonCommodities(left, right));
    state.counters["common"] = static_cast<double>(tessel::CommonCommodities(left, right).size());
}
BENCHMARK(BM_IntersectTwoScreens)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
