// The class tree and the commodity list bar of a frame logged in to the demo quote server.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "basic/numberformat.h"
#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/message_bus.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/quotes/regquote.h"
#include "quonda/quotes/quoteregistry.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/msg_wnd.h"
#include "universe.h"
#include "watch_list_files.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <set>

using namespace tessel;

namespace {

// A window of the bus that records every group record it is given.
struct GroupRecorder {
    std::vector<std::pair<const _CLASSTREE*, std::vector<std::int64_t>>> groups;
    MsgWnd wnd{nullptr, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) -> platform::LRESULT {
                   const auto* e = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
                   if ((msg == platform::WM_BUSEVENT || msg == platform::WM_BUSREPOST) && e && e->Type == platform::BUS_GROUP) {
                       const auto* node = static_cast<const _CLASSTREE*>(e->Data);
                       groups.emplace_back(node, node ? node->handles : std::vector<std::int64_t>{});
                   }
                   return 1;
               }};
};

QStringList rootTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

QStringList listCodes(QTreeWidget* list)
{
    QStringList codes;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        codes << list->topLevelItem(i)->text(0);
    return codes;
}


class ClassTreeFrameTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", language());
        MainFrameTest::SetUp();
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        qunsetenv("TESSEL_UI_LANGUAGE");
    }
    virtual QByteArray language() const { return "1028"; }
    QStringList simArguments() const override { return {"--market", "--ranking-refresh", "300"}; }

    QTreeWidget* tree() const { return frame->findChild<QTreeWidget*>("1014"); }
    QTreeWidget* list() const { return bars->listControl(); }
    // Chooses the watch-list popup's item of this command, as a click on it does.
    void choosePopupItem(int id) const
    {
        for (QAction* a : bars->classTree().PopupMenu()->actions())
            if (!a->isSeparator() && a->data().toInt() == id)
                return a->trigger();
        ADD_FAILURE() << "no popup item " << id;
    }

    static QRect textField(const QComboBox& box)
    {
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = box.isEditable();
        return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    }
    static bool itemsFit(const QComboBox& box)
    {
        for (int i = 0; i < box.count(); ++i)
            if (textField(box).width() < box.fontMetrics().horizontalAdvance(box.itemText(i)))
                return false;
        return true;
    }
    // Every item of a box of the option bar fits the box's text field, once the bar's layout has
    // taken the box's new size (it does so on the next pass of the event loop after the items change).
    void expectWholeItems(const QComboBox& box)
    {
        waitLong([&box] { return itemsFit(box); }, 5000);
        const QRect field = textField(box);
        for (int i = 0; i < box.count(); ++i)
            EXPECT_GE(field.width(), box.fontMetrics().horizontalAdvance(box.itemText(i)))
                << box.objectName().toStdString() << ": " << box.itemText(i).toStdString();
    }
    // A picture of the option bar, in the scratch folder.
    void shootBar(const char* name)
    {
        QCoreApplication::processEvents();
        const std::string file = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + language().toStdString() + "_" + name;
        EXPECT_TRUE(bars->optBar()->grab().toImage().save(QString::fromStdString(file), "PNG"));
    }

    // Logs in and waits until the basics and the ranking catalogue have built the tree, and the
    // data centre has been quiet for a while (every basics batch rebuilds the tree).
    bool loginAndBuild()
    {
        QElapsedTimer lastBasics;
        lastBasics.start();
        MsgWnd basics{nullptr, [&lastBasics](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) -> platform::LRESULT {
                          const auto* e = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
                          if (msg != platform::WM_BUSEVENT || !e || e->Type != platform::BUS_QUOTENOTICE || !e->Data)
                              return 1;
                          const auto* n = static_cast<const QuoteNoticeRecord*>(e->Data);
                          if (n->MainType == 9 && (n->SubType == 14 || n->SubType == 16))
                              lastBasics.restart();
                          return 1;
                      }};
        app->addHWnd(basics.handle());
        const bool built = login() && waitLong([this, &lastBasics] {
            QTreeWidgetItem* ranking = root("熱門選股");
            QTreeWidgetItem* options = root("期指選擇權");
            QTreeWidgetItem* stocks = root("證交所");
            return ranking && ranking->childCount() == 3 && options && options->childCount() == 1 && stocks &&
                   stocks->childCount() > 0 && lastBasics.elapsed() > 3000;
        });
        app->delHWnd(basics.handle());
        return built;
    }
    // As pump(), for the slower steps of a loaded machine (a whole market's basics).
    bool waitLong(const std::function<bool()>& cond, int ms = 60000) { return pump(cond, ms); }

    // The next ranking request the demo server received, as its bytes (the data centre paces
    // its sends on the window clock, which pump() moves on).
    QByteArray nextRankingFrame()
    {
        QByteArray frame;
        waitLong([this, &frame] {
            const QList<QByteArray> lines = sim.currentLines();
            for (qsizetype i = rankingLinesSeen_; i < lines.size(); ++i)
                if (lines[i].startsWith("ranking ")) {
                    rankingLinesSeen_ = i + 1;
                    frame = QByteArray::fromHex(lines[i].mid(8));
                    return true;
                }
            return false;
        });
        return frame;
    }
    qsizetype rankingLinesSeen_ = 0;

    QTreeWidgetItem* root(const QString& text) const
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            if (tree()->topLevelItem(i)->text(0) == text)
                return tree()->topLevelItem(i);
        return nullptr;
    }
    void writeUserCom(const QString& user, const std::vector<std::pair<std::u16string, std::vector<quonda::SymBaseW>>>& groups)
    {
        writeWatchLists(app->paths().dataRoot, user, groups);
    }
    static quonda::SymBaseW commodity(std::u16string_view code, std::uint16_t exch = 1, std::uint16_t sub = 65535)
    {
        return watchCommodity(code, exch, sub);
    }
};

