// The quick-symbol editor against the demo market: a data centre logged in to the demo quote
// server, the trading control bound to it, and the host's relay of the data centre's notices
// to the control as bus records. The class tree of each mode, class and search lists, the
// group limits, renaming, moving and deleting, and what closing tells the other windows.
#include "ordaxis/windows/quick_sym_dlg.h"

#include "basic/qtext.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "plotrix/common/tests/live_market.h"

#include "platform/appdata.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/quote_notice_record.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

using ordaxis::CSetQuickSym;
using platform::Variant;

using basic::q;

// Gives the texts of the tree's top level only, in display order; children are left out, so a
// result can be compared with the roots alone.
QStringList topLevelTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QStringList column(const QTreeWidget* list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

// The rows replace whatever was selected before. They are positions in the list as it stands now
// and must exist, because topLevelItem gives null past the end and the result is used unchecked.
void selectRows(QTreeWidget* list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (const int r : rows)
        list->topLevelItem(r)->setSelected(true);
}

// A window registered with the trading control: the messages it was sent.
class RegisteredWindow : public platform::Wnd {
public:
    // Message numbers in order of arrival, without their parameters. A test counts the number it
    // cares about, as other messages may stand beside it.
    std::vector<platform::UINT> messages;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM) override
    {
        messages.push_back(msg);
        return 0;
    }
};

// One demo market serves the whole suite, while each test gets its own trading control, notice
// relay, message box recorder and empty symbol store. What a test attaches to the market has to be
// detached again in TearDown.
class QuickSymTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Traditional Chinese: the data centre shows the demo market's names as they are stored.
        setenv("TESSEL_UI_LANGUAGE", "1028", 1);
        market = new plotrixtest::LiveMarket(600, 7);
        ASSERT_TRUE(market->start({}, "registry-quicksym.dat"));
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(market, nullptr);
        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        // The control is bound to the data centre before the relay below is advised, so no notice
        // is passed to a control that has no data centre yet.
        control->SetQuoteOcxHandle(market->dataCentreWindow());
        // The host: the data centre's notices reach the trading control as bus records.
        host.on(quonda::quondactrl::kOnQuoteNotice, [this](platform::Args a) {
            // The notice's third argument keeps its 64 bits and the other three are narrowed to
            // 32. Record and event are locals whose addresses travel in the message, so the
            // receiver may use them only until sendMessage returns.
            platform::QuoteNoticeRecord r{static_cast<std::int32_t>(a[0].toInt64()), static_cast<std::int32_t>(a[1].toInt64()),
                                          a[2].toInt64(), static_cast<std::int32_t>(a[3].toInt64())};
            platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
            control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        });
        // The cookie is the only means of ending this subscription; TearDown hands it back.
        cookie = market->quonda->advise(&host);
        // The editor reads its saved symbols when it opens, so a file left by an earlier test
        // would fill the lists. Both places are cleared; the second is the path that the overseas
        // mode reports.
        std::filesystem::remove(control->dataRoot() + "Order/QuickSym/QuickSym.dat");
        std::filesystem::remove(platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym/QuickSym.dat");
        control->kernel().QuickList.RemoveAll(true);
        market->boxes.reset();   // the old recorder puts the previous hook back first
        market->boxes = std::make_unique<platform::MessageBoxRecorder>();
    }
    void TearDown() override
    {
        // The order matters: the dialog was made with a reference to the control and goes first,
        // then the relay is cut because its handler uses the control, and only then is the control
        // destroyed.
        dlg.reset();
        market->quonda->unadvise(cookie);
        control.reset();
    }
    // Opens an editor in the given mode, which is set before initialise() builds the lists. The
    // new dialog is constructed before the assignment destroys the previous one, so references and
    // tree items taken from an earlier open() are dead afterwards.
    CSetQuickSym& open(bool strategy)
    {
        dlg = std::make_unique<CSetQuickSym>(*control);
        dlg->setStrategyMode(strategy);
        dlg->initialise();
        return *dlg;
    }
    // Picks the class item and waits for its members in list 435.
    void pickClass(QTreeWidgetItem* item, int members)
    {
        dlg->classes()->setCurrentItem(item);
        // Members come in through the data centre's notices, so events are pumped until the count
        // matches. A failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(market->pump([&] { return dlg->symbols()->topLevelItemCount() == members; }))
            << item->text(0).toStdString() << " " << dlg->symbols()->topLevelItemCount() << " of " << members;
    }
    // The demo market's groups of a set key that are not classes, by name (as the tree shows it).
    std::map<QString, int> membersOf(const QByteArray& set) const
    {
        // Names are stored as code page bytes and are converted here, so that the keys equal the
        // texts in the tree. Groups of the same name fall together into one entry, which matters
        // where a test compares the map's size with a child count.
        std::map<QString, int> out;
        for (const quotesim::UGroup& g : market->market.groups())
            if (g.sset.contains(set) && g.grpid != -1)
                out[QString::fromStdU16String(platform::toWide(g.name.toStdString()))] = static_cast<int>(g.members.size());
        return out;
    }
    // The child of the tree with the most members of the set: its item and member count.
    std::pair<QTreeWidgetItem*, int> biggestClass(const QByteArray& set) const
    {
        // Only items with a parent are considered, and only those whose text is a group name of
        // the set. The comparison is strict, so the first of equally large classes wins. Without a
        // match the item is null and the count 0, which callers check before use.
        const std::map<QString, int> members = membersOf(set);
        std::pair<QTreeWidgetItem*, int> best{nullptr, 0};
        for (QTreeWidgetItemIterator it(dlg->classes()); *it; ++it)
            if ((*it)->parent() && members.count((*it)->text(0)) && members.at((*it)->text(0)) > best.second)
                best = {*it, members.at((*it)->text(0))};
        return best;
    }
    // Returns a copy, so a size taken earlier stays fixed while later boxes are recorded.
    // Something like boxes().back() lives only to the end of its expression.
    std::vector<platform::MessageBoxCall> boxes() const { return market->boxes->calls(); }

    static plotrixtest::LiveMarket* market;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    std::unique_ptr<CSetQuickSym> dlg;
    platform::EventSinkMap host;
    std::uint32_t cookie = 0;
};

