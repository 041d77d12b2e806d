// The catalog of a technical-analysis window over the whole demo market: classification groups
// loaded on the data centre's answer, and ranking requests.
#include "tech_fixture.h"

#include "bus_recorder.h"

#include "platform/quote_notice_record.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace tessel;

namespace {

// Derives from TechTest rather than TechWindowTest, because it opens the window itself and must
// then wait for the catalog to settle before a test may hold on to tree items.
class RankingTest : public TechTest {
protected:
    QStringList simArguments() const override
    {
        return {"--market", "--ranking-refresh", "300", "--time-every", "2"};
    }
    void SetUp() override
    {
        // Set before the base class starts the application, since the tests find the catalog's
        // roots by their Traditional Chinese names.
        qputenv("TESSEL_UI_LANGUAGE", "1028");
        TechTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so this one has to stop by
        // itself before it uses the application.
        if (HasFatalFailure())
            return;
        w = open(0);
        ASSERT_NE(w, nullptr);
        // The window's catalog is rebuilt as the basics come in: wait for the rankings and the
        // stock groups, and for the basics to be quiet a while.
        QElapsedTimer lastBasics;
        lastBasics.start();
        BusRecorder basics;
        // Restarts the clock at each basics notice of sub type 14 or 16. The data is looked into
        // after the event type has matched, as other events carry other records.
        basics.onRecord = [&lastBasics](const platform::BusEvent& e) {
            const auto* n = static_cast<const platform::QuoteNoticeRecord*>(e.Data);
            if (e.Type == platform::BUS_QUOTENOTICE && n && n->MainType == 9 && (n->SubType == 14 || n->SubType == 16))
                lastBasics.restart();
        };
        app->addHWnd(basics.handle());
        // Both roots must be filled and more than 3 s must have passed since the last such notice;
        // one arriving after 2.9 s starts the wait over. The roots are looked up on every round
        // because a rebuild can replace them.
        const bool built = realTime([this, &lastBasics] {
            QTreeWidgetItem* ranking = rootOf(w->tree(), u"熱門選股");
            QTreeWidgetItem* stocks = rootOf(w->tree(), u"證交所");
            return ranking && ranking->childCount() == 3 && stocks && stocks->childCount() > 0 &&
                   lastBasics.elapsed() > 3000;
        });
        // Taken off before the ASSERT, which may return: the recorder is a local, and the
        // application must not keep the handle of a window that is gone.
        app->delHWnd(basics.handle());
        ASSERT_TRUE(built);
    }
    void TearDown() override
    {
        TechTest::TearDown();
        qunsetenv("TESSEL_UI_LANGUAGE");
    }
    // Compares the whole text of the first column. A null tree or an unknown name gives null,
    // which the wait in SetUp takes as not yet built.
    static QTreeWidgetItem* rootOf(QTreeWidget* tree, const char16_t* text)
    {
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == QString::fromUtf16(text))
                return tree->topLevelItem(i);
        return nullptr;
    }
    // Runs the loop with the window clock following real time (60 s at most).
    bool realTime(const std::function<bool()>& cond) { return pump(cond, 60000); }
    // The next ranking request the demo server received.
    QByteArray nextRankingFrame()
    {
        // Looks on from seen_, so successive calls give successive requests and none twice. The
        // prefix "ranking " is 8 characters long, and the rest of the line is the request in hex.
        // The result is empty if none comes in time, which fails the callers' contains() checks.
        QByteArray frameBytes;
        realTime([this, &frameBytes] {
            const QList<QByteArray> lines = sim.currentLines();
            for (qsizetype i = seen_; i < lines.size(); ++i)
                if (lines[i].startsWith("ranking ")) {
                    seen_ = i + 1;
                    frameBytes = QByteArray::fromHex(lines[i].mid(8));
                    return true;
                }
            return false;
        });
        return frameBytes;
    }

    TechnicalAnalysisFrm* w = nullptr;
    qsizetype seen_ = 0;
};

} // namespace

