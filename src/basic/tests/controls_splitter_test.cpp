/*
 * Checks how a splitter lays out, draws and drags panes that are parted by six-pixel bars and
 * framed by a two-pixel border. The order of setup matters: the grid is created first, then the
 * views, then ideal and minimum sizes, which RecalcLayout() turns into geometry. Most layout,
 * drawing and drag checks share a fixture of three columns in 300 by 100 pixels, while the
 * remaining tests build grids of their own. Expected coordinates follow from the border and bar
 * widths.
 */
#include "basic/controls/kt_splitter.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QMouseEvent>

#include <memory>

#include <gtest/gtest.h>

using basic::KtSplitter;
using platform::COLORREF;
using platform::SysColor;
using platform::sysColor;
using platform::testing::near;

namespace {

class RecordingSplitter : public KtSplitter {
public:
    std::vector<QRect> bars;
    std::vector<QRect> borders;

protected:
    // Records the rectangle and passes the call on, so the rendered pixels are still those of the
    // base class. Calls without a dc are passed on but not recorded.
    void OnDrawSplitter(platform::Dc* dc, Part part, const QRect& r) override
    {
        if (dc && part == Part::Bar)
            bars.push_back(r);
        if (dc && part == Part::Border)
            borders.push_back(r);
        KtSplitter::OnDrawSplitter(dc, part, r);
    }
};

// buttons is what is held after the event: the left button for a press or drag, none for a
// release.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        owner = std::make_unique<RecordingSplitter>();
        RecordingSplitter& splitter = *owner;
        splitter.resize(300, 100);
        ASSERT_TRUE(splitter.CreateStatic(nullptr, 1, 3));
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(splitter.CreateView(0, c, new QWidget));
        // Column 2 gets no width of its own, since the last column takes whatever is left.
        splitter.SetColumnInfo(0, 80, 10);
        splitter.SetColumnInfo(1, 100, 10);
        splitter.show();  // resize events reach shown windows only
        splitter.RecalcLayout();
    }
    std::unique_ptr<RecordingSplitter> owner;
    RecordingSplitter& splitter() { return *owner; }
};

} // namespace

TEST_F(SplitterTest, PanesSitBetweenSixPixelBarsAndTheLastTakesTheRest)
{
    // Column 0 covers x 2 to 82, the bar runs to 88, column 1 to 188, the next bar to 194, and
    // column 2 gets 298 - 194 = 104. Two borders leave 96 of the height, but the bar spans all
    // 100.
    EXPECT_EQ(splitter().GetPane(0, 0)->geometry(), QRect(2, 2, 80, 96));
    EXPECT_EQ(splitter().GetPane(0, 1)->geometry(), QRect(88, 2, 100, 96));
    EXPECT_EQ(splitter().GetPane(0, 2)->geometry(), QRect(194, 2, 104, 96));
    EXPECT_EQ(splitter().columnBarRect(0), QRect(82, 0, 6, 100));

    // The extra 100 pixels go to the last column, 104 + 100 = 204, without a call to
    // RecalcLayout().
    splitter().resize(400, 100);
    int current = 0, minimum = 0;
    splitter().GetColumnInfo(2, current, minimum);
    EXPECT_EQ(current, 204);
    splitter().GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 80);
    EXPECT_EQ(minimum, 10);

    // A column given less than its minimum is hidden; its space goes to the next one.
    splitter().SetColumnInfo(1, 5, 10);
    splitter().RecalcLayout();
    EXPECT_FALSE(splitter().GetPane(0, 1)->isVisibleTo(&splitter()));
    // The hidden column gives up its width but not its bar: 88 + 6 = 94.
    EXPECT_EQ(splitter().GetPane(0, 2)->geometry().left(), 94);
}

TEST_F(SplitterTest, DrawsFlatMenuColouredBarsAndFramedBorders)
{
    QImage image(splitter().size(), QImage::Format_RGB32);
    // DrawWindowBackground without DrawChildren leaves the panes out, so the image holds only what
    // the splitter draws itself.
    splitter().render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    ASSERT_EQ(splitter().bars.size(), 2u);
    for (const QRect& bar : splitter().bars)
        EXPECT_EQ(bar.width(), 6);
    // The frame is the pane grown by two pixels on each side: 80 by 96 becomes 84 by 100.
    EXPECT_EQ(splitter().borders.front(), QRect(0, 0, 84, 100));
    const COLORREF menu = sysColor(SysColor::Menu);
    const COLORREF frame = sysColor(SysColor::WindowFrame);
    // With equal colours the ring checks below would prove nothing.
    ASSERT_NE(menu, frame);
    // The frames overlap the bar at 82 to 87. The first pane's ring takes 82 and 83, the next
    // pane's takes 86 and 87, so only 84 and 85 show the bar itself.
    EXPECT_TRUE(near(image.pixel(0, 50), menu, 0)) << "outer border ring";
    EXPECT_TRUE(near(image.pixel(1, 50), frame, 0)) << "inner border ring";
    EXPECT_TRUE(near(image.pixel(84, 50), menu, 0)) << "bar";
    EXPECT_TRUE(near(image.pixel(85, 50), menu, 0)) << "bar";
    EXPECT_TRUE(near(image.pixel(87, 50), frame, 0)) << "next pane's inner ring";
}

