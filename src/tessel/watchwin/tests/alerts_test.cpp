// The alerts in the real frame, logged in to the demo quote server with its stream stopped and
// quotes pushed one by one: a firing with the frame shown and minimised, the sound, the
// switches written at close and a fired condition kept across a restart; the alert editor, its
// condition sheet and the alert message window.
#include "watch_fixture.h"

#include "basic/ktregistry.h"
#include "platform/filedialog.h"
#include "platform/registry.h"
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchwin/alert_outputs.h"
#include "tessel/watchwin/alerts.h"
#include "tessel/watchwin/dlg_radar_msg.h"
#include "tessel/watchwin/dlg_user_com_radar.h"
#include "tessel/watchwin/radar_item_sheet.h"
#include "tessel/watchwin/radar_texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <fstream>

using namespace tessel;

namespace {

class AlertsTest : public WatchWinTest {
protected:
    void SetUp() override
    {
        WatchWinTest::SetUp();
        plugKept(alerts);
        AlertOutputHooks& hooks = alertOutputHooks();
        hooks.sound = [this](const std::u16string& path, bool alias) {
            sounds.push_back({path, alias});
            return true;
        };
        hooks.flash = [this](QWidget* w) { flashed.push_back(w); };
        hooks.balloon = [this](const QString& title, const QString& text) { balloons.push_back({title, text}); };
    }
    void TearDown() override
    {
        alertOutputHooks() = {};
        WatchWinTest::TearDown();
    }
    UserComRadar& radar() { return alerts->alertRadar(); }
    Dlg_RadarMsg* window() { return alerts->messageWindow(); }
    DataCentreAlertFeed& feed() { return *static_cast<DataCentreAlertFeed*>(alerts->alertFeed()); }
    // Puts a commodity of the market on the alert list with its six conditions.
    void watch(int code)
    {
        const quonda::SymBaseW s = stock(code);
        ASSERT_EQ(radar().AddAlertSymbol(&s), UserCom::kAdded);
        for (const _USRADAR& r : UserComRadar::StandardConditions(1033))
            radar().AddCondition(r);
    }
    _USRADAR& condition(int item, int n) { return (*radar().ConditionsOf(0, item))[std::size_t(n)]; }
    void set(int item, int n, double threshold, const char16_t* text)
    {
        condition(item, n).Threshold = threshold;
        condition(item, n).setCondition(text);
    }
    // One real-time frame of the demo server; true once the data centre holds its volume.
    bool push(int code, const QByteArray& fields, double volume)
    {
        sim.command("quotes push 1 " + QByteArray::number(code) + " dec=2 " + fields);
        const std::int64_t handle = radar().Registration(0, 0);
        return pump([&] {
            feed().SetHandle(handle);
            return feed().GetData(kAlertTotalVolume) == volume;
        });
    }
    // The demo server's lines since the mark that begin with this.
    int linesSince(qsizetype mark, const QByteArray& prefix)
    {
        int n = 0;
        const QList<QByteArray> all = sim.currentLines();
        for (qsizetype i = mark; i < all.size(); ++i)
            n += all[i].startsWith(prefix) ? 1 : 0;
        return n;
    }
    // Alerts on as the window's switch does it, after the stream stopped; true once the server
    // has the real-time registration of every alert commodity. Counting any registration is not
    // enough: the list bar's may come late, and a quote pushed before the alert's own
    // registration reaches nobody.
    bool switchOn()
    {
        sim.command("quotes stop");
        const qsizetype mark = sim.currentLines().size();
        window()->OnPower(true);
        return pump([&] {
            for (const quonda::SymBaseW& s : radar().Symbols(0))
                if (linesSince(mark, "quotes registered 1 " + QString::fromStdU16String(s.symbol()).toUtf8() + " 0") == 0)
                    return false;
            return true;
        });
    }

