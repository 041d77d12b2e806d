// The window's bars: the function bar's first and second bars (system menu and commands), full
// screen, the side bars and the number of chart rows.
#include "tessel/tech/tech_frame.h"

#include "platform/language.h"
#include "tessel/frame/fade_window.h"
#include "tessel/frame/main_frame.h"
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
constexpr int kPrintPopup = 11;   // the main frame's shared print menu

// The command id sits in each action's data, put there by buildSystemMenu. A separator has no data
// and reads as 0, so 0 cannot serve as a command id here.
QAction* systemAction(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

// Returns true only for commands this window carries out itself. The tool bar handler in
// createFuncBar relies on false to pass an id on to the active chart view, so a case that handles
// its command must return true or the view gets it as well.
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
    case ID_TECH_MINUTE:
    case ID_TECH_CURSOR:
    case ID_TECH_DRD:
        flipToggle(id);
        return true;
    case ID_TECH_ANNOTATION_MENU:
        // The last argument is the index of the button in the tool bar under which the menu drops,
        // so these numbers must follow the tool bar's button order.
        dropMenu(funcBar_.menu(ChartFuncBar::AnnotationMenu), 6);
        return true;
    case ID_TECH_LAYOUT_MENU:
        dropMenu(funcBar_.menu(ChartFuncBar::LayoutMenu), 9);
        return true;
    case ID_TECH_PRINT_MENU:
        // Without a main frame the menu is null and dropMenu does nothing; the command still
        // counts as handled.
        dropMenu(main_ ? main_->contextPopup(kPrintPopup) : nullptr, 10);
        return true;
    default:
        break;
    }
    // The row commands are tested as a range, so the ids from ID_TECH_ROWS_1 to ID_TECH_ROWS_6
    // must stay free of other commands.
    if (id >= ID_TECH_ROWS_1 && id <= ID_TECH_ROWS_6) {
        BehindWaitCover(this, kCoverStep, [this, id] { layoutRows(id); });
        return true;
    }
    return false;
}

void TechnicalAnalysisFrm::createFuncBar()
{
    // The fields are filled in before Create, and the bars and menus are looked up only after it.
    // Without a main frame the edition stays empty.
    funcBar_.programFolder = QString::fromStdString(app_.paths().programFolder).toStdU16String();
    funcBar_.uiLanguage = platform::userUiLanguage();
    funcBar_.edition = main_ ? main_->editionType() : std::u16string();
    funcBar_.segments = &layout_;
    funcBar_.Create(this);
    // What the window does not handle itself (periods, styles, zoom, ...) goes to the active chart view.
    for (ChartFuncBar::Bar b : {ChartFuncBar::ToolBar, ChartFuncBar::StyleBar, ChartFuncBar::PeriodBar})
        if (basic::Wn_ImageToolBar* bar = funcBar_.toolBar(b))
            connect(bar, &basic::Wn_ImageToolBar::commandTriggered, this, [this](unsigned id) {
                if (!OnCommand(int(id)))
                    if (SegView* view = ActiveSegView(this))
                        view->OnCmdMsg(int(id));
            });
    if (QMenu* layouts = funcBar_.menu(ChartFuncBar::LayoutMenu))
        connect(layouts, &QMenu::triggered, this, [this](QAction* a) { OnCommand(int(ChartFuncBar::commandOf(a))); });
    // Annotations are drawn by the active chart view.
    if (QMenu* notes = funcBar_.menu(ChartFuncBar::AnnotationMenu))
        connect(notes, &QMenu::triggered, this, [this](QAction* a) {
            if (SegView* view = ActiveSegView(this))
                view->OnCmdMsg(int(ChartFuncBar::commandOf(a)));
        });
}

// The flag is stored before updateRadioMarks, which reads it to choose the item to mark.
void TechnicalAnalysisFrm::setBarO(bool show)
{
    showBarO_ = show ? 1 : 0;
    updateRadioMarks();
    funcBar_.ShowReBar(show);
}

void TechnicalAnalysisFrm::setBarT(bool show)
{
    showBarT_ = show ? 1 : 0;
    updateRadioMarks();
    if (QWidget* bar = funcBar_.toolBar(ChartFuncBar::PeriodBar))
        bar->setVisible(show);
}

bool TechnicalAnalysisFrm::barOVisible() const
{
    return funcBar_.isReBarVisible();
}

bool TechnicalAnalysisFrm::barTVisible() const
{
    const QWidget* bar = funcBar_.toolBar(ChartFuncBar::PeriodBar);
    // isHidden() asks about the bar's own state, so a bar that is merely covered by a hidden
    // parent still counts as shown. isVisible() would report it as closed.
    return bar && !bar->isHidden();
}

// Hides everything while any bar shows; shows everything once all are hidden.
void TechnicalAnalysisFrm::toggleFullScreen()
{
    // Only the two function bars are asked, and the side bars follow the answer. Side bars hidden
    // earlier by toggleSideBars therefore come back after two switches: the first hides
    // everything, the second shows everything.
    const bool show = !barOVisible() && !barTVisible();
    setBarO(show);
    setBarT(show);
    catalogBar_->setVisible(show);
    listBar_->setVisible(show);
}

