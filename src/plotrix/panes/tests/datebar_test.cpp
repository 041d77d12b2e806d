// The date axis: strip, first label, month and minute ticks, cycle name, last-price tag and
// the cursor labels drawn on the screen and erased from the memory image.

#include "chart_fixture.h"

#include <gtest/gtest.h>

using namespace panetest;
using platform::testing::colourBounds;
using platform::testing::near;
using plotrix::DrawDateBar;
using plotrix::RectL;
namespace dt = platform::dt;

namespace {

constexpr platform::COLORREF kStrip = 0x3232FF, kCycle = 0xFFFFFF, kTag = 0xFFC000;

// A date axis over a 900 x 330 chart whose plot is (0, 0, 800, 300), the range 0 .. 20.
struct DateFixture : ::testing::Test {
    std::unique_ptr<UiLanguage> language;
    std::unique_ptr<Chart> chart;

    void make(const char* lang, const std::vector<_KLINEDATA>& bars, uint8_t lineType, uint16_t sub = 0)
    {
        chart.reset();
        language.reset(); // the old setting goes before the new one is made
        language = std::make_unique<UiLanguage>(lang);
        chart = std::make_unique<Chart>(QSize(900, 330));
        chart->load(bars, 0, int(bars.size()));
        chart->view().PlotRect = {0, 0, 800, 300};
        chart->range() = {20, 0};
        chart->date.m_LineType = lineType;
        chart->date.m_SubLineType = sub;
        chart->date.m_LastValid = int(bars.size());
        chart->view().PriceFormat.valueRecord.decimals = 2;
    }
    const QImage& draw()
    {
        chart->frame.m_MemDC->dc().fillSolidRect(QRect(0, 0, 900, 330), 0);
        chart->date.DrawPane(false);
        return chart->frame.m_MemDC->image();
    }
    QSize probe() const { return chart->frame.m_MemDC->dc().textExtent(QStringLiteral("-999999")); }
    RectL strip() const { return {0, 330 - probe().height() - 2, 900 - probe().width() - 9, 330}; }
    QSize extent(const std::u16string& s) const
    {
        return chart->frame.m_MemDC->dc().textExtent(QString::fromStdU16String(s));
    }
    QFont font() const { return chart->frame.m_FontList->front().font; }
    // A text box without the strip frame's left column and bottom row, which share its colour.
    QRect inside(const QRect& box) const { return box & QRect(QPoint(1, 0), QPoint(2000, 328)); }
    // Columns where a tick crosses the strip's whole height.
    std::vector<int> tickColumns(const QImage& image) const
    {
        std::vector<int> xs;
        const RectL s = strip();
        for (int x = s.left + 1; x < s.right - 1; ++x) {
            bool full = true;
            for (int y = s.top + 1; y < s.bottom - 1 && full; ++y)
                full = near(image.pixel(x, y), kStrip, 10);
            if (full)
                xs.push_back(x);
        }
        return xs;
    }
};

// Trading days from `first` to `last`.
std::vector<_KLINEDATA> days(QDate first, QDate last)
{
    std::vector<_KLINEDATA> bars;
    for (QDate d = first; d <= last; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            bars.push_back(bar(d.year(), d.month(), d.day(), 10, 11, 9, 10.5));
    return bars;
}

TEST_F(DateFixture, ADayChartTicksEachMonthAfterTheYearLabel)
{
    for (const char* lang : {"2052", "1033"}) {
        SCOPED_TRACE(lang);
        const std::vector<_KLINEDATA> bars = days(QDate(2024, 3, 1), QDate(2024, 5, 31));
        make(lang, bars, DrawDateBar::Days);
        const QImage& image = draw();
        const double barWidth = double(strip().right) / double(bars.size());
        const int april = 21, may = 21 + 22; // first bars of April and May
        const std::vector<int> expected = {int(april * barWidth) + 1, int(may * barWidth) + 1};
        EXPECT_EQ(tickColumns(image), expected);
        const int tw = extent(u"03").width();
        const RectL s = strip();
        const auto tick = [&](int column) { return QRect(QPoint(column + 2, s.top + 2), QPoint(column + 2 + tw - 1, 329)); };
        EXPECT_TRUE(showsText(image, font(), u"4", tick(expected[0]), dt::Left | dt::VCenter | dt::SingleLine, kStrip, 0,
                              inside(tick(expected[0]))));
        EXPECT_TRUE(showsText(image, font(), u"5", tick(expected[1]), dt::Left | dt::VCenter | dt::SingleLine, kStrip, 0,
                              inside(tick(expected[1]))));
        const std::u16string year = std::string(lang) == "2052" ? u"2024年" : u"2024";
        EXPECT_TRUE(showsText(image, font(), year, QRect(QPoint(0, s.top + 2), QPoint(extent(year).width() - 1, 329)),
                              dt::Center | dt::SingleLine, kStrip, 0, inside(QRect(QPoint(0, s.top + 2), QPoint(extent(year).width() - 1, 329)))));
        // The cycle's box: "日线" in Chinese, a blank in English.
        const std::u16string cycle = std::string(lang) == "2052" ? u"日线" : u" ";
        EXPECT_TRUE(showsText(image, font(), cycle, QRect(QPoint(s.right, s.top), QPoint(899, 329)),
                              dt::Center | dt::VCenter | dt::SingleLine, kCycle));
    }
}

TEST_F(DateFixture, AMonthChangeTooCloseToTheStartGetsNoTick)
{
    make("1033", days(QDate(2024, 3, 28), QDate(2024, 4, 12)), DrawDateBar::Days);
    chart->view().Length = 200; // 4-pixel bars: April's first bar lies under the year label
    EXPECT_TRUE(tickColumns(draw()).empty());
}

TEST_F(DateFixture, AMinuteChartLabelsTimesRightOfTheDate)
{
    for (const char* lang : {"2052", "1033"}) {
        SCOPED_TRACE(lang);
        std::vector<_KLINEDATA> bars;
        for (int i = 0; i < 48; ++i) {
            _KLINEDATA b = bar(2024, 5, 7, 10, 11, 9, 10.5);
            b.Time.Hour = uint16_t(9 + i * 5 / 60);
            b.Time.Minute = uint16_t(i * 5 % 60);
            bars.push_back(b);
        }
        make(lang, bars, DrawDateBar::Minutes, 5);
        const QImage& image = draw();
        const bool chinese = std::string(lang) == "2052";
        const std::u16string date = chinese ? u"05月07日" : u"0507";
        const RectL s = strip();
        const int fw = extent(date).width(), tw = extent(u"09:00").width();
        const QRect dateBox(QPoint(0, s.top + 2), QPoint(fw - 1, 329));
        EXPECT_TRUE(showsText(image, font(), date, dateBox, dt::Center | dt::SingleLine, kStrip, 0, inside(dateBox)));
        EXPECT_TRUE(showsText(image, font(), chinese ? u"5分钟" : u"5Min", QRect(QPoint(s.right, s.top), QPoint(899, 329)),
                              dt::Center | dt::VCenter | dt::SingleLine, kCycle));
        // The first time label: the first bar right of the date with room after the start.
        const double barWidth = double(s.right) / 48;
        int first = 1;
        while (!(int(first * barWidth) > fw && tw + 4 < int(first * barWidth)))
            ++first;
        const int x = int(first * barWidth);
        ASSERT_FALSE(tickColumns(image).empty());
        EXPECT_EQ(tickColumns(image).front(), x + 1);
        const std::u16string time = plotrix::formatText(u"%0.2d:%0.2d", int(bars[size_t(first)].Time.Hour), int(bars[size_t(first)].Time.Minute));
        const QRect label(QPoint(x + 3, s.top + 2), QPoint(x + 3 + tw - 1, 329));
        EXPECT_TRUE(showsText(image, font(), time, label, dt::Left | dt::VCenter | dt::SingleLine, kStrip, 0, inside(label)));
        EXPECT_EQ(chart->date.m_SubLineType, 5); // minute charts keep their bar length
    }
}

TEST_F(DateFixture, TheLastPriceTagStaysInsideThePlot)
{
    std::vector<_KLINEDATA> bars = days(QDate(2024, 3, 1), QDate(2024, 3, 29));
    bars.back().Close = 19.9; // y = 1.5: the tag would start above the plot
    make("1033", bars, DrawDateBar::Days, 3);
    const QImage& image = draw();
    const QRect tag = colourBounds(image, QRect(800, 0, 100, 300), kTag, 10);
    ASSERT_TRUE(tag.isValid());
    EXPECT_EQ(tag.top(), 0);
    EXPECT_EQ(tag.left(), 801);
    EXPECT_EQ(tag.height(), extent(u"19.90").height());
    EXPECT_TRUE(showsText(image, font(), u"19.90", tag, dt::Center | dt::VCenter | dt::SingleLine, 0, kTag));
    EXPECT_EQ(chart->date.m_SubLineType, 0);
}

TEST_F(DateFixture, ADamagedBarTimeEndsTheDrawing)
{
    std::vector<_KLINEDATA> bars = days(QDate(2024, 3, 1), QDate(2024, 5, 31));
    bars[30].Time.Month = 13;
    make("1033", bars, DrawDateBar::Days);
    const QImage& image = draw();
    EXPECT_EQ(tickColumns(image).size(), 1u); // April's tick only
    EXPECT_FALSE(colourBounds(image, QRect(800, 0, 100, 300), kTag, 10).isValid());
}

struct CursorFixture : DateFixture {
    QImage screen;
    void SetUp() override
    {
        make("2052", days(QDate(2024, 3, 1), QDate(2024, 5, 31)), DrawDateBar::Days);
        draw();
        screen = chart->screen();
    }
    void moveTo(int x, int y)
    {
        chart->view().CursorX = x;
        chart->view().CursorY = y;
        platform::Dc dc(&screen);
        chart->date.DrawCursorDate(dc, true);
    }
    // Pixels outside `keep` that differ from the memory image.
    int strayPixels(const QRect& keep = QRect()) const
    {
        const QImage& memory = chart->frame.m_MemDC->image();
        int stray = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                stray += !keep.contains(x, y) && screen.pixel(x, y) != memory.pixel(x, y);
        return stray;
    }
    // Pixels of a label box's frame that are not in the frame's colour (text drawn over it).
    int coveredFramePixels(const QRect& box) const
    {
        const platform::COLORREF frame = chart->frame.m_ColList->at(4).at(2);
        int covered = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            covered += !near(screen.pixel(box.left(), y), frame, 0) + !near(screen.pixel(box.right(), y), frame, 0);
        for (int x = box.left(); x <= box.right(); ++x)
            covered += !near(screen.pixel(x, box.top()), frame, 0) + !near(screen.pixel(x, box.bottom()), frame, 0);
        return covered;
    }
};

TEST_F(CursorFixture, LabelsShowTheValueAndTheBarDate)
{
    moveTo(400, 150);
    const double barWidth = 800.0 / 66;
    const int index = int(400 / barWidth);
    EXPECT_EQ(chart->view().CursorIndex, index);
    const RectL value = chart->date.m_ValueLabelRect, date = chart->date.m_DateLabelRect;
    const int th = extent(u"10.00").height();
    EXPECT_EQ(value, (RectL{800, 150 - th - 1, 900, 151}));
    EXPECT_TRUE(showsText(screen, font(), u"10.00", value.toQRect(), dt::Center | dt::VCenter | dt::SingleLine, 0xFFFFFF, 0xFF0000));
    const plotrix::BarTime& t = chart->frame.m_BarData[index].Time;
    const std::u16string text = plotrix::formatText(u"%0.4d/%0.2d/%0.2d/", int(t.Year), int(t.Month), int(t.Day))
                              + std::u16string(u"日一二三四五六").substr(t.DayOfWeek, 1);
    EXPECT_EQ(date.left, 400);
    EXPECT_EQ(date.bottom, 330);
    EXPECT_TRUE(showsText(screen, font(), text, date.toQRect(), dt::Center | dt::VCenter | dt::SingleLine, 0xFFFFFF, 0xFF0000));
}

TEST_F(CursorFixture, AMoveRestoresTheOldLabelsFromTheMemoryImage)
{
    moveTo(100, 50);
    ASSERT_GT(strayPixels(), 0);
    moveTo(790, 220); // the date box is pushed left to end at the plot's right edge
    EXPECT_EQ(chart->date.m_DateLabelRect.right, 800);
    EXPECT_EQ(strayPixels(chart->date.m_ValueLabelRect.toQRect().united(chart->date.m_DateLabelRect.toQRect())), 0);
}

// The frame of the date box keeps to its own lines: the text's first and last letters and its
// slashes' tails stay whole inside it, in every language's weekday names, also where the box is pushed left.
TEST_F(CursorFixture, TheDateBoxFrameCoversNoneOfItsText)
{
    for (const char* lang : {"1033", "2052", "1028"}) {
        make(lang, days(QDate(2024, 3, 1), QDate(2024, 5, 31)), DrawDateBar::Days);
        draw();
        screen = chart->screen();
        for (int x : {130, 400, 790}) {
            SCOPED_TRACE(std::string(lang) + " at " + std::to_string(x));
            moveTo(x, 150);
            const QRect box = chart->date.m_DateLabelRect.toQRect();
            ASSERT_FALSE(box.isEmpty());
            EXPECT_EQ(coveredFramePixels(box), 0);
            const std::u16string text = chart->date.m_DateText.GetText(10 + chart->frame.m_BarData[chart->view().CursorIndex].Time.DayOfWeek);
            const QSize shown = extent(plotrix::formatText(u"%0.4d/%0.2d/%0.2d/", 2024, 1, 1) + text);
            EXPECT_GE(box.width(), shown.width() + 2);
            EXPECT_GE(box.height(), shown.height() + 2);
        }
    }
}

// The value box's frame keeps to its own lines too: a price that fits the axis and one drawn
// narrowed into a narrow axis stay whole, at the plot's top, middle and bottom.
TEST_F(CursorFixture, TheValueBoxFrameCoversNoneOfItsText)
{
    struct Case {
        int plotRight;
        double max;
    };
    for (const Case& c : {Case{800, 20}, Case{850, 20000}, Case{850, 900000}}) {
        make("1033", days(QDate(2024, 3, 1), QDate(2024, 5, 31)), DrawDateBar::Days);
        chart->view().PlotRect.right = c.plotRight;
        chart->range() = {c.max, 0};
        draw();
        screen = chart->screen();
        for (int y : {20, 150, 299}) {
            SCOPED_TRACE(std::to_string(c.plotRight) + " " + std::to_string(c.max) + " at " + std::to_string(y));
            moveTo(400, y);
            const QRect box = chart->date.m_ValueLabelRect.toQRect();
            ASSERT_FALSE(box.isEmpty());
            EXPECT_EQ(coveredFramePixels(box), 0);
            // Some of the text is drawn inside the frame.
            EXPECT_GT(colourBounds(screen, box.adjusted(1, 1, -1, -1), chart->frame.m_ColList->at(4).at(0), 60).width(), 0);
        }
        saveArtefact(screen, ("datebar_value_box_" + std::to_string(c.plotRight) + "_" + std::to_string(int(c.max)) + ".png").c_str());
    }
}

TEST_F(CursorFixture, LeftOfTheDataTheLabelsAreErasedAndNoneDrawn)
{
    moveTo(300, 100);
    moveTo(-50, 100);
    EXPECT_LT(chart->view().CursorIndex, 0);
    EXPECT_EQ(strayPixels(), 0);
    EXPECT_TRUE(chart->date.m_ValueLabelRect.empty());
    EXPECT_TRUE(chart->date.m_DateLabelRect.empty());
}

TEST_F(CursorFixture, AnIndicatorChartShowsOnlyTheValueLabel)
{
    chart->date.m_LineType = DrawDateBar::IndicatorChart;
    moveTo(300, 100);
    EXPECT_FALSE(chart->date.m_ValueLabelRect.empty());
    EXPECT_TRUE(chart->date.m_DateLabelRect.empty());
    EXPECT_EQ(strayPixels(chart->date.m_ValueLabelRect.toQRect()), 0);
}

} // namespace
