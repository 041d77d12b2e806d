// The chart palette: default colours, pens and brushes, and saving and loading colours and
// fonts through the skin container.

#include "chart_fixture.h"

#include "plotrix/common/colfontfile.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace panetest;
using plotrix::ColFontFile;

namespace {

// Fixed file names in one directory: a second run, or a second case using the same name, writes
// over the earlier file. The directory is created here when it does not exist yet.
std::u16string scratch(const char* name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    return (dir + "/" + name).toStdU16String();
}

// A file that does not load comes back as an empty vector, so the caller must assert the size
// before it reads at fixed offsets. The bytes are copied out because `file` ends with this
// function.
std::vector<uint8_t> payloadOf(const std::u16string& path)
{
    ColFontFile file;
    if (!file.Load(path))
        return {};
    return {file.Payload().begin(), file.Payload().end()};
}

TEST(PanePalette, DefaultGroupsPensAndBrushes)
{
    Chart chart;
    const plotrix::ColorGroups& colours = *chart.frame.m_ColList;
    ASSERT_EQ(colours.size(), 7u);
    // These sizes add up to 44, the colour count that the save and load tests below rely on.
    const size_t sizes[] = {4, 8, 8, 9, 3, 4, 8};
    for (size_t g = 0; g < 7; ++g)
        EXPECT_EQ(colours[g].size(), sizes[g]) << g;
    const plotrix::PenGroups& pens = *chart.frame.m_PenList;
    ASSERT_EQ(pens.size(), 7u);
    ASSERT_EQ(pens[3].size(), 16u);
    EXPECT_EQ(pens[0].size(), 4u);
    // The grid pens: dotted, 2 pixels, in the zero-line, grid and below-zero colours.
    const struct {
        // Group 3 has nine colours but sixteen pens. The rows here cover the last seven of them,
        // indices 9 to 15.
        int pen, width;
        Qt::PenStyle style;
        platform::COLORREF colour;
    } extra[] = {{9, 2, Qt::DotLine, 0xFFFFFF}, {10, 2, Qt::DotLine, 0x4F5C5D}, {11, 2, Qt::DotLine, 0x32AA32},
                 {12, 1, Qt::DotLine, 0x000055}, {13, 2, Qt::SolidLine, 0x000055}, {14, 1, Qt::DotLine, 0x4F5C5D},
                 {15, 1, Qt::DotLine, 0xFFFFFF}};
    for (const auto& e : extra) {
        SCOPED_TRACE(e.pen);
        const QPen& pen = pens[3][size_t(e.pen)];
        EXPECT_EQ(pen.width(), e.width);
        EXPECT_EQ(pen.style(), e.style);
        EXPECT_EQ(platform::fromQColor(pen.color()), e.colour);
    }
    const plotrix::BrushList& brushes = *chart.frame.m_BrushList;
    ASSERT_EQ(brushes.size(), 3u);
    // A COLORREF keeps red in its low byte, so 0x0000FF is red and 0x00FF00 is green.
    EXPECT_EQ(platform::fromQColor(brushes[0].color()), 0x0000FFu);
    EXPECT_EQ(platform::fromQColor(brushes[1].color()), 0x00FF00u);
    EXPECT_EQ(platform::fromQColor(brushes[2].color()), 0x000000u);
    EXPECT_EQ(chart.frame.m_FontList->size(), 2u);
}

TEST(PanePalette, TheDefaultPaletteSavesAs44ColoursAndTwoFonts)
{
    Chart chart;
    const std::u16string path = scratch("default.cf");
    ASSERT_TRUE(chart.frame.SaveColFont(path));
    const std::vector<uint8_t> payload = payloadOf(path);
    // 4 bytes of colour count, 44 * 4 = 176 of colours, 4 of font count and 2 * 92 = 184 of
    // LOGFONTW records make 368.
    ASSERT_EQ(payload.size(), 368u);
    int32_t n = 0, f = 0;
    std::memcpy(&n, payload.data(), 4);
    // The font count follows the colours at offset 4 + 176 = 180, and the first font record starts
    // at 184.
    std::memcpy(&f, payload.data() + 4 + 4 * 44, 4);
    EXPECT_EQ(n, 44);
    EXPECT_EQ(f, 2);
    platform::LOGFONTW first;
    std::memcpy(&first, payload.data() + 8 + 4 * 44, sizeof first);
    EXPECT_EQ(first.lfHeight, 16);
    EXPECT_EQ(platform::faceNameOf(first), QStringLiteral("arial"));
}

TEST(PanePalette, ASavedPaletteLoadsBackIntoTheSameEntriesFromAnyPane)
{
    Chart chart;
    plotrix::ColorGroups& colours = *chart.frame.m_ColList;
    // Gives all 44 entries different colours, so a swapped or shifted entry shows up. The largest
    // is 44 * 0x010203 = 0x2C5884: no byte carries into the next and the top byte stays zero.
    int k = 0;
    for (auto& group : colours)
        for (auto& c : group)
            c = platform::COLORREF(0x010203 * ++k);
    (*chart.frame.m_FontList)[0].logFont.lfHeight = 20;
    // A copy, since `colours` refers to the live groups that the reset and the load change.
    const plotrix::ColorGroups saved = colours;
    const std::u16string path = scratch("edited.cf");
    ASSERT_TRUE(chart.kline.SaveColFont(path)); // a pane that shares the groups
    const int textHeight = chart.frame.m_TextHeight;

    // Without a reset between saving and loading, the comparisons below would pass even if the
    // load did nothing.
    chart.frame.SetDefaultColors();
    chart.frame.RebuildPens();
    ASSERT_TRUE(chart.date.LoadColFont(path));
    EXPECT_EQ(colours, saved);
    EXPECT_EQ(platform::fromQColor((*chart.frame.m_PenList)[6][7].color()), saved[6][7]); // pens rebuilt
    EXPECT_EQ(platform::fromQColor((*chart.frame.m_BrushList)[1].color()), saved[1][3]);
    EXPECT_EQ((*chart.frame.m_FontList)[0].logFont.lfHeight, 20);
    EXPECT_EQ(chart.frame.m_TextHeight, textHeight); // measured once, at creation
}

TEST(PanePalette, APayloadThatCannotBeAppliedWholeChangesNothing)
{
    Chart chart;
    const plotrix::ColorGroups colours = *chart.frame.m_ColList;
    const auto fontCount = chart.frame.m_FontList->size();
    // Builds a payload by hand: colour count, colours, declared font count, fonts. The declared
    // and the real number of fonts are separate arguments so that a case can make them disagree.
    const auto build = [](int32_t n, int32_t declaredFonts, int32_t fonts, platform::LOGFONTW font = {}) {
        std::vector<uint8_t> bytes;
        plotrix::appendBytes(bytes, n);
        for (int32_t i = 0; i < n; ++i)
            plotrix::appendBytes(bytes, uint32_t(0x123456));
        plotrix::appendBytes(bytes, declaredFonts);
        for (int32_t i = 0; i < fonts; ++i)
            plotrix::appendBytes(bytes, font);
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"43 colours", build(43, 1, 1)},
        {"no font", build(44, 0, 0)},
        {"more fonts declared than given", build(44, 3, 2)},
        {"fewer fonts declared than given", build(44, 1, 2)},
        {"colour count past the end", build(44, 1, 1)},
        // A width whose times 100 leaves int, and a height taller than a font can be.
        {"a font 21474837 pixels wide", build(44, 1, 1, [] { platform::LOGFONTW lf; lf.lfWidth = 21474837; return lf; }())},
        {"a font INT_MIN pixels high", build(44, 1, 1, [] { platform::LOGFONTW lf; lf.lfHeight = INT32_MIN; return lf; }())},
    };
    // The cases share one chart, so anything a refused payload left behind would also show in the
    // cases after it.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::vector<uint8_t> payload = cases[i].payload;
        // Index 4 is the "colour count past the end" row, so the table's order matters. 127
        // colours would need 508 bytes, while the whole payload has 4 + 176 + 4 + 92 = 276.
        if (i == 4)
            payload[0] = 0x7F; // N = 127 with 44 colours present
        const std::u16string path = scratch("bad.cf");
        ASSERT_TRUE(ColFontFile::Save(path, payload));
        EXPECT_FALSE(chart.frame.LoadColFont(path));
        EXPECT_EQ(*chart.frame.m_ColList, colours);
        EXPECT_EQ(chart.frame.m_FontList->size(), fontCount);
    }
    EXPECT_FALSE(chart.frame.LoadColFont(scratch("missing.cf")));

    // More than 44 colours: the first 44 are applied.
    const std::u16string path = scratch("wide.cf");
    // The font count comes after all 50 colours, so the load has to step over the six surplus ones
    // to find it. Entry [6][7] is the 44th and last, and the font list shrinks from two to the one
    // given.
    ASSERT_TRUE(ColFontFile::Save(path, build(50, 1, 1)));
    ASSERT_TRUE(chart.frame.LoadColFont(path));
    EXPECT_EQ((*chart.frame.m_ColList)[6][7], 0x123456u);
    EXPECT_EQ(chart.frame.m_FontList->size(), 1u);
}

} // namespace
