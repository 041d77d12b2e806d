// The library's records, defaults and texts through its operations, and the rubber band's
// colour on a chart background.
#include "linora/library.h"

#include "linora/handles.h"

#include "platform/dc.h"
#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace linora;

namespace {

// Sets the interface language for its scope. The end removes the variable and does not bring back
// an earlier value, so two of these must not be nested.
struct UiLanguage {
    explicit UiLanguage(const char* id) { setenv("TESSEL_UI_LANGUAGE", id, 1); }
    ~UiLanguage() { unsetenv("TESSEL_UI_LANGUAGE"); }
};

// The library is one instance for the whole process, so each test ends by deleting the current
// line and putting back width 1, colour 0xFF0000 and kind 0, which later tests expect to find.
struct LibraryTest : ::testing::Test {
    void SetUp() override { platform::testing::ensureGuiApp(); }
    void TearDown() override
    {
        lib.deleteLine();
        lib.setWidthCol(1, 0xFF0000);
        lib.setTypeCol(0, 0);
    }
    Library& lib = Library::instance();
};

// A 200 x 100 chart of ten flat bars at `price`, the plot's top at `top`, painted into an image,
// and the messages the chart sends the library at a point.
struct FlatChart {
    FlatChart(Library& library, double price, double top, QColor background) : lib(library)
    {
        // Ten bars at a pitch of 20 fill the 200 pixels exactly; the first bar's centre is at x =
        // 10.
        for (int i = 0; i < 10; ++i)
            bars.push_back({price, price, price, price, 1000 + i});
        image.fill(background);
        c.dc = &dc;
        c.plot = c.outer = {0, 0, 200, 100};
        c.pitch = 20;
        // Taken after the last push_back, since growing the vector would move the bars.
        c.bars = bars.data();
        c.count = 10;
        c.top = top;
        c.bottom = 0;
        // Right and bottom lie before left and top: an empty record, so what a test finds there
        // was added by the painters.
        c.drawn = {0, 0, -1, -1};
    }
    // The context points to this object's own bars and DC, and the DC to its image; a copy would
    // point into the original.
    FlatChart(const FlatChart&) = delete;
    FlatChart& operator=(const FlatChart&) = delete;

    // Sets x and y for every message because storing a point overwrites them. The rest of the
    // context carries over, so the drawn rectangle is kept between messages. Returns the cursor
    // kind.
    int send(std::uint32_t message, int x, int y)
    {
        c.message = message;
        c.x = x;
        c.y = y;
        return lib.drawLine(&c);
    }

