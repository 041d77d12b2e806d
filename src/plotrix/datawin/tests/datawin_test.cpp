// The floating data window: the rows of a K-line bar and of an intraday minute, the limit
// boxes and pivot levels, and the window's remembered place.
#include "plotrix/datawin/drawdatadlg.h"

#include "plotrix/intraday/tests/intraday_chart.h"
#include "plotrix/panes/palette.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "platform/registry.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

using plotrix::DrawDataDlg;
using Line = DrawDataDlg::Line;
using plotrix::_KLINEDATA;

namespace {

// The windows save their place under this one key, so a place left by one test is still there for
// the next. Tests that need a known start write or delete the value first.
constexpr const char16_t* kKey = u"Software\\Morvanta\\DrawDataDlgOCX\\Config";

// A data window with the default colours and a price format of two decimals.
struct Window {
    std::unique_ptr<DrawDataDlg> dlg;
    KtNumberFormat format;
    std::shared_ptr<intradaytest::TickAuxStandIn> aux = std::make_shared<intradaytest::TickAuxStandIn>();
    // Built from aux, which must therefore stay declared above it.
    quonda::TickAuxDriver driver{aux};

    explicit Window(const char16_t* key = DrawDataDlg::kIntradayKey)
    {
        // Qt needs its application object before the first QWidget is made.
        platform::testing::ensureGuiApp();
        dlg = std::make_unique<DrawDataDlg>(nullptr, kKey);
        dlg->m_KeyName = key;
        // The groups are joined into one flat list, so an entry number counts on through the
        // groups.
        for (const auto& group : plotrix::defaultColors())
            dlg->m_Colors.insert(dlg->m_Colors.end(), group.begin(), group.end());
        dlg->m_TickAux = &driver;
        format.valueRecord.decimals = 2;
        // Comes last because the place is restored under m_KeyName, which has to be set by then.
        dlg->OnInitDialog();
    }
    std::vector<std::u16string> texts() const
    {
        std::vector<std::u16string> out;
        for (const Line& l : dlg->lines())
            out.push_back(l.text);
        return out;
    }
    // Finds the first line that begins with the prefix; a match further in does not count, so
    // "Close:" does not find "Prev Close:". On a miss the test is marked failed and an empty
    // static line is returned, which keeps the caller's reference valid.
    const Line& line(const std::u16string& prefix) const
    {
        for (const Line& l : dlg->lines())
            if (l.text.rfind(prefix, 0) == 0)
                return l;
        static const Line none;
        ADD_FAILURE() << "no line starts with the prefix";
        return none;
    }
    platform::COLORREF entry(size_t i) const { return dlg->m_Colors[i]; }
};

// High and low lie 0.1 outside the open and close: bar(10.0, 9.5, ...) has a high of 10.1 and a
// low of 9.4.
_KLINEDATA bar(double open, double close, uint32_t volume, double amount)
{
    _KLINEDATA b{};
    b.Open = open, b.High = std::max(open, close) + 0.1, b.Low = std::min(open, close) - 0.1, b.Close = close;
    b.Volume = volume, b.Amount = amount;
    b.Time.Year = 2026, b.Time.Month = 12, b.Time.Day = 11, b.Time.Hour = 10, b.Time.Minute = 5;
    return b;
}

TEST(DataWindow, KLineBarRowsColoursAndTurnover)
{
    Window w(DrawDataDlg::kKLineKey);
    w.dlg->m_Unit = 1000;
    // The first bar is in the rise colour without a bar before it; a change of 0 reads "+".
    _KLINEDATA first = bar(10.0, 9.5, 1200, 123456789);
    w.dlg->m_BarIndex = 0;
    w.dlg->m_Change = 0;
    w.dlg->m_ChangePct = 0;
    w.dlg->ShowBarData(&first, &w.format);
    EXPECT_EQ(w.line(u"Close:").text, u"Close:9.50");
    EXPECT_EQ(w.line(u"Close:").color, w.entry(0));
    EXPECT_EQ(w.line(u"Low:").color, w.entry(0));
    EXPECT_EQ(w.line(u"Chg:").text, u"Chg:+0.00(0.00%)");
    EXPECT_EQ(w.line(u"Chg:").color, w.entry(0));
    EXPECT_EQ(w.line(u"Vol:").text, u"Vol:1200");
    EXPECT_EQ(w.line(u"Value:").text, u"Value:1.2×100M") << "the amount's unit in every language";

    // A later bar compares with the close before it; minute bars show their time.
    _KLINEDATA pair[2] = {bar(10.0, 10.2, 5, 12345), bar(10.3, 10.1, 0xFFFFFFFF, 999)};
    // With an index above 0 the bar before is read through the pointer, so the two bars must be
    // neighbours in one array.
    w.dlg->m_BarIndex = 1;
    w.dlg->m_CycleMode = 5;
    w.dlg->m_Change = -0.1;
    // A percentage that is not a number shows as "--", while the change beside it is still
    // printed.
    w.dlg->m_ChangePct = std::nan("");
    w.dlg->ShowBarData(&pair[1], &w.format);
    EXPECT_EQ(w.line(u"Open:").color, w.entry(0));  // 10.3 above 10.2
    EXPECT_EQ(w.line(u"Close:").color, w.entry(1)); // 10.1 below 10.2
    EXPECT_EQ(w.line(u"Chg:").text, u"Chg:-0.10(--%)");
    EXPECT_EQ(w.line(u"Chg:").color, w.entry(1));
    EXPECT_EQ(w.line(u"Time:").color, w.entry(4));
    EXPECT_EQ(w.line(u"Value:").text, u"Value:--"); // the volume is missing

    struct Case {
        double amount;
        std::u16string text;
    };
    // 123456789 / 100M is 1.23 and 12345 / 10K is 1.23, both cut to one decimal; 999 is below the
    // smallest unit and keeps its plain value.
    for (const Case& c : {Case{123456789, u"Value:1.2×100M"}, Case{12345, u"Value:1.2×10K"}, Case{999, u"Value:999.0"}}) {
        _KLINEDATA b = bar(10, 10, 1, c.amount);
        // The bar stands alone on the stack, so index 0 keeps the window from reading one before
        // it.
        w.dlg->m_BarIndex = 0;
        w.dlg->ShowBarData(&b, &w.format);
        EXPECT_EQ(w.line(u"Value:").text, c.text);
    }
}

// A day of minutes from 09:00 local time, its average, day volume and quote in the window.
std::vector<_HISDATA> day(Window& w)
{
    std::vector<_HISDATA> mins = intradaytest::minutes(270, 60, 10.0, intradaytest::localOpen(9, 0));
    // Makes mins[0] the first minute of the day; any later one is shown with the minute before it
    // in the array.
    w.dlg->m_DayStart = mins[0].Time;
    w.dlg->m_Average = 10.01;
    w.dlg->m_TotalVol = 123456;
    w.aux->fields = {{5, 10.0}, {46, 10.4}, {47, 9.8}, {48, 45000}};
    return mins;
}

TEST(DataWindow, IntradayMinuteRowsWithLimitBoxesVolumesAndPivots)
{
    Window w;
    std::vector<_HISDATA> mins = day(w);
    _HISDATA& m = mins[30];
    m.Open = 10.0, m.High = 10.2, m.Low = 9.9, m.Close = 10.1, m.Volume = 0xFFFFFFFF;
    // The minute before and field 5 both hold 10.0, so against it the high of 10.2 takes entry 0,
    // the low of 9.9 entry 1 and the open of 10.0 entry 2.
    mins[29].Close = 10.0;
    w.dlg->ShowTickData(&m, &w.format);
    // The pivot rows follow from fields 46, 47 and 5: CDP = (10.4 + 9.8 + 2 × 10.0) / 4 = 10.05,
    // AH and AL are 10.05 ± 0.6, NH = 20.10 - 9.8 = 10.30 and NL = 20.10 - 10.4 = 9.70. The
    // all-ones volume shows as 0, and the day's 123456 as 12.35×10K.
    const std::vector<std::u16string> want = {
        u"Time:" + DrawDataDlg::FormatBarTime(m.Time), u"Open:10.00", u"High:10.20", u"Low:9.90", u"Close:10.10",
        u"Prev Vol:4.50×10K", u"Prev Close:10.00", u"Avg:10.01", u"Vol/Cum:0/12.35×10K",
        u"AH:10.65", u"NH:10.30", u"CDP:10.05", u"AL:9.45", u"NL:9.70"};
    EXPECT_EQ(w.texts(), want);
    EXPECT_EQ(w.line(u"High:").color, w.entry(0)); // above the close before
    EXPECT_EQ(w.line(u"Low:").color, w.entry(1));
    EXPECT_EQ(w.line(u"Open:").color, w.entry(2));
    EXPECT_EQ(w.line(u"AH:").color, w.entry(2));

    // Limit boxes: the lower limit boxes in entry 1, the upper in entry 0, both end in entry 0.
    struct Case {
        double lower, upper;
        bool boxed;
        size_t box;
    };
    // The close stays at 10.1 while the limits move around it. One window serves all the cases, so
    // the last one also shows that an earlier box does not linger.
    for (const Case& c : {Case{10.1, 11.0, true, 1}, Case{9.0, 10.1, true, 0}, Case{10.1, 10.1, true, 0}, Case{9.0, 11.0, false, 0}}) {
        w.aux->fields[44] = c.lower;
        w.aux->fields[43] = c.upper;
        w.dlg->ShowTickData(&m, &w.format);
        const Line& close = w.line(u"Close:");
        EXPECT_EQ(close.boxed, c.boxed) << c.lower << " " << c.upper;
        if (c.boxed) {
            EXPECT_EQ(close.box, w.entry(c.box));
            EXPECT_EQ(close.color, w.entry(37));
        }
    }
}

// A night session's minute at midnight is named like any other, and a minute with only a close
// takes it as its open, high and low.
TEST(DataWindow, AMidnightMinuteShowsItsTimeAndItsOpenTakesTheClose)
{
    Window w;
    std::vector<_HISDATA> mins = intradaytest::minutes(10, 10, 10.0, intradaytest::localOpen(0, 0));
    mins[0].Open = mins[0].High = mins[0].Low = std::nan("");
    mins[0].Close = 10.5;
    // The minute is the day's first, so nothing before the start of the array is read.
    w.dlg->m_DayStart = mins[0].Time;
    w.dlg->ShowTickData(&mins[0], &w.format);
    // Stops the test here rather than index past the end below.
    ASSERT_GE(w.dlg->lines().size(), 2u);
    EXPECT_EQ(w.dlg->lines()[0].text, u"Time:2024/06/18(00:00)");
    EXPECT_EQ(w.dlg->lines()[1].text, u"Open:10.50");
    // The close is filled into the caller's own record, not just into the text shown.
    EXPECT_EQ(mins[0].High, 10.5);
}

TEST(DataWindow, ThePlaceIsRememberedTheKLineWindowKeepsItsSize)
{
    // Reads the stored value as four 32-bit numbers: left, top, right, bottom. A missing value, or
    // one that is not 16 bytes, gives zeros.
    const auto saved = [](const char16_t* key) {
        const auto v = platform::registry::getValue(kKey, std::u16string(u"FindWindowsRect[") + key + u"]");
        std::array<int32_t, 4> r{};
        if (v && v->data.size() == 16)
            std::memcpy(r.data(), v->data.data(), 16);
        return r;
    };
    for (const char16_t* key : {DrawDataDlg::kIntradayKey, DrawDataDlg::kKLineKey}) {
        {
            Window w(key);
            // Taken before the resize, since this is the size the K-line window must save.
            const QSize initial = w.dlg->size();
            w.dlg->setGeometry(QRect(200, 150, 300, 400));
            // Destroying the window is what saves its place. The intraday window stores 200, 150,
            // 500, 550, with right and bottom being left plus width and top plus height.
            w.dlg.reset();
            const bool kline = key == DrawDataDlg::kKLineKey;
            const int width = kline ? initial.width() : 300, height = kline ? initial.height() : 400;
            EXPECT_EQ(saved(key), (std::array<int32_t, 4>{200, 150, 200 + width, 150 + height}));
        }
        Window again(key);
        EXPECT_EQ(again.dlg->pos(), QPoint(200, 150));
    }
    // A value of another size is ignored.
    const int32_t three[3] = {5, 5, 50};
    ASSERT_TRUE(platform::registry::setValue(kKey, u"FindWindowsRect[0]", platform::REG_BINARY, three, sizeof three));
    Window w;
    EXPECT_NE(w.dlg->pos(), QPoint(5, 5));
}

TEST(DataWindow, WithNothingRememberedItOpensOnItsChartInsideTheScreen)
{
    platform::testing::ensureGuiApp();
    QWidget chart;
    chart.resize(400, 300);
    chart.show();
    const QRect area = chart.screen()->availableGeometry();
    // Opens the window of a chart placed at `at` on the screen, with nothing remembered.
    const auto open = [&](QPoint at) {
        // Needed on each call, because the window opened before saved its place when it was
        // destroyed.
        platform::registry::deleteValue(kKey, u"FindWindowsRect[0]");
        chart.move(at);
        // Lets the move take effect before the dialog asks where its chart is.
        QCoreApplication::processEvents();
        auto dlg = std::make_unique<DrawDataDlg>(&chart, kKey);
        dlg->m_KeyName = DrawDataDlg::kIntradayKey;
        dlg->OnInitDialog();
        return dlg;
    };
    {
        auto dlg = open(area.topLeft() + QPoint(60, 80));
        EXPECT_EQ(dlg->pos(), chart.mapToGlobal(QPoint(0, 0))) << "at the chart's top left corner";
    }
    {
        // Only 50 by 40 pixels of the chart remain on the screen, so a window opened at its corner
        // has to be pushed back in.
        auto dlg = open(area.bottomRight() - QPoint(50, 40));
        EXPECT_EQ(dlg->geometry().bottomRight(), area.bottomRight()) << "a chart at the screen's corner: inside the screen";
    }
}

TEST(DataWindow, Screenshot)
{
    Window w;
    std::vector<_HISDATA> mins = day(w);
    w.aux->fields[43] = 11.0;
    w.aux->fields[44] = 9.0;
    // The close equals the upper limit, so the picture includes a boxed value.
    mins[30].Close = 11.0;
    w.dlg->ShowTickData(&mins[30], &w.format);
    // The image is as large as the desktop; only the part the window covers is kept.
    const QImage shot = w.dlg->image().copy(w.dlg->rect());
    panetest::saveArtefact(shot, "data-window.png");
    EXPECT_FALSE(platform::testing::inkBounds(shot, shot.rect(), 0).isEmpty());
}

} // namespace
