// The price frame: plot rectangle, grid step and labels, scale marker and separators.

#include "chart_fixture.h"

#include <gtest/gtest.h>

using namespace panetest;
using platform::testing::near;
namespace dt = platform::dt;

namespace {

constexpr platform::COLORREF kAxis = 0x0000B0, kUpperLabel = 0x3232FF, kLowerLabel = 0x32AA32, kMarkerText = 0x007FFF,
                             kMarkerFill = 0xFF0000;

struct FrameFixture : ::testing::Test {
    std::unique_ptr<UiLanguage> language;
    std::unique_ptr<Chart> chart;

    void make(const char* lang = "1033", QSize client = QSize(400, 300))
    {
        chart.reset();
        language.reset(); // the old setting goes before the new one is made
        language = std::make_unique<UiLanguage>(lang);
        chart = std::make_unique<Chart>(client);
        chart->frame.m_LineType = plotrix::DrawKLine::FrameAlone;
        chart->load(dayBars(40), 0, 40);
    }
    const QImage& draw(plotrix::ValueRange range)
    {
        chart->range() = range;
        chart->frame.DrawPane(true);
        return chart->frame.m_MemDC->image();
    }
    QSize probe() const { return chart->frame.m_MemDC->dc().textExtent(QStringLiteral("-999999")); }
    int axisRight() const { return chart->view().PlotRect.right; }
    // Rows of the label ticks right of the axis.
    std::vector<int> tickRows(platform::COLORREF colour = kAxis) const
    {
        std::vector<int> rows;
        const QImage& image = chart->frame.m_MemDC->image();
        for (int y = 0; y < chart->view().PaneRect.bottom; ++y)
            if (near(image.pixel(axisRight() + 3, y), colour, 10))
                rows.push_back(y);
        return rows;
    }
    QRect labelBox(int y, int rightExtra = 9) const
    {
        const int h = probe().height();
        return QRect(QPoint(axisRight() + 5, y - h / 2), QPoint(axisRight() + probe().width() + rightExtra - 1, y - h / 2 + h - 1));
    }
    QFont font() const { return chart->frame.m_FontList->front().font; }
};

TEST_F(FrameFixture, SmallRangesAreScaledAndStepDividedUntilTheGridFits)
{
    make();
    chart->view().PriceFormat.valueRecord.decimals = 2;
    const QImage& image = draw({10.37, 10.00});
    // t = 100, span 37, coarse step 30 refined to 6: labels at 10.02, 10.08, ... 10.32.
    const std::vector<int> expected = {41, 90, 138, 187, 236, 284};
    EXPECT_EQ(tickRows(), expected);
    const char16_t* texts[] = {u"10.32", u"10.26", u"10.20", u"10.14", u"10.08", u"10.02"};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(showsText(image, font(), texts[i], labelBox(expected[i]), dt::Right | dt::VCenter | dt::SingleLine,
                              kUpperLabel));
        bool grid = false; // a dotted row: some dot within any six pixels
        for (int x = axisRight() / 2; x < axisRight() / 2 + 6; ++x)
            grid = grid || near(image.pixel(x, expected[i]), 0x4F5C5D, 40);
        EXPECT_TRUE(grid);
    }
    EXPECT_EQ(chart->view().PlotRect, (plotrix::RectL{0, 0, 400 - probe().width() - 10, 300}));
}

TEST_F(FrameFixture, ADateLineIsReservedBesideAKLinePane)
{
    make();
    chart->frame.m_LineType = plotrix::DrawKLine::FrameWithDateLine;
    draw({20, 10});
    EXPECT_EQ(chart->view().PlotRect.bottom, 300 - probe().height() - 2);
}

TEST_F(FrameFixture, PricesBelowTenGetThreeDecimals)
{
    make();
    chart->view().PriceFormat.valueRecord.decimals = 2;
    const QImage& image = draw({9.5, 9.0});
    EXPECT_EQ(chart->view().PriceFormat.valueRecord.decimals, 3);
    const std::vector<int> rows = tickRows();
    ASSERT_FALSE(rows.empty());
    // The lowest label: the first multiple of the step above 9.0.
    EXPECT_TRUE(showsText(image, font(), u"9.100", labelBox(rows.back()), dt::Right | dt::VCenter | dt::SingleLine,
                          kUpperLabel));
}

