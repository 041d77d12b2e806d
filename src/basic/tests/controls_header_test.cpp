/*
 * Checks the header control by setting drawing records, rendering it into an image and reading
 * single pixels. A record says which columns an item or group caption covers and in which of the
 * header's levels it lies. The fixture gives five equal items in a header of two 20 pixel levels,
 * so the expected places can be worked out by hand. Records are looked up again, drawn, and
 * ignored once custom drawing is off. One test drags an item's edge with the mouse instead.
 */
#include "basic/controls/kt_headerctrl.h"
#include "controls_header_record.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace basic;
using platform::COLORREF;
using platform::rgb;
using platform::testing::near;

using namespace platform::testing::colours;

namespace {


using basic::testing::headerRecord;

// Five items of 80 pixels fill the width of 400 exactly: item i covers x from 80 * i to 80 * i +
// 79. With the height of 40, a record of two rows gets 20 pixels for each.
class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        header = std::make_unique<KtHeaderCtrl>();
        for (int i = 0; i < 5; ++i)
            header->InsertItem(i, QString("Col %1").arg(i), 80);
        header->headerHeight = 40;
        header->customDraw = true;
        header->resize(400, 40);
    }
    QImage render()
    {
        QImage image(header->size(), QImage::Format_RGB32);
        header->render(&image);
        return image;
    }
    std::unique_ptr<KtHeaderCtrl> header;
};

} // namespace

TEST_F(HeaderTest, RecordsAreKeptInColumnOrderForItemsThatExist)
{
    // Items 0 to 4 exist, so a first column of 5 is the first value too large, and -1 on the next
    // line is just too small.
    EXPECT_FALSE(header->SetItem(headerRecord(5, 5, 2, 0, 0, kDarkGreen, kDarkGreen))) << "firstColumn equal to the count";
    EXPECT_FALSE(header->SetItem(headerRecord(0, -1, 2, 0, 0, kDarkGreen, kDarkGreen)));
    // Column 3 is set before column 1 on purpose: the positions checked below show that the
    // records are sorted and not kept in order of arrival.
    ASSERT_TRUE(header->SetItem(headerRecord(3, 3, 2, 0, 0, kDarkGreen, kDarkGreen)));
    ASSERT_TRUE(header->SetItem(headerRecord(1, 1, 2, 0, 0, kBlue, kBlue)));
    ASSERT_EQ(header->GetCount(), 2u);
    EXPECT_EQ(header->GetAt(0)->column, 1);
    EXPECT_EQ(header->GetAt(1)->column, 3);
    // Looks for the record's column number, where GetAt takes a position. Column 3 is at position
    // 1.
    ASSERT_NE(header->FindRecord(3), nullptr);
    EXPECT_EQ(header->FindRecord(3)->topColor, kDarkGreen);
    EXPECT_EQ(header->FindRecord(2), nullptr);
    EXPECT_EQ(header->preferredHeight(), 40);
}

TEST_F(HeaderTest, TwoLevelHeaderDrawsItemsInTheLowerRowUnderAGroupCaption)
{
    // Two rows without an offset put the item in the lower level, y 20 to 39. The caption below
    // has an offset of 1 and moves to the upper level.
    ASSERT_TRUE(header->SetItem(headerRecord(0, 0, 2, 0, 0, kDarkGreen, kDarkGreen)));
    // Starts at column 1 and spans two more, so it covers columns 1 to 3. Its own number, 101,
    // need not be that of an existing item.
    ASSERT_TRUE(header->SetItem(headerRecord(101, 1, 2, 1, 2, kBlue, kBlue, u"Best bid and ask")));
    const QImage image = render();
    const QRect item0 = header->GetItemRect(0);
    EXPECT_TRUE(near(image.pixel(item0.left() + 3, 22), kDarkGreen, 0)) << "item 0 fills the lower half";
    EXPECT_TRUE(near(image.pixel(item0.right() - 3, 37), kDarkGreen, 0));
    EXPECT_FALSE(near(image.pixel(item0.left() + 3, 10), kDarkGreen, 40)) << "and not the upper half";
    // Searches the item's lower level for anything that is not the background green, which can
    // only be its text. The area stays clear of the item's edges.
    const QRect text = platform::testing::inkBounds(image, QRect(item0.left() + 2, 21, 76, 17), kDarkGreen);
    ASSERT_FALSE(text.isEmpty()) << "its caption is drawn in its row";
    EXPECT_GE(text.top(), 20);
    // The caption covers items 1 to 3 in the upper half only.
    EXPECT_TRUE(near(image.pixel(header->GetItemRect(1).left() + 3, 3), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(header->GetItemRect(3).right() - 3, 3), kBlue, 0));
    EXPECT_FALSE(near(image.pixel(header->GetItemRect(4).left() + 3, 3), kBlue, 40));
    EXPECT_FALSE(near(image.pixel(header->GetItemRect(2).center().x(), 35), kBlue, 40));
    EXPECT_EQ(KtHeaderCtrl::captionOf(*header->FindRecord(101)), "Best bid and ask");

    // Without custom drawing the records are not used.
    header->customDraw = false;
    // The records are still in the header at this point, only the switch has changed.
    const QImage plain = render();
    EXPECT_FALSE(near(plain.pixel(item0.left() + 3, 22), kDarkGreen, 40));
    EXPECT_FALSE(near(plain.pixel(header->GetItemRect(1).left() + 3, 3), kBlue, 40));
}

