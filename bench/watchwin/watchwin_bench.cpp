// The watch-list windows over the demo market of 20,000 stocks, with a real data centre logged
// in to quote-sim: the editor's search by code with the refill of its commodity list (at most
// 100 rows), the same search without a limit (as when the list takes the focus), and the
// screener's intersection of two 2,000-row screens; and the alerts over 10,000 commodities: their
// registration with the index, and the check of one quote of a watched commodity with 0, 1, 100
// and 1,000 conditions, beside the same quote with no watch list.
#include "../gui_bench_main.h"
#include "platform/classtable.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/quondaregister.h"
#include "simprocess.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/data_centre_alert_feed.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchwin/dlg_sock_plus.h"
#include "tessel/watchwin/dlg_user_com.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <random>

namespace {

using benchsupport::waitFor;

// The frame's part for the editor: the data centre logged in, the lists, the catalogue.
struct Market : tessel::WatchListHost {
    quotesim::SimProcess sim;
    QWidget host;
    std::unique_ptr<quonda::CDQuonda> quonda;
    std::unique_ptr<platform::Dispatch> symbolAux;
    tessel::UserCom lists;
    tessel::TopReqKeyList keys;
    std::int32_t index = -1;
    bool autoSync = false;
    std::unique_ptr<tessel::TesselApp> app;
    bool ready = false;

    quonda::CDQuonda* watchQuonda() override { return quonda.get(); }
    platform::Dispatch* watchSymbolAux() override { return symbolAux.get(); }
    tessel::UserCom& watchUserCom() override { return lists; }
    tessel::TopReqKeyList& watchTopReqKeys() override { return keys; }
    std::int32_t watchUserComIndex() const override { return index; }
    void setWatchUserComIndex(std::int32_t group) override { index = group; }
    bool watchQuoteLoggedIn() const override { return ready; }
    std::u16string watchQuoteUser() const override { return u"demo"; }
    bool watchAutoSync() const override { return autoSync; }
    void setWatchAutoSync(bool on) override { autoSync = on; }
    bool watchDownloadApplied() const override { return false; }
    std::int64_t watchCurrentCommodity() const override { return 0; }
    void ShowAddUserComDlg(std::int64_t) override {}
    void ShowUserComDlg() override {}
    void setListsReplaced(std::function<void(bool)>) override {}

