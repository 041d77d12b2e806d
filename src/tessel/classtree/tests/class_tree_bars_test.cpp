// The class tree and list bar feature through a stand-in host, beside the watch-list feature and
// with no data centre: its three bars are handed to the frame to place under their own names,
// the watch lists show in the tree and its popup from the quote login on and leave with the link,
// a group chosen from the popup becomes the current one and goes to the quote windows (not to
// the frame), the popup's other item is the frame's command, and the skins colour both lists.
#include "stand_in_feature_host.h"
#include "watch_list_files.h"

#include "platform/bus_record.h"
#include "platform/gdi.h"
#include "platform/skin_record.h"
#include "platform/tests/gui_test_app.h"
#include "tessel/classtree/class_tree_bars.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/watch_lists.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace tessel;

namespace {

// The application and the interface language come before the fixture's widgets.
struct EnglishGuiApp {
    EnglishGuiApp()
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        platform::testing::ensureGuiApp();
    }
    ~EnglishGuiApp() { qunsetenv("TESSEL_UI_LANGUAGE"); }
};

class ClassTreeBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(QStringLiteral("Quote/Config/default.ucd"));
        writeWatchLists("", "ann", {{u"Tech", {watchCommodity(u"1101")}}, {u"Energy", {watchCommodity(u"1201")}}});
        host.user = u"ann";
    }
    // The notice reaches the features in the order the program plugs them: the lists first.
    void notice(std::int32_t mainType, std::int32_t subType)
    {
        QuoteNoticeRecord r{mainType, subType, 0, 0};
        const platform::BusEvent event{platform::BUS_QUOTENOTICE, sizeof r, &r};
        lists.onBusEvent(0, event);
        bars.onBusEvent(0, event);
    }
    QAction* popupItem(int id)
    {
        for (QAction* a : bars.classTree().PopupMenu()->actions())
            if (!a->isSeparator() && a->data().toInt() == id)
                return a;
        return nullptr;
    }

    EnglishGuiApp gui;
    TesselApp app;
    StandInFeatureHost host{app};
    WatchLists lists{host};
    ClassTreeBars bars{host};
};

TEST_F(ClassTreeBarsTest, TheThreeBarsAreHandedToTheFrameToPlaceUnderTheirOwnNames)
{
    ASSERT_EQ(host.docks.size(), 3u);
    const struct {
        const char* name;
        DockPlace place;
        QDockWidget* below;
    } expected[] = {{"bar103", DockPlace::Side, nullptr}, {"bar132", DockPlace::Side, bars.treeBar()}, {"bar227", DockPlace::MarketBar, nullptr}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(host.docks[i].dock->objectName(), QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(host.docks[i].dock->parentWidget(), &host.parent) << "the frame is the parent";
        EXPECT_EQ(host.docks[i].place, expected[i].place) << i;
        EXPECT_EQ(host.docks[i].below, expected[i].below) << i;
    }
    EXPECT_EQ(bars.listControl()->columnCount(), 3);
    EXPECT_TRUE(bars.listControl()->headerItem()->textAlignment(kListPriceColumn) & Qt::AlignRight);
}

// Long option names in a narrow list bar: the code and the price stay whole inside the bar
// and the name takes what is left, in every interface language.
TEST_F(ClassTreeBarsTest, ThePriceStaysInsideANarrowListBarBesideLongNames)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        qputenv("TESSEL_UI_LANGUAGE", language);
        ClassTreeBars own{host};
        QTreeWidget* list = own.listControl();
        const QString name = QString::fromUtf16(std::strcmp(language, "1028") == 0 ? u"台指選擇權1月%1買權" : u"台指选择权1月%1买权");
        for (int strike = 17200; strike <= 17800; strike += 100)
            new QTreeWidgetItem(list, {QStringLiteral("TXO202701C%1").arg(strike), name.arg(strike), QStringLiteral("18,586.80")});
        QWidget* bar = list->parentWidget();
        bar->resize(255, 300);
        bar->show();
        QCoreApplication::processEvents();
        const QHeaderView* header = list->header();
        const int viewport = list->viewport()->width();
        EXPECT_LE(header->sectionViewportPosition(kListPriceColumn) + header->sectionSize(kListPriceColumn), viewport);
        EXPECT_GE(header->sectionSize(kListPriceColumn), list->fontMetrics().horizontalAdvance(QStringLiteral("18,586.80")));
        EXPECT_GE(header->sectionSize(0), list->fontMetrics().horizontalAdvance(QStringLiteral("TXO202701C17800")));
        EXPECT_GT(header->sectionSize(1), 0) << "the name keeps a part";
        if (const char* scratch = std::getenv("TESSEL_TEST_SCRATCH"))
            bar->grab().save(QStringLiteral("%1/list_bar_long_names_%2.png").arg(QString::fromLocal8Bit(scratch), QString::fromLatin1(language)));
        bar->hide();
    }
    qputenv("TESSEL_UI_LANGUAGE", "1033");
}

TEST_F(ClassTreeBarsTest, TheWatchListsShowFromTheLoginOnAndAGroupChosenFromThePopupGoesToTheQuoteWindows)
{
    EXPECT_EQ(popupItem(ID_USERCOM_FIRST), nullptr) << "no lists before the login";
    notice(14, 25);
    ASSERT_NE(popupItem(ID_USERCOM_FIRST), nullptr);
    EXPECT_EQ(popupItem(ID_USERCOM_FIRST)->text(), QStringLiteral("Tech"));
    ASSERT_NE(popupItem(ID_USERCOM_FIRST + 1), nullptr);

    host.sent.clear();
    popupItem(ID_USERCOM_FIRST + 1)->trigger();
    EXPECT_EQ(lists.watchUserComIndex(), 1);
    EXPECT_TRUE(popupItem(ID_USERCOM_FIRST + 1)->isChecked());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, platform::BUS_GROUP);
    EXPECT_FALSE(host.sent[0].toFrame) << "the frame's own list bar took it already";
    ASSERT_EQ(host.sent[0].data.size(), sizeof(_CLASSTREE));
    _CLASSTREE sent;
    std::memcpy(static_cast<void*>(&sent), host.sent[0].data.data(), sizeof sent);
    EXPECT_EQ(sent.kind, kWatchGroup);
    EXPECT_EQ(sent.key, 1);

    popupItem(ID_USERCOM_EDIT)->trigger();
    EXPECT_EQ(host.commands, std::vector<int>{ID_USERCOM_EDIT}) << "the editor is the frame's command";

    notice(4097, 4);
    EXPECT_EQ(popupItem(ID_USERCOM_FIRST), nullptr) << "the lists left with the link";
}

TEST_F(ClassTreeBarsTest, TheDarkAndBlackSkinsColourTheTreeAndTheListAndTheLightOneTakesTheFramesColours)
{
    auto* tree = bars.treeBar()->findChild<QTreeWidget*>(QStringLiteral("1014"));
    ASSERT_NE(tree, nullptr);
    const struct {
        int skin;
        QColor base;
    } cases[] = {{1, platform::toQColor(platform::rgb(8, 39, 65))},
                 {2, QColor(0, 0, 0)},
                 {0, host.parent.palette().color(QPalette::Base)}};
    for (const auto& c : cases) {
        host.skinType = c.skin;
        platform::SkinRecord record{c.skin};
        const platform::BusEvent event{platform::BUS_SKIN, sizeof record, &record};
        bars.onBusEvent(0, event);
        EXPECT_EQ(tree->palette().color(QPalette::Base), c.base) << c.skin;
        EXPECT_EQ(bars.listControl()->palette().color(QPalette::Base), c.base) << c.skin;
    }
}

} // namespace