TEST_F(ClassTreeFrameTest, BasicsBuildOneRootPerSetInTheUsersLanguageAndAGroupFillsTheListBar)
{
    ASSERT_TRUE(startFrame());
    GroupRecorder recorder;
    app->addHWnd(recorder.wnd.handle());
    ASSERT_TRUE(loginAndBuild());
    // The catalogue (9/13) and the basics (9/14) both rebuild everything: still one root each.
    EXPECT_EQ(rootTexts(tree()),
              QStringList({"自選商品", "即時庫存", "證交所", "台股異常", "櫃買", "興櫃", "特別分類", "熱門選股",
                           "台指期貨", "個股期貨", "期指選擇權", "個股選擇權"}));
    // A listed industry group: the other windows get an empty record, then the members.
    const quotesim::Universe market;
    const quotesim::UGroup* demo = nullptr;
    for (const quotesim::UGroup& g : market.groups())
        if (g.sset == "TWTGRP|" && g.grpid == 1001)
            demo = &g;
    ASSERT_NE(demo, nullptr);
    QTreeWidgetItem* listed = root("證交所");
    ASSERT_EQ(listed->childCount(), 1) << "one class";
    QTreeWidgetItem* group = listed->child(0)->child(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(0), QStringLiteral("半導體"));
    recorder.groups.clear();
    tree()->setCurrentItem(group);
    ASSERT_TRUE(waitLong([this, demo] { return list()->topLevelItemCount() == static_cast<int>(demo->members.size()); }));
    QStringList expected;
    for (int i : demo->members)
        expected << QString::fromLatin1(market.symbols()[i].code);
    EXPECT_EQ(listCodes(list()), expected);
    EXPECT_FALSE(list()->topLevelItem(0)->text(1).isEmpty()) << "names in column 1";
    ASSERT_GE(recorder.groups.size(), 2u);
    EXPECT_TRUE(recorder.groups.front().second.empty()) << "the empty record first";
    EXPECT_EQ(recorder.groups.back().first, bars->classTree().FindItem(group));
    EXPECT_EQ(recorder.groups.back().second.size(), demo->members.size());
    EXPECT_EQ(bars->groupHandles().size(), demo->members.size());

    // A class node does nothing.
    tree()->setCurrentItem(listed->child(0));
    advance(100);
    EXPECT_EQ(list()->topLevelItemCount(), static_cast<int>(demo->members.size()));

    frame->resize(1280, 800);
    tree()->expandItem(listed);
    tree()->expandItem(listed->child(0));
    advance(100);
    // The rows' quotes come with their registration.
    EXPECT_TRUE(waitLong([this] { return !list()->topLevelItem(0)->text(kListPriceColumn).isEmpty(); }, 20000));
    const std::string file = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/main_frame_class_tree.png";
    EXPECT_TRUE(frame->grab().toImage().save(QString::fromStdString(file), "PNG"));
    app->delHWnd(recorder.wnd.handle());

    // Building the sets again replaces their roots rather than adding to them.
    bars->classTree().Build(kBuildMarkets | kBuildOptions);
    EXPECT_EQ(tree()->topLevelItemCount(), 12);
}

