// The toolbar pictures drawn at build time into the program folder: every strip in every
// language at its size, each picture inked on the mask colour without a fringe, and the
// toolbars of the main window and of a chart window showing them.
#include "../caption_layout.h"
#include "platform/tests/gui_test_app.h"
#include "tessel/frame/tool_bar_texts.h"
#include "tessel/views/chart_func_toolbar_texts.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/views/chart_func_bar.h"

#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>

using tessel::ToolBarConfig;

namespace {

QString programFolder()
{
    return QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + QLatin1Char('/');
}

// Renders the widget into the scratch folder for viewing; no expectation here reads the picture
// back.
void save(QWidget& w, const char* name)
{
    w.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + QLatin1Char('/') + name);
}

} // namespace

// Runs the layout functions themselves over both text tables, with no strip read, so a text that
// is too long is found by its language and wording.
TEST(ToolbarPictures, EveryCaptionShowsWholeOnItsPictureInEachLanguage)
{
    // Font metrics need a running GUI application.
    platform::testing::ensureGuiApp();
    // The caption's room: under the icon of a 48 x 38 English picture, beside the icon of a
    // 68 x 27 Chinese one.
    const struct {
        const char* language;
        const char16_t* KtTextRow::*text;
        // The room repeats the drawing tool's own sums: 48 - 2 = 46 wide in English, 68 - 18 - 5 =
        // 45 in Chinese. A change of icon size or margin there has to be made here too.
        int width, height;
    } languages[] = {{"English", &KtTextRow::english, 48 - 2, 38},
                     {"simplified", &KtTextRow::simplified, 68 - 18 - 5, 27},
                     {"traditional", &KtTextRow::traditional, 68 - 18 - 5, 27}};
    std::vector<const KtTextRow*> rows;
    for (const KtTextRow& r : tessel::kToolBarButtonTexts)
        rows.push_back(&r);
    for (const KtTextRow& r : tessel::kChartToolBarTexts)
        rows.push_back(&r);
    for (const auto& l : languages)
        for (const KtTextRow* row : rows) {
            const QString text = QString::fromUtf16(row->*l.text).trimmed();
            const bool english = l.text == &KtTextRow::english;
            const CaptionLayout laid = english ? LayOutCaption(text, l.width) : LayOutChineseCaption(text, l.width, l.height);
            SCOPED_TRACE(std::string(l.language) + " " + text.toStdString());
            ASSERT_FALSE(laid.lines.isEmpty());
            EXPECT_LE(laid.lines.size(), 2);
            EXPECT_GE(laid.font.pixelSize(), 9);
            EXPECT_LE(int(laid.lines.size()) * QFontMetrics(laid.font).height(), l.height);
            for (const QString& line : laid.lines)
                EXPECT_LE(QFontMetrics(laid.font).horizontalAdvance(line), l.width);
            // A break at a space drops it, a break after a slash or between Chinese characters
            // drops nothing, so both joins are tried: "Buy/" and "Sell" match "Buy/Sell" only
            // without the space. An elided caption matches neither.
            QString joined = laid.lines.join(QLatin1Char(' '));
            if (joined != text)
                joined = laid.lines.join(QString());
            EXPECT_EQ(joined, text) << "nothing cut";
        }
}