    Library& lib;
    std::vector<BarRecord> bars;
    QImage image{200, 100, QImage::Format_RGB32};
    // Declared after the image it paints on, so it is built later and destroyed first.
    platform::Dc dc{&image};
    DrawContext c{};
};

TEST_F(LibraryTest, ANewArrowLineHasItsTypeSizeStateAndTheDefaults)
{
    // The tool index counts from 0 and the record's type from 1, so index 4 makes type 5.
    lib.createLine(4);
    auto* l = static_cast<Line*>(lib.getInfo());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(lib.getInfoSize(), 96);
    EXPECT_EQ(l->h.type, 5u);
    EXPECT_EQ(l->h.state, kPlacing);
    EXPECT_EQ(l->h.ready, 1);
    EXPECT_EQ(l->width, 1);
    EXPECT_EQ(l->color, 0xFF0000u);
    EXPECT_NE(Handles::process().get<Pen>(l->hPen), nullptr);
    EXPECT_EQ(l->grabX, -1);
    EXPECT_EQ(l->rb[0], -1);
    // The line has not been painted, so it has no hit region yet and deleting it gives back
    // exactly one handle.
    const std::size_t before = Handles::process().live();
    lib.deleteLine();
    EXPECT_EQ(lib.getInfo(), nullptr);
    EXPECT_EQ(lib.getInfoSize(), 0);
    EXPECT_EQ(Handles::process().live(), before - 1) << "the pen goes with the line";
}

TEST_F(LibraryTest, EveryToolMakesARecordOfItsSizeAndOutOfRangeMakesNone)
{
    // Records are stored and restored as raw bytes, as the restoring test does, so a changed size
    // would no longer match data already stored.
    const int sizes[] = {256, 96, 96, 96, 96, 168, 168, 344, 512};
    for (int i = 0; i < 9; ++i) {
        lib.createLine(i);
        EXPECT_EQ(lib.getInfoSize(), sizes[i]) << i;
        EXPECT_EQ(static_cast<LineHeader*>(lib.getInfo())->type, std::uint32_t(i + 1));
        lib.deleteLine();
    }
    lib.createLine(2);
    void* kept = lib.getInfo();
    lib.createLine(9);
    lib.createLine(-1);
    EXPECT_EQ(lib.getInfo(), kept) << "an index outside 0..8 leaves the current line";
    // Only detaches the record: it stays alive, can be set again below, and is freed by the
    // teardown.
    lib.setInfo(nullptr);
    EXPECT_EQ(lib.getInfoSize(), 0);
    lib.setInfo(kept);
    EXPECT_EQ(lib.getInfoSize(), 96);
}

TEST_F(LibraryTest, ANewTextSaysHowToChangeItInTheUiLanguage)
{
    struct Case {
        const char* language;
        const char16_t* text;
    };
    // 1031 stands for a language without a text of its own, which falls back to English.
    for (const Case c : {Case{"1033", u"Click to change the text"}, Case{"2052", u"点击可改变文字"},
                         Case{"1028", u"點擊可改變文字"}, Case{"1031", u"Click to change the text"}}) {
        UiLanguage ui(c.language);
        lib.createLine(0);
        auto* t = static_cast<TextLine*>(lib.getInfo());
        EXPECT_EQ(std::u16string(t->text), std::u16string(c.text)) << c.language;
        EXPECT_EQ(t->focusX, -1);
        // The text is already measured when the record is made, before any paint.
        EXPECT_GT(t->extentCx, 0);
        EXPECT_EQ(QString::fromUtf16(t->font.lfFaceName), QStringLiteral("arial"));
        EXPECT_EQ(t->font.lfHeight, 16);
        EXPECT_EQ(t->font.lfCharSet, 100);
        lib.deleteLine();
    }
    // Needed again because each pass of the loop removed the variable at its end.
    UiLanguage chinese("2052");
    EXPECT_EQ(std::u16string(lib.getLineName(7)), u"江恩线");
    EXPECT_EQ(std::u16string(lib.getLineName(8)), u"黄金分割线");
    EXPECT_EQ(lib.getLineName(9), nullptr);
}

TEST_F(LibraryTest, RestoringAStoredRecordClearsItsHandlesAndMakesFreshOnes)
{
    lib.createLine(1);
    auto* made = static_cast<Line*>(lib.getInfo());
    made->time1 = 1234;
    made->h.hRgn = 77;
    std::vector<std::uint8_t> stored(96);
    // The copy has to be made before deleteLine, which ends the record's life.
    std::memcpy(stored.data(), made, 96);
    lib.deleteLine();

    // A stored record from another run carries stale ids in its slots.
    stored[4] = 0x55;
    stored[10] = 1;
    auto* restored = static_cast<Line*>(lib.initDrawRes(stored.data()));
    ASSERT_NE(restored, nullptr);
    // The slots are cleared in the caller's buffer itself, so the bytes handed in must be
    // writable.
    EXPECT_EQ(stored[4] | stored[5] | stored[6] | stored[7], 0);
    EXPECT_EQ(stored[10], 0);
    EXPECT_EQ(lib.getInfo(), restored);
    EXPECT_EQ(restored->time1, 1234);
    EXPECT_EQ(restored->h.ready, 1);
    EXPECT_NE(Handles::process().get<Pen>(restored->hPen), nullptr);

    // SetInfo on a ready record creates nothing.
    const std::size_t live = Handles::process().live();
    lib.setInfo(restored);
    EXPECT_EQ(Handles::process().live(), live);

    // Just the four type bytes exist here, so a type outside 1 to 9 has to be refused before
    // anything behind them is read.
    std::uint32_t badType = 12;
    EXPECT_EQ(lib.initDrawRes(&badType), nullptr);
}

TEST_F(LibraryTest, DefaultsAreKeptForNewLines)
{
    lib.setWidthCol(3, 0x00FF00);
    std::int32_t width = 0;
    COLORREF color = 0;
    lib.getWidthCol(&width, &color);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(color, 0x00FF00u);
    lib.createLine(2);
    EXPECT_EQ(static_cast<Line*>(lib.getInfo())->width, 3);
    lib.deleteLine();

    platform::LOGFONTW font{};
    font.lfHeight = 22;
    platform::setFaceName(font, QStringLiteral("Noto Sans"));
    lib.setFont(font, 0x0000FF);
    platform::LOGFONTW back{};
    lib.getFont(&back, &color);
    // Compares every byte, which works because both structures start zeroed, including the unused
    // end of the face name.
    EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0);
    EXPECT_EQ(color, 0x0000FFu);
    lib.createLine(0);
    EXPECT_EQ(static_cast<TextLine*>(lib.getInfo())->textColor, 0x0000FFu);
    lib.setFont(Library::instance().defaults().font, 0);
}