TEST_F(SplitterTest, DraggingABarResizesTheColumnBeforeIt)
{
    // The press hits the bar at 82 to 87 and the pointer travels 40 pixels, so column 0 grows from
    // 80 to 120 and the next pane moves from 88 to 128.
    sendMouse(&splitter(), QEvent::MouseButtonPress, QPoint(85, 50), Qt::LeftButton);
    sendMouse(&splitter(), QEvent::MouseMove, QPoint(125, 50), Qt::LeftButton);
    sendMouse(&splitter(), QEvent::MouseButtonRelease, QPoint(125, 50), Qt::NoButton);
    int current = 0, minimum = 0;
    splitter().GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 120);
    EXPECT_EQ(splitter().GetPane(0, 1)->geometry().left(), 128);

    // A press away from any bar changes nothing.
    sendMouse(&splitter(), QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    // This would also change the column if the earlier drag had outlived its release.
    sendMouse(&splitter(), QEvent::MouseMove, QPoint(10, 50), Qt::LeftButton);
    splitter().GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 120);
}

TEST(Splitter, GridIsMadeOnceWithinLimitsAndPanesAreIdentifiedByRowAndColumn)
{
    platform::testing::ensureGuiApp();
    KtSplitter splitter;
    // A refused size leaves the grid unmade, so the 2 by 2 call can still succeed; after that,
    // even a valid size is refused.
    EXPECT_FALSE(splitter.CreateStatic(nullptr, 0, 2));
    EXPECT_FALSE(splitter.CreateStatic(nullptr, 2, 17));
    ASSERT_TRUE(splitter.CreateStatic(nullptr, 2, 2));
    EXPECT_FALSE(splitter.CreateStatic(nullptr, 1, 1));
    // The offset 17 is row * 16 + column. With more than 16 columns, ids of neighbouring rows
    // would collide.
    EXPECT_EQ(splitter.IdFromRowCol(1, 1), 0xE900 + 17);
    QWidget* view = new QWidget;
    EXPECT_TRUE(splitter.CreateView(1, 0, view, QSize(50, 40)));
    // The refused widgets have the splitter as parent, so they are freed along with it.
    EXPECT_FALSE(splitter.CreateView(1, 0, new QWidget(&splitter)));
    EXPECT_FALSE(splitter.CreateView(2, 0, new QWidget(&splitter)));
    EXPECT_EQ(splitter.GetPane(1, 0), view);
    EXPECT_EQ(splitter.GetPane(0, 0), nullptr);
    EXPECT_EQ(splitter.GetPane(-1, 0), nullptr);
}

TEST(Splitter, RowsALayoutHidAtTheEndStayHiddenWhenTheSplitterGrows)
{
    // Six chart rows of which a layout shows four: the last two keep an ideal height of 0
    // below their minimum. However tall the splitter becomes, they stay hidden and the fourth
    // row reaches the bottom border.
    platform::testing::ensureGuiApp();
    KtSplitter splitter;
    splitter.resize(200, 300);
    ASSERT_TRUE(splitter.CreateStatic(nullptr, 6, 1));
    for (int r = 0; r < 6; ++r)
        ASSERT_TRUE(splitter.CreateView(r, 0, new QWidget));
    const int ideals[] = {120, 40, 40, 60, 0, 0};
    for (int r = 0; r < 6; ++r)
        splitter.SetRowInfo(r, ideals[r], 10);
    splitter.show();
    for (const int height : {300, 301, 420, 1200}) {
        splitter.resize(200, height);
        splitter.RecalcLayout();
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(splitter.GetPane(r, 0)->isVisibleTo(&splitter)) << r << " at " << height;
        for (int r = 4; r < 6; ++r)
            EXPECT_FALSE(splitter.GetPane(r, 0)->isVisibleTo(&splitter)) << r << " at " << height;
        // QRect::bottom() is the last pixel inside, so a pane that touches the two-pixel border
        // ends at height - 3. Hidden rows at the end therefore leave no bars behind, unlike a
        // hidden column between two shown ones.
        EXPECT_EQ(splitter.GetPane(3, 0)->geometry().bottom(), height - 3) << height;
        EXPECT_EQ(splitter.GetPane(0, 0)->height(), 120) << "the rows before keep their heights";
    }
    // Given room again, a hidden row comes back.
    splitter.SetRowInfo(4, 50, 10);
    splitter.RecalcLayout();
    EXPECT_TRUE(splitter.GetPane(4, 0)->isVisibleTo(&splitter));
    EXPECT_FALSE(splitter.GetPane(5, 0)->isVisibleTo(&splitter));
    EXPECT_EQ(splitter.GetPane(3, 0)->height(), 60);
    EXPECT_EQ(splitter.GetPane(4, 0)->geometry().bottom(), 1200 - 3);
}
