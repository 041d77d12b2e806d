// The K-line chart's floating data window: shown and hidden by a double click, opened by the
// arrow keys, following the cursor bar, and following the control when it hides.
#include "plotrix/control/tests/chart_control_fixture.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/panes/drawind.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

using namespace plotrix;
using controltest::KLineControl;

namespace {

// Drives a loaded K-line control with synthetic Qt mouse events, its key handler and direct calls,
// then checks the dialog that klineDataDlg() returns. sendEvent delivers before it returns, so
// each test can read the dialog, the cursor and the recorded events straight after an action.
// Every test opens the window before fetching the dialog pointer, then keeps that pointer through
// later hides and showings. Expected values come from the same bars the fixture loaded.
void doubleClick(CPlotrixCtrl& c, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &e);
}

void hover(CPlotrixCtrl& c, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &e);
}

void setCode(KLineControl& k, const std::u16string& code)
{
    // Copies the characters without a terminator, so the text ends properly only where the field
    // is already zero behind it. Setting a shorter code over a longer one would keep the old tail
    // and break the window title check.
    auto* overlay = static_cast<DrawInd*>(k.ctrl->charts().pane(ChartPanes::Overlay));
    std::copy(code.begin(), code.end(), overlay->m_SymbolCode);
    const std::u16string name = u"Fabrikam";
    std::copy(name.begin(), name.end(), overlay->m_SymbolName);
}

// The text of the window's line that starts with `prefix` (empty when none does).
std::u16string line(const DrawDataDlg& dlg, const std::u16string& prefix)
{
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test;
    // the first matching line wins.
    for (const DrawDataDlg::Line& l : dlg.lines())
        if (l.text.rfind(prefix, 0) == 0)
            return l.text;
    return {};
}

std::u16string price(double v)
{
    // The expected text goes through the formatter with two decimals, so the tests check which bar
    // is shown and not the formatting rules.
    KtNumberFormat f;
    f.valueRecord.decimals = 2;
    return FormatPriceValue(f, v);
}

} // namespace

TEST(KLineDataWindow, ADoubleClickShowsAndHidesItShrinkingItsFirstShowing)
{
    struct Case {
        std::u16string code;
        int shrink;
    };
    // Each code gets a fresh control because the shrink applies only to a window's first showing.
    // The width is 167 - 35 = 132 for both; the height is 266 - 90 = 176 for 2330 and 266 - 100 =
    // 166 for 999999.
    for (const Case& c : {Case{u"2330", 90}, Case{u"999999", 100}}) {
        KLineControl k;
        k.load(120, 20, 80);
        setCode(k, c.code);
        doubleClick(*k.ctrl, QPoint(300, 200));
        DrawDataDlg* dlg = k.ctrl->klineDataDlg();
        ASSERT_NE(dlg, nullptr);
        const QSize first = dlg->size();
        EXPECT_TRUE(dlg->isVisible() && dlg->m_Shown);
        EXPECT_EQ(dlg->windowTitle(), QString::fromStdU16String(c.code + u" Fabrikam"));
        EXPECT_EQ(first, QSize(167 - 35, 266 - c.shrink)) << "dialog size less the first-show shrink";
        const auto fired = k.events.of(plotrixctrl::event::kOnLButtonDownData);
        ASSERT_EQ(fired.size(), 1u);
        // The event's first argument carries an address as an integer. The pointer stays in use
        // below, so the same byte is read again after the window closes.
        const auto* follow = reinterpret_cast<const uint8_t*>(fired[0].args[0].toInt64());
        EXPECT_EQ(follow, &k.ctrl->charts().querybar()->m_CrossLine);
        EXPECT_EQ(*follow, 1) << "the cross-hair follows while the window shows";

        doubleClick(*k.ctrl, QPoint(300, 200));
        EXPECT_FALSE(dlg->isVisible() || dlg->m_Shown);
        EXPECT_EQ(*follow, 0);
        doubleClick(*k.ctrl, QPoint(300, 200));
        EXPECT_EQ(dlg->size(), first) << "later showings keep the size";
        // Hiding fires the event too: show, hide and show make three.
        EXPECT_EQ(k.events.of(plotrixctrl::event::kOnLButtonDownData).size(), 3u);
    }
}

TEST(KLineDataWindow, ItShowsTheCursorBarWithItsChangeAndFollowsKeysAndPointer)
{
    KLineControl k;
    k.load(120, 20, 80);
    setCode(k, u"2330");
    // Starting from bar 50, the first Left key gives 49 and the second 48.
    k.view().CursorIndex = 50;
    // An arrow key opens the window on the bar it moves to.
    k.ctrl->HandleKey(CPlotrixCtrl::kVkLeft);
    DrawDataDlg* dlg = k.ctrl->klineDataDlg();
    ASSERT_TRUE(dlg && dlg->isVisible());
    const auto expectBar = [&](int i) {
        EXPECT_EQ(dlg->m_BarIndex, i);
        EXPECT_EQ(line(*dlg, u"Close:"), u"Close:" + price(k.bars[size_t(i)].Close)) << i;
        // The change is measured against the previous bar's close, so this helper needs an index
        // of at least 1.
        const double change = k.bars[size_t(i)].Close - k.bars[size_t(i - 1)].Close;
        EXPECT_DOUBLE_EQ(dlg->m_Change, change);
        EXPECT_DOUBLE_EQ(dlg->m_ChangePct, change / k.bars[size_t(i - 1)].Close * 100);
    };
    expectBar(49);
    k.ctrl->HandleKey(CPlotrixCtrl::kVkLeft);
    EXPECT_TRUE(dlg->isVisible()) << "a second key keeps it open";
    expectBar(48);

    // The pointer moves the cursor bar (the pane takes the bar of the move before); the window
    // follows.
    const RectL& plot = k.view().PlotRect;
    for (int i = 0; i < 2; ++i)
        hover(*k.ctrl, QPoint(plot.left + plot.width() * 3 / 4, plot.top + 40));
    // Without this check a pointer move that did nothing would leave bar 48 in place and the next
    // comparison would still pass.
    ASSERT_NE(k.view().CursorIndex, 48);
    expectBar(k.view().CursorIndex);
    panetest::saveArtefact(dlg->grab().toImage(), "kline_data_window.png");
}

TEST(KLineDataWindow, ItHidesWithTheControlAndComesBackWithIt)
{
    KLineControl k;
    k.load(60, 0, 60);
    k.ctrl->show();
    k.ctrl->OnLButtonDblClk(0, 0); // as a facade opens it
    DrawDataDlg* dlg = k.ctrl->klineDataDlg();
    ASSERT_TRUE(dlg && dlg->isVisible());
    k.ctrl->hide();
    EXPECT_FALSE(dlg->isVisible());
    // m_Shown records that the window is wanted, apart from whether it is on screen; a double
    // click clears it, while hiding the control does not.
    EXPECT_TRUE(dlg->m_Shown) << "still marked visible";
    k.ctrl->show();
    EXPECT_TRUE(dlg->isVisible());
    // An intraday-less chart makes no intraday window.
    EXPECT_EQ(k.ctrl->tickDataDlg(), nullptr);
}
