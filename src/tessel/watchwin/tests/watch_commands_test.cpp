// The ways into the watch-list windows on the real frame: the editor by its item (F6) and by
// the class tree's popup, the screener by its toolbar button.
#include "watch_fixture.h"

#include "tessel/frame/tool_bar_config.h"
#include "tessel/watchwin/dlg_user_com.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <functional>

using namespace tessel;

namespace {

class WatchCommandsTest : public WatchWinTest {
protected:
    // Runs go() and says whether the editor came up modally (it is closed again at once).
    bool opensEditor(const std::function<void()>& go)
    {
        bool opened = false;
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, &opened] {
            if (auto* editor = dynamic_cast<Dlg_UserCom*>(QApplication::activeModalWidget())) {
                opened = true;
                editor->close();
                poll->deleteLater();
            }
        });
        poll->start(10);
        go();
        if (!opened)
            delete poll;
        return opened;
    }
};

TEST_F(WatchCommandsTest, TheEditorOpensByF6AndTheTreePopupAndTheScreenerByItsButton)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    frame->show();
    frame->updateCommandStates();
    QAction* item = frame->action(ID_USERCOM_EDIT);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F6));
    QAction* popupItem = nullptr;
    for (QAction* a : bars->classTree().PopupMenu()->actions())
        if (a->data().toInt() == ID_USERCOM_EDIT)
            popupItem = a;
    ASSERT_NE(popupItem, nullptr);
    EXPECT_TRUE(popupItem->isEnabled());
    const struct {
        const char* way;
        QAction* action;
    } ways[] = {{"F6", item}, {"class-tree popup", popupItem}};
    for (const auto& w : ways)
        EXPECT_TRUE(opensEditor([&] { w.action->trigger(); })) << w.way;

    basic::Wn_ImageToolBar* bar = frame->toolBars()->toolBar(ToolBarConfig::Main);
    ASSERT_GE(bar->CommandToIndex(ID_SCREENER), 0);
    EXPECT_TRUE(bar->buttonAt(bar->CommandToIndex(ID_SCREENER))->isEnabled());
    frame->OnCommand(ID_SCREENER);
    ASSERT_NE(watchLists()->screener(), nullptr);
    EXPECT_TRUE(watchLists()->screener()->isVisible());
    QDialog* first = watchLists()->screener();
    watchLists()->screener()->hide();
    frame->OnCommand(ID_SCREENER);
    EXPECT_EQ(watchLists()->screener(), first) << "made once";
    EXPECT_TRUE(first->isVisible());
}

} // namespace
