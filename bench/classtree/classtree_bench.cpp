// The class tree over the demo market of 20,000 stocks, with a real data centre logged in to
// quote-sim: a whole build (flags 31) of every market set, and a group's members loaded and
// shown in the commodity list (about 1,300 members).
#include "../gui_bench_main.h"
#include "platform/classtable.h"
#include "platform/message_bus.h"
#include "quonda/drivers/dispids.h"
#include "quonda/auxobjects/qtegrpaux.h"
#include "quonda/auxobjects/symbolaux.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "quonda/quondaregister.h"
#include "simprocess.h"
#include "tessel/classtree/class_tree.h"
#include "tessel/classtree/commodity_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Brings up a logged-in market once and times the class tree on it. Notices records the control's
// quote notices, and the Market constructor waits on them to learn when the basics have arrived
// and gone quiet. It then connects the helper objects and widgets to the tree and sets ready,
// which both benchmarks check before using anything else. The group run also registers the market
// groups and picks the largest before its timed loop.
class Notices : public platform::EventSink {
public:
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        // Events with another id or with fewer than three arguments are ignored, so args[2] is
        // there when read.
        if (id == quonda::quondactrl::kOnQuoteNotice && args.size() >= 3)
            last.push_back({static_cast<int>(args[0].toInt64()), static_cast<int>(args[1].toInt64()), args[2].toInt64()});
    }
    struct Notice {
        int main, sub;
        std::int64_t object;
    };
    std::vector<Notice> last;
    // Notices of basics tables (groups, basics done) so far.
    std::size_t basics() const
    {
        return static_cast<std::size_t>(std::count_if(last.begin(), last.end(), [](const Notice& n) {
            return n.main == 9 && (n.sub == 14 || n.sub == 16);
        }));
    }
    bool saw(int main, int sub, std::int64_t object = 0) const
    {
        // An object of 0 matches any object: saw(9, 14) accepts that notice whatever it refers to.
        for (const Notice& n : last)
            if (n.main == main && n.sub == sub && (!object || n.object == object))
                return true;
        return false;
    }
};

using benchsupport::waitFor;

// The control logged in to quote-sim --stocks 20000 with its basics, and the tree's host.
struct Market {
    quotesim::SimProcess sim;
    std::unique_ptr<quonda::CQuondaCtrl> ctrl;
    std::unique_ptr<platform::Dispatch> qtegrp, symbol;
    Notices notices;
    QWidget host;
    QTreeWidget* tree = nullptr;
    QTreeWidget* list = nullptr;
    tessel::ClassTreeNodes nodes;
    tessel::ClassTree classTree;
    platform::WindowRegistry receivers;
    // Stays false when the simulator does not start or the first group notice is not seen within
    // 60 seconds; the members set up later are then still null or unattached.
    bool ready = false;

