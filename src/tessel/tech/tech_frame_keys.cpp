// The window's keys and tips: its own accelerator table (Space is the window's full screen;
// every other key is a command for the active chart view), the three tooltip controls of the
// function bar's toolbars, and the window's one-second timer.
#include "tessel/tech/tech_frame.h"

#include "basic/controls/tooltip_ctrl.h"
#include "tessel/frame/print_frame.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/typed_keys.h"

#include <QAction>
#include <QEvent>

namespace tessel {

namespace {

struct Accelerator {
    QKeyCombination key;
    int command;
};

// Table 202.
const Accelerator kAccelerators[] = {
    {QKeyCombination(Qt::Key_F8), ID_LAYOUT_AUTO},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_O), ID_ORDER_MODE},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_1), ID_LAYOUT_USER1},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_2), ID_LAYOUT_USER2},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_3), ID_LAYOUT_USER3},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_4), ID_LAYOUT_USER4},
    {QKeyCombination(Qt::AltModifier, Qt::Key_Z), ID_SHOW_COMPACT},
    {QKeyCombination(Qt::AltModifier, Qt::Key_Plus), ID_FONT_ZOOM_IN},
    {QKeyCombination(Qt::AltModifier, Qt::Key_Asterisk), ID_FONT_DEFAULT},
    {QKeyCombination(Qt::AltModifier, Qt::Key_Minus), ID_FONT_ZOOM_OUT},
    {QKeyCombination(Qt::Key_Space), ID_TECH_FULLSCREEN},
    {QKeyCombination(Qt::Key_F7), ID_LAYOUT_RESTORE},
};

// The text number of the tool bar's button i in the function bar's toolbar texts.
int toolBarTipText(int i)
{
    return i == 4 ? 31 : i == 10 ? 33 : i < 5 ? i : i - 1;
}

} // namespace

void TechnicalAnalysisFrm::loadAccelerators()
{
    for (const Accelerator& a : kAccelerators) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("accelerator%1").arg(a.command));
        action->setShortcuts(typedKeySequences(a.key));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(a.command);
        connect(action, &QAction::triggered, this, [this, id = a.command] { OnAccelerator(id); });
        addAction(action);
    }
}

bool TechnicalAnalysisFrm::OnAccelerator(int id)
{
    if (id == ID_TECH_FULLSCREEN)
        return OnCommand(id);
    // The main window's commands are not this window's: the active chart view may take one.
    SegView* view = ActiveSegView(this);
    return view && view->OnCmdMsg(id);
}

void TechnicalAnalysisFrm::createToolTips()
{
    for (auto& tips : tips_)
        tips = new basic::ToolTipCtrl(true, this);
    const auto add = [this](basic::ToolTipCtrl* tips, basic::Wn_ImageToolBar* bar, int button, int text) {
        const QString tip = funcBar_.text(ChartFuncTable::ToolBar, text);
        QAction* action = bar->buttonAt(button);
        // A text the table does not hold leaves the button the bar's own tip.
        if (action && !action->isSeparator() && !tip.isEmpty())
            tips->AddTool(bar->widgetForAction(action), tip);
    };
    if (basic::Wn_ImageToolBar* tools = funcBar_.toolBar(ChartFuncBar::ToolBar)) {
        for (int i = 0; i < tools->buttonCount(); ++i)
            add(tips_[0], tools, i, toolBarTipText(i));
        tools->SetToolTips(tips_[0]);
    }
    if (basic::Wn_ImageToolBar* styles = funcBar_.toolBar(ChartFuncBar::StyleBar)) {
        for (int j = 0; j < styles->buttonCount(); ++j)
            add(tips_[1], styles, j, j + 10);
        styles->SetToolTips(tips_[1]);
    }
    if (basic::Wn_ImageToolBar* periods = funcBar_.toolBar(ChartFuncBar::PeriodBar))
        periods->SetToolTips(tips_[2]);
}

// Every activation registers the period bar's buttons, all but the last two, again.
void TechnicalAnalysisFrm::registerPeriodTips()
{
    basic::Wn_ImageToolBar* periods = funcBar_.toolBar(ChartFuncBar::PeriodBar);
    if (!periods || !tips_[2])
        return;
    for (int i = 0; i + 2 < periods->buttonCount(); ++i) {
        QAction* action = periods->buttonAt(i);
        const QString tip = funcBar_.text(ChartFuncTable::ToolBar, i + 15);
        if (action && !action->isSeparator() && !tip.isEmpty())
            tips_[2]->AddTool(periods->widgetForAction(action), tip);
    }
}

bool TechnicalAnalysisFrm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        registerPeriodTips();
    return QMainWindow::event(e);
}

} // namespace tessel