TEST_F(ClassTreeFrameTest, AnOptionGroupSplitsIntoMonthNodesWhenExpanded)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(loginAndBuild());
    // A later basics batch builds the tree again and replaces its items: each step looks its
    // items up afresh, and expands them again as a trader would after a rebuild.
    QTreeWidgetItem* options = root("期指選擇權");
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->childCount(), 1);
    // A group waits for its months until it is expanded (the option bar may have had the
    // first group's months loaded already).
    QTreeWidgetItem* mxo = childNamed(options->child(0), "MXO");
    ASSERT_NE(mxo, nullptr);
    ASSERT_EQ(mxo->childCount(), 1);
    EXPECT_EQ(mxo->child(0)->text(0), QStringLiteral("暫無商品"));
    const auto expandedTxo = [this]() -> QTreeWidgetItem* {
        QTreeWidgetItem* options = root("期指選擇權");
        QTreeWidgetItem* set = options && options->childCount() == 1 ? options->child(0) : nullptr;
        QTreeWidgetItem* txo = childNamed(set, "TXO");
        if (!txo)
            return nullptr;
        for (QTreeWidgetItem* item : {options, set, txo})
            if (!item->isExpanded())
                tree()->expandItem(item);
        return txo;
    };
    ASSERT_NE(expandedTxo(), nullptr);
    ASSERT_TRUE(waitLong([&expandedTxo] {
        QTreeWidgetItem* txo = expandedTxo();
        return txo && txo->childCount() == 5;
    }));
    QTreeWidgetItem* txo = expandedTxo();
    QStringList months;
    for (int i = 0; i < txo->childCount(); ++i)
        months << txo->child(i)->text(0);
    EXPECT_EQ(months, QStringList({"01-24", "02-24", "03-24", "04-24", "01-24 2週"}));
    // Month keys count on from the highest key of the list.
    std::vector<const _CLASSTREE*> monthNodes;
    for (int i = 0; i < txo->childCount(); ++i)
        monthNodes.push_back(bars->classTree().FindItem(txo->child(i)));
    for (const _CLASSTREE* m : monthNodes) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->kind, kOptionMonth);
    }
    for (std::size_t i = 1; i < monthNodes.size(); ++i)
        EXPECT_EQ(monthNodes[i]->key, monthNodes[i - 1]->key + 1);
    EXPECT_EQ(monthNodes[4]->handles.size(), 10u) << "five strikes, calls and puts";
    EXPECT_EQ(monthNodes[0]->handles.size(), 34u);

    // Selecting a month shows it at once.
    tree()->setCurrentItem(txo->child(4));
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 10; }));
    EXPECT_TRUE(list()->topLevelItem(0)->text(0).contains("W2"));
}

