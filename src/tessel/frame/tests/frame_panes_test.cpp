// The frame's status panes on a plain window, with no frame and no data centre.
#include "frame_fixture.h"

#include "platform/msg_wnd.h"
#include "tessel/frame/frame_panes.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/pane_update.h"

#include <QMainWindow>
#include <QPalette>
#include <QStatusBar>

#include <vector>

using namespace tessel;

namespace {

// Builds the panes on a plain window, with their timers in a MsgWnd that the tests can question.
// Members are constructed in the order they are declared, so timers and texts must stay above
// panes, which is made from both. A test calls build first, because the helpers look the panes up
// on the bar.
class FramePanesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        loadFrameMsgTexts(texts);
    }
    QString msg(int n) { return QString::fromUtf16(texts.GetText(n)); }
    // The result of the lookup is dereferenced unchecked, so the pane must be on the bar and have
    // a colour record by now.
    const basic::_KT_PANEITEM& colours(unsigned paneId)
    {
        return *panes.bar()->FindPaneColor(panes.bar()->CommandToIndex(paneId));
    }
    // The bar works by index, so the pane id is converted first. GetPaneInfo also fills in the id
    // and style, which are dropped here.
    int width(unsigned paneId)
    {
        unsigned id = 0, style = 0;
        int w = 0;
        panes.bar()->GetPaneInfo(panes.bar()->CommandToIndex(paneId), id, style, w);
        return w;
    }

    QMainWindow window;
    platform::MsgWnd timers{nullptr, {}};
    KtLangText texts;
    FramePanes panes{timers, texts};
};

TEST_F(FramePanesTest, TheLinkPanesSayTheLinksAreDownUntilTheFirstLoginAndWhetherTradingIsOff)
{
    const struct {
        bool orderOff;
        int tradeText;
    } cases[] = {{false, MSG_ORDER_DISCONNECT}, {true, MSG_ORDER_OFF}};
    for (const auto& c : cases) {
        QMainWindow frame;
        FramePanes built(timers, texts);
        ASSERT_TRUE(built.build(frame, c.orderOff));
        // Searching from the window's own status bar shows that build put the bar there, rather
        // than just creating it.
        EXPECT_EQ(frame.statusBar()->findChild<basic::KT_StatusBar*>(), built.bar());
        EXPECT_EQ(built.text(PANE_QUOTE_LINK), msg(MSG_QUOTE_DISCONNECT));
        EXPECT_EQ(built.text(PANE_TRADE_LINK), msg(c.tradeText)) << c.orderOff;
        EXPECT_EQ(built.text(PANE_SUPPLIER), msg(MSG_SUPPLIER));
        // The first two panes are red in both cases, so switching trading off changes the text and
        // not the colour.
        for (int index : {0, 1})
            EXPECT_EQ(built.bar()->FindPaneColor(index)->bottomColor, kRed);
        EXPECT_EQ(built.text(12345), QString()) << "a pane the bar does not have";
    }
}

TEST_F(FramePanesTest, NoFixedPaneWidensForAnyTextItShows)
{
    ASSERT_TRUE(panes.build(window, false));
    const struct {
        unsigned pane;
        std::vector<int> texts;
    } cases[] = {
        {PANE_QUOTE_LINK, {MSG_QUOTE_CONNECTING, MSG_QUOTE_WAITING, MSG_QUOTE_LOGIN, MSG_QUOTE_TIMEOUT, MSG_QUOTE_DISCONNECT}},
        {PANE_TRADE_LINK, {MSG_ORDER_LOGIN, MSG_ORDER_DISCONNECT, MSG_ORDER_TIMEOUT, MSG_ORDER_OFF}},
        {PANE_NOTICE, {MSG_NOTICE_IDLE, MSG_NOTICE_NEW}},
    };
    for (const auto& c : cases) {
        // Taken once, before the first text. A text that did not fit would widen the pane, so
        // equal widths show that the width given by build already holds the longest text in the
        // list.
        const int before = width(c.pane);
        for (int n : c.texts) {
            panes.set(c.pane, texts.GetText(n), kWhite, kGreen, kBlack);
            EXPECT_EQ(width(c.pane), before) << c.pane << " text " << n;
        }
    }
}