    Alerts* alerts = nullptr;
    std::vector<std::pair<std::u16string, bool>> sounds;
    std::vector<QWidget*> flashed;
    std::vector<std::pair<QString, QString>> balloons;
};

TEST_F(AlertsTest, AFiringFlashesTheFrameListsTheMessageOnTopAndPlaysTheSound)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    frame->show();
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->isVisible());
    watch(1121);
    set(0, 1, 101, u"101");                      // break cap
    set(0, 5, 1001, u"1001");                    // total volume
    condition(0, 5).setSound(u"/sounds/ding.wav");
    set(0, 4, 5, u"5");                          // volume of the last trade
    window()->OnSound(true);
    ASSERT_TRUE(switchOn());
    ASSERT_TRUE(push(1121, "4=10000 8=1000 10=0", 1000));   // the baseline, or below every threshold

    // 102 breaks the cap: the frame flashes, the window shows the message on top, selected.
    ASSERT_TRUE(push(1121, "4=10200 8=1001 10=0", 1001));
    ASSERT_EQ(flashed.size(), 1u);
    EXPECT_EQ(flashed[0], frame.data());
    EXPECT_TRUE(window()->isVisible());
    ASSERT_EQ(radar().Messages().size(), 1u);
    ASSERT_EQ(window()->list()->topLevelItemCount(), 1);
    EXPECT_EQ(window()->list()->topLevelItem(0)->text(0), QString::fromStdU16String(radar().Messages().back()));
    EXPECT_TRUE(window()->list()->topLevelItem(0)->isSelected());
    EXPECT_TRUE(window()->list()->topLevelItem(0)->text(0).endsWith("<Break cap101>"));
    EXPECT_NE(app->windowMenu().commandOf(window()), 0u) << "listed in the Window menu";
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], std::make_pair(std::u16string(kAlertSoundAlias), true)) << "an empty path plays the alias";

    // The total volume fires with its own sound; then, sound off, a firing plays nothing.
    ASSERT_TRUE(push(1121, "4=10200 8=1002 10=0", 1002));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1], std::make_pair(std::u16string(u"/sounds/ding.wav"), false));
    window()->OnSound(false);
    ASSERT_TRUE(push(1121, "4=10200 8=1003 10=9", 1003));
    EXPECT_EQ(radar().Messages().size(), 3u);
    EXPECT_EQ(sounds.size(), 2u);
    WatchWinTest::shoot(window(), "alert_window_en.png");

    // Minimised: a balloon with the newest message; its click shows the alert window.
    const std::int64_t fired = condition(0, 1).TriggerTime;
    window()->hide();
    frame->showMinimized();
    condition(0, 2).Threshold = -100;   // rise above -100 %: any price
    ASSERT_TRUE(push(1121, "4=10200 5=10000 8=1004", 1004));
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].first, QStringLiteral("Tessel[Radar]"));
    EXPECT_EQ(balloons[0].second, QString::fromStdU16String(radar().Messages().back()));
    EXPECT_EQ(flashed.size(), 3u) << "no flash while minimised";
    EXPECT_FALSE(window()->isVisible());
    frame->OnTrayNotify(0x405);
    EXPECT_TRUE(window()->isVisible());

    // Close writes both switches as one byte each; after a restart alerts are off and the
    // fired condition keeps its time.
    closeFrame();
    const KtRegistry key(u"Tessel\\UserData\\UserComRadar");
    for (const auto& [name, on] : {std::pair{u"Power", 1}, std::pair{u"SoundPower", 0}}) {
        const auto value = platform::registry::getValue(key.KeyPath(), name);
        ASSERT_TRUE(value.has_value()) << QString::fromUtf16(name).toStdString();
        ASSERT_EQ(value->data.size(), 1u);
        EXPECT_EQ(value->data[0], on);
    }
    delete frame.data();
    app.reset();
    ASSERT_TRUE(startFrame());
    EXPECT_FALSE(radar().Power());
    EXPECT_FALSE(radar().SoundPower());
    ASSERT_EQ(radar().Symbols(0).size(), 1u);
    EXPECT_EQ(condition(0, 1).TriggerTime, fired);
    EXPECT_EQ(radar().Messages().size(), 4u);
}