// Two windows' trees (the frame's and an editor's, say) rank at the same time: their requests
// must not share an id, or the data centre would mix their lists.
TEST(ClassTreeRequests, EveryTreeDrawsItsIdsFromOneSource)
{
    ClassTree first, second;
    _CLASSTREE a, b, c;
    const std::uint32_t ids[] = {first.RequestId(&a), second.RequestId(&b), first.RequestId(&c)};
    EXPECT_EQ(std::set<std::uint32_t>(std::begin(ids), std::end(ids)).size(), 3u);
    for (std::uint32_t id : ids)
        EXPECT_TRUE(id >= 1000000 && id <= 9999999) << id;
    EXPECT_EQ(first.RequestId(&a), ids[0]) << "a node keeps its id";
    EXPECT_EQ(first.RequestNode(ids[0]), &a);
    EXPECT_EQ(first.RequestNode(ids[1]), nullptr) << "the other tree's id is not this tree's";
    EXPECT_EQ(second.RequestNode(ids[1]), &b);
}

TEST(ClassTreeTexts, MonthLabelsPerLanguage)
{
    const struct {
        const char* language;
        std::int32_t setm, aux;
        const char16_t* label;
    } cases[] = {{"1033", 202312, 0, u"12-23"}, {"1033", 202312, 2, u"12-23 2Weekly"}, {"2052", 202401, 1, u"01-24 1周"},
                 {"3076", 202401, 3, u"01-24 3週"}, {"1033", 200905, 0, u"05-9"}};
    for (const auto& c : cases) {
        qputenv("TESSEL_UI_LANGUAGE", c.language);
        ClassTree tree;
        EXPECT_EQ(tree.MonthLabel(c.setm, c.aux), c.label) << c.language;
    }
    qunsetenv("TESSEL_UI_LANGUAGE");
}

TEST_F(ClassTreeFrameTest, ARankingRegistersByItsOwnIdRefreshesAndClosesWhenLeft)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(loginAndBuild());
    QTreeWidgetItem* rankings = root("熱門選股");
    ASSERT_EQ(rankings->childCount(), 3) << "two rankings and the screens, by seq";
    EXPECT_EQ(rankings->child(0)->text(0), QStringLiteral("漲跌排行"));
    ASSERT_EQ(rankings->child(0)->childCount(), 3);
    EXPECT_EQ(rankings->child(1)->childCount(), 3);
    QTreeWidgetItem* gainers = rankings->child(0)->child(0);
    EXPECT_EQ(gainers->text(0), QStringLiteral("漲幅前二十"));
    const _CLASSTREE* node = bars->classTree().FindItem(gainers);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, kRanking);
    // The catalogue sorted by seq: the heading is entry 0, this ranking entry 1.
    EXPECT_EQ(node->key, kRankingKeyBase + 1);
    EXPECT_EQ(watchLists()->watchTopReqKeys().GetAt(rankingIndexOf(node->key)).key(), u"009-013-1-1-101");

    tree()->setCurrentItem(gainers);
    const QByteArray id = QByteArray::number(bars->classTree().RequestId(node));
    EXPECT_EQ(id.size(), 7);
    EXPECT_EQ(nextRankingFrame(),
              QByteArray("\xFF\x0C\x01\x0C" "ctype=1,cid=101,hid=" + id + ",xtime=0,qte=N,reg=1,\xEF\xFE"));
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 20; }));
    const QStringList first = listCodes(list());
    ASSERT_TRUE(waitLong([this, &first] { return list()->topLevelItemCount() == 20 && listCodes(list()) != first; }))
        << "a refresh replaces the list";

    // Another ranking gets another id; leaving the first closes it.
    tree()->setCurrentItem(rankings->child(1)->child(0));
    EXPECT_EQ(nextRankingFrame(), QByteArray("\xFF\x0C\x01\x0C" "ctype=1,cid=101,hid=" + id + ",xtime=0,reg=0,\xEF\xFE"));
    const _CLASSTREE* volume = bars->classTree().FindItem(rankings->child(1)->child(0));
    ASSERT_NE(volume, nullptr);
    const std::uint32_t second = bars->classTree().RequestId(volume);
    EXPECT_NE(second, bars->classTree().RequestId(node));
    EXPECT_TRUE(nextRankingFrame().contains("cid=301,hid=" + QByteArray::number(second) + ","));
}

