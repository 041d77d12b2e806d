// The interface windows as a feature of the main window, driven through a stand-in host: both
// commands wait for the data centre's window, each window is made once and listed in the
// window menu, and both close with the frame.
#include "child_windows.h"
#include "stand_in_feature_host.h"

#include "platform/tests/gui_test_app.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/jsonconsole/json_quote_dlg.h"
#include "tessel/scripts/dlg_run_script.h"
#include "tessel/scripts/interface_windows.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(InterfaceWindowsFeatureTest, TheConsoleAndTheScriptWindowOpenOnceWithTheDataCentreAndCloseWithTheFrame)
{
    platform::testing::ensureGuiApp();
    TesselApp app;
    StandInFeatureHost host(app);
    InterfaceWindows feature(host);
    EXPECT_EQ(std::vector<int>(feature.commands().begin(), feature.commands().end()),
              (std::vector<int>{ID_QUOTE_INTERFACE, ID_PROGRAM_ORDER}));

    for (int id : {ID_QUOTE_INTERFACE, ID_PROGRAM_ORDER}) {
        EXPECT_FALSE(feature.available(id)) << "without the data centre's window";
        feature.run(id);
    }
    EXPECT_TRUE(host.parent.findChildren<QDialog*>().isEmpty());

    quonda::CDQuonda dataCentre;
    host.quoteDriver = &dataCentre;
    for (int pass = 0; pass < 2; ++pass)
        for (int id : {ID_QUOTE_INTERFACE, ID_PROGRAM_ORDER}) {
            EXPECT_TRUE(feature.available(id));
            feature.run(id);
        }
    ASSERT_EQ(childWindows<JsonQuoteDlg>(host.parent).size(), 1u);
    ASSERT_EQ(childWindows<Dlg_RunScript>(host.parent).size(), 1u);
    EXPECT_EQ(feature.jsonConsole(), childWindow<JsonQuoteDlg>(host.parent));
    EXPECT_TRUE(feature.jsonConsole()->isVisible());
    EXPECT_TRUE(feature.scriptWindow()->isVisible());
    EXPECT_NE(app.windowMenu().commandOf(feature.jsonConsole()), 0u) << "the console is listed in the window menu";

    feature.close();
    EXPECT_EQ(feature.jsonConsole(), nullptr);
    EXPECT_EQ(feature.scriptWindow(), nullptr);
    EXPECT_TRUE(host.parent.findChildren<QDialog*>().isEmpty());
}