    Market()
    {
        const QString scratch = QDir::tempPath() + "/bench_watchwin";
        qputenv("XDG_DATA_HOME", (scratch + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (scratch + "/config").toUtf8());
        if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
            qputenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8());
        // The server time every 5 s, as a live server sends it: a link the server leaves silent
        // for 10 s is closed by the data centre's watchdog, and while nothing is registered
        // (between the benchmarks) the demo server has nothing else to say.
        if (!sim.start({"--stocks", "20000", "--time-every", "5"}))
            return;
        quonda::QuondaRegisterClasses(platform::ClassTable::process());
        quonda = std::make_unique<quonda::CDQuonda>(&host);
        if (!quonda->Create(u"", false, QRect(0, 0, 10, 10), &host, quonda::CDQuonda::kControlId))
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

// 10,000 stocks of the market in one alert group, each with the six standard conditions set so
// that none is ever reached. Written as a file and loaded: a group of a file may hold any number.
struct AlertMarket {
    static constexpr int kCommodities = 10000;
    tessel::DataCentreAlertFeed feed;
    tessel::UserComRadar radar;
    bool ready = false;

    static void append(QByteArray& out, std::int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

    explicit AlertMarket(Market& m)
    {
        if (!m.ready || !feed.bind(m.quonda.get()))
            return;
        QByteArray ucd, ucr;
        append(ucd, 1);
        ucd.append(QByteArray(42, '\0'));
        append(ucd, kCommodities);
        append(ucr, 1);
        append(ucr, kCommodities);
        std::vector<tessel::_USRADAR> six = tessel::UserComRadar::StandardConditions(1033);
        for (tessel::_USRADAR& r : six)
            r.Threshold = r.Compare == tessel::kCompareBelow ? -1e12 : 1e12;
        quonda::SymbolAuxDriver aux;
        if (!aux.bind(m.quonda->control()))
            return;
        for (int code = 1101, n = 0; n < kCommodities && code < 1101 + 40000; ++code) {
            const std::u16string text = QString::number(code).toStdU16String();
            const std::int64_t h = m.quonda->GetHInfo(1, 65535, text, nullptr);
            if (!h)
                continue;   // the second board, unknown to this lookup
            aux.put_Handle(h);
            quonda::SymBaseW s;
            s.setSymbol(text);
            s.mExch = aux.get_Exch();
            s.sExch = aux.get_sExch();
            ucd.append(reinterpret_cast<const char*>(&s), sizeof s);
            append(ucr, 6);
            ucr.append(reinterpret_cast<const char*>(six.data()), int(six.size() * sizeof(tessel::_USRADAR)));
            ++n;
        }
        append(ucr, 0);
        if (int(ucd.size()) != 4 + 42 + 4 + kCommodities * 84)
            return;   // fewer stocks than asked
        const QString folder = QDir::tempPath() + "/bench_watchwin";
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : {std::pair{QString("/alerts.dat"), ucd}, std::pair{QString("/alerts.dat.ucr"), ucr}}) {
            QFile f(folder + name);
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write(bytes);
        }
        radar.SetFeed(&feed);
        ready = radar.LoadFile((folder + "/alerts.dat").toStdU16String());
    }
};

AlertMarket& alertMarket()
{
    static AlertMarket* a = new AlertMarket(market());
    return *a;
}

// The real feed asked one registration at a time, as before the batch call.
struct OneByOne : tessel::AlertFeed {
    tessel::AlertFeed& real;
    explicit OneByOne(tessel::AlertFeed& r) : real(r) {}
    std::int64_t RegSymbol(const quonda::SymBaseW& s) override { return real.RegSymbol(s); }
    void CloseSymbol(std::int64_t h) override { real.CloseSymbol(h); }
    void SetHandle(std::int64_t h) override { real.SetHandle(h); }
    double GetData(std::int16_t field) override { return real.GetData(field); }
    std::u16string GetName() override { return real.GetName(); }
};

// Arg 1: the data centre's batch registration (what the alerts use); 0: one call a commodity.
void BM_AlertsRegisterAndIndex(benchmark::State& state)
{
    AlertMarket& a = alertMarket();
    if (!a.ready) {
        state.SkipWithError("no logged-in market or no alert file");
        return;
    }
    OneByOne single(a.feed);
    tessel::AlertFeed& feed = state.range(0) != 0 ? static_cast<tessel::AlertFeed&>(a.feed) : single;
    int registered = 0;
    for (auto _ : state) {
        registered = a.radar.RegisterSymbols(feed);
        state.PauseTiming();
        a.radar.CloseRegSymbols(feed);
        state.ResumeTiming();
    }
    state.counters["registered"] = registered;
}
BENCHMARK(BM_AlertsRegisterAndIndex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// The real feed, with the total volume read one higher on every quote and the trade mark of a
// trade (2): every check then evaluates the conditions, as a quote of a trade does.
struct MovingVolume : tessel::AlertFeed {
    tessel::AlertFeed& real;
    double bump = 0;
    long reads = 0;
    explicit MovingVolume(tessel::AlertFeed& r) : real(r) {}
    std::int64_t RegSymbol(const quonda::SymBaseW& s) override { return real.RegSymbol(s); }
    void RegSymbols(const std::vector<const quonda::SymBaseW*>& s, std::int64_t* handles) override
    {
        real.RegSymbols(s, handles);
    }
    void CloseSymbol(std::int64_t h) override { real.CloseSymbol(h); }
    void SetHandle(std::int64_t h) override { real.SetHandle(h); }
    double GetData(std::int16_t field) override
    {
        ++reads;
        const double v = real.GetData(field);
        return field == tessel::kAlertTotalVolume ? v + bump : field == tessel::kAlertTradeMark ? 2.0 : v;
    }
    std::u16string GetName() override { return real.GetName(); }
};

// The check of one quote of a commodity in the middle of the 10,000, with `range(0)`
// conditions on that commodity (the six standard ones in turn, none ever reached); -1 is the
// floor: the same quote with no watch list at all.
void BM_CheckAlerts(benchmark::State& state)
{
    AlertMarket& a = alertMarket();
    if (!a.ready) {
        state.SkipWithError("no logged-in market or no alert file");
        return;
    }
    MovingVolume moving(a.feed);
    a.radar.SetFeed(&moving);
    a.radar.RegisterSymbols(moving);
    const tessel::RadarIndexEntry entry = a.radar.Index()[a.radar.Index().size() / 2];
    // Until its first quote a registration has no volume, and every check only takes a baseline.
    const bool quoted = waitFor([&] {
        a.feed.SetHandle(entry.handle);
        return !std::isnan(a.feed.GetData(tessel::kAlertTotalVolume));
    }, 60000);
    tessel::UserComRadar::Conditions* list = a.radar.ConditionsOf(entry.group, entry.item);
    if (!quoted || !list) {
        state.SkipWithError(quoted ? "no conditions for the watched commodity" : "no quote for the watched commodity within 60 s");
        a.radar.CloseRegSymbols(moving);
        a.radar.SetFeed(&a.feed);
        return;
    }
    const tessel::UserComRadar::Conditions six = *list;
    const int conditions = static_cast<int>(state.range(0));
    list->clear();
    for (int n = 0; n < conditions; ++n)
        list->push_back(six[std::size_t(n) % six.size()]);
    tessel::UserComRadar none;   // no watch list: the floor
    none.SetFeed(&moving);
    tessel::UserComRadar& radar = conditions < 0 ? none : a.radar;
    radar.SetPower(true);
    moving.reads = 0;
    for (auto _ : state) {
        moving.bump += 1;
        benchmark::DoNotOptimize(radar.CheckAlerts(entry.handle));
    }
    state.counters["field_reads"] = double(moving.reads) / double(state.iterations());
    radar.SetPower(false);
    *list = six;
    a.radar.CloseRegSymbols(moving);
    a.radar.SetFeed(&a.feed);
}
BENCHMARK(BM_CheckAlerts)->ArgName("conditions")->Arg(-1)->Arg(0)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
