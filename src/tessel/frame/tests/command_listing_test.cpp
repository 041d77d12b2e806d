// Every command the frame offers keeps its id, its caption, its key, the editions that see it and
// what it needs before it is carried out. The frame's menus, keys and toolbar buttons and the
// commands it carries out in each state are listed and compared with the lists kept in commands/.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/classtable.h"
#include "platform/tests/kept_list.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/child/quote_documents.h"
#include "tessel/compactwin/compact_feature.h"
#include "tessel/notices/notices.h"
#include "tessel/watchwin/alerts.h"
#include "tessel/researchwin/info_windows.h"
#include "tessel/riskwin/risk_and_radar.h"
#include "tessel/scripts/interface_windows.h"
#include "tessel/tech/tech_windows.h"
#include "tessel/views/related_goods.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <string>

using namespace tessel;

namespace {

// Ids up to here are asked of the frame one by one; the window list's ids start far above.
constexpr int kLastAskedId = 70000;
constexpr int kRiskButtonBusy = 1000000;

std::string utf8Of(const QString& s) { return s.toStdString(); }

// "  <id> <caption> [<key>] [radio|check] [checked] [hidden]" per item, a sub-menu as "  > <name>".
void listMenu(const QMenu* menu, std::set<const QMenu*>& listed, std::string& out)
{
    if (!menu || !listed.insert(menu).second)
        return;
    out += "menu " + utf8Of(menu->objectName()) + " \"" + utf8Of(menu->title()) + "\"\n";
    std::vector<const QMenu*> subs;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out += "  --\n";
            continue;
        }
        if (const QMenu* sub = a->menu()) {
            out += "  > " + utf8Of(sub->objectName()) + (a->isVisible() ? "" : " hidden") + "\n";
            subs.push_back(sub);
            continue;
        }
        out += "  " + std::to_string(a->data().toInt()) + " \"" + utf8Of(a->text()) + "\"";
        if (!a->shortcut().isEmpty())
            out += " [" + utf8Of(a->shortcut().toString(QKeySequence::PortableText)) + "]";
        if (a->isCheckable())
            out += a->actionGroup() ? " radio" : " check";
        if (a->isChecked())
            out += " checked";
        if (!a->isVisible())
            out += " hidden";
        out += "\n";
    }
    for (const QMenu* sub : subs)
        listMenu(sub, listed, out);
}

std::string listMenusKeysAndButtons(CMainFrame& frame)
{
    std::string out;
    std::set<const QMenu*> listed;
    for (const QAction* a : frame.menuBar()->actions())
        listMenu(a->menu(), listed, out);
    for (int n = 0; n < 20; ++n)
        listMenu(frame.contextPopup(n), listed, out);
    listMenu(frame.trayMenu(), listed, out);
    for (const QAction* a : frame.actions())
        if (!a->shortcut().isEmpty())
            out += "key " + std::to_string(a->data().toInt()) + " [" + utf8Of(a->shortcut().toString(QKeySequence::PortableText)) + "]\n";
    for (int b = 0; b < ToolBarConfig::kBarCount; ++b) {
        basic::Wn_ImageToolBar* bar = frame.toolBars()->toolBar(ToolBarConfig::Bar(b));
        for (int i = 0; i < bar->buttonCount(); ++i)
            if (QAction* button = bar->buttonAt(i); button && !button->isSeparator() && bar->commandOf(button))
                out += "button " + std::to_string(b) + " " + std::to_string(bar->commandOf(button)) + " \"" +
                       utf8Of(button->text()) + "\"\n";
    }
    return out;
}

// The commands the frame carries out now, as runs "first-last".
std::string listAvailable(const CMainFrame& frame, const char* state)
{
    std::string out = std::string("available ") + state + ":";
    int runStart = -1;
    for (int id = 0; id <= kLastAskedId + 1; ++id) {
        const bool on = id <= kLastAskedId && frame.commandAvailable(id);
        if (on && runStart < 0)
            runStart = id;
        if (!on && runStart >= 0) {
            out += " " + std::to_string(runStart) + (id - 1 > runStart ? "-" + std::to_string(id - 1) : "");
            runStart = -1;
        }
    }
    if (frame.commandAvailable(kRiskButtonBusy))
        out += " " + std::to_string(kRiskButtonBusy);
    return out + "\n";
}

// A trading control that answers nothing: enough for the frame to have its window, so that the
// commands of the trading control's windows are offered whatever test ran before in the process.
class StandInTradingControl : public platform::Dispatch {};

struct ListingSetup {
    const char* name;
    const char* configIni;
    bool tradingOn;
};

class CommandListingTest : public MainFrameTest, public ::testing::WithParamInterface<ListingSetup> {};

TEST_P(CommandListingTest, MenusKeysButtonsAndAvailabilityMatchTheKeptList)
{
    static const bool registered = platform::ClassTable::process().add(
        {ordaxis::ctrl::kClsid, u"StandInTradingControl", [] { return std::make_unique<StandInTradingControl>(); }});
    (void)registered;   // false when another test's stand-in is there already
    const ListingSetup& setup = GetParam();
    writeConfigIni(setup.configIni);
    if (setup.tradingOn)
        KtRegistry(u"Tessel\\Config").WriteByte(u"OrderOff", 0);
    // The features the program builds its frame with.
    features = {WatchLists::make, ClassTreeBars::make, InterfaceWindows::make, Notices::make, Alerts::make};
    ASSERT_TRUE(startFrame());
    frame->menus().prepareOrderMenu();
    frame->updateCommandStates();
    std::string listing = listMenusKeysAndButtons(*frame);
    listing += listAvailable(*frame, "bare");

    // Everything the program plugs into the frame and the application.
    QuoteDocuments::attach(*app, *frame);
    frame->plugFeature(RiskAndRadar::make);
    frame->plugFeature(InfoWindows::make);
    frame->plugFeature(CompactWindow::make);
    app->techFrames().createFrame = [](TesselApp&, int) -> QWidget* { return nullptr; };
    app->showRelatedGoods = [](TesselApp&) {};
    frame->plugFeature(TechWindows::make);
    frame->plugFeature(RelatedGoods::make);
    listing += listAvailable(*frame, "plugged");
    EXPECT_TRUE(platform::testing::listingMatches(listing, std::string("commands/") + setup.name + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Editions, CommandListingTest,
                         ::testing::Values(ListingSetup{"demo", "", true}, ListingSetup{"zqprime", "[MenuInfo]\r\nType=ZQ-Prime\r\n", false},
                                           ListingSetup{"bryx", "[MenuInfo]\r\nType=BRYX\r\n", true}),
                         [](const ::testing::TestParamInfo<ListingSetup>& info) { return std::string(info.param.name); });

} // namespace