TEST_F(AlertsTest, QuotesOfTheDataCentreFireAsTheRulesSay)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    radar().SetClock([] { return std::int64_t(1772528707); });   // 3 March 2026 09:05:07 UTC
    watch(1121);
    set(0, 1, 100, u"100");   // break cap: above 100
    ASSERT_TRUE(switchOn());
    // A baseline of 500 below the cap, taken by switching on once the server's quote is in.
    ASSERT_TRUE(push(1121, "4=9000 8=500 10=0", 500));
    radar().SetPower(true);

    const struct {
        const char* what;
        QByteArray fields;
        double volume;
        std::size_t messages;
    } steps[] = {{"the volume as at the baseline", "4=10500 8=500", 500, 0},
                 {"at the cap, greater than", "4=10000 8=501", 501, 0},
                 {"trade mark 1", "4=10500 8=502 20=1", 502, 0},
                 {"trade mark 3", "4=10500 8=503 20=3", 503, 0},
                 {"above the cap", "4=10500 8=504", 504, 1},
                 {"fired: silent", "4=10600 8=505", 505, 1}};
    for (const auto& step : steps) {
        ASSERT_TRUE(push(1121, step.fields, step.volume)) << step.what;
        EXPECT_EQ(radar().Messages().size(), step.messages) << step.what;
    }
    feed().SetHandle(radar().Registration(0, 0));
    EXPECT_EQ(radar().Messages().back(), u"03/03 09:05:07[" + feed().GetName() + u"]<Break cap100>");

    // Equal fires at its threshold while the fired one stays silent.
    condition(0, 0).Threshold = 106;
    condition(0, 0).Compare = kCompareEqual;
    ASSERT_TRUE(push(1121, "4=10600 8=506", 506));
    EXPECT_EQ(radar().Messages().size(), 2u);

    // Two hundred messages and two firings leave 202; the next quote trims them to 200.
    while (radar().Messages().size() < 200)
        radar().Messages().push_front(u"old");
    set(0, 4, 5, u"5");
    set(0, 5, 100, u"100");
    ASSERT_TRUE(push(1121, "4=10600 8=507 10=9", 507));
    EXPECT_EQ(radar().Messages().size(), 202u);
    ASSERT_TRUE(push(1121, "4=10600 8=508 10=9", 508));
    EXPECT_EQ(radar().Messages().size(), 200u);
}

TEST_F(AlertsTest, AFiringCarriesTheMarketsTimeNotTheComputers)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    // The market's clock runs at 03:10, far from the computer's.
    sim.command("clock 03:10:00");
    const auto market = [&] { return frame->quote()->GetServerTime64(); };
    const auto clockText = [](std::int64_t t) { return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("HH:mm:ss")); };
    ASSERT_TRUE(pump([&] { return QDateTime::fromSecsSinceEpoch(market()).time().hour() == 3; }));
    watch(1121);
    set(0, 1, 100, u"100");   // break cap: above 100
    ASSERT_TRUE(switchOn());
    ASSERT_TRUE(push(1121, "4=9000 8=500 10=0", 500));
    radar().SetPower(true);
    // The data centre's clock is read in the turn that fires, before the balloon: each server time
    // frame sets it again in whole seconds, as the frame is read, so over the push it may step back
    // a second or two, but not within one turn.
    std::int64_t atFiring = 0;
    alertOutputHooks().balloon = [&](const QString&, const QString&) { atFiring = market(); };
    alertOutputHooks().flash = [&](QWidget*) { atFiring = market(); };
    ASSERT_TRUE(push(1121, "4=10500 8=504", 504));
    ASSERT_EQ(radar().Messages().size(), 1u);
    ASSERT_NE(atFiring, 0) << "the firing was told";
    const std::int64_t stamped = condition(0, 1).TriggerTime;
    EXPECT_LE(stamped, atFiring);
    EXPECT_GE(stamped, atFiring - 1) << "a second's edge at most between the two readings";
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(stamped).time().hour(), 3);
    const QString stamp = QString::fromStdU16String(radar().Messages().back()).mid(6, 8);
    EXPECT_EQ(stamp, clockText(stamped));
}

