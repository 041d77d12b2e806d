#pragma once
// The buttons of an order window that show a trader nothing to read: no caption and no picture
// (an icon, or an owner-drawn button's bitmap).
// Arrow buttons that scroll a tab row carry their arrow instead; a table's corner button belongs
// to its table.
#include "basic/controls/wn_button.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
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

// The buttons whose caption holds a Chinese character: in an English interface a caption the
// template has only in Chinese.
inline std::vector<std::string> chineseCaptionedButtons(const QWidget& window)
{
    std::vector<std::string> found;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const QString text = b->text();
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; }))
            found.push_back(b->metaObject()->className() + std::string(" ") + b->objectName().toStdString() + " \"" +
                            text.toStdString() + "\"");
    }
    return found;
}

// The shown buttons whose caption is cut: a radio or check box narrower than its indicator and
// text need, a push button narrower than its text.
inline std::vector<std::string> cutCaptions(const QWidget& window)
{
    std::vector<std::string> found;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&window) || b->text().isEmpty())
            continue;
        const bool box = qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b);
        const int needed = box ? b->sizeHint().width() : b->fontMetrics().horizontalAdvance(b->text());
        if (b->width() < needed)
            found.push_back(b->objectName().toStdString() + " \"" + b->text().toStdString() + "\" " +
                            std::to_string(b->width()) + " < " + std::to_string(needed));
    }
    return found;
}

} // namespace ordaxistest
