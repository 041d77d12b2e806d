// The chart control with an intraday chart (application type 0xFFC08): every intraday pane made
// and wired by the control, a day of minutes painted, the cross over the price and volume
// cells following the pointer, and the minute roll-over on the exchange clock.
#include "plotrix/control/tests/chart_control_fixture.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/intraday/tests/intraday_chart.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "platform/tests/gui_test_app.h"
#include "platform/timerclock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;

namespace {

using controltest::addr;

constexpr int32_t kIntraday = 0xFFC08;
constexpr int32_t kTickPanes[] = {0x400, 0x40000, 0x1000, 0x2000, 0x10000, 0x800, 0x80000, 0x4000, 0x8000, 0x20000};

// A control loaded the way the intraday facade loads a day: the minutes and averages into the
// price pane, handed to every other pane through SendCommand, with the symbol's TickAux.
struct IntradayControl {
    std::shared_ptr<intradaytest::TickAuxStandIn> aux = std::make_shared<intradaytest::TickAuxStandIn>();
    platform::ManualClock clock; // outlives the control's timers
    std::unique_ptr<CPlotrixCtrl> ctrl;

    // `times`, when given, are the minutes' start times (one per minute), else a day from 09:00.
    IntradayControl(QSize size, int count, int current, const std::vector<int64_t>& times = {})
    {
        platform::testing::ensureGuiApp();
        controltest::registerExchangeClock();
        ctrl = std::make_unique<CPlotrixCtrl>();
        ctrl->timerWindow().setClock(&clock);
        ctrl->resize(size);
        ctrl->SetAppType(kIntraday);
        DrawTick& main = *ctrl->charts().tick();
        main.m_MainTick = quonda::TickAuxDriver(aux);
        aux->fields = {{4, 10.0}, {5, 10.05}, {8, 1234567}, {18, -0.05}, {19, -0.5}, {43, 11.05}, {44, 9.05}};
        const int64_t open = intradaytest::localOpen(9, 0);
        std::vector<_HISDATA> mins = intradaytest::minutes(count, current + 1, 10.0, open);
        for (size_t i = 0; i < times.size() && i < mins.size(); ++i)
            mins[i].Time = times[i];
        main.CopyMinutes(count, mins.data());
        main.m_BarCount = count;
        main.m_CurMinute = current;
        main.m_TickType = 1;
        main.m_View->PriceFormat.valueRecord.decimals = 2;
        aux->minuteCount = count;
        aux->time = mins[size_t(current)].Time + 20;
        std::vector<double> averages(size_t(count), std::nan(""));
        double sum = 0, volume = 0;
        for (int i = 0; i <= current; ++i) {
            sum += mins[size_t(i)].Close * mins[size_t(i)].Volume;
            volume += mins[size_t(i)].Volume;
            averages[size_t(i)] = sum / volume;
        }
        main.CopyAverages(count, averages.data());
        for (int32_t bit : kTickPanes) {
            for (auto [get, set] : {std::pair{tickcmd::GetMainTick, tickcmd::SetMainTick},
                                    {tickcmd::GetMinData, tickcmd::SetMinData},
                                    {tickcmd::GetCurMinute, tickcmd::SetCurMinute},
                                    {tickcmd::GetAvgData, tickcmd::SetAvgData}}) {
                int64_t p = 0;
                ctrl->SendCommand(0x8, int32_t(get), 0, addr(&p));
                ctrl->SendCommand(bit, int32_t(set), p, 0);
            }
            auto* pane = static_cast<DrawTickBase*>(ctrl->charts().pane(bit));
            pane->m_BarCount = count;
            pane->m_TickType = 1;
        }
        static_cast<DrawTickInd*>(ctrl->charts().pane(0x400))->IsShowAve = 1;
        main.CalcRange(true);
        ctrl->charts().pane(0x400)->CalcRange(false);
        ctrl->charts().pane(0x40000)->CalcRange(false);
        ctrl->charts().pane(0x800)->CalcRange(true);
        ctrl->m_LayoutReady = 1;
        ctrl->Invalidate();
    }
};

} // namespace