TEST_F(AlertsTest, TheEditorStopsTheAlertsWhileOpenAndRegistersThemWhenItCloses)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    for (int code : {1113, 1112, 1111})
        watch(code);
    ASSERT_TRUE(switchOn());

    // Opening: alerts and sound off, every registration closed.
    qsizetype mark = sim.currentLines().size();
    auto* editor = new Dlg_UserComRadar(*app, frame);
    editor->show();
    EXPECT_FALSE(radar().Power());
    EXPECT_TRUE(editor->powerBox()->isChecked());
    EXPECT_TRUE(pump([&] { return linesSince(mark, "quotes closed") >= 3; }));
    EXPECT_EQ(editor->alertList()->topLevelItemCount(), 3);
    EXPECT_EQ(editor->alertList()->topLevelItem(0)->text(0), QStringLiteral("1111"));

    // An added commodity goes on top with the six conditions, labels in the UI language, and
    // no threshold: its condition and status columns are empty.
    editor->searchEdit()->setText("1106");
    ASSERT_GE(editor->commodityList()->topLevelItemCount(), 1);
    editor->AddSelected();
    ASSERT_EQ(radar().Symbols(0).size(), 4u);
    EXPECT_EQ(radar().Symbols(0)[0].symbol(), u"1106");
    std::vector<std::u16string> labels;
    for (const _USRADAR& r : *radar().ConditionsOf(0, 0))
        labels.push_back(r.label());
    EXPECT_EQ(labels, std::vector<std::u16string>({u"Below support", u"Break cap", u"Rise(%)", u"Fall(%)", u"Immd vol",
                                                   u"Ttl vol"}));
    for (int c = 2; c <= Dlg_UserComRadar::kStatusColumn; ++c)
        EXPECT_EQ(editor->alertList()->topLevelItem(0)->text(c), QString());
    editor->AddSelected();
    EXPECT_EQ(boxes.calls().back().text.find(u"already in the alert list") != std::u16string::npos, true);

    // The status: one set and not fired, three of four fired, all four fired.
    const std::int64_t when = 1772528707;
    for (int n : {0, 1, 4, 5})
        set(1, n, 100 + n, QString::number(100 + n).toStdU16String().c_str());
    const struct {
        int fired;
        int text;
    } states[] = {{0, kRdNoneReached}, {3, kRdSomeReached}, {4, kRdAllReached}};
    for (const auto& s : states) {
        int n = 0;
        for (int c : {0, 1, 4, 5})
            condition(1, c).TriggerTime = n++ < s.fired ? when : 0;
        editor->FillAlertList();
        EXPECT_EQ(editor->alertList()->topLevelItem(1)->text(Dlg_UserComRadar::kStatusColumn),
                  QString::fromUtf16(editor->texts().GetText(s.text)))
            << s.fired;
    }
    EXPECT_EQ(editor->alertList()->topLevelItem(1)->text(3), QStringLiteral("101"));
    WatchWinTest::shoot(editor, "alert_editor_en.png");

    // Three rows and the sound button: the sheet three times, on the sound page, each captioned
    // with its row.
    QStringList captions;
    std::vector<int> pages;
    editor->runSheet = [&](SetRadarItemPro& sheet) {
        captions << sheet.windowTitle();
        pages.push_back(sheet.tabs()->currentIndex());
        return int(QDialog::Rejected);
    };
    for (int row : {0, 1, 3})
        editor->alertList()->topLevelItem(row)->setSelected(true);
    editor->OpenSheet(SetRadarItemPro::kSoundPage);
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(pages, std::vector<int>({1, 1, 1}));
    EXPECT_EQ(captions[0], QStringLiteral("Alert setting:1106[%1]").arg(editor->alertList()->topLevelItem(0)->text(1)));

    // Closing with 1045 checked registers every alert commodity again.
    mark = sim.currentLines().size();
    editor->close();
    delete editor;
    EXPECT_TRUE(radar().Power());
    EXPECT_TRUE(pump([&] { return linesSince(mark, "quotes registered") >= 4; }));
}