void TechnicalAnalysisFrm::toggleSideBars()
{
    // The pair is hidden only when both show. If just one is showing, the first switch brings the
    // other back and the next one hides both.
    const bool hide = catalogBar_->isVisibleTo(this) && listBar_->isVisibleTo(this);
    catalogBar_->setVisible(!hide);
    listBar_->setVisible(!hide);
}

void TechnicalAnalysisFrm::layoutRows(int id)
{
    funcBar_.LayoutViews(static_cast<unsigned>(id));
    std::int32_t zeros[2] = {0, 0};
    platform::BusEvent interval{platform::BUS_INTERVAL, sizeof zeros, zeros};
    app_.sendBusEvent(&interval, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
    // Posted rather than sent, so it is handled from the event loop, after the new layout and the
    // interval event are done.
    wnd_.postMessage(WM_TECH_PROPORTIONS);
}

// The toggle buttons of the period bar: the minute chart, the cursor and the ex-rights marks.
// Each shows its state by its picture (or its text without pictures) and tells the views.
void TechnicalAnalysisFrm::flipToggle(int id)
{
    struct Toggle {
        int command;
        std::uint8_t ChartFuncBar::*state;
        int imageOn, imageOff;   // shown after switching off / on
        int textOff, textOn;
        // Sets the text even when the bar has pictures; the other toggles change their text only
        // on a bar without them.
        bool alwaysText;
        std::int32_t busType;
    };
    // In the minute row, switching off a toggle that was on shows picture 9 and text 24; switching
    // it on again shows picture 0 and text 15.
    static constexpr Toggle kToggles[] = {
        {ID_TECH_MINUTE, &ChartFuncBar::minuteToggle, 9, 0, 24, 15, true, platform::BUS_BARTOGGLE1},
        {ID_TECH_CURSOR, &ChartFuncBar::cursorToggle, 11, 1, 9, 1, false, platform::BUS_BARTOGGLE2},
        {ID_TECH_DRD, &ChartFuncBar::drdToggle, 12, 4, 32, 31, false, platform::BUS_BARTOGGLE3},
    };
    basic::Wn_ImageToolBar* bar = funcBar_.toolBar(ChartFuncBar::PeriodBar);
    for (const Toggle& t : kToggles) {
        if (t.command != id)
            continue;
        std::uint8_t& state = funcBar_.*t.state;
        const bool wasOn = state != 0;
        state = wasOn ? 0 : 1;
        // A missing bar or button skips only the change of appearance. The state has already
        // flipped, and the views are still told below.
        const int index = bar ? bar->CommandToIndex(static_cast<unsigned>(id)) : -1;
        if (index >= 0) {
            bar->SetButtonImage(index, wasOn ? t.imageOn : t.imageOff);
            if (t.alwaysText || !bar->hasImages())
                bar->buttonAt(index)->setText(funcBar_.text(ChartFuncTable::ToolBar, wasOn ? t.textOff : t.textOn));
        }
        // The event points at the byte inside funcBar_, which already holds the new state.
        platform::BusEvent event{t.busType, sizeof state, &state};
        app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), wnd_.handle());
    }
}

// A menu of the function bar opened below one of its tool bar's buttons.
void TechnicalAnalysisFrm::dropMenu(QMenu* menu, int button)
{
    basic::Wn_ImageToolBar* bar = funcBar_.toolBar(ChartFuncBar::ToolBar);
    if (!menu || !bar)
        return;
    const QRect r = bar->GetItemRect(button);
    // An empty rectangle means there is no button to hang the menu from; it then opens at the
    // bar's top left corner.
    menu->popup(bar->mapToGlobal(r.isEmpty() ? QPoint() : r.bottomLeft()));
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
    // An action group is exclusive by default, so checking one item of a pair unchecks the other.
    // Each bar needs its own group, or marking one bar would clear the mark of the other.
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
        if (!barTVisible() && showBarT_) {
            showBarT_ = 0;
            updateRadioMarks();
        }
    });
    updateRadioMarks();
}

// Needs buildSystemMenu to have run, as the menu is used without a test. popup() returns at once;
// the choice arrives through the actions' triggered signal.
void TechnicalAnalysisFrm::contextMenuEvent(QContextMenuEvent* event)
{
    systemMenu_->popup(event->globalPos());
}

void TechnicalAnalysisFrm::updateRadioMarks()
{
    // The flags may change before the menu exists; buildSystemMenu ends with a call to this method
    // and picks up their state then.
    if (!systemMenu_)
        return;
    if (QAction* a = systemAction(systemMenu_, showBarO_ ? ID_TECH_SHOW_BARO : ID_TECH_HIDE_BARO))
        a->setChecked(true);
    if (QAction* a = systemAction(systemMenu_, showBarT_ ? ID_TECH_SHOW_BART : ID_TECH_HIDE_BART))
        a->setChecked(true);
}

} // namespace tessel