    Market()
    {
        const QString scratch = QDir::tempPath() + "/bench_classtree";
        // Set before the simulator and the control are created, so data and settings looked up
        // through these variables go to the scratch folder and not to the user's own.
        qputenv("XDG_DATA_HOME", (scratch + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (scratch + "/config").toUtf8());
        // A folder chosen by the caller is kept; otherwise the program's own folder is used.
        if (qEnvironmentVariableIsEmpty("TESSEL_BIN_DIR"))
            qputenv("TESSEL_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8());
        if (!sim.start({"--stocks", "20000"}))
            return;
        platform::ClassTable& classes = platform::ClassTable::process();
        quonda::QuondaRegisterClasses(classes);
        ctrl = std::make_unique<quonda::CQuondaCtrl>();
        // Subscribed before connecting, so that no early notice is missed.
        ctrl->advise(&notices);
        ctrl->ConnectServer(u"127.0.0.1", sim.port());
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        if (!waitFor([this] { return notices.saw(9, 14); }, 60000))
            return;
        // Each exchange's group table comes with a notice of its own: measure only once they
        // have stopped for a few seconds, so the tree holds every set of the market.
        QElapsedTimer quiet;
        // Each new notice restarts this clock: with notices at 1 and 3 seconds, the wait ends just
        // after 7. After 180 seconds the setup goes on even if notices still arrive.
        quiet.start();
        std::size_t seen = notices.basics();
        waitFor([&] {
            if (notices.basics() != seen) {
                seen = notices.basics();
                quiet.restart();
            }
            return quiet.elapsed() > 4000;
        }, 180000);
        qtegrp = classes.create(quonda::CQtegrpAux::kClsid);
        symbol = classes.create(quonda::CSymbolAux::kClsid);
        // Both helper objects are given the control's handle before the tree gets to use them.
        platform::DispatchDriver(qtegrp.get()).put(1, platform::Variant(ctrl->GetHandle()));
        platform::DispatchDriver(symbol.get()).put(1, platform::Variant(ctrl->GetHandle()));
        tree = new QTreeWidget(&host);
        // Attach below is handed the host but not the tree, so the tree carries its control id as
        // its object name.
        tree->setObjectName(QString::number(tessel::kTreeControlId));
        list = new QTreeWidget(&host);
        list->setColumnCount(2);
        classTree.qtegrpAux.attach(qtegrp.get());
        classTree.symbolAux.attach(symbol.get());
        classTree.Attach(&nodes, &host, &receivers);
        host.resize(400, 800);
        host.show();
        ready = true;
    }
};

// Made once and never destroyed: its widgets would outlive the application object.
Market& market()
{
    // Whichever benchmark calls this first goes through the login and the quiet wait, before its
    // timed loop begins.
    static Market* m = new Market;
    return *m;
}

void BM_BuildAllSets(benchmark::State& state)
{
    Market& m = market();
    if (!m.ready) {
        state.SkipWithError("no logged-in market (TESSEL_BIN_DIR, quote-sim)");
        return;
    }
    for (auto _ : state)
        m.classTree.Build(tessel::kBuildAll);
    state.counters["nodes"] = static_cast<double>(m.nodes.size());
}
BENCHMARK(BM_BuildAllSets)->Unit(benchmark::kMillisecond);

void BM_LoadGroupAndFillList(benchmark::State& state)
{
    Market& m = market();
    if (!m.ready) {
        state.SkipWithError("no logged-in market (TESSEL_BIN_DIR, quote-sim)");
        return;
    }
    // Built here as well, so this benchmark has its nodes when it is selected alone.
    m.classTree.Build(tessel::kBuildAll);
    // The largest market group, registered and answered once.
    const tessel::_CLASSTREE* biggest = nullptr;
    std::size_t most = 0;
    for (const auto& n : m.nodes) {
        if (n->kind == tessel::kMarketGroup)
            m.ctrl->RegClassify(n->key);
    }
    // The condition never holds, so this waits the full 3 seconds for the groups registered above
    // to be answered.
    waitFor([] { return false; }, 3000);
    for (const auto& n : m.nodes) {
        if (n->kind != tessel::kMarketGroup)
            continue;
        // The handle selects the group and UpDate refreshes the helper; members is read only after
        // both.
        m.classTree.qtegrpAux.put_Handle(n->key);
        m.classTree.qtegrpAux.UpDate();
        const std::size_t count = m.classTree.qtegrpAux.members().size();
        // Groups without members never pass this test, so biggest stays null when none was
        // answered. Of equal groups the first one wins.
        if (count > most) {
            most = count;
            biggest = n.get();
        }
    }
    if (!biggest) {
        state.SkipWithError("no group answered");
        return;
    }
    // Only the key is kept for the loop; the node is looked up again after each LoadGroup, so no
    // old node pointer is used.
    const std::int64_t key = biggest->key;
    for (auto _ : state) {
        m.classTree.LoadGroup(key);
        benchmark::DoNotOptimize(tessel::FillCommodityList(*m.list, m.classTree.FindKey(key)->handles, m.classTree.symbolAux));
    }
    state.counters["members"] = static_cast<double>(most);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(most));
}
BENCHMARK(BM_LoadGroupAndFillList)->Unit(benchmark::kMillisecond);

} // namespace

// Widgets need an application object, so this program uses the offscreen runner in place of the
// plain benchmark main.
int main(int argc, char** argv) { return benchsupport::runOffscreenBenchmarks(argc, argv); }