TEST_F(AlertsTest, ThePagesStoreThresholdsSoundsAndRearming)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    watch(1101);
    const auto sheet = [this](int page) {
        auto* s = new SetRadarItemPro(*app, QStringLiteral("Alert setting"), frame, page);
        s->SetIndices(0, 0);
        s->show();
        return s;
    };
    // Thresholds: "3" in the fall slot stores -3 and shows 3 again; "1,000" reads 1000; a
    // text with no number is refused and the sheet stays open.
    condition(0, 1).TriggerTime = 5;
    SetRadarItemPro* s = sheet(SetRadarItemPro::kConditionPage);
    s->conditionPage().edit(3)->setText("3");
    s->conditionPage().edit(5)->setText("1,000");
    s->conditionPage().edit(1)->setText("abc");
    const std::size_t shown = boxes.calls().size();
    s->accept();
    EXPECT_TRUE(s->isVisible()) << "refused";
    EXPECT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_FALSE(condition(0, 3).HasThreshold());
    s->conditionPage().edit(1)->setText("101.5");
    WatchWinTest::shoot(s, "alert_sheet_en.png");
    s->accept();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    delete s;
    EXPECT_EQ(condition(0, 3).Threshold, -3);
    EXPECT_EQ(condition(0, 5).Threshold, 1000);
    EXPECT_EQ(condition(0, 1).Threshold, 101.5);
    EXPECT_EQ(condition(0, 1).TriggerTime, 0) << "a changed value re-arms";
    s = sheet(SetRadarItemPro::kConditionPage);
    EXPECT_EQ(s->conditionPage().edit(3)->text(), QStringLiteral("3"));
    // A cleared slot has no threshold and is armed.
    condition(0, 3).TriggerTime = 7;
    s->conditionPage().edit(3)->clear();
    s->accept();
    delete s;
    EXPECT_FALSE(condition(0, 3).HasThreshold());
    EXPECT_EQ(condition(0, 3).TriggerTime, 0);

    // Sounds: a new sound never re-arms; a ".wav" that is no wave file is reported and emptied.
    const std::string good = (root_ / "good.wav").string(), bad = (root_ / "bad.wav").string();
    std::ofstream(good, std::ios::binary) << std::string("RIFF\0\0\0\0WAVEfmt ", 16) << std::string(28, '\0');
    std::ofstream(bad, std::ios::binary) << std::string("RIFF\0\0\0\0AVI LIST", 16) << std::string(28, '\0');
    condition(0, 1).TriggerTime = 9;
    s = sheet(SetRadarItemPro::kSoundPage);
    s->soundPage().edit(1)->setText(QString::fromStdString(good));
    s->soundPage().edit(5)->setText(QString::fromStdString(bad));
    s->accept();
    delete s;
    EXPECT_EQ(condition(0, 1).sound(), QString::fromStdString(good).toStdU16String());
    EXPECT_EQ(condition(0, 1).TriggerTime, 9);
    EXPECT_EQ(condition(0, 5).sound(), u"");
    EXPECT_NE(boxes.calls().back().text.find(QString::fromStdString(bad).toStdU16String()), std::u16string::npos);
    EXPECT_EQ(boxes.calls().back().type & 0xF0u, platform::MB_ICONWARNING);

    // Reset: the time shown as "%Y-%m-%d %H:%M:%S"; an emptied slot is re-armed.
    s = sheet(SetRadarItemPro::kResetPage);
    EXPECT_EQ(s->resetPage().edit(1)->text().toStdU16String(), FormatTime64(u"%Y-%m-%d %H:%M:%S", 9));
    EXPECT_TRUE(s->resetPage().edit(0)->text().isEmpty());
    s->resetPage().OnReset(1);
    s->accept();
    delete s;
    EXPECT_EQ(condition(0, 1).TriggerTime, 0);

    // Only the first page opened: no sound and no reset change.
    condition(0, 1).TriggerTime = 11;
    s = sheet(SetRadarItemPro::kConditionPage);
    s->accept();
    delete s;
    EXPECT_EQ(condition(0, 1).TriggerTime, 11);
    EXPECT_EQ(condition(0, 1).sound(), QString::fromStdString(good).toStdU16String());
}