TEST_F(LibraryTest, ARubberBandShowsTheLineColourOnTheChartBackground)
{
    // COLORREF keeps red in its lowest byte and the image's pixels keep it in the highest, so the
    // same red reads 0x0000FF here and 0xFF0000 in the pixel checks.
    constexpr COLORREF kPureRed = 0x0000FF, kCyan = 0xFFFF00;
    EXPECT_EQ(lib.rubberBandColor(kPureRed), kPureRed) << "kind 0: the line colour unchanged";
    lib.setTypeCol(1, 0x000000);
    // NOT-XOR shows the inverse of pen XOR background. On black, a cyan pen 0xFFFF00 gives the
    // inverse 0x0000FF, the red wanted.
    EXPECT_EQ(lib.rubberBandColor(kPureRed), kCyan);

    // Placed on a black chart, the red line's rubber band shows red.
    FlatChart chart(lib, 1, 2, Qt::black);
    QImage& image = chart.image;
    const DrawContext& c = chart.c;
    const auto send = [&](std::uint32_t message, int x, int y) { return chart.send(message, x, y); };
    lib.setWidthCol(1, kPureRed);
    lib.createLine(1);
    // No first point is set yet, so this move draws nothing and just answers the placing cursor.
    EXPECT_EQ(send(WM_MOUSEMOVE, 10, 50), 3);
    // The click lies on the first bar's centre and at price 1, halfway down, so mapping it to bar
    // and price and back keeps it at (10, 50).
    EXPECT_EQ(send(WM_LBUTTONUP, 10, 50), 3);
    EXPECT_EQ(send(WM_MOUSEMOVE, 150, 50), 3);
    EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFF, 0xFF0000u) << "red on screen";
    EXPECT_LE(c.drawn.left, 10);
    EXPECT_GE(c.drawn.right, 150);
    EXPECT_EQ(send(WM_MOUSEMOVE, 150, 90), 3);
    EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFF, 0x000000u) << "the old band erased";
    // 70 of the band's 140 columns in, it has dropped half of 40 rows: y = 50 + 20 = 70. At column
    // 100 it is near row 76, well clear of the old band.
    EXPECT_EQ(image.pixel(80, 70) & 0xFFFFFF, 0xFF0000u) << "the new band, from (10, 50) to (150, 90)";

    // Kind 0: NOT-XOR of red on black shows cyan.
    lib.setTypeCol(0, 0);
    lib.deleteLine();
    lib.createLine(1);
    // Deleting the record does not remove its band from the image, and a second NOT-XOR over it
    // would mix the two.
    image.fill(Qt::black);
    send(WM_LBUTTONUP, 10, 50);
    send(WM_MOUSEMOVE, 150, 50);
    EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFF, 0x00FFFFu);
}

TEST_F(LibraryTest, ATextInTheChartsBackgroundColourIsDrawnInTheOppositeOne)
{
    // The default text colour is black: on the black chart it would not show at all.
    for (const COLORREF background : {COLORREF(0x000000), COLORREF(0xFFFFFF)}) {
        FlatChart chart(lib, 1, 2, platform::toQColor(background));
        QImage& image = chart.image;
        lib.setTypeCol(0, background);
        lib.setFont(lib.defaults().font, background);
        lib.createLine(0);
        // One click places a text, where a line needs two.
        chart.send(WM_LBUTTONUP, 20, 20);
        ASSERT_EQ(static_cast<TextLine*>(lib.getInfo())->h.state, kIdle);
        image.fill(platform::toQColor(background)); // the placing's focus frame gone: the text alone
        chart.send(WM_PAINT, -1, -1);
        int ink = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                ink += (image.pixel(x, y) & 0xFFFFFF) == (background ^ 0xFFFFFF);
        // Only pixels in the exact opposite colour were counted, so blended glyph edges are left
        // out and the bound can stay low.
        EXPECT_GT(ink, 20) << std::hex << background;
        lib.deleteLine();
    }
    lib.setFont(lib.defaults().font, 0);
    // The background is still white here, from the loop's last pass.
    EXPECT_EQ(lib.labelColor(0x0000FF), 0x0000FFu) << "any other colour stays";
}