plotrixtest::LiveMarket* QuickSymTest::market = nullptr;

TEST_F(QuickSymTest, ClassTreeOfEachMode)
{
    CSetQuickSym& strategy = open(true);
    const QStringList roots = topLevelTexts(strategy.classes());
    // The separators are top-level items too and take rows 0, 3 and 6. That puts the index futures
    // at row 1 and the listed stock classes at row 7, the positions used below.
    const QStringList expected = {q(strategy.text(17)), "指數期貨", "個股期貨", q(strategy.text(18)), "指數選擇權",
                                  "個股選擇權", q(strategy.text(19)), "上市類股"};
    EXPECT_EQ(roots, expected);
    QTreeWidgetItem* futures = strategy.classes()->topLevelItem(1);
    EXPECT_EQ(futures->childCount(), static_cast<int>(membersOf("TWFX_TG_QFUT|").size()));
    EXPECT_EQ(strategy.classes()->topLevelItem(7)->childCount(), static_cast<int>(membersOf("TWX_TGRP|").size()));
    // isVisibleTo asks whether the control would appear if the dialog were shown. The dialog is
    // not shown here, so isVisible would be false for every control and prove nothing.
    EXPECT_FALSE(strategy.groups()->isVisibleTo(&strategy));
    EXPECT_FALSE(strategy.renameButton()->isVisibleTo(&strategy));
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(strategy.grab().save(QString::fromLocal8Bit(scratch ? scratch : "/tmp") + "/quick_symbols_strategy.png"));

    // A separator and a top group list nothing; a class lists its members.
    strategy.classes()->setCurrentItem(strategy.classes()->topLevelItem(0));
    strategy.classes()->setCurrentItem(futures);
    EXPECT_EQ(strategy.symbols()->topLevelItemCount(), 0);
    const QString first = futures->child(0)->text(0);
    // at() throws for an unknown name, so this also requires the first child to be a group of the
    // futures set.
    pickClass(futures->child(0), membersOf("TWFX_TG_QFUT|").at(first));

    CSetQuickSym& foreign = open(false);
    EXPECT_EQ(topLevelTexts(foreign.classes()), (QStringList{"Overseas Stocks", "Overseas Futures"}));
    ASSERT_EQ(foreign.classes()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(foreign.groups()->count(), CSetQuickSym::kGroups);
    // Unnamed groups are numbered from one: index 5 carries the standard text followed by 6.
    EXPECT_EQ(foreign.groups()->itemText(5), q(foreign.text(2)) + "6");
    EXPECT_EQ(foreign.filePath(), platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym/QuickSym.dat");
    QTreeWidgetItem* overseas = foreign.classes()->topLevelItem(0)->child(0);
    pickClass(overseas, membersOf("NAT_QTE|").at(overseas->text(0)));
}

TEST_F(QuickSymTest, SearchStopsAtOneHundredUntilTheListTakesTheFocus)
{
    CSetQuickSym& d = open(false);
    d.searchEdit()->setText("1");
    // The count is read straight after setText, without pumping events, so the search has to
    // finish inside the text change.
    ASSERT_EQ(d.symbols()->topLevelItemCount(), CSetQuickSym::kSearchLimit);
    EXPECT_EQ(d.symbols()->currentItem(), d.symbols()->topLevelItem(0));
    // The focus event is sent directly and handled before sendEvent returns. No window has to be
    // shown or activated, which would make the test depend on the desktop.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(d.symbols(), &focus);
    const int all = d.symbols()->topLevelItemCount();
    EXPECT_GT(all, CSetQuickSym::kSearchLimit);
    // Typing again searches with the limit of 100.
    d.searchEdit()->setText("11");
    EXPECT_LE(d.symbols()->topLevelItemCount(), CSetQuickSym::kSearchLimit);
    d.searchEdit()->clear();
    // An empty search text lists no symbols, rather than matching all of them.
    EXPECT_EQ(d.symbols()->topLevelItemCount(), 0);
}

TEST_F(QuickSymTest, GroupLimitsAndDuplicatesAreRefusedWithTheSymbolsName)
{
    for (const bool strategy : {false, true}) {
        SCOPED_TRACE(strategy ? "strategy" : "foreign");
        // Both rounds use the same control, so the symbols added in the first would otherwise
        // still be in its list and upset the counts of the second.
        control->kernel().QuickList.RemoveAll(true);
        CSetQuickSym& d = open(strategy);
        const int limit = strategy ? 20 : 12;
        const int named = strategy ? 0 : 1;
        if (named) {   // a group renamed while empty: its name-only record holds no place
            // rename() works as a switch: the first call opens the name for editing, the second
            // takes the text typed in between.
            d.rename();
            d.groupNameEdit()->setText("Asia");
            d.rename();
        }
        const auto [item, members] = biggestClass(strategy ? "TWX_TGRP|" : "NAT_QTE|");
        ASSERT_NE(item, nullptr);
        // Rows 0 to limit are used, the last as the symbol that no longer fits. The class
        // therefore needs at least 13 members in the overseas mode and 21 in the strategy mode.
        ASSERT_GT(members, limit);
        pickClass(item, members);
        const std::size_t before = boxes().size();
        for (int r = 0; r < limit; ++r) {
            selectRows(d.symbols(), {r});
            d.addSelected();
        }
        ASSERT_EQ(d.quick()->topLevelItemCount(), limit);
        EXPECT_EQ(boxes().size(), before);
        // Shown in reverse stored order: the last added first.
        EXPECT_EQ(d.quick()->topLevelItem(0)->text(0), d.symbols()->topLevelItem(limit - 1)->text(0));

        // Rows 0 to limit - 1 are in the group by now, so row limit is the first symbol that is
        // new to it. It is refused for want of room, not as a duplicate.
        selectRows(d.symbols(), {limit});
        d.addSelected();
        ASSERT_EQ(boxes().size(), before + 1);
        const QString name = d.symbols()->topLevelItem(limit)->text(1);
        EXPECT_EQ(QString::fromStdU16String(boxes().back().text), q(d.text(3)).replace("%s", "\"" + name + "\""));
        EXPECT_EQ(d.quick()->topLevelItemCount(), limit);

        // The group is still full when a symbol it already holds is added again. The expected text
        // is 4 and not 3, so the duplicate check has to come before the check for room.
        selectRows(d.symbols(), {0});
        d.addSelected();
        const QString present = d.symbols()->topLevelItem(0)->text(1);
        EXPECT_EQ(QString::fromStdU16String(boxes().back().text), q(d.text(4)).replace("%s", "\"" + present + "\""));
        EXPECT_EQ(d.quick()->topLevelItemCount(), limit);
        // The name-only record is stored in the same list as the symbols: 12 + 1 = 13 records in
        // the overseas mode, 20 + 0 = 20 in the strategy mode.
        EXPECT_EQ(control->kernel().QuickList.GetCount(), limit + named);
    }
}

TEST_F(QuickSymTest, MovingDeletingAndTheFileOnDisk)
{
    CSetQuickSym& d = open(false);
    const auto [item, members] = biggestClass("NAT_QTE|");
    ASSERT_NE(item, nullptr);
    pickClass(item, members);
    // Four rows are added in one call. They are stored in row order, A B C D, and shown reversed.
    selectRows(d.symbols(), {0, 1, 2, 3});
    d.addSelected();
    const QStringList added = column(d.quick(), 0);   // D C B A
    ASSERT_EQ(added.size(), 4);
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(scratch ? scratch : "/tmp") + "/quick_symbols.png"));

    // Rows 0 and 2 up: row 0 is stuck at the top, row 2 passes row 1.
    selectRows(d.quick(), {0, 2});
    d.moveSelected(true);
    // D C B A becomes D B C A.
    EXPECT_EQ(column(d.quick(), 0), (QStringList{added[0], added[2], added[1], added[3]}));
    // The selection travels with the moved symbol: B is still selected in row 1, while C, pushed
    // down to row 2, is not. Repeated moves therefore keep acting on the same symbol.
    EXPECT_TRUE(d.quick()->topLevelItem(2)->isSelected() == false && d.quick()->topLevelItem(1)->isSelected());
    // Rows 2 and 3 down: both stuck at the bottom.
    selectRows(d.quick(), {2, 3});
    // Row 3 has nowhere to go, and row 2 may not pass it because it is selected as well; otherwise
    // the two would swap places.
    d.moveSelected(false);
    EXPECT_EQ(column(d.quick(), 0), (QStringList{added[0], added[2], added[1], added[3]}));

    // Every change rewrote the file: a fresh load shows the same order.
    const std::string file = d.filePath();
    // The file holds the bare records with no header, so its size is exactly the number of symbols
    // times the record size.
    ASSERT_EQ(std::filesystem::file_size(file), 4 * sizeof(ordaxis::_KT_QUICKINFO));
    ListBase<ordaxis::_KT_QUICKINFO> loaded;
    ASSERT_TRUE(ordaxis::LoadQuickInfoFile(loaded, platform::toWide(file, platform::CP_UTF8),
                                           [](const ordaxis::_KT_QUICKINFO&) { return std::int64_t{1}; }));
    // The stored order is the reverse of the shown one: D B C A on screen is A C B D in the file,
    // and the last record, index 3, is the top row.
    EXPECT_EQ(QString::fromUtf16(loaded.GetAt(3)->Symbol), added[0]);

    selectRows(d.quick(), {1});
    // Row 1 is B after the move, which is added[2], so D C A remain.
    d.deleteSelected();
    EXPECT_EQ(column(d.quick(), 0), (QStringList{added[0], added[1], added[3]}));

    market->boxes->setAnswer(platform::IDCANCEL);
    d.deleteAll();
    EXPECT_EQ(d.quick()->topLevelItemCount(), 3);
    market->boxes->setAnswer(platform::IDOK);
    d.deleteAll();
    EXPECT_EQ(d.quick()->topLevelItemCount(), 0);
    EXPECT_EQ(control->kernel().QuickList.GetCount(), 0);
    // Deleting everything leaves an empty file rather than none. file_size throws if the file is
    // missing, so its presence is tested too.
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(QuickSymTest, GroupNamesUpToTwentyCharacters)
{
    CSetQuickSym& d = open(false);
    d.selectGroup(2);
    const struct {
        QString name;
        int refusal;   // the text of the refusal, or -1
    } cases[] = {{"", CSetQuickSym::kTextNameBlank},
                 {QString(21, QChar(u'期')), CSetQuickSym::kTextNameTooLong},
                 {QString(20, QChar(u'期')), -1}};
    // The cases share one dialog and build on each other: a refused name must leave the group as
    // it was, since the next case starts from it. 21 characters are refused and 20 accepted, which
    // fixes the limit from both sides.
    for (const auto& c : cases) {
        const std::size_t before = boxes().size();
        d.rename();
        ASSERT_TRUE(d.renamePending());
        EXPECT_EQ(d.groupNameEdit()->text(), d.groups()->currentText());
        EXPECT_EQ(d.renameButton()->text(), q(d.text(8)));
        d.groupNameEdit()->setText(c.name);
        d.rename();
        // A refusal ends the renaming as well. The button returns to its first text, and the next
        // case has to start with a new rename().
        EXPECT_FALSE(d.renamePending());
        EXPECT_EQ(d.renameButton()->text(), q(d.text(7)));
        if (c.refusal >= 0) {
            ASSERT_EQ(boxes().size(), before + 1) << c.name.size();
            EXPECT_EQ(boxes().back().text, d.text(c.refusal));
            EXPECT_EQ(d.groups()->itemText(2), q(d.text(2)) + "3");
        } else {
            EXPECT_EQ(boxes().size(), before);
            EXPECT_EQ(d.groups()->itemText(2), c.name);
            // One record after three attempts: the refused names stored nothing, and the accepted
            // one made a record for a group without symbols.
            ASSERT_EQ(control->kernel().QuickList.GetCount(), 1);
            EXPECT_EQ(QString::fromUtf16(control->kernel().QuickList.GetAt(0)->GroupName), c.name);
            EXPECT_EQ(control->kernel().QuickList.GetAt(0)->Group, 2);
        }
    }
    // The still empty group keeps its name when the editor is opened again (read from the file).
    dlg.reset();
    // The list in memory is emptied after the dialog is gone, so the name seen next can only have
    // come from the file.
    control->kernel().QuickList.RemoveAll(true);
    EXPECT_EQ(open(false).groups()->itemText(2), QString(20, QChar(u'期')));
}

TEST_F(QuickSymTest, ASymbolPastItsLastTradingDayShowsTheExpiredText)
{
    // The demo's first listed future settled long before today's server date; an overseas stock
    // has no last trading day.
    const quotesim::USymbol* future = nullptr;
    const quotesim::USymbol* stock = nullptr;
    for (const quotesim::USymbol& s : market->market.symbols()) {
        if (!future && s.kind == quotesim::SymbolKind::Future)
            future = &s;
        if (!stock && s.kind == quotesim::SymbolKind::Stock && s.exch == 3)
            stock = &s;
    }
    ASSERT_TRUE(future && stock);
    ASSERT_GT(future->ldate, 0);
    // The date is compared with the server's day and not the computer's, so the check does not
    // depend on the local clock.
    ASSERT_LT(future->ldate, quotesim::DateOf(market->quonda->GetServerTime64()));
    // A last trading day of 0 means there is none. As a plain number it lies before every date, so
    // the editor must treat it apart or the stock would show as expired.
    ASSERT_EQ(stock->ldate, 0);

    CSetQuickSym& d = open(true);
    for (const quotesim::USymbol* s : {future, stock}) {
        d.searchEdit()->setText(QString::fromLatin1(s->code));
        // The search may also list codes that merely resemble the text, so the row is picked by an
        // exact match on the code column.
        const QList<QTreeWidgetItem*> found = d.symbols()->findItems(QString::fromLatin1(s->code), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << s->code.constData();
        d.symbols()->clearSelection();
        found.front()->setSelected(true);
        d.addSelected();
    }
    // Reverse stored order: the stock first, with its name; the future with text 22.
    ASSERT_EQ(d.quick()->topLevelItemCount(), 2);
    EXPECT_EQ(column(d.quick(), 0), (QStringList{QString::fromLatin1(stock->code), QString::fromLatin1(future->code)}));
    EXPECT_EQ(d.quick()->topLevelItem(0)->text(1), QString::fromLatin1(stock->name));
    EXPECT_EQ(d.quick()->topLevelItem(1)->text(1), q(d.text(CSetQuickSym::kTextExpired)));
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(scratch ? scratch : "/tmp") + "/quick_symbols_expired.png"));
}

