// Dialog 201: the label text it keeps, the choosers' answers, the label after OK, and how the
// dialog looks.
#include "linora/text_dialog.h"

#include "linora/library.h"
#include "linora/painters.h"

#include "platform/choosers.h"
#include "platform/dc.h"
#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

using namespace linora;

namespace {

// Finds the button by the object name that the dialog's constructor gave it, so the name must
// exist. The click runs the connected slot before it returns, so a test can check the result on
// its next line.
void clickButton(QDialog& d, const char* button) { d.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
QLineEdit* field(QDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("edit201")); }

// Builds a label record from zeroed memory, so the copied text is followed by zeros and needs no
// terminator of its own. The text must stay below the array's length, because the copy does no
// check.
TextLine label(const char16_t* text)
{
    TextLine t{};
    t.h.type = kText;
    t.h.state = kIdle;
    t.textColor = 0x0000FF;
    t.font.lfHeight = -12;
    platform::setFaceName(t.font, QStringLiteral("arial"));
    std::memcpy(t.text, text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
    return t;
}

platform::LOGFONTW bigFont()
{
    platform::LOGFONTW f{};
    f.lfHeight = -24;
    f.lfWeight = 700;
    platform::setFaceName(f, QStringLiteral("arial"));
    return f;
}

// Replaces both choosers for the lifetime of the object and puts the previous ones back at its
// end, so no test leaves its answers to the next. An empty optional stands for a chooser that was
// cancelled.
struct Choosers {
    Choosers(std::optional<platform::COLORREF> colour, std::optional<platform::LOGFONTW> font)
    {
        previousColour = platform::setColorChooser([colour](platform::COLORREF, QWidget*) { return colour; });
        // The lambda stores into this object through its captured pointer, so the object must stay
        // where it is while the chooser is installed.
        previousFont = platform::setFontChooser([this, font](const platform::LOGFONTW& initial, QWidget*) {
            offered = initial;
            return font;
        });
    }
    ~Choosers()
    {
        platform::setColorChooser(previousColour);
        platform::setFontChooser(previousFont);
    }
    platform::ColorChooser previousColour;
    platform::FontChooser previousFont;
    std::optional<platform::LOGFONTW> offered;
};

TEST(TextDialog, OkKeepsTheFirst49CharactersAndCancelNothing)
{
    platform::testing::ensureGuiApp();
    const TextLine before = label(u"old");
    TextDialog d(before);
    EXPECT_EQ(field(d)->text(), QStringLiteral("old"));
    // Two characters are swapped for two others, so the length stays 60. The 49 kept are the two
    // Chinese characters and 47 of the x's, which shows that the limit counts UTF-16 units and not
    // bytes.
    const QString sixty = QString(60, QLatin1Char('x')).replace(0, 2, QStringLiteral("点击"));
    field(d)->setText(sixty);
    clickButton(d, "button1");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(QString::fromUtf16(d.record().text), sixty.left(49));
    EXPECT_EQ(d.record().text[49], u'\0');

    TextDialog cancelled(before);
    field(cancelled)->setText(QStringLiteral("new"));
    clickButton(cancelled, "button2");
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // The typed text lives only in the edit field until OK, so after Cancel the record still
    // equals the original byte for byte.
    EXPECT_EQ(std::memcmp(&cancelled.record(), &before, sizeof before), 0);
}

TEST(TextDialog, TheChoosersEditTheCopyOnlyWhenTheyAreAnsweredWithOk)
{
    platform::testing::ensureGuiApp();
    const TextLine before = label(u"old");
    {
        // The inner block ends the declining choosers before the answering ones below are
        // installed.
        Choosers declined(std::nullopt, std::nullopt);
        TextDialog d(before);
        clickButton(d, "button202");
        clickButton(d, "button203");
        ASSERT_TRUE(declined.offered);
        EXPECT_EQ(std::memcmp(&*declined.offered, &before.font, sizeof before.font), 0) << "the chooser starts from the label's font";
        clickButton(d, "button1");
        EXPECT_EQ(d.record().textColor, before.textColor);
        EXPECT_EQ(std::memcmp(&d.record().font, &before.font, sizeof before.font), 0);
    }
    Choosers chosen(0x00FF00u, bigFont());
    // The chosen font goes into the dialog's own copy at once, even if Cancel follows. A caller
    // must therefore look at result() before it takes record().
    TextDialog chosenThenCancel(before);
    clickButton(chosenThenCancel, "button203");
    clickButton(chosenThenCancel, "button2");
    EXPECT_EQ(chosenThenCancel.result(), QDialog::Rejected) << "the caller keeps its own record";

    TextDialog d(before);
    clickButton(d, "button202");
    clickButton(d, "button203");
    clickButton(d, "button1");
    EXPECT_EQ(d.record().textColor, 0x00FF00u);
    EXPECT_EQ(d.record().font.lfHeight, -24);
    EXPECT_EQ(d.record().font.lfWeight, 700);
}

// Answers an edit request as a user of dialog 201 would: new text and font, OK. It notes
// whether the pass's DC still had the painter's clip while the dialog was open: the chart paints
// itself on that DC then.
class Edits : public LineDialogs {
public:
    platform::Dc* dc = nullptr;
    // Starts as true so that the check after the edit also fails when editText was never called.
    bool clipped = true;
    bool editLine(std::int32_t&, COLORREF&, void*) override { return false; }
    bool editText(TextLine& copy, void*) override
    {
        clipped = dc->painter().hasClipping();
        // Clears the whole array first: the 19 units copied next bring no terminator, and the rest
        // of a longer old text would otherwise remain.
        std::memset(copy.text, 0, sizeof copy.text);
        std::memcpy(copy.text, u"a much longer label", 19 * sizeof(char16_t));
        copy.font = bigFont();
        return true;
    }
};

// Paints a label, edits it through the replaced dialogs, then checks its extent, its region and
// the pixels of the new picture. The label comes from the shared library instance, so it is
// deleted again at the end.
TEST(TextDialog, AfterOkTheLabelsHitAreaAndPictureFollowTheNewTextExtent)
{
    platform::testing::ensureGuiApp();
    std::vector<BarRecord> bars;
    for (int i = 0; i < 50; ++i)
        bars.push_back({1, 2, 0.5, 1.5, 1'000'000 + 86'400LL * i});
    QImage image(600, 400, QImage::Format_RGB32);
    platform::Dc dc(&image);
    DrawContext c{};
    c.dc = &dc;
    c.plot = {0, 0, 600, 400};
    c.outer = c.plot;
    c.pitch = 10;
    c.bars = bars.data();
    c.count = int(bars.size());
    // The price range of 10 to 40 holds the anchor price 30 set below.
    c.top = 40;
    c.bottom = 10;

    Library& lib = Library::instance();
    lib.createLine(0);
    auto* t = static_cast<TextLine*>(lib.getInfo());
    ASSERT_NE(t, nullptr);
    const TextLine start = label(u"abcdef");
    std::memcpy(t->text, start.text, sizeof start.text);
    t->font = start.font;
    t->textColor = 0x0000FF;
    releaseResources(t); // fresh font and extent for the label's own text and font
    createResources(t);
    t->anchorTime = bars[5].time;
    t->anchorPrice = 30;
    t->h.state = kIdle;
    const auto paint = [&] {
        // A black ground removes the previous paint, so the red pixels counted at the end come
        // from the latest one.
        image.fill(Qt::black);
        c.message = WM_PAINT;
        c.x = c.y = -1;
        paintLine(c, t);
    };
    paint();
    paint(); // the idle label's region is built on the paint that finds its focus elsewhere
    const Mapping map(c);
    const QPoint at = map.pointOf(t->anchorTime, t->anchorPrice);
    // Taken before the edit, because the edit changes extentCx and the later checks need the old
    // right edge.
    const int oldRight = at.x() + t->extentCx;
    ASSERT_NE(regionOf(t->h), nullptr);

    Edits edits;
    edits.dc = &dc;
    setLineDialogs(&edits);
    t->h.state = kSelected;
    c.message = WM_DRAWLINE_EDIT;
    // Makes sure that a click 15 pixels into the label still falls on its old text.
    ASSERT_GT(t->extentCx, 16);
    c.x = at.x() + 15; // on the text, right of the move box
    c.y = at.y() + 4;
    paintLine(c, t);
    // The dialogs object is local to this test, so it is taken out again before it goes out of
    // scope.
    setLineDialogs(nullptr);
    EXPECT_FALSE(edits.clipped) << "the dialog opens after the painter's state is restored";
    EXPECT_EQ(t->h.state, kIdle);
    EXPECT_EQ(QString::fromUtf16(t->text), QStringLiteral("a much longer label"));
    const QFontMetrics big(platform::toQFont(bigFont()));
    EXPECT_EQ(t->extentCx, big.horizontalAdvance(QStringLiteral("a much longer label")));
    EXPECT_EQ(t->extentCy, big.height());
    // The new text must reach clearly past the old end, or the pixel count below would have no
    // strip to look at.
    ASSERT_GT(at.x() + t->extentCx, oldRight + 20);

    paint();
    paint();
    const PolygonRegion* region = regionOf(t->h);
    ASSERT_NE(region, nullptr);
    // Together the two checks bound the region's margin on the right: 3 pixels past the text is
    // inside, 7 pixels past it is outside.
    EXPECT_TRUE(region->contains(QPoint(at.x() + t->extentCx + 3, at.y() + t->extentCy + 3)));
    EXPECT_FALSE(region->contains(QPoint(at.x() + t->extentCx + 7, at.y())));
    int beyond = 0; // label pixels right of the old text's end
    // Scans only the strip that the old text did not reach. The label colour 0x0000FF is red in a
    // COLORREF, and the threshold of 100 lets partly covered edge pixels count while black ones do
    // not.
    for (int y = at.y(); y < at.y() + t->extentCy; ++y)
        for (int x = oldRight + 2; x < at.x() + t->extentCx; ++x)
            beyond += qRed(image.pixel(x, y)) > 100 ? 1 : 0;
    EXPECT_GT(beyond, 20);
    lib.deleteLine();
}

TEST(TextDialog, ScreenshotsInSimplifiedAndTraditionalChinese)
{
    platform::testing::ensureGuiApp();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(scratch)));
    // The language numbers for Simplified and Traditional Chinese.
    for (const char* language : {"2052", "1028"}) {
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        // The constructor reads all its captions, so the variable has to be set only while the
        // dialog is built.
        TextDialog d(label(u"点击可改变文字"));
        unsetenv("TESSEL_UI_LANGUAGE");
        d.show();
        EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(scratch) + QStringLiteral("/dialog201_%1.png").arg(QLatin1String(language))));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf16(std::string(language) == "2052" ? u"文字设置" : u"文字設定"));
    }
}

} // namespace
