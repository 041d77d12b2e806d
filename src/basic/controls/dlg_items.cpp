#include "basic/controls/dlg_items.h"

#include "platform/dlg_item.h"

#include <QWidget>

#include <algorithm>

namespace basic {

namespace {

template <typename Apply> int forEachItem(QWidget* dialog, std::initializer_list<int> ids, Apply apply)
{
    int found = 0;
    for (int id : ids)
        if (QWidget* control = platform::getDlgItem(dialog, id)) {
            apply(control);
            ++found;
        }
    return found;
}

} // namespace

int EnableDlgItems(QWidget* dialog, bool enable, std::initializer_list<int> ids)
{
    return forEachItem(dialog, ids, [enable](QWidget* control) { control->setEnabled(enable); });
}

int ShowDlgItems(QWidget* dialog, bool show, std::initializer_list<int> ids)
{
    return forEachItem(dialog, ids, [show](QWidget* control) { control->setVisible(show); });
}

void MoveWndToRect(const QRect& rect, QWidget* window)
{
    if (!window)
        return;
    window->setGeometry(rect);
    window->update();
}

QPoint KeptInside(const QRect& placed, const QRect& area)
{
    if (area.isEmpty())
        return placed.topLeft();
    return {std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())),
            std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height()))};
}

} // namespace basic
