/*
 * Drives FMenu and ViewMenu through their public calls and checks the results both as returned
 * values and as pixels of a menu painted into an image. The fixture ensures a GUI application
 * before each test body, because widgets and fonts depend on one. Each test builds its own menu,
 * fills it, then reads back identifiers, records or geometry. Pixel checks take an action's
 * rectangle from the menu and probe relative to it, so layout and painting have to agree.
 */
#include "basic/controls/view_menu.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace basic;
using platform::rgb;
using platform::SysColor;
using platform::sysColor;
using platform::testing::colourBounds;
using platform::testing::near;

namespace {

// Paints the menu without popping it up. The size must be settled first, since the image is
// created from it, and the black fill gives unpainted pixels a colour that none of the probes
// expects.
QImage renderMenu(QMenu& menu)
{
    menu.adjustSize();
    QImage image(menu.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    menu.render(&image);
    return image;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureGuiApp(); }
};

} // namespace

TEST_F(MenuTest, ItemsAreMeasuredByTheirTextAndTheIconColumn)
{
    FMenu menu;
    menu.AppendMenu(mf::String, 100, "Quote list");
    menu.AppendMenu(mf::Separator, 0);
    menu.AppendMenu(mf::String, 101, "Chart");
    menu.adjustSize();
    const QRect first = menu.actionGeometry(menu.actions().at(0));
    EXPECT_EQ(first.height(), 26);
    EXPECT_EQ(menu.actionGeometry(menu.actions().at(1)).height(), 4);
    EXPECT_EQ(menu.MeasureItem(false, "Quote list").width(),
              QFontMetrics(QGuiApplication::font()).horizontalAdvance("Quote list") + 52);
    // Only a lower bound holds here, because QMenu gives the items of a column the width of the
    // widest one.
    EXPECT_GE(first.width(), menu.MeasureItem(false, "Quote list").width());
    // Empty text does not follow the advance-plus-52 rule: it measures 26 wide, not 52.
    EXPECT_EQ(menu.MeasureItem(false, QString()), QSize(26, 26));
    EXPECT_EQ(menu.GetMenuItemID(1), 0u) << "separator";
    EXPECT_EQ(menu.GetMenuItemID(2), 101u);
    // Position 3 is one past the last of three items. The result differs from the separator's 0,
    // so callers can tell the two apart.
    EXPECT_EQ(menu.GetMenuItemID(3), 0xFFFFFFFFu);
}

TEST_F(MenuTest, WindowMenuImagesComeFromA20PixelStrip)
{
    ViewMenu menu;
    EXPECT_FALSE(menu.LoadImages("/nonexistent/window-menu.bmp"));
    EXPECT_EQ(menu.imageList().count(), 0);
    // TESSEL_TEST_SCRATCH has to name a writable place. The directory is created below because
    // QImage::save does not create missing ones.
    const QString file = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/window-menu.bmp";
    QDir().mkpath(QFileInfo(file).path());
    // 60 pixels cut into 20-pixel squares give the 3 images expected below.
    QImage strip(60, 20, QImage::Format_RGB32);
    strip.fill(Qt::white);
    ASSERT_TRUE(strip.save(file, "BMP"));
    ASSERT_TRUE(menu.LoadImages(file));
    EXPECT_EQ(menu.imageList().count(), 3);
    EXPECT_EQ(qAlpha(menu.imageList().image(0).pixel(0, 0)), 255) << "no colour is masked";
}

TEST_F(MenuTest, ItemColoursComeFromTheirRecordOrTheSystem)
{
    FMenu menu;
    menu.AppendMenu(mf::String, 100, "Green item");
    menu.AppendMenu(mf::String, 101, "Plain item");
    const _FMENUINFO never = menu.GetItemInfo(101);
    EXPECT_EQ(never.imageIndex, -1);
    EXPECT_EQ(never.separatorTo, -1);
    // The values are positional, so their order must match the struct. Each gradient has equal
    // start and end colours, which makes it flat and lets one probe near the right edge stand for
    // the whole fill.
    _FMENUINFO info{-1, int32_t(rgb(0, 160, 0)), int32_t(rgb(0, 160, 0)), int32_t(rgb(255, 0, 0)),
                    int32_t(rgb(0, 0, 200)), int32_t(rgb(0, 0, 200)), int32_t(rgb(255, 255, 0)), -1, -1};
    menu.SetItemInfo(100, info);
    menu.SetItemImage(100, 3);
    EXPECT_EQ(menu.GetItemInfo(100).backFrom, int32_t(rgb(0, 160, 0))) << "SetItemImage keeps the colours";
    EXPECT_EQ(menu.GetItemInfo(100).imageIndex, 3);

    QImage image = renderMenu(menu);
    const QRect green = menu.actionGeometry(menu.actions().at(0));
    const QRect plain = menu.actionGeometry(menu.actions().at(1));
    EXPECT_TRUE(near(image.pixel(1, green.center().y()), 0xFFFFFF)) << "icon column starts white";
    // Pixel 24 lies just short of the 26-pixel column's end, hence the tolerance: a linear run
    // from 255 to 204 is still at about 208 there.
    EXPECT_TRUE(near(image.pixel(24, green.center().y()), 0xCCCCCC, 12)) << "and ends light grey";
    EXPECT_TRUE(near(image.pixel(green.right() - 1, green.top() + 2), rgb(0, 160, 0)));
    // Skipping the first 26 pixels leaves out the icon column, and the tolerance of 60 admits
    // antialiased glyph edges.
    EXPECT_FALSE(colourBounds(image, green.adjusted(26, 0, 0, 0), rgb(255, 0, 0), 60).isEmpty()) << "red text";
    EXPECT_TRUE(near(image.pixel(plain.right() - 1, plain.top() + 2), sysColor(SysColor::Menu)));

    menu.setActiveAction(menu.actions().at(0));
    image = renderMenu(menu);
    EXPECT_TRUE(near(image.pixel(green.right() - 1, green.top() + 2), rgb(0, 0, 200))) << "selection gradient";
    EXPECT_TRUE(near(image.pixel(3, green.center().y()), rgb(0, 0, 200))) << "icon column of a selected item";
    EXPECT_FALSE(colourBounds(image, green.adjusted(26, 0, 0, 0), rgb(255, 255, 0), 60).isEmpty());
}