TEST_F(ClassTreeFrameTest, WatchListsComeWithTheLoginAndAreSavedAndEmptiedWhenTheLinkIsLost)
{
    ASSERT_TRUE(startFrame());
    writeUserCom("default", {{u"Default", {commodity(u"1101")}}});
    writeUserCom("demo", {{u"Tech", {commodity(u"1101"), commodity(u"NOSUCH"), commodity(u"1102")}}, {u"Banks", {}}});
    ASSERT_TRUE(loginAndBuild());
    UserCom& com = watchLists()->watchUserCom();
    ASSERT_EQ(com.GroupCount(), 4);
    EXPECT_EQ(com.GroupName(3), frame->msgText().GetText(MSG_POSITION));
    QTreeWidgetItem* watch = root("自選商品");
    ASSERT_EQ(watch->childCount(), 3) << "the positions group gets no item";
    EXPECT_EQ(watch->child(0)->text(0), QStringLiteral("Tech"));
    EXPECT_EQ(watch->child(2)->text(0), QStringLiteral("自選3"));
    const _CLASSTREE* tech = bars->classTree().FindItem(watch->child(0));
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->handles.size(), 2u) << "the unknown commodity is left out";
    EXPECT_EQ(reinterpret_cast<const _CLASSTREE*>(com.Slot(0)), tech);
    QStringList menu;
    for (QAction* a : bars->classTree().PopupMenu()->actions())
        menu << (a->isSeparator() ? QStringLiteral("|") : QString::number(a->data().toInt()) + (a->isEnabled() ? "" : "-"));
    EXPECT_EQ(menu, QStringList({"39000", "39001", "39002", "|", "32833"}));

    // The popup's item shows the group and selects it in the tree.
    choosePopupItem(39000);
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 2; }));
    EXPECT_EQ(listCodes(list()), QStringList({"1101", "1102"}));
    EXPECT_EQ(tree()->currentItem(), watch->child(0));
    const auto checked = [this] {
        QStringList ids;
        for (QAction* a : bars->classTree().PopupMenu()->actions())
            if (a->isChecked())
                ids << QString::number(a->data().toInt());
        return ids;
    };
    EXPECT_EQ(checked(), QStringList({"39000"})) << "the radio mark follows the group shown";
    tree()->setCurrentItem(watch->child(2));
    EXPECT_EQ(checked(), QStringList({"39002"}));

    // A change, then the link drops: the user's file is written and the lists emptied.
    const quonda::SymBaseW added = commodity(u"1103");
    com.AddSymbol(&added, 1, true);
    sim.command("drop");
    ASSERT_TRUE(waitLong([&com] { return com.GroupCount() == 0; }));
    EXPECT_EQ(root("自選商品")->childCount(), 0);
    QStringList after;
    for (QAction* a : bars->classTree().PopupMenu()->actions())
        after << (a->isSeparator() ? QStringLiteral("|") : QString::number(a->data().toInt()));
    EXPECT_EQ(after, QStringList({"|", "32833"}));
    UserCom saved;
    ASSERT_TRUE(saved.LoadFile((QString::fromStdString(app->paths().dataRoot) + "Quote/Config/demo.ucd").toStdU16String()));
    ASSERT_EQ(saved.GroupCount(), 3);
    ASSERT_EQ(saved.Symbols(1).size(), 1u);
    EXPECT_EQ(saved.Symbols(1)[0].symbol(), u"1103");
}

