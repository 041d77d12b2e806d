// The alerts feature through a stand-in host, with a recording feed in the data centre's place:
// the commands wait for the data centre, the windows find the lists on the application only
// while the feature lives, a firing flashes a shown main window and shows the message window or
// puts a balloon up while it is away, and the lists go to their file when the frame goes.
#include "stand_in_feature_host.h"
#include "watch_list_files.h"

#include "platform/message_bus.h"
#include "platform/tests/gui_test_app.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchwin/alert_outputs.h"
#include "tessel/watchwin/alerts.h"
#include "tessel/watchwin/dlg_radar_msg.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tessel;

namespace {

constexpr std::int64_t kHandle = 0x5000;

// The data centre as the alert lists read it: one registration whose fields the test sets.
struct RecordingFeed : AlertFeed {
    std::map<int, double> fields;
    std::int64_t RegSymbol(const quonda::SymBaseW&) override { return kHandle; }
    void CloseSymbol(std::int64_t) override {}
    void SetHandle(std::int64_t) override {}
    double GetData(std::int16_t field) override
    {
        const auto it = fields.find(field);
        return it == fields.end() ? std::nan("") : it->second;
    }
    std::u16string GetName() override { return u"N"; }
};

class AlertsFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        platform::testing::ensureGuiApp();
        AlertOutputHooks& hooks = alertOutputHooks();
        hooks.sound = [this](const std::u16string& path, bool) {
            sounds.push_back(path);
            return true;
        };
        hooks.flash = [this](QWidget* w) { flashed.push_back(w); };
        QFile::remove(QStringLiteral("Quote/Config/UserComRadar.dat"));
    }
    void TearDown() override
    {
        alertOutputHooks() = {};
        qunsetenv("TESSEL_UI_LANGUAGE");
    }
    // 1101 on the list with break cap above 100 armed, registered and switched on.
    void arm(Alerts& alerts)
    {
        UserComRadar& radar = alerts.alertRadar();
        radar.SetFeed(&feed);
        const quonda::SymBaseW s = watchCommodity(u"1101");
        ASSERT_EQ(radar.AddAlertSymbol(&s), UserCom::kAdded);
        for (const _USRADAR& r : UserComRadar::StandardConditions(1033))
            radar.AddCondition(r);
        _USRADAR& cap = (*radar.ConditionsOf(0, 0))[1];
        cap.Threshold = 100;
        cap.setSound(u"/sounds/ding.wav");
        radar.RegisterSymbols(feed);
        quote(alerts, 99, 1000);   // the baseline
        radar.SetPower(true);
    }
    // The data centre's quote of 1101 on the bus (kind 1: real time).
    void quote(Alerts& alerts, double price, double volume, std::int32_t kind = 1)
    {
        feed.fields[kAlertLast] = price;
        feed.fields[kAlertTotalVolume] = volume;
        feed.fields[kAlertTradeMark] = 2;
        quonda::QuoteEvent q{kind, 1, kHandle};
        platform::BusEvent event{platform::BUS_QUOTE, sizeof q, &q};
        alerts.onBusEvent(0, event);
    }

    TesselApp app;
    StandInFeatureHost host{app};
    RecordingFeed feed;
    std::vector<std::u16string> sounds;
    std::vector<QWidget*> flashed;
};

TEST_F(AlertsFeatureTest, TheCommandsWaitForTheDataCentreAndTheWindowsFindTheListsOnlyWhileTheFeatureLives)
{
    {
        Alerts alerts(host);
        for (int id : {ID_RADAR, ID_RADAR_SETTING})
            EXPECT_FALSE(alerts.available(id)) << id;
        EXPECT_EQ(app.alerts, &alerts);
        ASSERT_NE(alerts.messageWindow(), nullptr);
        alerts.messageWindow()->hide();   // shown only when it was open at the last exit
        alerts.run(ID_RADAR);
        EXPECT_TRUE(alerts.messageWindow()->isVisible());
        EXPECT_EQ(alerts.messageWindow()->parentWidget(), &host.parent);
        alerts.close();
        EXPECT_EQ(app.alerts, nullptr);
        EXPECT_EQ(alerts.messageWindow(), nullptr);
    }
    Alerts again(host);
    EXPECT_EQ(app.alerts, &again);
}

TEST_F(AlertsFeatureTest, AFiringFlashesTheShownMainWindowOrPutsABalloonUpWhileItIsAway)
{
    Alerts alerts(host);
    arm(alerts);
    host.parent.show();
    alerts.messageWindow()->hide();
    quote(alerts, 101, 1001, 5);
    EXPECT_TRUE(alerts.alertRadar().Messages().empty()) << "only a real-time quote (kind 1) is checked";

    quote(alerts, 101, 1002);
    ASSERT_EQ(alerts.alertRadar().Messages().size(), 1u);
    EXPECT_EQ(flashed, std::vector<QWidget*>{&host.parent});
    EXPECT_TRUE(alerts.messageWindow()->isVisible());
    EXPECT_TRUE(host.balloons.empty());
    EXPECT_TRUE(sounds.empty()) << "the sound is off";

    // Away: a balloon with the newest message, no flash; with the sound on, the condition's sound.
    alerts.messageWindow()->hide();
    host.parent.hide();
    alerts.alertRadar().SetSoundPower(true);
    (*alerts.alertRadar().ConditionsOf(0, 0))[1].TriggerTime = 0;
    quote(alerts, 102, 1003);
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].first, QStringLiteral("Tessel[Radar]"));
    EXPECT_EQ(host.balloons[0].second.toStdU16String(), alerts.alertRadar().Messages().back());
    EXPECT_EQ(flashed.size(), 1u);
    EXPECT_FALSE(alerts.messageWindow()->isVisible());
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"/sounds/ding.wav"});
}

TEST_F(AlertsFeatureTest, TheListsGoToTheirFileWhenTheFrameGoesAndNotWhenItNeverWent)
{
    {
        Alerts alerts(host);
        arm(alerts);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("Quote/Config/UserComRadar.dat")));
    {
        Alerts alerts(host);
        arm(alerts);
        alerts.close();
    }
    Alerts again(host);
    ASSERT_EQ(again.alertRadar().Symbols(0).size(), 1u);
    EXPECT_EQ(again.alertRadar().Symbols(0)[0].symbol(), u"1101");
}

} // namespace