TEST_F(RankingTest, AClassificationGroupShowsItsMembersWhenTheDataCentreAnswers)
{
    QTreeWidgetItem* stocks = rootOf(w->tree(), u"證交所");
    ASSERT_NE(stocks, nullptr);
    QTreeWidgetItem* group = nullptr;
    // Walks the tree in display order from the exchange's root and stops at the first item whose
    // node is a market group, however deep it lies.
    for (QTreeWidgetItemIterator it(stocks); *it && !group; ++it) {
        const _CLASSTREE* node = w->classTree().FindItem(*it);
        if (node && node->kind == kMarketGroup)
            group = *it;
    }
    ASSERT_NE(group, nullptr);
    w->tree()->setCurrentItem(group);
    ASSERT_NE(w->currentNode(), nullptr);
    EXPECT_EQ(w->currentNode()->kind, kMarketGroup);
    // The members come with the data centre's answer, so the list is waited for and not read right
    // after the selection.
    ASSERT_TRUE(realTime([this] { return w->list()->topLevelItemCount() > 0; }));
    EXPECT_EQ(int(w->rowHandles().size()), w->list()->topLevelItemCount());
}

TEST_F(RankingTest, ChoosingAnotherRankingClosesTheFirstRequestBeforeRegisteringTheSecond)
{
    QTreeWidgetItem* rankings = rootOf(w->tree(), u"熱門選股");
    ASSERT_NE(rankings, nullptr);
    ASSERT_EQ(rankings->childCount(), 3);
    ASSERT_GT(rankings->child(1)->childCount(), 0);

    w->tree()->setCurrentItem(rankings->child(1)->child(0));
    const _CLASSTREE* second = w->currentNode();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->kind, kRanking);
    const int index = rankingIndexOf(second->key);
    ASSERT_GE(index, 0);
    // Ranking keys run on from a fixed base, so index 2 has the key 10000987323. The same index
    // picks the entry among the watched request keys, hence the range check before GetAt.
    EXPECT_EQ(second->key, 10000987321 + index);
    ASSERT_LT(index, watchLists()->watchTopReqKeys().GetCount());
    EXPECT_EQ(w->topRequestKey(), watchLists()->watchTopReqKeys().GetAt(index).key());
    // Kept for the second half of the test, as the next choice replaces the window's current
    // request.
    const std::uint32_t firstId = w->topRequest();
    EXPECT_EQ(firstId, w->classTree().RequestId(second)) << "the tree's own request id";
    const QByteArray key = QString::fromStdU16String(w->topRequestKey()).toLatin1();
    const QByteArray registered = nextRankingFrame();
    // The comma closes the number: without it id 12 would also be found in "hid=123".
    EXPECT_TRUE(registered.contains("hid=" + QByteArray::number(firstId) + ",")) << registered.toStdString();
    // The key's last two parts name the ranking's type and id on the wire.
    const QList<QByteArray> parts = key.split('-');
    // A key ending in "-7-31", for instance, must appear as "ctype=7,cid=31,". Fewer than two
    // parts would put the index below out of range.
    ASSERT_GE(parts.size(), 2);
    EXPECT_TRUE(registered.contains("ctype=" + parts[parts.size() - 2] + ",cid=" + parts.back() + ","))
        << key.toStdString() << " in " << registered.toStdString();
    EXPECT_TRUE(registered.contains("reg=1")) << registered.toStdString();
    ASSERT_TRUE(realTime([this] { return w->list()->topLevelItemCount() > 0; }));

    w->tree()->setCurrentItem(rankings->child(0)->child(0));
    // The order is the point here: the first frame after the new choice must close the old id with
    // reg=0, and the frame after it registers the new one.
    const QByteArray closed = nextRankingFrame();
    EXPECT_TRUE(closed.contains("hid=" + QByteArray::number(firstId) + ",")) << closed.toStdString();
    EXPECT_TRUE(closed.contains("reg=0")) << closed.toStdString();
    const QByteArray next = nextRankingFrame();
    EXPECT_TRUE(next.contains("reg=1")) << next.toStdString();
    EXPECT_TRUE(next.contains("hid=" + QByteArray::number(w->topRequest()) + ",")) << next.toStdString();
    EXPECT_NE(w->topRequest(), firstId);
}