TEST(IntradayControl, ADayOfMinutesIsDrawnWithTheCrossFollowingThePointerWhileTheDataWindowShows)
{
    IntradayControl c(QSize(1280, 720), 270, 200);
    const auto moveTo = [&](int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.ctrl.get(), &move);
        return c.ctrl->grab().toImage();
    };
    // The base is the price pane's memory image; the cross inverts it along the pointer's lines.
    const QImage& base = c.ctrl->charts().tick()->m_MemDC->image();
    const RectL cell = *c.ctrl->charts().tick()->m_CellGrid->nestedCell(0, 1);
    const auto crossAt = [&](const QImage& shot, int x, int y) {
        const auto inverted = [&](int px, int py) { return (shot.pixel(px, py) ^ base.pixel(px, py)) == 0x00FFFFFFu; };
        return inverted(x, cell.top + 10) && inverted(cell.left + 20, y);
    };
    const auto clean = [&](const QImage& shot, int x) { return shot.pixel(x, cell.top + 10) == base.pixel(x, cell.top + 10); };

    // Without the data window the pointer moves over the chart and no cross follows it.
    QImage shot = moveTo(500, 250);
    EXPECT_TRUE(clean(shot, 500)) << "no cross while the data window is closed";

    c.ctrl->OnLButtonDblClk(500, 250);
    shot = moveTo(520, 260);
    panetest::saveArtefact(shot, "intraday_control_day.png");
    EXPECT_TRUE(crossAt(shot, 520, 260));
    EXPECT_EQ(shot.pixel(cell.left + 20, cell.top + 10), base.pixel(cell.left + 20, cell.top + 10));

    // Closing the window takes the cross away.
    c.ctrl->OnLButtonDblClk(520, 260);
    shot = moveTo(540, 270);
    EXPECT_TRUE(clean(shot, 540) && clean(shot, 520));
}

TEST(IntradayControl, TheMinuteRollOverCarriesTheLastCloseIntoEmptyMinutes)
{
    IntradayControl c(QSize(960, 540), 270, 100);
    DrawTick& main = *c.ctrl->charts().tick();
    const double close = main.m_MinData[100].Close;
    main.m_MinData[102].Close = 12.34; // a tick already reached minute 102: it keeps its trade
    c.ctrl->StartChartTimer(CPlotrixCtrl::kMinuteTimer);
    controltest::exchangeTime = main.m_MinData[100].Time + 3 * 60 + 5;
    c.clock.advance(1000);
    EXPECT_EQ(main.m_CurMinute, 103);
    struct Case {
        int minute;
        double close;
    };
    for (const Case& k : {Case{101, close}, Case{103, 12.34}}) {
        const _HISDATA& m = main.m_MinData[k.minute];
        EXPECT_TRUE(m.Open == k.close && m.High == k.close && m.Low == k.close && m.Close == k.close) << k.minute;
        EXPECT_EQ(m.Volume, 0u);
        EXPECT_EQ(main.m_AvgData[k.minute], main.m_AvgData[100]);
    }
    EXPECT_EQ(main.m_MinData[102].Close, 12.34);
    EXPECT_EQ(c.ctrl->m_BarCopy[101].Close, close);
    EXPECT_TRUE(std::isnan(main.m_MinData[104].Close));

    // At the day's last minute the timer stops.
    controltest::exchangeTime = main.m_MinData[269].Time + 120;
    c.clock.advance(1000);
    EXPECT_EQ(main.m_CurMinute, 269);
    c.clock.advance(1000);
    EXPECT_EQ(c.ctrl->m_BarClockOn, 0);
}

TEST(IntradayControl, ADoubleClickShowsTheMinuteUnderTheCursorInTheDataWindow)
{
    IntradayControl c(QSize(1280, 720), 270, 200);
    c.ctrl->grab(); // laid out
    DrawTick& main = *c.ctrl->charts().tick();
    c.ctrl->OnLButtonDblClk(500, 250);
    DrawDataDlg* dlg = c.ctrl->tickDataDlg();
    ASSERT_TRUE(dlg && dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("1101 Demo"));
    EXPECT_EQ(c.ctrl->klineDataDlg(), nullptr);

    // The pointer picks the minute; past the minutes with data the newest one shows.
    struct Case {
        int x;
        bool pastData;
    };
    const RectL cell = *main.m_CellGrid->nestedCell(0, 1);
    for (const Case& k : {Case{cell.left + 300, false}, Case{cell.right - 5, true}}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(k.x, 250), QPointF(k.x, 250), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(c.ctrl.get(), &move);
        c.ctrl->grab();
        const int cursor = main.m_View->CursorIndex;
        const int shown = k.pastData ? 200 : cursor;
        EXPECT_EQ(k.pastData, cursor > 200) << k.x;
        double total = 0;
        for (int i = 0; i <= shown; ++i)
            total += main.m_MinData[i].Volume;
        EXPECT_DOUBLE_EQ(dlg->m_TotalVol, total) << k.x;
        EXPECT_DOUBLE_EQ(dlg->m_Average, main.m_AvgData[shown]) << k.x;
    }
    panetest::saveArtefact(dlg->grab().toImage(), "intraday_data_window.png");

    c.ctrl->OnLButtonDblClk(500, 250);
    EXPECT_FALSE(dlg->isVisible());
}

