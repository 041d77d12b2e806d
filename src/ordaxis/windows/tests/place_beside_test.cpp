// A dialog opened from a pane opens beside that pane and inside its screen, wherever the pane is.
#include "ordaxis/windows/dialog_frame.h"

#include "platform/tests/gui_test_app.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(PlaceBeside, ADialogOpensRightOfItsCallerElseLeftAndAlwaysOnTheScreen)
{
    platform::testing::ensureGuiApp();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* where;
        QRect caller;
        bool right;   // the dialog's left edge meets the caller's right one, else its right the caller's left
    } cases[] = {
        {"room on the right", QRect(area.left() + 10, area.top() + 50, 300, 200), true},
        {"at the screen's right edge", QRect(area.right() + 1 - 300, area.top() + 50, 300, 200), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget caller;
        caller.setGeometry(c.caller);
        caller.show();
        QDialog dialog(&caller);
        dialog.resize(240, 180);
        ordaxis::placeBeside(dialog, caller);
        const QRect placed = dialog.frameGeometry();
        const QRect from(caller.mapToGlobal(QPoint(0, 0)), caller.size());
        EXPECT_EQ(c.right ? placed.left() : placed.right() + 1, c.right ? from.right() + 1 : from.left());
        EXPECT_EQ(placed.top(), from.top());
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    }
    // A caller low on the screen: the dialog moves up into it.
    QWidget low;
    low.setGeometry(area.left() + 10, area.bottom() - 40, 200, 30);
    low.show();
    QDialog dialog(&low);
    dialog.resize(240, 180);
    ordaxis::placeBeside(dialog, low);
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << dialog.frameGeometry().y() << " " << dialog.frameGeometry().height() << " " << area.bottom();
}
