/*
 * Builds a menu whose actions carry their command identifier as a property, while colours and
 * pictures sit apart in a map under the same identifier. When Qt lays the menu out, the private
 * style sends each item back to the menu to be measured; when it paints, the menu draws the items
 * itself from the stored records and the palette. A chosen action is turned back into its
 * identifier and passed on as a signal. Because the records are looked up while drawing, they may
 * be set before or after the item is appended.
 */
#include "basic/controls/fmenu.h"
#include "basic/controls/control_messages.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace basic {

using platform::Dc;
using platform::SysColor;
using platform::sysColor;
namespace dt = platform::dt;

namespace {

// Hands the menu's item sizes to FMenu::MeasureItem and removes the frame and margins, so
// the items fill the menu.
class MenuStyle : public QProxyStyle {
public:
    explicit MenuStyle(const FMenu* menu) : menu_(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_MenuItem) {
            // An option of another type casts to null and falls through to the base style's size.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                return menu_->MeasureItem(item->menuItemType == QStyleOptionMenuItem::Separator, item->text);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    const FMenu* menu_;
};

COLORREF orDefault(int32_t value, SysColor fallback, const QPalette& palette)
{
    // -1 is tested before the conversion, as COLORREF is the type the caller draws with; any other
    // value is taken as the colour itself.
    return value == -1 ? sysColor(fallback, palette) : COLORREF(value);
}

} // namespace

unsigned commandIdOf(const QAction* item) { return item ? item->property(kCommandProperty).toUInt() : 0; }

FMenu::FMenu(QWidget* parent) : QMenu(parent), style_(std::make_unique<MenuStyle>(this))
{
    // setStyle does not take ownership, so style_ keeps the object alive for the menu.
    setStyle(style_.get());
    connect(this, &QMenu::triggered, this, [this](QAction* item) { emit commandTriggered(commandIdOf(item)); });
}

FMenu::~FMenu()
{
    // The style must outlive the menu's use of it.
    setStyle(nullptr);
}

bool FMenu::AppendMenu(unsigned flags, unsigned commandId, const QString& text)
{
    QAction* item = (flags & mf::Separator) ? addSeparator() : addAction(text);
    // A separator drops the identifier it was given and stores 0, which is what GetMenuItemID
    // reports for it.
    item->setProperty(kCommandProperty, (flags & mf::Separator) ? 0u : commandId);
    item->setEnabled(!(flags & mf::Grayed));
    return true;
}

bool FMenu::DeleteMenu(unsigned commandId)
{
    const auto list = actions();
    const QAction* item = itemOf(commandId);
    return item && DeleteMenuAt(int(list.indexOf(item)));
}

bool FMenu::DeleteMenuAt(int position)
{
    const auto list = actions();
    if (position < 0 || position >= list.size())
        return false;
    QAction* item = list.at(position);
    // removeAction takes the item off the menu without destroying it, so the delete has to follow.
    // The item's record in infos_ stays and applies again if the identifier is appended later.
    removeAction(item);
    delete item;
    return true;
}

unsigned FMenu::GetMenuItemID(int position) const
{
    const auto list = actions();
    if (position < 0 || position >= list.size())
        return 0xFFFFFFFFu;
    return commandIdOf(list.at(position));
}

QAction* FMenu::itemOf(unsigned commandId) const
{
    // Separators are skipped because they carry 0 and would otherwise match a search for command
    // 0.
    for (QAction* item : actions())
        if (!item->isSeparator() && commandIdOf(item) == commandId)
            return item;
    return nullptr;
}

void FMenu::SetItemInfo(unsigned commandId, const _FMENUINFO& info) { infos_[commandId] = info; }

_FMENUINFO FMenu::GetItemInfo(unsigned commandId) const
{
    const auto found = infos_.find(commandId);
    if (found != infos_.end())
        return found->second;
    return _FMENUINFO{-1, -1, -1, -1, -1, -1, -1, -1, -1};
}

void FMenu::SetItemImage(unsigned commandId, int imageIndex)
{
    // Starts from the stored record, or from all defaults, so that changing the picture leaves
    // colours set earlier as they were.
    _FMENUINFO info = GetItemInfo(commandId);
    info.imageIndex = imageIndex;
    infos_[commandId] = info;
}

QSize FMenu::MeasureItem(bool separator, const QString& text) const
{
    if (separator)
        return QSize(itemHeight, 4);
    if (text.isEmpty())
        return QSize(itemHeight, itemHeight);
    // With itemHeight 26, a text 60 pixels wide gives 60 + 52 = 112 by 26: one itemHeight for the
    // icon column, the other as room around the text.
    const int width = QFontMetrics(QGuiApplication::font()).horizontalAdvance(text);
    return QSize(width + 2 * itemHeight, itemHeight);
}

void FMenu::DrawItem(Dc& dc, const QRect& r, const QAction* item, bool selected) const
{
    const unsigned id = commandIdOf(item);
    const _FMENUINFO info = GetItemInfo(id);
    const bool enabled = item->isEnabled();
    const bool separator = item->isSeparator();
    const COLORREF menu = sysColor(SysColor::Menu, palette());
    const COLORREF selectFrom = orDefault(info.selectFrom, SysColor::Highlight, palette());
    const COLORREF selectTo = orDefault(info.selectTo, SysColor::Highlight, palette());

    // Icon column.
    const QRect column(r.left(), r.top(), itemHeight, r.height());
    // A disabled item under the cursor keeps the plain icon column, matching its text area below,
    // which is filled without the selection colours.
    const bool showSelected = selected && enabled && !separator;
    if (showSelected)
        dc.fillGradient(column, selectFrom, selectTo, false);
    else
        dc.fillGradient(column, iconColumnFrom, iconColumnTo, false);
    // An index past the end of the image list draws no picture. The picture of a selected item
    // shifts by one pixel each way.
    if (info.imageIndex != -1 && info.imageIndex < images_.count())
        images_.draw(dc, info.imageIndex, column.topLeft() + (showSelected ? QPoint(2, 2) : QPoint(1, 1)));

    QRect area = r;
    // setLeft moves the left edge alone, so the area shrinks: in a 112 pixel row the text part
    // runs from 26 to 111.
    area.setLeft(r.left() + itemHeight);
    if (separator) {
        dc.fillGradient(area.adjusted(0, 1, 0, -1), orDefault(info.separatorFrom, SysColor::Light3d, palette()),
                        orDefault(info.separatorTo, SysColor::DarkShadow3d, palette()), true);
        return;
    }
    const platform::BkMode oldMode = dc.setBkMode(platform::BkMode::Transparent);
    COLORREF text = enabled ? orDefault(info.textColor, SysColor::MenuText, palette()) : sysColor(SysColor::GrayText, palette());
    if (!enabled)
        dc.fillSolidRect(area, menu);
    else if (selected) {
        dc.fillGradient(area, selectFrom, selectTo, true);
        text = orDefault(info.selectTextColor, SysColor::HighlightText, palette());
    } else {
        dc.fillGradient(area, orDefault(info.backFrom, SysColor::Menu, palette()), orDefault(info.backTo, SysColor::Menu, palette()), true);
    }
    dc.setTextColor(text);
    dc.drawText(item->text(), area.adjusted(5, 0, 0, 0), dt::Left | dt::SingleLine | dt::VCenter);
    // paintEvent draws all items through one Dc, so the mode is put back for the next; the text
    // colour needs no reset, as each item sets its own before its text.
    dc.setBkMode(oldMode);
}

void FMenu::paintEvent(QPaintEvent* event)
{
    // Straight onto the widget: Qt double-buffers it already.
    Dc dc(this);
    dc.setFont(font());
    dc.fillSolidRect(rect(), sysColor(SysColor::Menu, palette()));
    for (QAction* item : actions()) {
        const QRect r = actionGeometry(item);
        // Items outside the area to be repainted are skipped.
        if (r.isValid() && r.intersects(event->rect()))
            DrawItem(dc, r, item, item == activeAction());
    }
}

} // namespace basic