TEST_F(AlertsTest, TheAlertWindowKeepsTwoHundredRowsNewestOnTopAndItsPlacement)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    Dlg_RadarMsg* w = window();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 200; ++i)
        radar().Messages().push_back(u"old " + QString::number(i).toStdU16String());
    w->RefreshList(false, false);
    radar().Messages().push_back(u"new 1");
    radar().Messages().push_back(u"new 2");
    w->RefreshList(true, false);
    ASSERT_EQ(w->list()->topLevelItemCount(), 202);
    EXPECT_EQ(w->list()->topLevelItem(0)->text(0), QStringLiteral("new 2"));
    EXPECT_EQ(w->list()->topLevelItem(1)->text(0), QStringLiteral("new 1"));
    EXPECT_TRUE(w->list()->topLevelItem(0)->isSelected() && w->list()->topLevelItem(1)->isSelected());
    // The next quote of an alert commodity trims the messages to 200 before the refresh.
    radar().Messages().pop_front();
    radar().Messages().pop_front();
    w->RefreshList(false, false);
    EXPECT_EQ(w->list()->topLevelItemCount(), 200);
    EXPECT_EQ(w->list()->topLevelItem(0)->text(0), QStringLiteral("new 2"));

    // Clear: No keeps the messages, Yes empties them, and the next save writes none.
    boxes.setAnswer(platform::IDNO);
    w->OnClear();
    EXPECT_EQ(radar().Messages().size(), 200u);
    boxes.setAnswer(platform::IDYES);
    w->OnClear();
    EXPECT_TRUE(radar().Messages().empty());
    EXPECT_EQ(w->list()->topLevelItemCount(), 0);
    const std::u16string file = QString::fromStdString((root_ / "saved.dat").string()).toStdU16String();
    ASSERT_TRUE(radar().SaveFile(file));
    UserComRadar saved;
    ASSERT_TRUE(saved.LoadFile(file));
    EXPECT_TRUE(saved.Messages().empty());

    // 32837 by its menu item shows the window and lists it; 32835's item opens the editor.
    frame->show();
    frame->updateCommandStates();
    QAction* show = frame->action(ID_RADAR);
    QAction* setting = frame->action(ID_RADAR_SETTING);
    ASSERT_TRUE(show && setting);
    EXPECT_TRUE(show->isEnabled() && setting->isEnabled());
    show->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(app->windowMenu().commandOf(w), 0u);
    bool opened = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &opened] {
        if (auto* editor = dynamic_cast<Dlg_UserComRadar*>(QApplication::activeModalWidget())) {
            opened = true;
            editor->close();
            poll->deleteLater();
        }
    });
    poll->start(10);
    setting->trigger();
    if (!opened)
        delete poll;
    EXPECT_TRUE(opened);

    // Placement and visibility come back with the next start; a closed window stays closed.
    w->setGeometry(120, 140, 500, 260);
    const QRect placed = w->geometry();
    closeFrame();
    delete frame.data();
    app.reset();
    ASSERT_TRUE(startFrame());
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->geometry(), placed);
    window()->close();
    closeFrame();
    delete frame.data();
    app.reset();
    ASSERT_TRUE(startFrame());
    EXPECT_FALSE(window()->isVisible());
}

} // namespace
