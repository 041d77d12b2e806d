/*
 * Checks how an edition name, an interface language, registry values and bitmap files together
 * decide the buttons, captions and sizes of the toolbars. Most tests go through make(), which
 * builds a new window and configuration, and then read the result back from the toolbars' actions.
 * Registry values and bitmaps have to be in place before make() is called, and a change to them is
 * followed by another make(). The built-in button lists are also checked directly, without a
 * window.
 */
#include "frame_fixture.h"

#include "basic/ktregistry.h"
#include "tessel/frame/tool_bar_config.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

using namespace tessel;

namespace {

class ToolBarConfigTest : public FrameTest {
protected:
    // Creates the toolbars in a fresh window for a language and an edition.
    ToolBarConfig& make(std::uint16_t language, const char16_t* edition)
    {
        // On a repeated call the old window goes first, while the configuration created in it
        // still exists; at the end of a test the members go in the reverse order. References and
        // pointers from an earlier make() are invalid afterwards.
        window = std::make_unique<QMainWindow>();
        config = std::make_unique<ToolBarConfig>();
        config->programFolder = QString::fromStdString(programFolder_.string() + "/").toStdU16String();
        config->uiLanguage = language;
        config->editionName = edition;
        EXPECT_EQ(config->Create(window.get()), 1);
        return *config;
    }
    // Shows a separator as "|", so one comparison covers captions, order and grouping. Buttons
    // with images have empty captions and come out as empty strings.
    QStringList texts(ToolBarConfig::Bar bar) const
    {
        QStringList out;
        for (QAction* a : config->toolBar(bar)->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }
    // Leaves separators out, so its count can be lower than that of texts(): the market toolbar's
    // 8 entries with 2 separators give 6 commands.
    std::vector<unsigned> commands(ToolBarConfig::Bar bar) const
    {
        std::vector<unsigned> out;
        for (QAction* a : config->toolBar(bar)->actions())
            if (!a->isSeparator())
                out.push_back(config->toolBar(bar)->commandOf(a));
        return out;
    }
    // Stores the numbers as one binary value of 4 bytes each, so three commands take 12 bytes. A
    // count is written the same way, as a list of one.
    static void writeInts(const char16_t* name, std::vector<std::int32_t> values)
    {
        KtRegistry(u"Tessel\\Config").WriteBinary(name, values.data(), std::uint32_t(values.size() * 4));
    }

    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<ToolBarConfig> config;
};

// The market sizes include separators: 13 entries with 3 separators are 10 buttons, 8 with 2 are
// 6. An edition name that is empty or differs only in case gets the default lists.
TEST_F(ToolBarConfigTest, BuiltInButtonsFollowTheEdition)
{
    const struct {
        const char16_t* edition;
        std::size_t market;
        int separators;
        std::vector<std::int32_t> editionCommands;
    } cases[] = {
        {u"ZQ-Prime", 13, 3, {504, 500}},
        {u"RLX", 8, 2, {504, 500}},
        {u"PWB", 8, 2, {504, 33207, 500, 510}},
        {u"", 8, 2, {504, 500}},
        {u"zq-prime", 8, 2, {504, 500}},   // names compare exactly
    };
    for (const auto& c : cases) {
        const auto market = ToolBarConfig::builtInButtons(ToolBarConfig::Market, c.edition);
        EXPECT_EQ(market.size(), c.market) << QString::fromStdU16String(c.edition).toStdString();
        EXPECT_EQ(std::count_if(market.begin(), market.end(),
                                [](const ToolButton& b) { return b.text == ToolBarConfig::kSeparatorText; }),
                  c.separators);
        std::vector<std::int32_t> edition;
        for (const ToolButton& b : ToolBarConfig::builtInButtons(ToolBarConfig::Edition, c.edition))
            edition.push_back(b.commandId);
        EXPECT_EQ(edition, c.editionCommands);
    }
    EXPECT_EQ(ToolBarConfig::builtInButtons(ToolBarConfig::Main, u"RLX").size(), 10u);
}

TEST_F(ToolBarConfigTest, EditionToolbarInEnglishAndButtonSizesByLanguage)
{
    make(1033, u"PWB");
    EXPECT_EQ(texts(ToolBarConfig::Edition), (QStringList{"Layout", "SERVICE", "PWB", "Instructions"}));
    EXPECT_EQ(texts(ToolBarConfig::Market),
              (QStringList{"Fundamental Analysis", "|", "Distribution", "Ranking", "Global Index", "|", "Futures", "Futures T1"}));
    QString tip;
    EXPECT_TRUE(config->toolBar(ToolBarConfig::Edition)->OnGetInfoTip(510, tip));
    EXPECT_EQ(tip, "Instructions");

    // The languages 1028, 2052 and 3076 share the wide, low size; 5124 is not among them and gets
    // the same size as 1033.
    const struct {
        std::uint16_t language;
        QSize main, zoom;
    } sizes[] = {{1033, {48, 38}, {48, 38}}, {1028, {68, 27}, {68, 27}}, {2052, {68, 27}, {68, 27}},
                 {3076, {68, 27}, {68, 27}}, {5124, {48, 38}, {48, 38}}};
    for (const auto& s : sizes) {
        make(s.language, u"");
        EXPECT_EQ(config->buttonSize(ToolBarConfig::Main), s.main) << s.language;
        EXPECT_EQ(config->buttonSize(ToolBarConfig::Zoom), s.zoom) << s.language;
        // widgetForAction returns null for an action the toolbar does not show, so the pointer is
        // asserted before its width is read.
        auto* button = config->toolBar(ToolBarConfig::Main)->widgetForAction(config->toolBar(ToolBarConfig::Main)->buttonAt(0));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->minimumWidth(), s.main.width());
    }
}

TEST_F(ToolBarConfigTest, BitmapFolderAndTextsFollowTheLanguage)
{
    const struct {
        std::uint16_t language;
        const char* folder;
        QString text14;
    } cases[] = {{1028, "ToolBarBmp/TW/", "Selind首頁"},
                 {2052, "ToolBarBmp/CH/", "Selind首页"},
                 {3076, "ToolBarBmp/HK/", "Selind首頁"},
                 {1033, "ToolBarBmp/EM/", "RLX"}};
    for (const auto& c : cases) {
        make(c.language, u"RLX");
        EXPECT_TRUE(QString::fromStdU16String(config->GetBitmapFolder()).endsWith(QLatin1String(c.folder)));
        EXPECT_EQ(config->text(14), c.text14);
        // In the RLX edition the second button carries text 14, which in English is the edition's
        // own name. value(1) gives an empty string if the button is missing, so the test fails
        // here instead of reading past the list.
        EXPECT_EQ(texts(ToolBarConfig::Edition).value(1), c.text14);
    }
    // Traditional captions in traditional characters only, without a leading space.
    EXPECT_EQ(config->text(47, 3076), "程式下單");
    // The configuration is still the one from the loop's last pass, made for 1033, so it is the
    // language passed here that decides the text.
    EXPECT_EQ(config->text(47, 1028), "程式下單");
    EXPECT_EQ(config->text(31, 1028), "力道雷達");
}

TEST_F(ToolBarConfigTest, RegistryButtonsCountOnlyWhenEveryValueHasItsSize)
{
    // A count of 3 with 8 bytes of commands is ignored as a whole.
    writeInts(u"ToolBar1_Count", {3});
    writeInts(u"ToolBar1_ID", {32954, 32955});
    writeInts(u"ToolBar1_TIP", {20, 21, 22});
    writeInts(u"ToolBar1_IMG", {0, 1, 2});
    // A count of 0 does not empty the edition toolbar: it falls back to the built-in buttons, as
    // the check on 504 and 500 shows.
    writeInts(u"ToolBar2_Count", {0});
    make(1033, u"");
    EXPECT_EQ(commands(ToolBarConfig::Main).size(), 10u);
    EXPECT_EQ(commands(ToolBarConfig::Edition), (std::vector<unsigned>{504, 500}));

    // Only the commands are rewritten. The count, tips and images from above stay in the registry,
    // and with 12 bytes here all four values now agree on three buttons.
    writeInts(u"ToolBar1_ID", {32954, 32955, 33000});
    writeInts(u"ToolBar2_Count", {1});
    writeInts(u"ToolBar2_ID", {510});
    writeInts(u"ToolBar2_TIP", {37});
    writeInts(u"ToolBar2_IMG", {11});
    make(1033, u"");
    EXPECT_EQ(commands(ToolBarConfig::Main), (std::vector<unsigned>{32954, 32955, 33000}));
    EXPECT_EQ(texts(ToolBarConfig::Main), (QStringList{"Zoom in", "Zoom out", "Reset"}));
    EXPECT_EQ(texts(ToolBarConfig::Edition), QStringList{"Instructions"});
    // The market toolbar never comes from the registry.
    EXPECT_EQ(commands(ToolBarConfig::Market).size(), 6u);
}

TEST_F(ToolBarConfigTest, BitmapsGiveImageButtonsAndMissingOnesTextButtons)
{
    const QString folder = QString::fromStdString(programFolder_.string()) + "/ToolBarBmp/EM/";
    QDir().mkpath(folder);
    // The strip is 960 pixels wide and 38 high: 20 pictures at the English button size of 48 x 38,
    // which is the image count expected below.
    QImage strip(48 * 20, 38, QImage::Format_RGB32);
    strip.fill(Qt::darkCyan);
    ASSERT_TRUE(strip.save(folder + "1.bmp", "BMP"));
    make(1033, u"");
    basic::Wn_ImageToolBar* main = config->toolBar(ToolBarConfig::Main);
    EXPECT_TRUE(main->hasImages());
    EXPECT_EQ(main->imageList(basic::Wn_ImageToolBar::Normal).count(), 20);
    EXPECT_TRUE(main->buttonAt(0)->text().isEmpty());
    EXPECT_FALSE(main->buttonAt(0)->icon().isNull());
    // Only 1.bmp exists, and the main toolbar uses it. The choice between pictures and text is
    // made for each toolbar by itself, so the edition toolbar keeps its captions.
    EXPECT_FALSE(config->toolBar(ToolBarConfig::Edition)->hasImages());
    EXPECT_EQ(config->toolBar(ToolBarConfig::Edition)->buttonAt(0)->text(), "Layout");
}

} // namespace
