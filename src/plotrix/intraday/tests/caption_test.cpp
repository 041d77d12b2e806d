// The intraday caption: its items per language and quote, the price box at a limit, and a
// live repaint of only the stretch whose pieces changed.
#include "intraday_fixture.h"

#include "plotrix/intraday/drawtickcapbar.h"

#include <gtest/gtest.h>

using namespace intradaytest;
using panetest::showsText;
using plotrix::DrawTickCapBar;
namespace dt = platform::dt;

namespace {

using Fields = std::map<int, double>;

// A caption over a chart of ten traded minutes, prices with two decimals.
struct CaptionChart {
    // Declared before the bar, so it is built first and destroyed last: the bar works on resources
    // taken from this chart. The order also fixes the names in the tests' structured bindings.
    Chart chart;
    DrawTickCapBar bar;
    CaptionChart()
    {
        chart.load(minutes(240, 10), 9, kOpen + 9 * 60);
        // Attaching both wires and feeds the bar, so it has to follow the load. The bar's view is
        // the one shared by the master, which is why the decimals can be set through it.
        chart.attach(bar);
        bar.m_View->PriceFormat.valueRecord.decimals = 2;
    }
};

// The caption of a quote in a language: the items the bar built for it.
std::vector<std::u16string> caption(const char* language, const std::u16string& symbol, const Fields& fields,
                                    const std::u16string& status = u"")
{
    // Declared ahead of the chart, so the language is in place while the chart is built and drawn
    // and is given up after the chart is gone.
    panetest::UiLanguage ui(language);
    CaptionChart c;
    auto& [chart, bar] = c;
    chart.mainAux->symbol = symbol;
    chart.mainAux->name = u"名稱";
    chart.mainAux->status = status;
    chart.mainAux->fields = fields;
    // DrawPane builds the items from the quote, so every field must be set before it. The return
    // copies them out, as the bar ends with this function.
    bar.DrawPane(true);
    return bar.m_Items;
}

TEST(IntradayCaption, ItemsFollowTheQuoteAndTheLanguage)
{
    const Fields base = {{4, 10.5}, {5, 10.0}, {8, 12345.6}, {18, 0.5}, {19, 5.0}};
    // emplace leaves a key that is already there alone, so the case's own fields win over the
    // base. with({{18, 0}, {19, 1.5}}) keeps those two and takes 4, 5 and 8 from the base.
    const auto with = [&base](Fields extra) {
        for (const auto& [k, v] : base)
            extra.emplace(k, v);
        return extra;
    };
    struct Case {
        const char* language;
        std::u16string symbol;
        Fields fields;
        std::vector<std::u16string> items; // code, name, price, change, percent, volume, status, estimated
    };
    // What the rows pin down: field 52 adds the halt note to the name, 6 for rising and 4 for
    // falling. Volume 12345.6 is cut to 12345, and a volume that is not a number shows "--". A
    // zero change still gets a plus sign. The percent is read from field 19, not worked out, but
    // turns to "--%" when the reference price is 0. A last price of 0 empties everything after the
    // name. Symbol 999999 shows field 35 in place of the volume, 12.345 as 12.35, and "--" for -1;
    // 2800 shows neither.
    const Case cases[] = {
        {"2052", u"1101", with({{52, 6}}), {u"1101", u"名稱(暂缓-趋涨)", u"10.50", u"+0.50", u"(5.00%)", u"总量:12345", u"", u""}},
        {"2052", u"1101", with({{52, 4}}), {u"1101", u"名稱(暂缓-趋跌)", u"10.50", u"+0.50", u"(5.00%)", u"总量:12345", u"", u""}},
        {"1033", u"1101", with({{52, 6}}), {u"1101", u"名稱(Halted-Rising)", u"10.50", u"+0.50", u"(5.00%)", u"Vol:12345", u"", u""}},
        {"1028", u"1101", with({{18, 0}, {19, 1.5}}), {u"1101", u"名稱", u"10.50", u"+0.00", u"(1.50%)", u"總量:12345", u"", u""}},
        {"2052", u"1101", with({{5, 0}, {18, -0.25}, {8, nan()}}),
         {u"1101", u"名稱", u"10.50", u"-0.25", u"(--%)", u"总量:--", u"", u""}},
        {"2052", u"1101", with({{4, 0}}), {u"1101", u"名稱", u"", u"", u"", u"", u"", u""}},
        {"2052", u"999999", with({{35, 12.345}}), {u"999999", u"名稱", u"10.50", u"+0.50", u"(5.00%)", u"", u"", u"预估量:12.35亿"}},
        {"1033", u"999999", with({{35, -1}}), {u"999999", u"名稱", u"10.50", u"+0.50", u"(5.00%)", u"", u"", u"Estimated Volume:--"}},
        {"2052", u"2800", with({}), {u"2800", u"名稱", u"10.50", u"+0.50", u"(5.00%)", u"", u"", u""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caption(c.language, c.symbol, c.fields), c.items) << c.language << " " << c.items[1].size();
}

TEST(IntradayCaption, APriceAtTheUpperLimitIsBoxedAndTheStatusLosesItsColon)
{
    CaptionChart c;
    auto& [chart, bar] = c;
    chart.mainAux->status = u"Halted::";
    // The last price equals field 43, the upper limit, which is what turns the price into a filled
    // box.
    chart.mainAux->fields = {{4, 11.0}, {5, 10.0}, {18, 1.0}, {19, 10.0}, {43, 11.0}, {44, 9.0}};
    bar.DrawPane(true);
    const QImage& image = chart.main.m_MemDC->image();
    platform::Dc& dc = chart.main.m_MemDC->dc();
    const plotrix::RectL cell = *chart.main.m_CellGrid->cell(0, 0);
    // The left-hand pieces follow one another with gaps of five pixels, starting five from the
    // cell's edge. If the code is 30 wide and the name 40, the price starts at left + 5 + 30 + 5 +
    // 40 + 5 = left + 85. The widths are measured after drawing, in the font the memory Dc then
    // holds.
    const int x = cell.left + 5 + dc.textExtent(QStringLiteral("1101")).width() + 5 + dc.textExtent(QStringLiteral("Demo")).width() + 5;
    const int w2 = dc.textExtent(QStringLiteral("11.00")).width();
    const auto& colours = *chart.main.m_ColList;
    EXPECT_TRUE(platform::testing::near(image.pixel(x, cell.top + 2), colours.at(3).at(1)));
    // The box reaches past the measured text width and almost to the bottom of the cell, so this
    // corner is fill and not glyph.
    EXPECT_TRUE(platform::testing::near(image.pixel(x + w2 + 1, cell.bottom - 2), colours.at(3).at(1)));
    const QSize extent = dc.textExtent(QStringLiteral("11.00"));
    EXPECT_TRUE(showsText(image, dc.font(), u"11.00", QRect(x, cell.top + 5, extent.width() + 2, extent.height()),
                          dt::Left | dt::SingleLine, colours.at(0).at(3), colours.at(3).at(1)));
    const int ws = dc.textExtent(QStringLiteral("Halted:")).width();
    // The status is placed from the right edge, five pixels in, so its position does not depend on
    // the pieces at the left. One of the two colons is dropped before measuring, as a second one
    // would shift the start.
    const QRect status(cell.right - ws - 5, cell.top + 5, ws + 2, dc.textExtent(QStringLiteral("Halted:")).height());
    EXPECT_TRUE(showsText(image, dc.font(), u"Halted:", status, dt::Left | dt::SingleLine, colours.at(6).at(4), 0,
                          status.adjusted(0, 0, -2, 0)));
}

// A live repaint gives the pixels a whole paint gives, changes nothing outside the stretch it
// returns, and keeps that stretch to the pieces that changed.
TEST(IntradayCaption, ALiveRepaintRedrawsOnlyTheChangedStretchWithTheWholePaintsPixels)
{
    // The starting quote of every case, with the last price between the limits, so the price
    // begins unboxed.
    const Fields quote = {{4, 10.5}, {5, 10.0}, {8, 12345}, {18, 0.5}, {19, 5.0}, {43, 11.0}, {44, 9.0}};
    struct Case {
        const char* what;
        Fields fields;
        std::u16string status;
        bool narrow; // the stretch leaves most of the strip alone
    };
    // In the wide case the price grows from five characters to six and the volume from five digits
    // to nine, so the pieces after the price move. That stretch is exempt from the width check.
    const Case cases[] = {
        {"nothing changed", quote, u"Trading", true},
        {"volume only", {{4, 10.5}, {5, 10.0}, {8, 12346}, {18, 0.5}, {19, 5.0}, {43, 11.0}, {44, 9.0}}, u"Trading", true},
        {"price, same width", {{4, 10.6}, {5, 10.0}, {8, 12346}, {18, 0.6}, {19, 6.0}, {43, 11.0}, {44, 9.0}}, u"Trading", true},
        {"falls: colours change", {{4, 9.5}, {5, 10.0}, {8, 12346}, {18, -0.5}, {19, -5.0}, {43, 11.0}, {44, 9.0}}, u"Trading", true},
        {"wider price moves the rest", {{4, 100.5}, {5, 10.0}, {8, 123456789}, {18, 90.5}, {19, 905.0}, {43, 110.0}, {44, 9.0}}, u"Trading", false},
        {"upper limit boxes the price", {{4, 11.0}, {5, 10.0}, {8, 12346}, {18, 1.0}, {19, 10.0}, {43, 11.0}, {44, 9.0}}, u"Trading", true},
        {"status at the right", quote, u"Halted", true},
    };
    for (const Case& c : cases) {
        CaptionChart captioned;
        auto& [chart, bar] = captioned;
        chart.mainAux->status = u"Trading";
        chart.mainAux->fields = quote;
        // Gives DrawChanged its starting state: a full paint of the old quote, against which it
        // finds the changed pieces.
        bar.DrawPane(true);
        const QImage& image = chart.main.m_MemDC->image();
        // A real copy is needed: image refers to the memory image that DrawChanged is about to
        // paint on.
        const QImage before = image.copy();
        const QRect cell = chart.main.m_CellGrid->cell(0, 0)->toQRect();

        chart.mainAux->fields = c.fields;
        chart.mainAux->status = c.status;
        // Repaints in the memory image and returns the rectangle that a caller then copies to the
        // window. Anything altered outside it would never reach the screen.
        const QRect stretch = bar.DrawChanged();
        const QImage live = image.copy();
        // The full paint goes over the same image with the same quote, so any pixel the live
        // repaint left stale or misplaced shows up as a difference.
        bar.DrawPane(true);
        EXPECT_EQ(live, image) << c.what << ": not the whole paint's pixels";
        const QRect changed = changedArea(before, live);
        // Uniting with the stretch must not enlarge it. Written this way the check also holds when
        // nothing changed, where QRect::contains would answer false for a null rectangle.
        EXPECT_EQ(changed | stretch, stretch) << c.what << ": changed outside the stretch";
        EXPECT_EQ(stretch & cell, stretch) << c.what;
        if (changed.isEmpty()) {
            // A quote that alters no pixel must not cost a copy to the window either.
            EXPECT_TRUE(stretch.isEmpty()) << c.what << ": nothing to repaint";
        } else if (c.narrow) {
            EXPECT_LT(stretch.width(), cell.width() / 3) << c.what;
        }
    }
}

} // namespace

// A name in one script with a note in another ("大盘指数(Halted-Falling)") is drawn whole, as a
// plain text out: the descender of its "g" is not cut at the line height of the caption's font.
TEST(IntradayCaption, AMixedScriptNameKeepsItsDescenders)
{
    panetest::UiLanguage ui("1033");
    CaptionChart c;
    auto& [chart, bar] = c;
    chart.mainAux->symbol = u"999999";
    chart.mainAux->name = u"大盘指数";
    // The 4 in field 52 appends the Latin note to the Chinese name, which is what mixes the two
    // scripts in one item.
    chart.mainAux->fields = {{4, 10.5}, {5, 10.0}, {18, 0.5}, {19, 5.0}, {52, 4}};
    bar.DrawPane(true);
    // Stops here if the item is not the mixed text, since comparing pixels of another string would
    // prove nothing about descenders.
    ASSERT_EQ(bar.m_Items[1], u"大盘指数(Halted-Falling)");
    const QImage& image = chart.main.m_MemDC->image();
    platform::Dc& dc = chart.main.m_MemDC->dc();
    const plotrix::RectL cell = *chart.main.m_CellGrid->cell(0, 0);
    const QString name = QString::fromStdU16String(bar.m_Items[1]);
    // The name starts after the code, with the same five-pixel margin and gap as the other
    // captions.
    const int x = cell.left + 5 + dc.textExtent(QStringLiteral("999999")).width() + 5;
    const int w = dc.textExtent(name).width();
    // Unclipped: the same text in a rectangle reaching to the cell's bottom frame.
    const QRect whole = plotrix::ltrb(x, cell.top + 5, x + w + 2, cell.bottom - 1);
    // The compared area is the whole rectangle, down to just above the frame, so rows below the
    // font's line height count as well.
    EXPECT_TRUE(showsText(image, dc.font(), bar.m_Items[1], whole, dt::Left | dt::SingleLine, chart.main.m_ColList->at(6).at(1), 0,
                          whole))
        << "the name's lowest pixels are cut";
    saveArtefact(image.copy(cell.toQRect()), "intraday-caption-mixed-name.png");
}
