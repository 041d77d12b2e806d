// The order-mode window on the screens traders have: the order-and-account window's row of page
// buttons stands at fixed places, wider than the pane it gets beside the quick-order window on a
// smaller screen, so the order-mode view scrolls sideways to it. Every page button shows whole
// inside its window and can be scrolled into view, in every interface language.
#include "order_mode_fixture.h"

#include "basic/tests/caption_check.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using ordaxis::DlgMoneyQuery;

constexpr int kPageButtons[] = {DlgMoneyQuery::IDC_PAGE_REPORTS,  DlgMoneyQuery::IDC_PAGE_POSITIONS,
                                DlgMoneyQuery::IDC_PAGE_ACCOUNT,  DlgMoneyQuery::IDC_PAGE_ESTIMATE,
                                DlgMoneyQuery::IDC_PAGE_QUOTA,    DlgMoneyQuery::IDC_CANCEL_BUYS,
                                DlgMoneyQuery::IDC_CANCEL_SELLS,  DlgMoneyQuery::IDC_CANCEL_ALL,
                                DlgMoneyQuery::IDC_CANCEL_CHECKED};

using OrderModeSizesTest = OrderModeFrameTest;

// The nearest of `w`'s parents of class T.
template <class T>
T* parentOf(QWidget* w)
{
    for (QWidget* at = w; at; at = at->parentWidget())
        if (auto* found = qobject_cast<T*>(at))
            return found;
    return nullptr;
}

} // namespace

TEST_P(OrderModeSizesTest, EveryPageButtonOfTheOrderAndAccountWindowShowsWholeAndScrollsIntoViewOnEveryScreen)
{
    if (!startInOrderMode())
        return;
    DlgMoneyQuery* window = money();
    QScrollArea* area = parentOf<QScrollArea>(window);
    QMdiSubWindow* quoteWindow = parentOf<QMdiSubWindow>(window);
    ASSERT_TRUE(area && quoteWindow);
    for (const QSize screen : {QSize(1600, 900), QSize(1366, 768), QSize(1280, 720)}) {
        const std::string at = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        frame->resize(screen);
        quoteWindow->showMaximized();   // as a trader fits it to a smaller screen
        advance(200);
        EXPECT_EQ(captioncheck::cutCaptions(*window), std::vector<std::string>{}) << at;
        for (int id : kPageButtons) {
            QPushButton* button = window->button(id);
            area->ensureWidgetVisible(button, 0, 0);
            advance(20);
            const QRect shown(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown))
                << at << " " << button->text().toStdString() << " at " << shown.x() << "," << shown.y() << " "
                << shown.width() << "x" << shown.height();
        }
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        advance(50);
        saveShot(*frame, QStringLiteral("order_mode_%1").arg(QString::fromStdString(at)));
        area->horizontalScrollBar()->setValue(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderModeSizesTest, ::testing::Values("1033", "2052", "1028"));