TEST_F(ClassTreeFrameTest, ListRowsShowTheirOwnLastPriceAndReleaseTheirQuotesWhenTheListChanges)
{
    ASSERT_TRUE(startFrame());
    // A third list longer than the list bar shows.
    const quotesim::Universe market;
    std::vector<quonda::SymBaseW> many;
    for (const quotesim::USymbol& u : market.symbols())
        if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && !u.deleted && many.size() < 50)
            many.push_back(commodity(QString::fromLatin1(u.code).toStdU16String()));
    writeUserCom("demo", {{u"Tech", {commodity(u"1101"), commodity(u"1102")}}, {u"Banks", {commodity(u"1102")}},
                          {u"Many", many}});
    frame->resize(1280, 800);
    ASSERT_TRUE(loginAndBuild());
    quonda::CDQuonda& quote = *frame->quote();
    std::unique_ptr<platform::Dispatch> quoteAux = platform::ClassTable::process().create(quonda::quoteaux::kClsid);
    std::unique_ptr<platform::Dispatch> symbolAux = platform::ClassTable::process().create(quonda::symbolaux::kClsid);
    quoteAux->put(quonda::quoteaux::kOcxHandle, platform::Variant(quote.GetHandle()));
    symbolAux->put(quonda::symbolaux::kOcxHandle, platform::Variant(quote.GetHandle()));
    std::int32_t index = 0;
    const std::int64_t h1101 = quote.GetHInfo(1, 65535, u"1101", &index), h1102 = quote.GetHInfo(1, 65535, u"1102", &index);
    ASSERT_NE(h1101, 0);
    ASSERT_NE(h1102, 0);
    // The test holds its own registrations, to read the quotes the rows should show.
    const std::int64_t reg1101 = quote.RegSymbol2(h1101, 0), reg1102 = quote.RegSymbol2(h1102, 0);
    const auto holders = [](std::int64_t reg) { return quotes::FromHandle<_REGQUOTE>(reg)->Holders0; };
    EXPECT_EQ(holders(reg1101), 1);
    const auto expectedText = [&](std::int64_t reg, std::int64_t hInfo) {
        quoteAux->put(quonda::quoteaux::kHandle, platform::Variant(reg));
        symbolAux->put(quonda::symbolaux::kHandle, platform::Variant(hInfo));
        const double last = quonda::RegistrationFields(quonda::QuoteAuxDriver(quoteAux.get()), reg).data(4);
        return QString::fromStdU16String(
            KtNumberFormat::FormatFixed(static_cast<int>(symbolAux->get(quonda::symbolaux::kDeciamlPoint).toInt64()), last));
    };
    const auto rowText = [this](int row) { return list()->topLevelItem(row)->text(kListPriceColumn); };

    choosePopupItem(39000);
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 2; }));
    EXPECT_EQ(holders(reg1101), 2) << "the listed row holds the quote";
    // Each row follows its own commodity's last price as it moves.
    const QString firstText = rowText(0);
    ASSERT_TRUE(waitLong([&] {
        return rowText(0) != firstText && rowText(0) == expectedText(reg1101, h1101) &&
               rowText(1) == expectedText(reg1102, h1102);
    }, 20000)) << rowText(0).toStdString() << " / " << rowText(1).toStdString();
    EXPECT_TRUE(rowText(0).contains('.'));
    EXPECT_EQ(list()->topLevelItem(0)->textAlignment(kListPriceColumn) & Qt::AlignRight, Qt::AlignRight);

    // Another list releases the rows that left and keeps one holder per listed row.
    choosePopupItem(39001);
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 1; }));
    EXPECT_EQ(holders(reg1101), 1);
    EXPECT_EQ(holders(reg1102), 2);
    ASSERT_TRUE(waitLong([&] { return rowText(0) == expectedText(reg1102, h1102); }));
    quote.CloseSymbol(reg1101, 0);
    quote.CloseSymbol(reg1102, 0);

    // A long list subscribes only the rows in sight; scrolling moves the subscriptions along.
    choosePopupItem(39002);
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 50; }));
    const RowPrices& prices = *bars->rowPrices();
    EXPECT_NE(prices.registration(0), 0);
    EXPECT_EQ(prices.registration(49), 0);
    list()->scrollToBottom();
    EXPECT_EQ(prices.registration(0), 0);
    EXPECT_NE(prices.registration(49), 0);
    EXPECT_TRUE(waitLong([&] { return !rowText(49).isEmpty(); }));
}