TEST_F(HeaderTest, DraggingAnItemsEdgeResizesIt)
{
    std::vector<std::pair<int, int>> resized;
    QObject::connect(header.get(), &KtHeaderCtrl::itemResized, [&](int i, int w) { resized.emplace_back(i, w); });
    // The last pixel of item 1 is x 159, so this point at x 160 is already inside item 2. The edge
    // can be grabbed from there as well and still resizes item 1.
    const QPoint edge(header->GetItemRect(1).right() + 1, 20);
    // Qt reports a move with no button of its own and the held ones in the set, so the helper does
    // the same.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), header->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(header.get(), &event);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + QPoint(30, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPoint(30, 0), Qt::NoButton);
    // The edge went 30 pixels to the right, so 80 becomes 110, and item 2 now starts at 80 + 110 =
    // 190.
    EXPECT_EQ(header->GetItemWidth(1), 110);
    EXPECT_EQ(header->GetItemRect(2).left(), 190);
    ASSERT_FALSE(resized.empty());
    // Only the last signal is compared, which leaves open how many are sent while the edge is
    // dragged.
    EXPECT_EQ(resized.back(), std::make_pair(1, 110));
}

TEST_F(HeaderTest, BandsRiseExtendAndSpanToWhereTheirRowsAndColumnsEnd)
{
    // Column 0 stands alone over both rows; columns 1 and 2 sit under a caption spanning them.
    _WNHITEM alone = headerRecord(0, 0, 2, 1, 0, kDarkGreen, kDarkGreen, u"");
    // The offset of 1 lifts the record to the upper level, and this extra row stretches it down
    // over the lower one too.
    alone.spanRows = 1;
    ASSERT_TRUE(header->SetItem(alone));
    ASSERT_TRUE(header->SetItem(headerRecord(1, 1, 2, 0, 0, kBlue, kBlue)));
    // One further column from column 1 takes the caption to the end of column 2, x 239. The checks
    // look at both sides of that edge.
    ASSERT_TRUE(header->SetItem(headerRecord(-1, 1, 2, 1, 1, kDarkGreen, kDarkGreen, u"Bid")));
    const QImage image = render();
    const QRect c0 = header->GetItemRect(0);
    const QRect c2 = header->GetItemRect(2);
    // The band's inside, clear of its one-pixel frame.
    EXPECT_TRUE(near(image.pixel(c0.left() + 2, 1), kDarkGreen, 0)) << "raised to the top";
    EXPECT_TRUE(near(image.pixel(c0.left() + 2, 38), kDarkGreen, 0)) << "and extended to the bottom";
    const QRect c1 = header->GetItemRect(1);
    EXPECT_TRUE(near(image.pixel(c1.left() + 2, 21), kBlue, 0)) << "rows 2 without a raise: the lower half";
    EXPECT_FALSE(near(image.pixel(c1.left() + 2, 18), kBlue, 40));
    EXPECT_TRUE(near(image.pixel(c2.right() - 1, 2), kDarkGreen, 0)) << "the caption reaches the next column's edge";
    EXPECT_FALSE(near(image.pixel(c2.right() + 2, 2), kDarkGreen, 40));
    EXPECT_FALSE(near(image.pixel(c2.left() + 2, 30), kDarkGreen, 40)) << "the caption keeps to the upper half";
}