TEST_F(LibraryTest, AFibonacciLineShowsOnThePaintRightAfterItsLastClick)
{
    // Price 100 lies at y = 50, so the clicks at 20 and 80 fall at prices 160 and 40.
    FlatChart chart(lib, 100, 200, Qt::black);
    QImage& image = chart.image;
    const auto send = [&](std::uint32_t message, int x, int y) { return chart.send(message, x, y); };
    lib.setTypeCol(1, 0x000000);
    lib.setWidthCol(1, 0x800000); // dark blue, the default line colour
    lib.createLine(8);
    ASSERT_EQ(static_cast<LineHeader*>(lib.getInfo())->type, 9u);
    send(WM_LBUTTONUP, 50, 20);   // the base line
    send(WM_MOUSEMOVE, 50, 80);
    send(WM_LBUTTONUP, 50, 80);   // the 100% line: placed
    // The chart repaints at once, before any further mouse message.
    image.fill(Qt::black);
    // PointPainter::run() skips painting a line that is not idle while a band is remembered, so
    // the last click must have left the state idle for the lines to appear.
    send(WM_PAINT, -1, -1);
    // Counts a row's pixels in the line colour: COLORREF 0x800000 reads 0x000080 in the image.
    const auto blue = [&](int y) {
        int n = 0;
        for (int x = 0; x < 200; ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0x000080u;
        return n;
    };
    EXPECT_EQ(static_cast<FibonacciLine*>(lib.getInfo())->l.rb[1], -1) << "no band left over";
    // The neighbouring rows allow for a pixel lost in the trip through the price. No other level
    // can be mistaken for these two: the nearest lie at about 34 and 68.
    EXPECT_GT(blue(20) + blue(21) + blue(19), 100) << "the base line across the plot";
    EXPECT_GT(blue(80) + blue(79) + blue(81), 100) << "the 100% line across the plot";
    // The labels at the left edge are white on the black chart, not dark blue.
    int white = 0;
    // The dark blue has a grey value of only 20, so neither the base line nor the level crossing
    // this area counts as white.
    for (int y = 20; y < 36; ++y)
        for (int x = 0; x < 40; ++x)
            white += qGray(image.pixel(x, y)) > 200;
    EXPECT_GT(white, 10) << "the base line's label";
    // The variable must name a writable directory, or the test fails here; the picture is for
    // looking at, the checks are above.
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(scratch)));
    EXPECT_TRUE(image.scaled(600, 300).save(QString::fromLocal8Bit(scratch) + QStringLiteral("/fibonacci_on_black.png")));
}

TEST_F(LibraryTest, ALabelTooDarkOrTooBrightForTheBackgroundTakesTheOppositeColour)
{
    // COLORREF is 0x00BBGGRR.
    const struct {
        COLORREF background, color, shown;
    } cases[] = {
        {0x000000, 0x800000, 0xFFFFFF}, // dark blue on black
        {0x000000, 0xFF0000, 0xFFFFFF}, // blue on black
        {0x000000, 0x0000FF, 0x0000FF}, // red on black stays
        {0x000000, 0x00FF00, 0x00FF00}, // green on black stays
        {0xFFFFFF, 0x00FFFF, 0x000000}, // yellow on white
        {0xFFFFFF, 0x800000, 0x800000}, // dark blue on white stays
        {0x412708, 0x412708, 0xBED8F7}, // the background itself
    };
    for (const auto& c : cases) {
        lib.setTypeCol(1, c.background);
        // The replacement is the inverse of the background, not of the label's colour: dark blue
        // on black becomes 0xFFFFFF, not 0x7FFFFF. For the last case, 0x412708 inverts to
        // 0xBED8F7.
        EXPECT_EQ(lib.labelColor(c.color), c.shown) << std::hex << c.background << " " << c.color;
    }
}

} // namespace
