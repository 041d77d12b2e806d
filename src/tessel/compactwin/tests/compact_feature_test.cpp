// The compact window's feature through a stand-in host whose parent widget stands for the main
// window: the command wants the quote login, then puts the compact window in the main window's
// place and back; the main window comes back when the compact window goes, unless a tray icon
// can bring it; the main window shown again sends the compact window away.
#include "stand_in_feature_host.h"

#include "platform/classtable.h"
#include "platform/tests/gui_test_app.h"
#include "plotrix/control/plotrixctrl.h"
#include "tessel/compactwin/compact_feature.h"
#include "tessel/compactwin/compact_window.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/dlg_det.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

class CompactFeatureTest : public ::testing::Test {
protected:
    // The language, the application and the chart control's class come before the feature,
    // which makes the window with the host.
    static void SetUpTestSuite()
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        platform::testing::ensureGuiApp();
        static const bool registered = [] {
            plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
            return true;
        }();
        (void)registered;
    }
    static void TearDownTestSuite() { qunsetenv("TESSEL_UI_LANGUAGE"); }
    void SetUp() override { host.parent.show(); }

    // The window shown or hidden by the command, and the main window as the host left it.
    void expectCompactShown(bool shown)
    {
        ASSERT_NE(feature.window(), nullptr);
        EXPECT_EQ(feature.window()->isVisible(), shown);
        EXPECT_EQ(feature.checked(ID_SHOW_COMPACT), shown) << "the tray's item follows the window";
    }

    TesselApp app;
    StandInFeatureHost host{app};
    CompactWindow feature{host};
};

} // namespace

TEST_F(CompactFeatureTest, WithoutTheLoginTheCommandIsRefusedAndNothingMoves)
{
    feature.run(ID_SHOW_COMPACT);
    KtLangText texts;
    loadFrameMsgTexts(texts);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, texts.GetText(MSG_NOT_LOGGED_IN));
    expectCompactShown(false);
    EXPECT_TRUE(host.mainWindowShown.empty());
    EXPECT_TRUE(host.parent.isVisible());
}

TEST_F(CompactFeatureTest, TheCompactWindowTakesTheMainWindowsPlaceAndWithoutATrayGivesItBack)
{
    host.loggedIn = true;
    feature.run(ID_SHOW_COMPACT);
    expectCompactShown(true);
    EXPECT_EQ(host.mainWindowShown, std::vector<bool>{false});
    EXPECT_TRUE(feature.orderBar()->compact()) << "no step buttons while the main window is away";

    feature.run(ID_SHOW_COMPACT);
    expectCompactShown(false);
    EXPECT_EQ(host.mainWindowShown, (std::vector<bool>{false, true})) << "nothing else could bring it back";
    EXPECT_TRUE(host.parent.isVisible());
    EXPECT_FALSE(feature.orderBar()->compact());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CompactFeatureTest, WithATrayTheMainWindowStaysAwayUntilShownWhichSendsTheCompactWindowAway)
{
    host.loggedIn = true;
    host.tray = true;
    feature.run(ID_SHOW_COMPACT);
    feature.run(ID_SHOW_COMPACT);
    expectCompactShown(false);
    EXPECT_EQ(host.mainWindowShown, std::vector<bool>{false}) << "the tray icon brings it back";
    EXPECT_FALSE(host.parent.isVisible());

    feature.run(ID_SHOW_COMPACT);
    expectCompactShown(true);
    EXPECT_EQ(host.mainWindowShown, std::vector<bool>{false}) << "the main window was away already";
    host.parent.show();
    expectCompactShown(false);
    EXPECT_FALSE(feature.orderBar()->compact());

    feature.close();
    EXPECT_EQ(feature.window(), nullptr);
    EXPECT_EQ(feature.orderBar(), nullptr);
}
