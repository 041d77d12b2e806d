// The function bar's windows: the tool bar and the style bar as the two bands of one toolbar row
// at the top of the technical-analysis window, the period bar docked below them, and the
// ex-rights button that follows the shown commodity.
#include "tessel/views/chart_func_bar.h"

#include "platform/dispatch.h"
#include "platform/variant.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/symbol_row.h"
#include "tessel/frame/tool_bar_config.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMainWindow>

#include <algorithm>
#include <span>

namespace tessel {

namespace {

struct Button {
    unsigned commandId;
    int text;   // number in the toolbar text table
};

constexpr Button kToolButtons[] = {{50002, 0}, {50003, 1},  {50004, 2},  {50005, 3},  {50009, 31}, {50006, 4},
                                   {50137, 5}, {50007, 6},  {50008, 7},  {50138, 8},  {50139, 33}};
// No button for style 3 (command 50014).
constexpr Button kStyleButtons[] = {{50011, 10}, {50012, 11}, {50013, 12}, {50015, 13}, {50016, 14}};
// The minutes toggle, then the eight periods.
constexpr Button kPeriodButtons[] = {{50018, 15}, {50037, 16}, {50038, 17}, {50039, 18}, {50040, 19},
                                     {50041, 20}, {50042, 21}, {50043, 22}, {50044, 23}};
constexpr Button kRiskButton{50112, 34};
constexpr int kRiskImage = 11;


basic::Wn_ImageToolBar* newBar(QMainWindow* frame, int controlId, const QString& title)
{
    auto* bar = new basic::Wn_ImageToolBar(frame);
    bar->setObjectName(QStringLiteral("chartFuncBar%1").arg(controlId));
    bar->setProperty("controlId", controlId);
    bar->setWindowTitle(title);
    return bar;
}

} // namespace

std::u16string ChartFuncBar::bitmapFolder() const
{
    std::u16string folder = programFolder;
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return ToolBarBitmapFolder(folder, uiLanguage);
}

QSize ChartFuncBar::imageSize(std::uint16_t language)
{
    return language == 1033 ? QSize(48, 38) : QSize(68, 27);
}

bool ChartFuncBar::loadImages(basic::Wn_ImageToolBar* bar, int n)
{
    const QString folder = QString::fromStdU16String(bitmapFolder());
    const QString name = QString::number(n);
    const QSize size = imageSize(uiLanguage);
    const QString normal = folder + name + QLatin1String(".bmp");
    const QString hot = folder + name.repeated(2) + QLatin1String(".bmp");
    const QString disabled = folder + name.repeated(4) + QLatin1String(".bmp");
    if (!QFileInfo(normal).isFile() || !QFileInfo(hot).isFile() || !QFileInfo(disabled).isFile())
        return false;
    if (bar->SetImageLists(size.width(), size.height(), normal, hot, disabled) == 3)
        return true;
    // A damaged file: no pictures at all rather than some.
    bar->SetImageLists(size.width(), size.height(), QString(), QString(), QString());
    return false;
}

void ChartFuncBar::createToolBar(QMainWindow* frame, Bar which)
{
    const bool tool = which == ToolBar;
    const std::span<const Button> buttons = tool ? std::span<const Button>(kToolButtons) : kStyleButtons;
    basic::Wn_ImageToolBar* bar = newBar(frame, tool ? kToolBarId : kStyleBarId, text(ChartFuncTable::ToolBar, 0));
    bars_[std::size_t(which)] = bar;
    const bool images = loadImages(bar, tool ? 4 : 5);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QString caption = text(ChartFuncTable::ToolBar, buttons[i].text);
        bar->AddButton(int(i), caption, buttons[i].commandId, caption);
    }
    // With pictures every button takes the first one's size; text buttons fit their texts.
    if (images)
        if (QWidget* first = bar->widgetForAction(bar->buttonAt(0)))
            bar->SetButtonSize(first->sizeHint());
    // A band of the rebar: a gripper to move it along its row, never floating or elsewhere.
    bar->setMovable(true);
    bar->setFloatable(false);
    bar->setAllowedAreas(Qt::TopToolBarArea);
}