TEST_F(QuickSymTest, ClosingAsksAboutAPendingRenameThenTellsEveryRegisteredWindow)
{
    RegisteredWindow other;
    control->AddHWnd(platform::handleToInt(other.handle()));
    int refreshed = 0;
    CSetQuickSym& d = open(false);
    // Both callbacks raise the same counter, so the 2 expected after closing stands for one call
    // of each.
    d.setRefreshers([&] { ++refreshed; }, [&] { ++refreshed; });
    d.rename();
    d.groupNameEdit()->setText("Asia");
    market->boxes->setAnswer(platform::IDCANCEL);
    // Cancelling the question keeps the editor open and the rename pending, and no window is told.
    // The second attempt below relies on that pending name.
    EXPECT_FALSE(d.closeEditor());
    EXPECT_TRUE(other.messages.empty());
    EXPECT_EQ(boxes().back().text, d.text(CSetQuickSym::kTextSaveName));
    market->boxes->setAnswer(platform::IDYES);
    EXPECT_TRUE(d.closeEditor());
    EXPECT_EQ(d.groups()->itemText(0), "Asia");
    EXPECT_EQ(refreshed, 2);
    // Counted over the whole test, so the refused attempt adds nothing and the successful one
    // tells the window exactly once.
    EXPECT_EQ(std::count(other.messages.begin(), other.messages.end(), CSetQuickSym::WM_RELOAD_QUICKSYM), 1);
    // The control outlives this test's locals, so the window is taken off its list before the
    // window is destroyed.
    control->DelHWnd(platform::handleToInt(other.handle()));
}

} // namespace

namespace {

TEST_F(QuickSymTest, ClassDataNoticesBeforeOpeningChangeNothing)
{
    // The dialog is constructed but initialise() is deliberately not called, so a notice reaches
    // an editor whose lists have not been built.
    dlg = std::make_unique<CSetQuickSym>(*control);
    platform::QuoteNoticeRecord r{9, 16, 0, 0};
    platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    EXPECT_EQ(dlg->classes()->topLevelItemCount(), 0);
    EXPECT_EQ(dlg->quick()->topLevelItemCount(), 0);
    // SetUp removed this file, so finding it here would mean that the notice had made the editor
    // save.
    EXPECT_FALSE(std::filesystem::exists(control->dataRoot() + "Order/QuickSym/QuickSym.dat"));
}

} // namespace
