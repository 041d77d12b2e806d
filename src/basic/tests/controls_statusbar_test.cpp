/*
 * Checks the pane layout and painting of a status bar. SetIndicators() lists the panes by id, then
 * SetPaneInfo() gives each index its style and width, and the rectangles follow from the size of
 * the bar. Colours are kept in separate records per pane: AddPaneColor() makes one and
 * SetPaneColor() changes one that exists. The painting test renders the bar and searches the image
 * for fill and text colours.
 */
#include "basic/controls/kt_statusbar.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <gtest/gtest.h>

#include <memory>

using namespace basic;
using platform::COLORREF;
using platform::rgb;
using platform::SysColor;
using platform::sysColor;
using platform::testing::colourBounds;
using platform::testing::near;

using namespace platform::testing::colours;

namespace {

// The main frame's panes: link states, notice, traffic, a stretched rotating text, clock.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        bar = std::make_unique<KT_StatusBar>();
        const std::vector<unsigned> ids{101, 102, 104, 103, 36000, 105};
        const int widths[] = {100, 100, 60, 120, 0, 70};
        bar->SetIndicators(ids);
        // Only index 4 stretches, so its width of 0 is no fixed share.
        for (int i = 0; i < 6; ++i)
            bar->SetPaneInfo(i, ids[std::size_t(i)], sbps::OwnerDraw | (i == 4 ? sbps::Stretch : 0), widths[i]);
        bar->resize(600, 26);
        bar->show();
    }
    QImage render()
    {
        QImage image(bar->size(), QImage::Format_RGB32);
        bar->render(&image);
        return image;
    }
    std::unique_ptr<KT_StatusBar> bar;
};

} // namespace

TEST_F(StatusBarTest, TheStretchedPaneTakesWhatTheOthersLeave)
{
    EXPECT_EQ(bar->CommandToIndex(36000), 4);
    EXPECT_EQ(bar->CommandToIndex(999), -1);
    // 596 inside the border, five gaps of 2, fixed panes 450.
    EXPECT_EQ(bar->GetItemRect(4).width(), 596 - 10 - 450);
    EXPECT_EQ(bar->GetItemRect(0), QRect(2, 2, 100, 22));
    // QRect::right() is the last pixel inside: 600 less the border of 2, less 1.
    EXPECT_EQ(bar->GetItemRect(5).right(), 597);

    bar->resize(800, 26);
    EXPECT_EQ(bar->GetItemRect(4).width(), 796 - 10 - 450);
    EXPECT_EQ(bar->GetItemRect(3).width(), 120);
    EXPECT_EQ(bar->GetItemRect(5).left(), 797 - 70 + 1);

    // Inside the border there are 296 pixels, while gaps and fixed panes need 460. The remainder
    // of -164 is held at 0.
    bar->resize(300, 26);
    EXPECT_EQ(bar->GetItemRect(4).width(), 0) << "never negative";
    // Index 6 is one past the last pane and gives an empty rectangle.
    EXPECT_TRUE(bar->GetItemRect(6).isEmpty());
}

TEST_F(StatusBarTest, PanesAreDrawnInTheirGradientAndTextColours)
{
    bar->AddPaneColor(0, kWhite, kRed, kBlack);
    bar->AddPaneColor(0, rgb(0, 255, 0), rgb(0, 255, 0), kWhite);  // a second record for pane 0 does not count
    bar->SetPaneText(0, "Quote: connected");
    bar->SetPaneText(2, "Notice");
    QImage image = render();

    const QRect pane = bar->GetItemRect(0).adjusted(1, 1, -1, -1);
    // Sampled near the right edge, clear of the left-aligned text. The tolerance allows for a
    // gradient whose first and last lines are not quite the pure end colours.
    EXPECT_TRUE(near(image.pixel(pane.right() - 2, pane.top()), kWhite, 14)) << "white at the top";
    EXPECT_TRUE(near(image.pixel(pane.right() - 2, pane.bottom()), kRed, 14)) << "red at the bottom";
    const QRect ink = colourBounds(image, pane, kBlack, 50);
    ASSERT_FALSE(ink.isEmpty()) << "black text";
    EXPECT_LE(ink.left() - pane.left(), 3) << "left-aligned";
    EXPECT_LE(std::abs((ink.top() - pane.top()) - (pane.bottom() - ink.bottom())), 4) << "vertically centred";

    const QRect plain = bar->GetItemRect(2).adjusted(1, 1, -1, -1);
    EXPECT_TRUE(near(image.pixel(plain.right() - 1, plain.top() + 1), sysColor(SysColor::Menu), 0))
        << "a pane without a record has the menu colour";
    EXPECT_FALSE(colourBounds(image, plain, sysColor(SysColor::WindowText), 50).isEmpty());

    // Equal end colours make the fill flat, so white found in the pane afterwards can only be
    // text.
    bar->SetPaneColor(0, rgb(0, 0, 0), rgb(0, 0, 0), kWhite);
    bar->SetPaneColor(3, kRed, kRed, kRed);  // no record: nothing happens
    EXPECT_EQ(bar->FindPaneColor(3), nullptr);
    image = render();
    EXPECT_TRUE(near(image.pixel(pane.right() - 2, pane.top()), 0, 0));
    EXPECT_TRUE(near(image.pixel(pane.right() - 2, pane.bottom()), 0, 0));
    EXPECT_FALSE(colourBounds(image, pane, kWhite, 50).isEmpty()) << "white text now";
    const QRect traffic = bar->GetItemRect(3).adjusted(1, 1, -1, -1);
    EXPECT_TRUE(near(image.pixel(traffic.center().x(), traffic.top() + 1), sysColor(SysColor::Menu), 0));
}
