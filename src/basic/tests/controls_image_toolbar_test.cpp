/*
 * Checks the image toolbar with small picture files written to the scratch folder. SetImageLists
 * loads the normal, hot and disabled strips and returns how many it got. AddButton then refers to
 * a picture by its place in the strip and to a command by number, and a button reports that number
 * through a signal. Tips come from the bar's own table unless a tooltip control is attached that
 * has a tool for the button.
 */
#include "basic/controls/image_toolbar.h"
#include "basic/controls/tooltip_ctrl.h"

#include "platform/tests/gui_test_app.h"

#include <QAction>
#include <QDir>
#include <QToolButton>

#include <gtest/gtest.h>

using basic::Wn_ImageToolBar;
using platform::toQColor;

namespace {

class ImageToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        dir = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/toolbar";
        // The folder is shared by the tests, and each one writes the three files afresh.
        QDir().mkpath(dir);
        // Three 16 x 16 images: blue, with the mask colour in the top-left corner of the first.
        QImage strip(48, 16, QImage::Format_RGB32);
        // Blue all over first, then a square of 4 x 4 pixels in the mask colour over the corner of
        // image 0.
        strip.fill(Qt::blue);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                strip.setPixel(x, y, toQColor(Wn_ImageToolBar::kMaskColour).rgb());
        // The three files hold the same picture, so the tests tell the lists apart by their counts
        // and not by their look.
        for (const char* name : {"/normal.bmp", "/hot.bmp", "/disabled.bmp"})
            ASSERT_TRUE(strip.save(dir + name, "BMP"));
        bar = std::make_unique<Wn_ImageToolBar>();
    }
    QString file(const char* name) const { return dir + "/" + name; }
    QString dir;
    std::unique_ptr<Wn_ImageToolBar> bar;
};

} // namespace

TEST_F(ImageToolBarTest, ImageListsComeFromTheThreeFilesWithTheMaskColourTransparent)
{
    // The result is the number of lists loaded. The hot and disabled files exist, yet without the
    // normal one nothing is kept.
    EXPECT_EQ(bar->SetImageLists(16, 16, file("missing.bmp"), file("hot.bmp"), file("disabled.bmp")), 0);
    EXPECT_FALSE(bar->hasImages());
    EXPECT_EQ(bar->imageList(Wn_ImageToolBar::Hot).count(), 0) << "no lists without the normal one";

    // A missing disabled file costs just that list. Calling again with all three files then
    // completes the set.
    EXPECT_EQ(bar->SetImageLists(16, 16, file("normal.bmp"), file("hot.bmp"), file("missing.bmp")), 2);
    EXPECT_EQ(bar->SetImageLists(16, 16, file("normal.bmp"), file("hot.bmp"), file("disabled.bmp")), 3);
    EXPECT_TRUE(bar->hasImages());
    const auto& normal = bar->imageList(Wn_ImageToolBar::Normal);
    ASSERT_EQ(normal.count(), 3);
    // Pixel (2, 2) lies in the masked square and (8, 8) outside it. In image 1 the same point is x
    // 18 of the strip, which is blue and stays opaque.
    EXPECT_EQ(qAlpha(normal.image(0).pixel(2, 2)), 0) << "mask colour RGB(0, 255, 24) is transparent";
    EXPECT_EQ(normal.image(0).pixel(8, 8), QColor(Qt::blue).rgba());
    EXPECT_EQ(qAlpha(normal.image(1).pixel(2, 2)), 255);
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
}

