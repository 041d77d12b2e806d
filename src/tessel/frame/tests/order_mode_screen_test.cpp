// The order-mode window on a trader's 1366 x 768 screen, where the class tree and list bars stand
// beside it: the quick-order window gives up some of its width and the bars step aside, so every
// control of both panes shows whole without scrolling (an option's code and name in the options
// bar too); the bars come back when the window goes. On a 1920 x 1080 screen the bars stay.
#include "order_mode_fixture.h"

#include "basic/tests/caption_check.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "tessel/shell/frame_commands.h"

#include <QDockWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using ordaxis::DlgMoneyQuery;

class OrderModeScreenTest : public OrderModeFrameTest {
protected:
    // The demo market's first call of the index options.
    static quotesim::USymbol firstIndexCall()
    {
        quotesim::UniverseOptions options;
        options.stocks = 40;
        const quotesim::Universe market(options);
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Option && u.comn.startsWith("TXO") && u.poc == "C" && !u.deleted)
                return u;
        return {};
    }
    std::int64_t handleOf(const quotesim::USymbol& u)
    {
        std::int64_t handle = 0;
        EXPECT_TRUE(pump([&] {
            quonda::QuondaCommodityLookup lookup(*frame->quote(), frame->auxObject(u"SymbolAux"));
            handle = lookup.find(watchCommodity(QString::fromLatin1(u.code).toStdU16String(), std::uint16_t(u.exch)));
            return handle != 0;
        })) << "the data centre never knew " << u.code.constData();
        return handle;
    }
    // Whether the class tree and the list bars show.
    bool sideBarsShown() const
    {
        int shown = 0, side = 0;
        for (QDockWidget* dock : frame->findChildren<QDockWidget*>())
            if (frame->dockWidgetArea(dock) == Qt::LeftDockWidgetArea) {
                ++side;
                shown += dock->isVisible() ? 1 : 0;
            }
        EXPECT_EQ(side, 2);
        return shown == side;
    }
    template <class T>
    static T* parentOf(QWidget* w)
    {
        for (QWidget* at = w; at; at = at->parentWidget())
            if (auto* found = qobject_cast<T*>(at))
                return found;
        return nullptr;
    }
};

} // namespace

TEST_P(OrderModeScreenTest, OnA1366ScreenBothPanesShowEveryControlWholeWithoutScrollingAndTheSideBarsComeBackAfter)
{
    startTrading();
    if (HasFatalFailure())
        return;
    const std::int64_t option = handleOf(firstIndexCall());
    ASSERT_NE(option, 0);
    ASSERT_TRUE(sideBarsShown());
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        const std::string at = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        frame->resize(screen);
        openOrderMode();
        if (HasFatalFailure())
            return;
        DlgMoneyQuery* window = money();
        QScrollArea* area = parentOf<QScrollArea>(window);
        QMdiSubWindow* quoteWindow = parentOf<QMdiSubWindow>(window);
        ASSERT_TRUE(area && quoteWindow);
        quoteWindow->showMaximized();
        // A price clicked in the option chain fills the options bar.
        ASSERT_EQ(window->PointValueOrder(option, 1, 540), 0);
        advance(200);
        ASSERT_TRUE(window->optionsBar()->isVisible()) << at;
        EXPECT_EQ(sideBarsShown(), screen.width() > 1366) << at << ": the bars step aside only for want of room";
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << at;
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << at;
        QWidget* quick = control->comOrder()->quickOrderWindow();
        for (QWidget* pane : {static_cast<QWidget*>(window), quick}) {
            EXPECT_EQ(captioncheck::cutCaptions(*pane), std::vector<std::string>{}) << at;
            EXPECT_EQ(captioncheck::cutChoices(*pane), std::vector<std::string>{}) << at;
        }
        const ordaxis::DlgSimpleChioce* bar = window->optionsBar();
        for (QWidget* control : std::initializer_list<QWidget*>{bar->confirmButton(), bar->clearButton(), bar->sideList(),
                                                                 bar->symbolList(), bar->descriptionList()}) {
            const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown))
                << at << " " << control->objectName().toStdString() << " at " << shown.x() << "," << shown.y();
        }
        saveShot(*frame, QStringLiteral("order_mode_screen_%1").arg(QString::fromStdString(at)));
        // Layout 1 takes the order-mode window's place: the bars it put aside come back.
        frame->OnCommand(tessel::ID_LAYOUT_USER1);
        EXPECT_TRUE(pump([this] { return sideBarsShown(); })) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderModeScreenTest, ::testing::Values("1033", "2052", "1028"));