void ChartFuncBar::createPeriodBar(QMainWindow* frame)
{
    basic::Wn_ImageToolBar* bar = newBar(frame, kPeriodBarId, text(ChartFuncTable::ToolBar, 15));
    bars_[PeriodBar] = bar;
    const bool images = loadImages(bar, 6);
    // The eight periods are one group of check buttons, with pictures or texts alike, so that
    // the chosen period shows and checking one clears the others.
    auto* periods = new QActionGroup(bar);
    for (std::size_t i = 0; i < std::size(kPeriodButtons); ++i) {
        const QString caption = text(ChartFuncTable::ToolBar, kPeriodButtons[i].text);
        bar->AddButton(int(i), caption, kPeriodButtons[i].commandId, caption);
        if (i > 0) {
            QAction* button = bar->buttonAt(int(i));
            button->setCheckable(true);
            periods->addAction(button);
        }
    }
    if (edition == kRiskEdition) {
        bar->AddButton(0, QStringLiteral("|"), 40019);
        const QString caption = text(ChartFuncTable::ToolBar, kRiskButton.text);
        bar->AddButton(kRiskImage, caption, kRiskButton.commandId, caption);
    }
    if (images)
        if (QWidget* first = bar->widgetForAction(bar->buttonAt(0)))
            bar->SetButtonSize(first->sizeHint());
    bar->setMovable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
}

bool ChartFuncBar::Create(QMainWindow* frame)
{
    if (!frame || bars_[ToolBar])
        return false;
    createToolBar(frame, ToolBar);
    createToolBar(frame, StyleBar);
    frame->addToolBar(Qt::TopToolBarArea, bars_[ToolBar]);
    frame->addToolBar(Qt::TopToolBarArea, bars_[StyleBar]);
    frame->addToolBarBreak(Qt::TopToolBarArea);
    createPeriodBar(frame);
    frame->addToolBar(Qt::TopToolBarArea, bars_[PeriodBar]);
    return true;
}

bool ChartFuncBar::CheckButton(Bar which, unsigned commandId, bool checked)
{
    basic::Wn_ImageToolBar* bar = bars_[std::size_t(which)];
    QAction* button = bar ? bar->buttonAt(bar->CommandToIndex(commandId)) : nullptr;
    if (!button)
        return false;
    if (checked)
        button->setCheckable(true);
    button->setChecked(checked);
    return true;
}

bool ChartFuncBar::isReBarVisible() const
{
    return bars_[ToolBar] && !bars_[ToolBar]->isHidden();
}

void ChartFuncBar::ShowReBar(bool show)
{
    for (Bar band : {ToolBar, StyleBar})
        if (bars_[band])
            bars_[band]->setVisible(show);
}

void ChartFuncBar::MaximizeBand(Bar band)
{
    if (band != ToolBar && band != StyleBar)
        return;
    basic::Wn_ImageToolBar* whole = bars_[band];
    basic::Wn_ImageToolBar* other = bars_[band == ToolBar ? StyleBar : ToolBar];
    if (!whole || !other || !whole->parentWidget())
        return;
    // The row's layout gives each toolbar at most its maximum width; the other band is held to
    // what the row has beside the maximised one, and never below its least width.
    whole->setMaximumWidth(QWIDGETSIZE_MAX);
    const int room = whole->parentWidget()->width() - whole->sizeHint().width();
    other->setMaximumWidth(std::max(other->minimumSizeHint().width(), room));
}

void ChartFuncBar::UpdateDrdButton(QWidget* frame, platform::Dispatch* symbolAux, std::int64_t hInfo)
{
    if (!frame)
        return;
    for (auto* bar : frame->findChildren<basic::Wn_ImageToolBar*>()) {
        if (bar->property("controlId").toInt() != kToolBarId)
            continue;
        const bool drd = quonda::HasDerivedInfo(quonda::SymbolAuxDriver(symbolAux), hInfo);
        bar->SetCommandId(kDrdButton, drd ? kDrdCommand : kHiddenCommand);
        return;
    }
}

} // namespace tessel