TEST_F(FrameFixture, LargeRangesShowAScaleMarker)
{
    const struct {
        const char* language;
        double max;
        std::u16string marker;
    } cases[] = {{"1033", 35000000, u"X100"}, {"2052", 35000000, u"X100"}, {"2052", 3.5e10, u"X10万"}, {"1033", 3.5e10, u"X10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SCOPED_TRACE(c.max);
        make(c.language);
        const QImage& image = draw({c.max, 0});
        const QRect fill = platform::testing::colourBounds(image, QRect(axisRight(), 0, 400 - axisRight(), 300), kMarkerFill, 10);
        ASSERT_TRUE(fill.isValid());
        const QSize extent = chart->frame.m_MemDC->dc().textExtent(QString::fromStdU16String(c.marker));
        EXPECT_EQ(fill.left(), axisRight() + 3); // inside the frame at axisRight + 2
        EXPECT_EQ(fill.bottom(), 300 - 3);
        const QRect box(QPoint(axisRight() + 2, 300 - 1 - extent.height() - 2), QPoint(axisRight() + extent.width() + 5, 300 - 2));
        EXPECT_TRUE(showsText(image, font(), c.marker, box, dt::Center | dt::VCenter | dt::SingleLine, kMarkerText,
                              kMarkerFill));
    }
}

TEST_F(FrameFixture, LabelsCloserThanATextLineAreSkippedWithTheirGridLine)
{
    make();
    draw({37, 0});
    const std::vector<int> normal = tickRows();
    platform::LOGFONTW big = chart->frame.m_FontList->front().logFont;
    big.lfHeight = 70;
    chart->frame.m_FontList->front() = plotrix::makePaneFont(big);
    chart->frame.m_MemDC->dc().setFont(chart->frame.m_FontList->front().font);
    draw({37, 0});
    const std::vector<int> sparse = tickRows();
    const int gap = std::max(15, probe().height());
    ASSERT_GE(sparse.size(), 2u);
    EXPECT_LT(sparse.size(), normal.size());
    for (size_t i = 1; i < sparse.size(); ++i)
        EXPECT_GE(sparse[i] - sparse[i - 1], gap);
    // No grid row where a label was skipped.
    const QImage& image = chart->frame.m_MemDC->image();
    for (int y : normal)
        if (std::find(sparse.begin(), sparse.end(), y) == sparse.end()) {
            bool grid = false;
            for (int x = 0; x < axisRight() - 1; ++x)
                grid = grid || near(image.pixel(x, y), 0x4F5C5D, 30);
            EXPECT_FALSE(grid) << y;
        }
}

TEST_F(FrameFixture, NegativeValuesHaveTheirOwnColoursBelowTheZeroLine)
{
    make();
    const QImage& image = draw({30, -20});
    const std::vector<int> lower = tickRows(kLowerLabel);
    ASSERT_FALSE(lower.empty());
    // Zero sits at 300 - 20 / 50 x 300 = 180: the axis is green below it, dark red above.
    EXPECT_TRUE(near(image.pixel(axisRight(), 250), kLowerLabel, 10));
    EXPECT_TRUE(near(image.pixel(axisRight(), 100), kAxis, 10));
    for (int y : lower)
        EXPECT_GT(y, 180);
    // The tick's last pixel reaches into the box in the same colour: compare right of it.
    EXPECT_TRUE(showsText(image, font(), u"-10", labelBox(lower.front(), 10).adjusted(1, 0, 0, 0), dt::Right | dt::VCenter | dt::SingleLine,
                          kLowerLabel));
}

TEST_F(FrameFixture, MonthSeparatorsFollowTheBars)
{
    make();
    chart->frame.m_LineType = plotrix::DrawForeg::MonthLines;
    const QImage& image = draw({20, 0});
    // 40 trading days from March 1st: April starts at bar 21.
    const double slot = double(chart->view().PlotRect.width()) / 40;
    const int x = int(21 * slot);
    int dots = 0;
    for (int y = 0; y < 280; ++y)
        dots += near(image.pixel(x, y), 0x000055, 10);
    EXPECT_GT(dots, 60);
}

// Labels wider than the axis (index prices, volumes in the hundreds of thousands) are drawn in
// a narrowed font: at every font height their ink stays inside the label box, on the first
// paint and on the repaints that copy kept pictures.
TEST_F(FrameFixture, WideLabelsAreNarrowedIntoTheirBox)
{
    const plotrix::ValueRange ranges[] = {{18736.29, 15766.46}, {650000, 0}};
    // The default face, and a Chinese face name as saved skins carry it.
    for (const QString& face : {QStringLiteral("arial"), QStringLiteral("\u5b8b\u4f53")}) {
        for (int height : {12, 16, 20, 26}) {
            for (const plotrix::ValueRange& r : ranges) {
                make();
                platform::LOGFONTW lf = chart->frame.m_FontList->front().logFont;
                lf.lfHeight = height;
                platform::setFaceName(lf, face);
                chart->frame.m_FontList->front() = plotrix::makePaneFont(lf);
                chart->frame.m_MemDC->dc().setFont(chart->frame.m_FontList->front().font);
                chart->view().PriceFormat.valueRecord.decimals = 2;
                for (int paint = 1; paint <= 2; ++paint) {
                    const QImage& image = draw(r);
                    if (face == QLatin1String("arial") && height == 16 && r.Max == ranges[0].Max && paint == 1)
                        saveArtefact(image, "frame_wide_labels.png");
                    SCOPED_TRACE(testing::Message() << face.toStdString() << " height " << height << " max " << r.Max
                                                    << " paint " << paint);
                    const std::vector<int> rows = tickRows();
                    ASSERT_GE(rows.size(), 2u);
                    for (int y : rows) {
                        const QRect box = labelBox(y);
                        if (box.top() <= 0 || box.bottom() + 1 >= 300)
                            continue; // a tick without a label at the pane's edge
                        // Everything drawn about the label but the grid, the axis line and the
                        // tick: a label too wide for its box reaches over the axis or past the pane.
                        QRect ink;
                        for (int py = box.top() - 4; py <= box.bottom() + 4; ++py)
                            for (int px = axisRight() - 30; px < 400; ++px) {
                                const QRgb p = image.pixel(px, py);
                                const bool tick = py == y && px <= axisRight() + 5;
                                if (!tick && px != axisRight() && !near(p, 0x000000, 60) && !near(p, 0x4F5C5D, 40))
                                    ink |= QRect(px, py, 1, 1);
                            }
                        ASSERT_TRUE(ink.isValid()) << y;
                        EXPECT_LE(ink.right(), box.right()) << y;
                        EXPECT_GT(ink.left(), box.left()) << y; // not cut at the left
                    }
                }
            }
        }
    }
}

// From the second paint on, labels are copied from kept pictures and the axis line is written
// into the rows: every paint gives the first one's pixels, on both sides of zero, with the
// scale marker, and on a background that is a gradient (where nothing is copied).
TEST_F(FrameFixture, RepaintsGiveTheFirstPaintsPixels)
{
    const plotrix::ValueRange ranges[] = {{10.37, 10.00}, {20, -20}, {123456789, 100000}};
    for (bool gradient : {false, true}) {
        for (const plotrix::ValueRange& r : ranges) {
            make();
            if (gradient) {
                chart->frame.m_ColList->at(1).at(7) = 0x303030;
                chart->frame.RebuildPens();
            }
            chart->view().PriceFormat.valueRecord.decimals = 2;
            const QImage first = draw(r).copy();
            for (int paint = 2; paint <= 3; ++paint)
                EXPECT_EQ(draw(r), first) << r.Max << " paint " << paint << " gradient " << gradient;
        }
    }
}

} // namespace