namespace {

// The minute slots of a day and night session, 08:45-13:45, 15:00-24:00 and 00:00-05:00 of the
// next morning, as the data centre lays them out: the evening, then the minutes past midnight,
// and the 75 minutes of the afternoon pause at the end, at the session's close.
std::vector<int64_t> overnightSlots()
{
    std::vector<int64_t> times;
    const auto period = [&](int64_t start, int minutes) {
        for (int i = 0; i < minutes; ++i)
            times.push_back(start + int64_t(i) * 60);
    };
    const int64_t morning = intradaytest::localOpen(8, 45), evening = intradaytest::localOpen(15, 0);
    const int64_t midnight = intradaytest::localOpen(0, 0) + 86400;
    period(morning, 300);
    period(evening, 540);
    period(midnight, 300);
    times.insert(times.end(), 75, midnight + 5 * 3600);
    return times;
}

// The cursor over minutes either side of midnight and past the newest, in the language set;
// the data window over the chart is kept as `picture`.
void checkOvernightCursor(const QString& picture)
{
    const std::vector<int64_t> times = overnightSlots();
    const int newest = 300 + 540 + 90; // 01:30 of the next morning
    IntradayControl c(QSize(1280, 720), int(times.size()), newest, times);
    c.ctrl->grab(); // laid out
    DrawTick& main = *c.ctrl->charts().tick();
    const auto* strip = static_cast<DrawTickBase*>(c.ctrl->charts().pane(0x10000));
    const RectL cell = *main.m_CellGrid->nestedCell(0, 1);
    const auto cursorAt = [&](int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 250), QPointF(x, 250), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.ctrl.get(), &move);
        c.ctrl->grab(); // the cursor's minute is taken as the chart repaints
        return main.m_View->CursorIndex;
    };
    c.ctrl->OnLButtonDblClk(cell.left + 10, 250);
    DrawDataDlg* dlg = c.ctrl->tickDataDlg();
    ASSERT_TRUE(dlg && dlg->isVisible());

    struct Case {
        int slot;
        const char16_t* label;
        const char16_t* shown;
    };
    QImage shot;
    for (const Case& k : {Case{100, u"10:25", u"10:25"}, Case{300 + 490, u"23:10", u"23:10"},
                          Case{300 + 540, u"00:00", u"00:00"}, Case{300 + 570, u"00:30", u"00:30"},
                          Case{newest + 90, u"03:00", u"01:30"}}) {
        // The first pixel whose minute is the slot (a minute is narrower than a pixel).
        int lo = cell.left, hi = cell.right;
        while (lo < hi) {
            const int x = (lo + hi) / 2;
            if (cursorAt(x) < k.slot)
                lo = x + 1;
            else
                hi = x;
        }
        cursorAt(lo);
        shot = c.ctrl->grab().toImage();
        const int cursor = main.m_View->CursorIndex;
        ASSERT_EQ(cursor, k.slot);
        const int64_t labelled = strip->slotTime(cursor);
        EXPECT_EQ(QString::asprintf("%02d:%02d", DrawTickBase::GetLocalHour(labelled), DrawTickBase::GetLocalMinute(labelled)),
                  QString::fromUtf16(k.label))
            << k.slot;
        ASSERT_FALSE(dlg->lines().empty());
        const std::u16string& time = dlg->lines().front().text;
        ASSERT_GE(time.size(), 6u);
        EXPECT_EQ(time.substr(time.size() - 6, 5), k.shown) << k.slot;
        if (k.slot == 300 + 570) {
            QImage withWindow = shot;
            QPainter painter(&withWindow);
            painter.drawImage(QPoint(0, 0), dlg->grab().toImage());
            painter.end();
            panetest::saveArtefact(withWindow, picture.toUtf8().constData());
        }
    }
}

} // namespace

// Over a session past midnight the time strip's cursor label names the minute the data window
// shows, on either side of midnight and at midnight itself; past the newest minute (01:30) the
// window keeps showing that minute while the label names the slot under the pointer.
TEST(IntradayControl, OverASessionPastMidnightTheCursorsTimeIsTheDataWindowsMinute)
{
    for (const char* language : {"1033", "1028"}) {
        SCOPED_TRACE(language);
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        checkOvernightCursor(QStringLiteral("intraday_overnight_session_%1.png").arg(language));
        unsetenv("TESSEL_UI_LANGUAGE");
    }
}