TEST_F(FramePanesTest, ANoticeLightsItsPaneForATickThenThePaneTakesTheBarsOwnColours)
{
    ASSERT_TRUE(panes.build(window, false));
    // Lights the pane and starts its timer. The tick further down is what puts the idle text back
    // and stops the timer again.
    panes.noticeArrived();
    EXPECT_EQ(panes.text(PANE_NOTICE), msg(MSG_NOTICE_NEW));
    EXPECT_EQ(colours(PANE_NOTICE).bottomColor, kGreen);
    EXPECT_TRUE(timers.hasTimer(TIMER_NOTICE_PANE));

    // The palette changes while the pane is lit, so the colour found after the tick must come from
    // the palette as it is then, not from one kept since build. Three different parts, 1, 2 and 3,
    // would also show red and blue swapped.
    QPalette own = panes.bar()->palette();
    own.setColor(QPalette::Button, QColor(1, 2, 3));
    panes.bar()->setPalette(own);
    // The tick is called directly, so the test does not wait for the timer to run out.
    EXPECT_TRUE(panes.onTimer(TIMER_NOTICE_PANE, nullptr));
    EXPECT_EQ(panes.text(PANE_NOTICE), msg(MSG_NOTICE_IDLE));
    EXPECT_EQ(colours(PANE_NOTICE).bottomColor, platform::rgb(1, 2, 3));
    EXPECT_FALSE(timers.hasTimer(TIMER_NOTICE_PANE));

    // With notices off the pane turns red, no longer the bar's own colour it had after the tick.
    panes.noticesOff();
    EXPECT_EQ(colours(PANE_NOTICE).bottomColor, kRed);
}

TEST_F(FramePanesTest, TheTrafficPaneIsHighlightedWhileLoggedInAndPlainAfter)
{
    ASSERT_TRUE(panes.build(window, false));
    // The two roles get different colours so that the test can tell which one each state takes:
    // Highlight while live, Button when idle.
    QPalette own = panes.bar()->palette();
    own.setColor(QPalette::Highlight, QColor(4, 5, 6));
    own.setColor(QPalette::Button, QColor(7, 8, 9));
    panes.bar()->setPalette(own);
    panes.trafficLive();
    EXPECT_EQ(colours(PANE_TRAFFIC).bottomColor, platform::rgb(4, 5, 6));
    panes.trafficIdle();
    EXPECT_EQ(colours(PANE_TRAFFIC).bottomColor, platform::rgb(7, 8, 9));
}

TEST_F(FramePanesTest, TheSupplierPaneTurnsThroughItsThreeTextsAndBack)
{
    ASSERT_TRUE(panes.build(window, false));
    // The pane starts with MSG_SUPPLIER from build, so the first tick already moves on to
    // MSG_DATA_FEED. The third tick returns to the start and the fourth repeats the first, which
    // shows the round is three texts long.
    for (int expected : {MSG_DATA_FEED, MSG_DISCLAIMER, MSG_SUPPLIER, MSG_DATA_FEED}) {
        EXPECT_TRUE(panes.onTimer(TIMER_SUPPLIER, nullptr));
        EXPECT_EQ(panes.text(PANE_SUPPLIER), msg(expected));
    }
}

// The result of onTimer tells whether the timer is one of the panes'. Traffic and clock ticks are
// theirs and return true even when there is nothing new to show; false leaves the timer to someone
// else.
TEST_F(FramePanesTest, WithoutADataCentreTheTrafficAndClockStayAndOtherTimersAreNotThePanes)
{
    ASSERT_TRUE(panes.build(window, false));
    panes.startTimers();
    for (platform::UINT_PTR id : {TIMER_TRAFFIC, TIMER_SUPPLIER, TIMER_IDLE, TIMER_CLOCK})
        EXPECT_TRUE(timers.hasTimer(id)) << id;
    // Kept before the ticks, so that the comparison below does not depend on what build puts in
    // these panes.
    const QString traffic = panes.text(PANE_TRAFFIC), clock = panes.text(PANE_CLOCK);
    EXPECT_TRUE(panes.onTimer(TIMER_TRAFFIC, nullptr));
    EXPECT_TRUE(panes.onTimer(TIMER_CLOCK, nullptr));
    EXPECT_EQ(panes.text(PANE_TRAFFIC), traffic);
    EXPECT_EQ(panes.text(PANE_CLOCK), clock);
    EXPECT_FALSE(panes.onTimer(65282, nullptr)) << "the reconnect is the session's";
}

} // namespace