TEST_F(ImageToolBarTest, ButtonsShowTextOnlyWithoutImagesAndSeparatorsComeFromABar)
{
    // Returns the number of entries after the call. Separators count too, so the next button gets
    // position 2.
    EXPECT_EQ(bar->AddButton(0, "Quote", 40001, "Open quotes"), 1);
    EXPECT_EQ(bar->AddButton(-1, "|", 0), 2);
    EXPECT_TRUE(bar->buttonAt(1)->isSeparator());
    auto* first = qobject_cast<QToolButton*>(bar->widgetForAction(bar->buttonAt(0)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "Quote");
    EXPECT_EQ(first->toolButtonStyle(), Qt::ToolButtonTextOnly);

    ASSERT_EQ(bar->SetImageLists(16, 16, file("normal.bmp"), file("hot.bmp"), file("disabled.bmp")), 3);
    // Picture 2 is the last of the three in the strip. It matches the button's position only by
    // way of the separator at position 1.
    EXPECT_EQ(bar->AddButton(2, "Chart", 40002, "Open a chart"), 3);
    EXPECT_TRUE(bar->buttonAt(2)->text().isEmpty()) << "a toolbar with images shows no text";
    EXPECT_FALSE(bar->buttonAt(2)->icon().isNull());
    EXPECT_FALSE(bar->buttonAt(0)->icon().isNull()) << "earlier buttons get their pictures too";
    EXPECT_EQ(bar->commandOf(bar->buttonAt(2)), 40002u);

    unsigned clicked = 0;
    QObject::connect(bar.get(), &Wn_ImageToolBar::commandTriggered, [&](unsigned id) { clicked = id; });
    // Triggers the action directly, so the command number has to arrive through the signal without
    // any mouse event.
    bar->buttonAt(2)->trigger();
    EXPECT_EQ(clicked, 40002u);
}

TEST_F(ImageToolBarTest, TooltipsAreAnsweredOnlyForCommandsThatHaveOne)
{
    bar->AddButton(0, "Quote", 40001, "Open quotes");
    bar->AddButton(1, "Chart", 40002);
    QString tip;
    ASSERT_TRUE(bar->OnGetInfoTip(40001, tip));
    EXPECT_EQ(tip, "Open quotes");
    // A known text beforehand shows that a refused request leaves the caller's string alone.
    tip = "unchanged";
    EXPECT_FALSE(bar->OnGetInfoTip(40002, tip));
    EXPECT_EQ(tip, "unchanged");
}

TEST_F(ImageToolBarTest, AToolTipControlHandedToTheBarSpeaksForTheButtonsItHasToolsFor)
{
    bar->AddButton(0, "Quote", 40001, "Open quotes");
    bar->AddButton(1, "Chart", 40002, "Open charts");
    bar->AddButton(2, "News", 40003);
    basic::ToolTipCtrl tips;
    tips.AddTool(bar->widgetForAction(bar->buttonAt(0)), "first");
    tips.AddTool(bar->widgetForAction(bar->buttonAt(2)), "old");
    // A second tool for the same widget replaces the first one, so three calls leave two tools and
    // "third" wins over "old".
    tips.AddTool(bar->widgetForAction(bar->buttonAt(2)), "third");
    EXPECT_EQ(tips.GetToolCount(), 2);
    bar->SetToolTips(&tips);
    EXPECT_TRUE(bar->testAttribute(Qt::WA_AlwaysShowToolTips));
    EXPECT_EQ(bar->tipOf(0), "first");
    EXPECT_EQ(bar->tipOf(1), "Open charts") << "no tool: the bar's own tip";
    EXPECT_EQ(bar->tipOf(2), "third");
    // A position past the last button gives an empty tip.
    EXPECT_EQ(bar->tipOf(7), "");
    // Detaching brings back the bar's own tips and clears the attribute that attaching had set.
    bar->SetToolTips(nullptr);
    EXPECT_EQ(bar->tipOf(0), "Open quotes");
    EXPECT_FALSE(bar->testAttribute(Qt::WA_AlwaysShowToolTips));
    // A tool that goes away leaves the control.
    bar.reset();
    // Destroying the bar destroys its buttons, and the control must drop the tools that pointed at
    // them.
    EXPECT_EQ(tips.GetToolCount(), 0);
}