// Reads the finished strips back from the program folder, so the drawing tool must have run first.
// The counts repeat the lengths of its picture lists and change with them.
TEST(ToolbarPictures, EveryStripIsThereAtItsSizeWithEachPictureInkedOnTheMask)
{
    const struct {
        const char* names[3];
        int count;
    } strips[] = {
        {{"1.bmp", "11.bmp", "1111.bmp"}, 20},      {{"2.bmp", "22.bmp", "2222.bmp"}, 12},
        {{"3.bmp", "33.bmp", "3333.bmp"}, 20},      {{"zoom-1.bmp", "zoom-2.bmp", "zoom-4.bmp"}, 2},
        {{"LogIn-1.bmp", "LogIn-2.bmp", "LogIn-4.bmp"}, 1}, {{"4.bmp", "44.bmp", "4444.bmp"}, 11},
        {{"5.bmp", "55.bmp", "5555.bmp"}, 5},       {{"6.bmp", "66.bmp", "6666.bmp"}, 13},
    };
    const QRgb mask = qRgb(0, 255, 24);
    for (const char* language : {"EM", "CH", "TW", "HK"}) {
        const bool english = QLatin1String(language) == QLatin1String("EM");
        for (const auto& s : strips) {
            const QSize picture = english ? QSize(48, 38) : QSize(68, 27);
            for (const char* name : s.names) {
                const QString file = programFolder() + "ToolBarBmp/" + language + "/" + name;
                const QImage strip(file);
                // Stops before the pixel loops, which would read outside a missing or wrongly
                // sized strip.
                ASSERT_FALSE(strip.isNull()) << file.toStdString();
                // For 20 pictures this is 960 x 38 in English and 1360 x 27 in Chinese.
                ASSERT_EQ(strip.size(), QSize(picture.width() * s.count, picture.height())) << file.toStdString();
                for (int i = 0; i < s.count; ++i) {
                    int inked = 0, masked = 0, fringe = 0;
                    for (int y = 0; y < picture.height(); ++y)
                        for (int x = i * picture.width(); x < (i + 1) * picture.width(); ++x) {
                            // The alpha bits are set so that the comparison with the opaque mask
                            // rests on colour alone.
                            const QRgb c = strip.pixel(x, y) | 0xFF000000u;
                            // The mask is tested first because it also meets the fringe limits. A
                            // fringe would be ink blended into it: one fifth of the normal ink
                            // (46, 52, 54) gives about (9, 214, 30).
                            if (c == mask)
                                ++masked;
                            else if (qGreen(c) > 200 && qRed(c) < 100 && qBlue(c) < 100)
                                ++fringe;
                            else
                                ++inked;
                        }
                    EXPECT_GT(inked, 20) << file.toStdString() << " picture " << i;
                    // A third is 608 pixels of an English picture and 612 of a Chinese one; a
                    // filled background would fail here.
                    EXPECT_GT(masked, picture.width() * picture.height() / 3) << file.toStdString() << " picture " << i;
                    EXPECT_EQ(fringe, 0) << file.toStdString() << " picture " << i;
                }
            }
        }
    }
}

// Loads the strips through the real toolbars, once per language; the pass with 1033 saves its
// pictures as English, the other as Chinese.
TEST(ToolbarPictures, TheMainWindowsAndTheChartWindowsToolbarsShowThem)
{
    platform::testing::ensureGuiApp();
    for (std::uint16_t language : {std::uint16_t(1033), std::uint16_t(1028)}) {
        QMainWindow window;
        ToolBarConfig bars;
        bars.programFolder = programFolder().toStdU16String();
        bars.uiLanguage = language;
        bars.editionName = u"Demo";
        ASSERT_EQ(bars.Create(&window), 1);
        for (ToolBarConfig::Bar b : {ToolBarConfig::Main, ToolBarConfig::Edition, ToolBarConfig::Market,
                                     ToolBarConfig::Zoom, ToolBarConfig::Link}) {
            EXPECT_TRUE(bars.toolBar(b)->hasImages()) << int(b);
            // A disabled strip with fewer or more pictures than the normal one would leave image
            // indexes out of step.
            EXPECT_EQ(bars.toolBar(b)->imageList(basic::Wn_ImageToolBar::Disabled).count(),
                      bars.toolBar(b)->imageList(basic::Wn_ImageToolBar::Normal).count());
        }
        tessel::ChartFuncBar func;
        func.programFolder = programFolder().toStdU16String();
        func.uiLanguage = language;
        QMainWindow chart;
        ASSERT_TRUE(func.Create(&chart));
        for (tessel::ChartFuncBar::Bar b :
             {tessel::ChartFuncBar::ToolBar, tessel::ChartFuncBar::StyleBar, tessel::ChartFuncBar::PeriodBar})
            EXPECT_TRUE(func.toolBar(b)->hasImages()) << int(b);
        window.resize(1280, 160);
        window.show();
        chart.resize(1000, 140);
        chart.show();
        // The language goes into the names, or the second pass would overwrite the first.
        save(window, language == 1033 ? "toolbars_english.png" : "toolbars_chinese.png");
        save(chart, language == 1033 ? "chart_bars_english.png" : "chart_bars_chinese.png");
    }
}
