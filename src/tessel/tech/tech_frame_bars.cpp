// The window's bars: the function bar's first and second bars (system menu and commands), full
// screen, the side bars and the number of chart rows.
#include "tessel/tech/tech_frame.h"

#include "tessel/frame/fade_window.h"
#include "tessel/frame/print_frame.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>

namespace tessel {

namespace {

constexpr std::int16_t kCoverStep = 50;

QAction* systemAction(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

bool TechnicalAnalysisFrm::OnCommand(int id)
{
    switch (id) {
    case ID_TECH_SHOW_BARO:
    case ID_TECH_HIDE_BARO:
        setBarO(id == ID_TECH_SHOW_BARO);
        return true;
    case ID_TECH_SHOW_BART:
    case ID_TECH_HIDE_BART:
        setBarT(id == ID_TECH_SHOW_BART);
        return true;
    case ID_TECH_FULLSCREEN:
        BehindWaitCover(this, kCoverStep, [this] { toggleFullScreen(); });
        return true;
    case ID_TECH_SIDEBARS:
        BehindWaitCover(this, kCoverStep, [this] { toggleSideBars(); });
        return true;
    case ID_TECH_PRINT:
    case ID_TECH_PREVIEW:
        StartSnapshotPrint(app_, id, ActiveViewArea(this), QString::fromUtf16(texts_.GetText(kTechTitle)), this,
                           QString::fromUtf16(texts_.GetText(kTechPrinting)));
        return true;
    default:
        break;
    }
    if (id >= ID_TECH_ROWS_1 && id <= ID_TECH_ROWS_6) {
        BehindWaitCover(this, kCoverStep, [this, id] { layoutRows(id); });
        return true;
    }
    return false;
}

void TechnicalAnalysisFrm::setBarO(bool show)
{
    showBarO_ = show ? 1 : 0;
    updateRadioMarks();
    if (barO_)
        barO_->setVisible(show);
}

void TechnicalAnalysisFrm::setBarT(bool show)
{
    showBarT_ = show ? 1 : 0;
    updateRadioMarks();
    if (barT_)
        barT_->setVisible(show);
}

// Hides everything while any bar shows; shows everything once all are hidden.
void TechnicalAnalysisFrm::toggleFullScreen()
{
    const bool show = !(barO_ && barO_->isVisibleTo(this)) && !(barT_ && barT_->isVisibleTo(this));
    setBarO(show);
    setBarT(show);
    catalogBar_->setVisible(show);
    listBar_->setVisible(show);
}

void TechnicalAnalysisFrm::toggleSideBars()
{
    const bool hide = catalogBar_->isVisibleTo(this) && listBar_->isVisibleTo(this);
    catalogBar_->setVisible(!hide);
    listBar_->setVisible(!hide);
}

void TechnicalAnalysisFrm::layoutRows(int id)
{
    std::int32_t zeros[2] = {0, 0};
    platform::BusEvent interval{platform::BUS_INTERVAL, sizeof zeros, zeros};
    app_.sendBusEvent(&interval, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
    wnd_.postMessage(WM_TECH_PROPORTIONS);
    (void)id;
}

// The window's own menu of the function bars, opened from the window's context menu: hide or
// show each bar, the current state marked.
void TechnicalAnalysisFrm::buildSystemMenu()
{
    systemMenu_ = new QMenu(this);
    systemMenu_->setObjectName(QStringLiteral("systemMenu"));
    const auto add = [this](QActionGroup* group, int id, int text) {
        QAction* a = systemMenu_->addAction(QString::fromUtf16(texts_.GetText(text)));
        a->setData(id);
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    auto* barO = new QActionGroup(systemMenu_);
    auto* barT = new QActionGroup(systemMenu_);
    systemMenu_->addSeparator();
    add(barO, ID_TECH_HIDE_BARO, kTechHideBarO);
    add(barO, ID_TECH_SHOW_BARO, kTechShowBarO);
    systemMenu_->addSeparator();
    add(barT, ID_TECH_HIDE_BART, kTechHideBarT);
    add(barT, ID_TECH_SHOW_BART, kTechShowBarT);
    connect(systemMenu_, &QMenu::aboutToShow, this, [this] {
        // The user may have closed the second bar itself.
        if (barT_ && barT_->isHidden() && showBarT_) {
            showBarT_ = 0;
            updateRadioMarks();
        }
    });
    updateRadioMarks();
}

void TechnicalAnalysisFrm::contextMenuEvent(QContextMenuEvent* event)
{
    systemMenu_->popup(event->globalPos());
}

void TechnicalAnalysisFrm::updateRadioMarks()
{
    if (!systemMenu_)
        return;
    if (QAction* a = systemAction(systemMenu_, showBarO_ ? ID_TECH_SHOW_BARO : ID_TECH_HIDE_BARO))
        a->setChecked(true);
    if (QAction* a = systemAction(systemMenu_, showBarT_ ? ID_TECH_SHOW_BART : ID_TECH_HIDE_BART))
        a->setChecked(true);
}

} // namespace tessel
