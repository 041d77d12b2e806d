// The risk groups' feature through a stand-in host: both commands wait for the data centre's
// window, the risk command asks for the quote login, and a download that fails gives the risk
// button back after the download's call returned and says the communication failed.
#include "stand_in_feature_host.h"

#include "platform/tests/gui_test_app.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/riskwin/risk_and_radar.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tessel;

TEST(RiskAndRadarTest, TheRiskCommandNeedsTheLoginAndAFailedDownloadGivesTheButtonBackAndSaysSo)
{
    qputenv("TESSEL_UI_LANGUAGE", "1033");
    platform::testing::ensureGuiApp();
    TesselApp app;
    StandInFeatureHost host(app);
    RiskAndRadar feature(host);
    for (int id : {ID_RISK_RANK, ID_BS_RADAR})
        EXPECT_FALSE(feature.available(id)) << id << " without the data centre's window";
    quonda::CDQuonda dataCentre;
    host.quoteDriver = &dataCentre;
    for (int id : {ID_RISK_RANK, ID_BS_RADAR})
        EXPECT_TRUE(feature.available(id)) << id;

    feature.run(ID_RISK_RANK);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, u"Sorry! You can’t use this function when your status in log out!");
    EXPECT_TRUE(host.swaps.empty());

    // No risk service is set: both queries fail at once, the window's step comes afterwards.
    host.loggedIn = true;
    feature.run(ID_RISK_RANK);
    using Swap = std::pair<int, int>;
    EXPECT_EQ(host.swaps, (std::vector<Swap>{{ID_RISK_RANK, ID_RISK_RANK_BUSY}}));
    EXPECT_EQ(host.boxes.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.boxes.size() == 2; }, 5000));
    EXPECT_EQ(host.boxes[1].text, u"Sorry Communication failure");
    EXPECT_EQ(host.swaps, (std::vector<Swap>{{ID_RISK_RANK, ID_RISK_RANK_BUSY}, {ID_RISK_RANK_BUSY, ID_RISK_RANK}}));
    EXPECT_EQ(feature.riskWindow(), nullptr) << "no window without both groups";
    feature.close();
    qunsetenv("TESSEL_UI_LANGUAGE");
}
