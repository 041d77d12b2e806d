/*
 * Keeps a toolbar whose buttons are actions carrying a command identifier and a picture index as
 * properties. Pictures are composed into an icon from up to three image lists whenever the lists
 * or an index change, so lists may be loaded again under existing buttons. Clicks leave as a
 * signal with the button's current command. Tooltip requests are caught by an event filter on the
 * tool buttons and answered from an attached tooltip control first, then from the bar's own table.
 * Separators count as positions but take no command, picture or size.
 */
#include "basic/controls/image_toolbar.h"
#include "basic/controls/control_messages.h"
#include "basic/controls/tooltip_ctrl.h"

#include <QAction>
#include <QHelpEvent>
#include <QPixmap>
#include <QToolButton>
#include <QToolTip>

namespace basic {

namespace {
constexpr char kImageProperty[] = "imageIndex";
} // namespace

Wn_ImageToolBar::Wn_ImageToolBar(QWidget* parent) : QToolBar(parent) { setIconSize(QSize(1, 1)); }

int Wn_ImageToolBar::SetImageLists(int imageWidth, int imageHeight, const QString& normalFile, const QString& hotFile,
                                   const QString& disabledFile)
{
    for (auto& list : lists_)
        list = platform::ImageList();
    hasImages_ = false;
    const QSize size(imageWidth, imageHeight);
    int set = 0;
    // The normal list decides: if it fails to load or holds no picture, the other two files are
    // not tried, all lists stay empty and the result is 0.
    if (lists_[Normal].load(normalFile, size, kMaskColour) && lists_[Normal].count() > 0) {
        hasImages_ = true;
        ++set;
        if (lists_[Hot].load(hotFile, size, kMaskColour))
            ++set;
        if (lists_[Disabled].load(disabledFile, size, kMaskColour))
            ++set;
    } else {
        lists_[Normal] = platform::ImageList();
    }
    setIconSize(hasImages_ ? size : QSize(1, 1));
    // Buttons already on the bar still show the old pictures, so their icons are rebuilt from the
    // new lists.
    for (QAction* button : actions())
        applyImages(button);
    return set;
}

void Wn_ImageToolBar::SetButtonImage(int index, int imageIndex)
{
    QAction* button = buttonAt(index);
    if (!button || button->isSeparator())
        return;
    button->setProperty(kImageProperty, imageIndex);
    applyImages(button);
}

void Wn_ImageToolBar::applyImages(QAction* button)
{
    if (button->isSeparator())
        return;
    const int index = button->property(kImageProperty).toInt();
    QIcon icon;
    const std::pair<ImageRole, QIcon::Mode> modes[] = {
        {Normal, QIcon::Normal}, {Hot, QIcon::Active}, {Disabled, QIcon::Disabled}};
    for (const auto& [role, mode] : modes) {
        const QImage image = lists_[role].image(index);
        // A list without this index adds nothing, and QIcon then derives that state from the
        // pictures it does have.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image), mode);
    }
    button->setIcon(icon);
    if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(button))) {
        // The style follows what the button really has: text alone without an icon, both side by
        // side, or the icon alone.
        const bool hasText = !button->text().isEmpty();
        if (icon.isNull())
            tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else
            tool->setToolButtonStyle(hasText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

int Wn_ImageToolBar::AddButton(int imageIndex, const QString& text, unsigned commandId, const QString& tooltip)
{
    if (text == QLatin1String("|")) {
        addSeparator();
        return buttonCount();
    }
    QAction* button = new QAction(this);
    button->setProperty(kCommandProperty, commandId);
    button->setProperty(kImageProperty, imageIndex);
    button->setEnabled(true);
    // The choice is made when the button is added: with images loaded the text is dropped, and
    // loading images later does not remove a text already set.
    if (!hasImages_)
        button->setText(text);
    else
        button->setIconText(QString());
    addAction(button);
    // The command is read at the click, not captured here, so a later SetCommandId takes effect
    // without a new connection.
    connect(button, &QAction::triggered, this, [this, button] { emit commandTriggered(commandOf(button)); });
    // Tips are kept by command, so a second button with the same command and a non-empty tip
    // replaces the text for both.
    if (!tooltip.isEmpty())
        tooltips_.insert(commandId, tooltip);
    // The tool button exists once addAction has run, so the filter and the minimum size can be set
    // from here on. buttonSize_ is invalid until SetButtonSize is called.
    if (QWidget* tool = widgetForAction(button)) {
        tool->installEventFilter(this);
        if (buttonSize_.isValid())
            tool->setMinimumSize(buttonSize_);
    }
    applyImages(button);
    return buttonCount();
}

bool Wn_ImageToolBar::OnGetInfoTip(unsigned commandId, QString& tip) const
{
    const auto found = tooltips_.constFind(commandId);
    if (found == tooltips_.constEnd())
        return false;
    tip = *found;
    return true;
}

void Wn_ImageToolBar::SetToolTips(ToolTipCtrl* tips)
{
    tips_ = tips;
    setAttribute(Qt::WA_AlwaysShowToolTips, tips && tips->alwaysTip());
}

ToolTipCtrl* Wn_ImageToolBar::GetToolTips() const
{
    return tips_.data();
}

bool Wn_ImageToolBar::tipFor(const QWidget* tool, unsigned commandId, QString& tip) const
{
    // tips_ turns null by itself when the control is destroyed, and the lookup then falls back to
    // the table.
    if (tips_ && tips_->GetText(tool, tip))
        return true;
    return OnGetInfoTip(commandId, tip);
}

QString Wn_ImageToolBar::tipOf(int index) const
{
    QAction* button = buttonAt(index);
    QString tip;
    if (button && !button->isSeparator() && !tipFor(widgetForAction(button), commandOf(button), tip))
        tip.clear();
    return tip;
}

void Wn_ImageToolBar::SetButtonSize(const QSize& size)
{
    buttonSize_ = size;
    for (QAction* button : actions())
        if (QWidget* tool = widgetForAction(button); tool && !button->isSeparator())
            tool->setMinimumSize(size);
}

int Wn_ImageToolBar::CommandToIndex(unsigned commandId) const
{
    const auto list = actions();
    // With button 10, a separator and button 20, command 20 gives index 2.
    for (int i = 0; i < list.size(); ++i)
        if (!list.at(i)->isSeparator() && commandOf(list.at(i)) == commandId)
            return i;
    return -1;
}

QRect Wn_ImageToolBar::GetItemRect(int index) const
{
    QAction* button = buttonAt(index);
    return button ? actionGeometry(button) : QRect();
}

void Wn_ImageToolBar::SetCommandId(int index, unsigned commandId)
{
    QAction* button = buttonAt(index);
    if (!button || button->isSeparator())
        return;
    const unsigned old = commandOf(button);
    button->setProperty(kCommandProperty, commandId);
    // The tip is copied, not moved, so other buttons with the old command keep theirs. If the old
    // command has none, whatever is kept for the new command applies.
    if (const auto tip = tooltips_.constFind(old); tip != tooltips_.constEnd())
        tooltips_.insert(commandId, *tip);
}

QAction* Wn_ImageToolBar::buttonAt(int i) const
{
    const auto list = actions();
    return i >= 0 && i < list.size() ? list.at(i) : nullptr;
}

unsigned Wn_ImageToolBar::commandOf(const QAction* button) const
{
    return button ? button->property(kCommandProperty).toUInt() : 0;
}

bool Wn_ImageToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* tool = qobject_cast<QToolButton*>(watched);
        QString tip;
        if (tool && tipFor(tool, commandOf(tool->defaultAction()), tip))
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, tool);
        else
            QToolTip::hideText();
        // Returning true also keeps the tool button from showing Qt's own tooltip for its action.
        return true;  // without a kept text the request stays unanswered
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace basic
