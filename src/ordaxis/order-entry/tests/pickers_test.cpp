// The three symbol pickers over the demo market's classes: the tree of each set, the symbol
// list of a chosen class (untraded symbols never listed), the options picker's chart, picking,
// and closing.
#include "live_windows_fixture.h"

#include "ordaxis/order-entry/dlg_chioce_tree.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/cdplotrix.h"

#include <QListWidget>

using namespace ordaxis;
using namespace ordertest;

namespace {

class Pickers : public LiveWindows {
protected:
    // Chooses the tree item and waits until the data centre announced the class's members.
    void chooseClass(DlgSymbolTree& dlg, QTreeWidgetItem* item)
    {
        dlg.classTree()->setCurrentItem(item);
        ASSERT_TRUE(pump([&] { return classesReady.count(dlg.selectedClass()) != 0; })) << item->text(0).toStdString();
        QCoreApplication::processEvents();
    }
    // The traded members of a class (unit not 0), by name.
    static QStringList tradedNames(const quotesim::UGroup& g)
    {
        QStringList names;
        for (const int i : g.members)
            if (market->market.symbols()[i].unit != 0)
                names << nameOf(market->market.symbols()[i].name);
        return names;
    }
    static QStringList rows(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Checks the tree against the set: top-level classes in order, each with its members.
    static void expectTree(const DlgSymbolTree& dlg, std::initializer_list<QByteArray> sets)
    {
        std::vector<const quotesim::UGroup*> classes;
        for (const QByteArray& set : sets)
            for (const quotesim::UGroup* g : classesOf(set))
                if (std::find(classes.begin(), classes.end(), g) == classes.end())
                    classes.push_back(g);
        std::sort(classes.begin(), classes.end(),
                  [](const quotesim::UGroup* a, const quotesim::UGroup* b) { return a->seq < b->seq; });
        int top = 0;
        for (const quotesim::UGroup* g : classes) {
            if (g->grpid != -1)
                continue;
            ASSERT_LT(top, dlg.classTree()->topLevelItemCount());
            QTreeWidgetItem* item = dlg.classTree()->topLevelItem(top++);
            EXPECT_EQ(item->text(0), nameOf(g->name));
            QStringList children, expected;
            for (int c = 0; c < item->childCount(); ++c)
                children << item->child(c)->text(0);
            for (const quotesim::UGroup* m : classes)
                if (m->grpid != -1 && m->sgrp == g->sgrp && m->exch == g->exch && m->grptp == g->grptp)
                    expected << nameOf(m->name);
            EXPECT_EQ(children, expected) << item->text(0).toStdString();
        }
        EXPECT_EQ(dlg.classTree()->topLevelItemCount(), top);
        // The nodes are kept in ascending class-handle order.
        EXPECT_TRUE(std::is_sorted(dlg.nodes().begin(), dlg.nodes().end(),
                                   [](const _CLASSTREE& a, const _CLASSTREE& b) { return a.hClassify < b.hClassify; }));
        EXPECT_EQ(dlg.nodes().size(), classes.size());
    }
};

TEST_F(Pickers, StockPickerBrowsesTheOrderSetListsOnlyTradedSymbolsAndPicksOnDoubleClick)
{
    DlgStockTree dlg(*control);
    ASSERT_FALSE(dlg.m_MainGroups);
    dlg.show();
    expectTree(dlg, {"TWX_O4TGRP|"});
    ASSERT_GE(dlg.classTree()->topLevelItemCount(), 2);

    // A top-level class empties the list and registers nothing.
    dlg.classTree()->setCurrentItem(dlg.classTree()->topLevelItem(0));
    EXPECT_EQ(dlg.selectedClass(), 0);
    EXPECT_EQ(dlg.symbolList()->count(), 0);

    // Every member class lists its traded members in the class's order; the index class has
    // only untraded ones and lists nothing.
    bool sawUntraded = false;
    for (const quotesim::UGroup* g : classesOf("TWX_O4TGRP|")) {
        if (g->grpid == -1)
            continue;
        QTreeWidgetItem* item = dlg.classTree()->findItems(nameOf(g->name), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(item, nullptr);
        chooseClass(dlg, item);
        EXPECT_EQ(rows(dlg.symbolList()), tradedNames(*g)) << item->text(0).toStdString();
        EXPECT_EQ(dlg.rowHandles().size(), std::size_t(dlg.symbolList()->count()));
        sawUntraded |= tradedNames(*g).size() < g->members.size();
    }
    EXPECT_TRUE(sawUntraded);

    // The first industry: a double-click without a selection does nothing, one on a row picks.
    chooseClass(dlg, dlg.classTree()->topLevelItem(0)->child(0));
    ASSERT_GT(dlg.symbolList()->count(), 1);
    dlg.OnPickRow();
    EXPECT_EQ(dlg.m_hPicked, 0);
    EXPECT_TRUE(dlg.isVisible());
    dlg.symbolList()->setCurrentRow(1);
    shoot(&dlg, "picker_stock.png");
    dlg.OnPickRow();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_hPicked, dlg.rowHandles()[1]);
    const quotesim::USymbol& picked = market->market.symbols()[classesOf("TWX_O4TGRP|")[1]->members[1]];
    EXPECT_EQ(dlg.m_PickedSymbol, QString::fromLatin1(picked.code));
    EXPECT_EQ(dlg.m_PickedName, nameOf(picked.name));
    EXPECT_EQ(dlg.m_PickedExch, 1);
    EXPECT_EQ(dlg.m_PickedUnit, picked.unit);

    // With m_MainGroups the stock picker shows the main set.
    DlgStockTree main(*control, DlgStockTree::kTemplateLarge);
    main.m_MainGroups = true;
    main.show();
    expectTree(main, {"TWX_TGRP|"});
    shoot(&main, "picker_stock_large.png");
}

TEST_F(Pickers, ClosingTheStockPickerForgetsThePickTheFuturesPickerKeepsIt)
{
    DlgStockTree stock(*control);
    stock.show();
    chooseClass(stock, stock.classTree()->topLevelItem(0)->child(0));
    stock.symbolList()->setCurrentRow(0);
    stock.OnPickRow();
    ASSERT_NE(stock.m_hPicked, 0);
    stock.show();
    stock.close();
    EXPECT_EQ(stock.m_hPicked, 0);

    DlgOptionTree futures(*control);
    futures.show();
    expectTree(futures, {"TWFX_TG_QFUT|", "TWFX_TG_SFUT|"});
    chooseClass(futures, futures.classTree()->topLevelItem(0)->child(0));
    ASSERT_GT(futures.symbolList()->count(), 0);
    futures.symbolList()->setCurrentRow(0);
    shoot(&futures, "picker_futures.png");
    futures.OnPickRow();
    EXPECT_EQ(futures.m_PickedExch, 2);
    EXPECT_FALSE(futures.m_PickedSymbol.isEmpty());
    const std::int64_t picked = futures.m_hPicked;
    ASSERT_NE(picked, 0);
    futures.show();
    futures.close();
    EXPECT_EQ(futures.m_hPicked, picked);
}

TEST_F(Pickers, OptionsPickerListsTheOptionClassesAndTakesATradableOptionFromTheChart)
{
    DlgChioceTree dlg(*control);
    dlg.show();
    // Each top-level class as a separator row (also one without members), then its members.
    QStringList expected;
    std::vector<const quotesim::UGroup*> classes = classesOf("TWFX_TG_QOPT|");
    for (const quotesim::UGroup* g : classesOf("TWFX_TG_SOPT|"))
        classes.push_back(g);
    std::sort(classes.begin(), classes.end(), [](const quotesim::UGroup* a, const quotesim::UGroup* b) { return a->seq < b->seq; });
    bool emptyTop = false;
    for (const quotesim::UGroup* top : classes) {
        if (top->grpid != -1)
            continue;
        expected << "-------" + nameOf(top->name) + "-------";
        int members = 0;
        for (const quotesim::UGroup* m : classes)
            if (m->grpid != -1 && m->sgrp == top->sgrp && m->exch == top->exch && m->grptp == top->grptp) {
                expected << nameOf(m->name);
                ++members;
            }
        emptyTop |= members == 0;
    }
    EXPECT_TRUE(emptyTop);
    EXPECT_EQ(rows(dlg.classList()), expected);
    EXPECT_EQ(dlg.rowClasses().size(), std::size_t(expected.size()));

    // A member class: the chart lists its options.
    auto* chart = dynamic_cast<plotrix::CPlotrixCtrl*>(dlg.chart()->control());
    ASSERT_NE(chart, nullptr);
    dlg.classList()->setCurrentRow(1);
    ASSERT_TRUE(pump([&] { return chart->optSel()->list().seriesCount() > 0; }));
    shoot(&dlg, "picker_options.png");

    // An untraded symbol changes nothing; an option is picked and the picker closes.
    const quotesim::USymbol* untraded = nullptr;
    for (const quotesim::USymbol& u : market->market.symbols())
        if (u.unit == 0 && !u.deleted)
            untraded = &u;
    ASSERT_NE(untraded, nullptr);
    chart->FireSymbolChange(control->VQGetHInfo(std::uint16_t(untraded->exch), 0xFFFF,
                                                QString::fromLatin1(untraded->code).toStdU16String(), nullptr),
                            true);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.m_hPicked, 0);
    EXPECT_TRUE(dlg.isVisible());
    std::int64_t option = 0;
    const auto& list = chart->optSel()->list();
    for (int r = 0; r < int(list.strikes().size()) && option == 0; ++r)
        for (int c = 0; c < 2 * list.seriesCount() && option == 0; ++c)
            option = list.cell(r, c);
    ASSERT_NE(option, 0);
    chart->FireSymbolChange(option, true);
    EXPECT_EQ(dlg.m_hPicked, option);
    EXPECT_EQ(dlg.m_PickedExch, 2);
    EXPECT_FALSE(dlg.m_PickedSymbol.isEmpty());
    EXPECT_NE(dlg.m_PickedUnit, 0);
    EXPECT_TRUE(pump([&] { return !dlg.isVisible(); }));
}

} // namespace
