// The catalog tree, the commodity list and the bus traffic of a technical-analysis window.
#include "tech_fixture.h"

#include "platform/quote_notice_record.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QTreeWidget>

#include <cstring>

using namespace tessel;

namespace {

// The menu command that the main frame answers by changing to skin type 2.
constexpr int kSkinBlack = 33047;

// Passes 0 rows, so no layout file is written before the window opens.
class CatalogTest : public TechWindowTest {
protected:
    CatalogTest() : TechWindowTest(0) {}
    // A group of the catalog that holds its own commodity list.
    _CLASSTREE* addGroup(const std::vector<std::int64_t>& handles)
    {
        // The tree owns the item through its parent argument, while the window's node list owns
        // the node. The pointer returned is borrowed from that list, and the item is what a test
        // selects to make the group current.
        auto* item = new QTreeWidgetItem(w->tree(), QStringList(QStringLiteral("Group")));
        auto node = std::make_unique<_CLASSTREE>();
        node->item = item;
        node->kind = kOptionMonth;
        node->loaded = 1;
        node->handles = handles;
        w->catalogNodes().push_back(std::move(node));
        return w->catalogNodes().back().get();
    }
    // The pointers lead into the recorder's own list, so they are to be used before it is cleared
    // or anything more is recorded. The tests ask anew after each step.
    std::vector<const BusRecorder::Seen*> seenOf(std::int32_t type) const
    {
        std::vector<const BusRecorder::Seen*> found;
        for (const BusRecorder::Seen& s : other.seen)
            if (s.event.Type == type)
                found.push_back(&s);
        return found;
    }
    // The event and its data stay the caller's, on the test's stack. The tests check the outcome
    // straight after the call, without running the event loop.
    void send(std::int32_t type, std::int32_t size, void* data)
    {
        platform::BusEvent e{type, size, data};
        app->sendBusEvent(&e, 0, nullptr);
    }
};

} // namespace

TEST_F(CatalogTest, AGroupShowsItsKnownCommoditiesAndARowChoiceReachesEveryWindowAndTheCaption)
{
    const std::vector<std::int64_t> known = stocks(2);
    ASSERT_EQ(known.size(), 2u);
    const std::int64_t a = known[0], b = known[1];
    // The 0 between the two handles stands for no commodity: three handles go in and two rows come
    // out, with the order of the others kept.
    _CLASSTREE* group = addGroup({a, 0, b});
    w->tree()->setCurrentItem(group->item);

    ASSERT_EQ(w->list()->topLevelItemCount(), 2);
    EXPECT_EQ(w->rowHandles(), (std::vector<std::int64_t>{a, b}));
    const auto groups = seenOf(platform::BUS_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    // The record carries the address of the group's node itself, not a copy, and wParam names the
    // window that sent it.
    EXPECT_EQ(groups[0]->event.Data, group);
    EXPECT_EQ(groups[0]->wParam, static_cast<platform::WPARAM>(platform::handleToInt(w->busWindow())));

    w->list()->setCurrentItem(w->list()->topLevelItem(1));
    const auto changes = seenOf(platform::BUS_SYMBOLCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_EQ(changes[0]->event.Size, 16);
    std::int64_t first = 0;
    // The record is held as plain bytes, so its leading 64-bit handle is copied out instead of
    // being read through a cast pointer.
    std::memcpy(&first, changes[0]->data.data(), sizeof first);
    EXPECT_EQ(first, b);
    EXPECT_EQ(w->commodity(), b);
    const QString name = w->list()->topLevelItem(1)->text(1);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(w->windowTitle().startsWith(name + QStringLiteral(" - "))) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - K Chart - 1")));
}

TEST_F(CatalogTest, APositionsAnswerWhileAnotherGroupIsShownIsIgnored)
{
    const std::vector<std::int64_t> known = stocks(2);
    ASSERT_EQ(known.size(), 2u);
    const std::int64_t a = known[0], b = known[1];
    UserCom& lists = watchLists()->watchUserCom();
    ASSERT_GT(lists.GroupCount(), 0);
    // The size of the last watch group is kept to show that the answer is not written there
    // either.
    const std::vector<quonda::SymBaseW> before = lists.Symbols(lists.GroupCount() - 1);
    _CLASSTREE* group = addGroup({a});
    w->tree()->setCurrentItem(group->item);
    ASSERT_EQ(w->list()->topLevelItemCount(), 1);

    // b is a known commodity outside the shown group, so a list that took the answer would differ
    // from {a}. The record holds the array's address as an integer, so the array must outlive the
    // send.
    std::int64_t positions[] = {b};
    MainEventRecord r{4117, 0, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(positions)), 1};
    send(platform::BUS_MAINEVENT, sizeof r, &r);
    EXPECT_EQ(lists.Symbols(lists.GroupCount() - 1).size(), before.size());
    ASSERT_EQ(w->list()->topLevelItemCount(), 1);
    EXPECT_EQ(w->rowHandles(), (std::vector<std::int64_t>{a}));
}

TEST_F(CatalogTest, TheBlackSkinShowsWhiteTextOnBlackInTreeAndList)
{
    const std::vector<std::int64_t> known = stocks(1);
    ASSERT_EQ(known.size(), 1u);
    const std::int64_t a = known[0];
    _CLASSTREE* group = addGroup({a});
    w->tree()->setCurrentItem(group->item);
    // The skin changes after the list has been filled, so the rows already there must take the new
    // colours too.
    frame->OnCommand(kSkinBlack);
    ASSERT_EQ(frame->skinType(), 2);
    for (QTreeWidget* control : {w->tree(), w->list()}) {
        const QImage picture = control->viewport()->grab().toImage();
        // A pixel three in from the bottom right corner lies clear of the few rows at the top, so
        // it shows the background.
        EXPECT_EQ(QColor(picture.pixel(picture.width() - 3, picture.height() - 3)), QColor(Qt::black));
        bool white = false;
        // Searches the upper half, where the first rows are, and stops at the first pure white
        // pixel; the grey edges of smoothed letters do not count.
        for (int y = 0; y < picture.height() / 2 && !white; ++y)
            for (int x = 0; x < picture.width() && !white; ++x)
                white = QColor(picture.pixel(x, y)) == QColor(Qt::white);
        EXPECT_TRUE(white) << "text drawn in white";
    }
    screenshot(w, QStringLiteral("tech_window_black_skin.png"));
}

TEST_F(CatalogTest, BasicsNoticesRebuildTheCatalogAndDropAGoneCurrentGroup)
{
    QTreeWidgetItem* watchRoot = w->tree()->topLevelItem(0);
    ASSERT_NE(watchRoot, nullptr);
    ASSERT_GT(watchRoot->childCount(), 0);
    w->tree()->setCurrentItem(watchRoot->child(0));
    ASSERT_NE(w->currentNode(), nullptr);
    const int roots = w->tree()->topLevelItemCount();

    for (std::int32_t sub : {13, 14}) {
        // Selected anew in both rounds, since the rebuild leaves no current node. The item is
        // looked up from the tree again because the rebuild may have replaced those fetched
        // earlier.
        w->tree()->setCurrentItem(w->tree()->topLevelItem(0)->child(0));
        ASSERT_NE(w->currentNode(), nullptr);
        platform::QuoteNoticeRecord n{9, sub, 0, 0};
        send(platform::BUS_QUOTENOTICE, sizeof n, &n);
        EXPECT_EQ(w->currentNode(), nullptr) << "9/" << sub;
        EXPECT_EQ(w->tree()->topLevelItemCount(), roots) << "9/" << sub;
    }
}