TEST_F(MenuTest, WindowMenuListsEachWindowOnceAndShowsNullWhenAllAreClosed)
{
    ViewMenu menu;
    auto quotes = std::make_unique<QWidget>();
    quotes->setWindowTitle("Quotes");
    auto chart = std::make_unique<QWidget>();
    chart->setWindowTitle("Chart");
    quotes->show();
    chart->show();
    const unsigned first = menu.NextCommandId();
    EXPECT_EQ(first, 0xC00001u);
    EXPECT_TRUE(menu.AddWindowItem(quotes.get(), first));
    // Refusal depends on the window, not on the text, which differs from the first entry's.
    EXPECT_FALSE(menu.AddItem("Quotes again", menu.NextCommandId(), quotes.get(), -1)) << "listed already";
    EXPECT_FALSE(menu.AddItem("No window", menu.NextCommandId(), nullptr, -1));
    EXPECT_FALSE(menu.AddItem("Bad id", 0xFFFFFFFFu, chart.get(), -1));
    EXPECT_TRUE(menu.AddItem("-", 0, nullptr, -1));
    const unsigned second = menu.NextCommandId();
    EXPECT_TRUE(menu.AddWindowItem(chart.get(), second, 2));
    EXPECT_EQ(menu.GetItemInfo(second).imageIndex, 2);
    // Quotes, the separator and Chart make three, so the refused calls left nothing behind.
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.itemOf(first)->text(), "Quotes");

    menu.RemoveClosedWindows();
    EXPECT_EQ(menu.GetMenuItemCount(), 3) << "open windows stay";

    // Covers both ways an entry goes stale: Chart is hidden but still exists, while Quotes is
    // destroyed and must be dropped without being touched.
    chart->hide();
    quotes.reset();
    menu.RemoveClosedWindows();
    EXPECT_EQ(menu.windowOf(second), nullptr);
    ASSERT_EQ(menu.GetMenuItemCount(), 1) << "only the separator is left";
    EXPECT_FALSE(menu.DeleteMenu(0)) << "separators have no identifier";
    // Deleting by position removes the separator, which leaves the menu empty; the next clean-up
    // then has to add the placeholder.
    EXPECT_TRUE(menu.DeleteMenuAt(0));
    menu.RemoveClosedWindows();
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    QAction* null = menu.actions().at(0);
    EXPECT_EQ(null->text(), "<NULL>");
    EXPECT_EQ(menu.GetMenuItemID(0), ViewMenu::kPlaceholderId);
    EXPECT_FALSE(null->isEnabled());

    const QImage image = renderMenu(menu);
    const QRect r = menu.actionGeometry(null);
    const QRect ink = colourBounds(image, r.adjusted(26, 0, 0, 0), sysColor(SysColor::GrayText), 30);
    ASSERT_FALSE(ink.isEmpty()) << "the placeholder is drawn in the grey-text colour";
    EXPECT_GE(ink.left(), r.left() + 26 + 5);

    // A new window clears the placeholder on the next clean-up once it is listed.
    chart->show();
    // Chart's earlier entry went with the clean-up, so it no longer counts as listed.
    menu.AddWindowItem(chart.get(), menu.NextCommandId());
    menu.RemoveClosedWindows();
    EXPECT_EQ(menu.itemOf(ViewMenu::kPlaceholderId), nullptr);
}

TEST_F(MenuTest, ChoosingAWindowItemBringsTheWindowBack)
{
    ViewMenu menu;
    QWidget window;
    window.setWindowTitle("Ticks");
    window.show();
    const unsigned id = menu.NextCommandId();
    ASSERT_TRUE(menu.AddWindowItem(&window, id));
    window.showMinimized();
    // Triggering the action stands in for a user's choice, with no popup needed.
    menu.itemOf(id)->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}