TEST_F(ClassTreeFrameTest, WithoutTheUsersFileTheDefaultListsAreLoaded)
{
    ASSERT_TRUE(startFrame());
    writeUserCom("default", {{u"Default", {commodity(u"1101")}}});
    ASSERT_TRUE(loginAndBuild());
    ASSERT_EQ(watchLists()->watchUserCom().GroupCount(), 4);
    EXPECT_EQ(watchLists()->watchUserCom().GroupName(0), u"Default");
    EXPECT_EQ(watchLists()->watchUserCom().GroupName(3), frame->msgText().GetText(MSG_POSITION));
}

TEST_F(ClassTreeFrameTest, AWatchListWithOneGroupShowsAnEmptyRootAndOnlyTheEditorItem)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(loginAndBuild());
    UserCom& com = watchLists()->watchUserCom();
    while (com.GroupCount() > 1)
        com.DeleteGroup(static_cast<std::uint16_t>(com.GroupCount() - 1));
    platform::BusEvent changed{platform::BUS_USERCOMCHANGED, 0, nullptr};
    app->sendBusEvent(&changed, 0, nullptr);
    EXPECT_EQ(root("自選商品")->childCount(), 0);
    EXPECT_EQ(bars->classTree().PopupMenu()->actions().size(), 2);
}

} // namespace

namespace {

// A window of the bus that records the texts of bus type 32.
struct ScreenerRecorder {
    std::vector<std::u16string> texts;
    MsgWnd wnd{nullptr, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) -> platform::LRESULT {
                   const auto* e = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
                   if (msg == platform::WM_BUSEVENT && e && e->Type == platform::BUS_SCREENER && e->Data)
                       texts.emplace_back(platform::busText(*e));
                   return 1;
               }};
};

