// The intraday chart's skin through its facade: a skin file saved and loaded, the colour and
// font editor's round trip, and one chart copied into another through RunData (only from the
// main pane of a live chart).
#include "tick_market.h"

#include "plotrix/common/tests/scratch_files.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tickauxtest;

namespace {

TEST(DrawTickAuxSkin, RunDataCopiesTheSymbolColoursAndFontsOfAnotherLiveChartOnly)
{
    TickChart a;
    TickChart b;
    a.bind(7901, daySymbol(u"2454", 270, 60));
    a.main().m_ColList->at(6).at(5) = 0x123456;
    platform::LOGFONTW larger = a.main().m_FontList->at(0).logFont;
    larger.lfHeight = -22;
    a.main().m_FontList->at(0) = plotrix::makePaneFont(larger);
    const int64_t source = a.aux->get(plotrix::drawtickaux::kRunData).toInt64();
    ASSERT_EQ(source, controltest::addr(&a.main()));

    // An address that is not the main pane of a live chart changes nothing.
    const plotrix::ColorGroups colours = *b.main().m_ColList;
    b.aux->put(plotrix::drawtickaux::kRunData, Variant(source + 8));
    b.aux->put(plotrix::drawtickaux::kRunData, Variant(controltest::addr(a.ctrl.get())));
    EXPECT_EQ(*b.main().m_ColList, colours);
    EXPECT_EQ(b.main().m_hRegTick, 0);

    b.aux->put(plotrix::drawtickaux::kRunData, Variant(source));
    EXPECT_EQ(b.main().m_MainTick.Symbol(), u"2454");
    EXPECT_NE(b.main().m_hRegTick, a.main().m_hRegTick) << "a registration of its own";
    EXPECT_EQ(*b.main().m_ColList, *a.main().m_ColList);
    EXPECT_EQ(b.main().m_FontList->at(0).logFont.lfHeight, -22);
    EXPECT_EQ(b.main().m_PenList->at(6).at(5).color(), QColor(0x56, 0x34, 0x12)) << "pens made from the new colours";

    // A released chart's pane is no longer taken.
    TickChart other;
    const int64_t gone = a.aux->GetRunData();
    a.aux.reset();
    other.aux->put(plotrix::drawtickaux::kRunData, Variant(gone));
    EXPECT_EQ(other.main().m_hRegTick, 0);
}

TEST(DrawTickAuxSkin, ASkinSavedAndLoadedAndEditedReachesThePanes)
{
    TickChart c;
    c.bind(7902, daySymbol(u"2454", 270, 60));
    plotrix::DrawTick& m = c.main();
    const std::u16string file = plotrixtest::scratchPath("tick-skin.dat");
    m.m_ColList->at(0).at(3) = 0x202020;
    ASSERT_TRUE(c.aux->SaveColFont(file));
    m.m_ColList->at(0).at(3) = 0;
    ASSERT_TRUE(c.aux->LoadColFont(file));
    EXPECT_EQ(m.m_ColList->at(0).at(3), 0x202020u);
    EXPECT_FALSE(c.aux->LoadColFont(file + u".missing"));

    // The editor: accepted with a changed colour, the pens follow.
    QTimer::singleShot(0, [] {
        auto* dlg = dynamic_cast<plotrix::Dlg_DefSkinEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->choosers.color = [](QWidget*, platform::COLORREF& colour) {
            colour = 0x00FF00;
            return true;
        };
        dlg->colorList()->setCurrentRow(int(plotrix::kColorGroupSizes[0]) + 2);
        dlg->ChangeColor();
        dlg->accept();
    });
    c.aux->EditSkin(0);
    EXPECT_EQ(m.m_ColList->at(1).at(2), 0x00FF00u);
    EXPECT_EQ(m.m_PenList->at(1).at(2).color(), QColor(0, 0xFF, 0));
}

} // namespace
