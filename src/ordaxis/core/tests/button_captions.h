#pragma once
// The buttons of an order window that show a trader nothing to read: no caption and no picture
// (an icon, or an owner-drawn button's bitmap).
// Arrow buttons that scroll a tab row carry their arrow instead; a table's corner button belongs
// to its table.
#include "basic/controls/wn_button.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace ordaxistest {

inline std::vector<std::string> uncaptionedButtons(const QWidget& window)
{
    std::vector<std::string> found;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<const QToolButton*>(b);
        if (!b->text().trimmed().isEmpty() || !b->icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow) ||
            qobject_cast<const QAbstractItemView*>(b->parent()))
            continue;
        if (const auto* drawn = qobject_cast<const basic::WnButton*>(b); drawn && drawn->hasBitmap())
            continue;
        const QRect at(b->mapTo(&window, QPoint(0, 0)), b->size());
        found.push_back(b->metaObject()->className() + std::string(" ") + b->objectName().toStdString() + " at " +
                        std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(at.width()) + "x" +
                        std::to_string(at.height()));
    }
    return found;
}

} // namespace ordaxistest