TEST_F(ClassTreeFrameTest, OptionBarFillsGroupsAndMonthsAndSendsTheChosenMonth)
{
    ASSERT_TRUE(startFrame());
    ScreenerRecorder recorder;
    app->addHWnd(recorder.wnd.handle());
    ASSERT_TRUE(loginAndBuild());
    auto* classes = bars->optBar()->findChild<QComboBox*>("1036");
    auto* months = bars->optBar()->findChild<QComboBox*>("1100");
    // After the basics the bar holds the option groups and the first one's months.
    ASSERT_TRUE(waitLong([months] { return months->count() == 5; }));
    EXPECT_EQ(classes->currentText(), QStringLiteral("TXO"));
    ASSERT_FALSE(recorder.texts.empty());
    EXPECT_EQ(recorder.texts.back(), u"TXO01-24");

    frame->OnCommand(ID_OPTSET_FUTURES);
    QStringList groups;
    for (int i = 0; i < classes->count(); ++i)
        groups << classes->itemText(i);
    EXPECT_EQ(groups, QStringList({"TXF", "MXF", "TEF", "TFF", "TXO", "MXO", "TEO", "TFO"}));
    EXPECT_EQ(months->itemText(0), QString::fromStdU16String(frame->msgText().GetText(39))) << "until the answer";
    ASSERT_TRUE(waitLong([months] { return months->count() == 4; }));
    EXPECT_EQ(recorder.texts.back(), u"TXF01-24");
    EXPECT_EQ(list()->topLevelItemCount(), 1);

    bars->optionSelector()->SelectClass(4);
    ASSERT_TRUE(waitLong([months] { return months->count() == 5; }));
    bars->optionSelector()->SelectMonth(4);
    EXPECT_EQ(recorder.texts.back(), u"TXO01-24 2週");
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 10; }));

    // The warrants, grouped by their stock: two months of a call and a put each.
    frame->OnCommand(ID_OPTSET_WARRANT);
    EXPECT_EQ(classes->count(), 3);
    ASSERT_TRUE(waitLong([months] { return months->count() == 2; }));
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 2; }));
    const std::u16string stock = recorder.texts.back();
    EXPECT_EQ(QString::fromStdU16String(stock), classes->itemText(0) + months->itemText(0));
    expectWholeItems(*classes);
    expectWholeItems(*months);
    shootBar("option_bar_warrants.png");

    // The after-hours session: its index futures and their months.
    frame->OnCommand(ID_OPTSET_FUTURES_T1);
    EXPECT_EQ(classes->count(), 4);
    EXPECT_TRUE(classes->itemText(0).startsWith(QStringLiteral("TXF")));
    ASSERT_TRUE(waitLong([months] { return months->count() == 4; }));
    ASSERT_TRUE(waitLong([this] { return list()->topLevelItemCount() == 1; }));
    expectWholeItems(*classes);

    // No usable group in the set: the user is told and the bar keeps what it had.
    KtRegistry(u"Tessel\\Config").WriteString(u"SSetWrrant", u"NO_SUCH_SET");
    frame->OnCommand(ID_OPTSET_WARRANT);
    KtRegistry(u"Tessel\\Config").WriteString(u"SSetWrrant", u"TWSOPT_BYSTK|TWSOPT_BYAPLY");
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"ClsSet String Error");
    EXPECT_EQ(classes->count(), 4);
    app->delHWnd(recorder.wnd.handle());
}

class ClassTreeFrameEnglishTest : public ClassTreeFrameTest {
protected:
    QByteArray language() const override { return "1033"; }
};

TEST_F(ClassTreeFrameEnglishTest, TheOptionBarShowsItsItemsWhole)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    auto* classes = bars->optBar()->findChild<QComboBox*>("1036");
    auto* months = bars->optBar()->findChild<QComboBox*>("1100");
    ASSERT_TRUE(waitLong([months] { return months->count() == 5; }));
    EXPECT_TRUE(months->itemText(4).endsWith(QStringLiteral("Weekly"))) << months->itemText(4).toStdString();
    expectWholeItems(*classes);
    expectWholeItems(*months);
    shootBar("option_bar_options.png");
    // The waiting text, then the warrants' months.
    frame->OnCommand(ID_OPTSET_WARRANT);
    expectWholeItems(*months);
    ASSERT_TRUE(waitLong([months] { return months->count() == 2; }));
    expectWholeItems(*classes);
    expectWholeItems(*months);
    shootBar("option_bar_warrants.png");
}

// The next start over the same basics: the server has nothing new, so no reload comes; the bar
// shows the kept option groups from the start, and their months and the first month's
// commodities once logged in.
TEST_F(ClassTreeFrameTest, OptionBarComesBackFromTheKeptBasicsAtTheNextStart)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(loginAndBuild());
    auto* months = bars->optBar()->findChild<QComboBox*>("1100");
    ASSERT_TRUE(waitLong([months] { return months->count() == 5; }));
    closeFrame();
    delete frame.data();
    app.reset();

    ASSERT_TRUE(startFrame());
    auto* classes = bars->optBar()->findChild<QComboBox*>("1036");
    months = bars->optBar()->findChild<QComboBox*>("1100");
    EXPECT_EQ(classes->currentText(), QStringLiteral("TXO"));
    ASSERT_TRUE(login());
    EXPECT_TRUE(waitLong([months] { return months->count() == 5; })) << months->itemText(0).toStdString();
    EXPECT_TRUE(waitLong([this] { return list()->topLevelItemCount() > 0; }));
}

} // namespace
