#pragma once
// Checks that a form shows every caption whole: a caption control's room holds its text, no
// control covers part of another and none leaves the window. Hidden controls show nothing, and a
// label without text paints nothing over what lies under it.

#include "basic/controls/wn_button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace foreigntest {

// The room a caption's text has: a button's contents, a check box's text, a label's or a box's
// contents.
inline int captionRoom(const QWidget& c)
{
    const auto contents = [](const QAbstractButton& b, QStyle::SubElement element) {
        QStyleOptionButton option;
        option.initFrom(&b);
        option.text = b.text();
        return b.style()->subElementRect(element, &option, &b).width();
    };
    if (const auto* drawn = qobject_cast<const basic::WnButton*>(&c);
        drawn && drawn->kind() != basic::WnButton::PushButton && !drawn->hasBitmap())
        return drawn->width() - drawn->boxWidth() - 3;
    if (const auto* box = qobject_cast<const QCheckBox*>(&c))
        return contents(*box, QStyle::SE_CheckBoxContents);
    if (const auto* button = qobject_cast<const QPushButton*>(&c))
        return contents(*button, QStyle::SE_PushButtonContents);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&c)) {
        const QMargins margins = edit->textMargins();
        return edit->contentsRect().width() - 2 * 2 - margins.left() - margins.right() -
               2 * (edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0);
    }
    return c.contentsRect().width();
}

// Captions are the texts of buttons, labels and read-only boxes; returns how many were checked.
inline int expectCaptionsWhole(const QWidget& w, const std::string& where)
{
    const QList<QWidget*> controls = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int captions = 0;
    for (const QWidget* c : controls) {
        const auto* button = qobject_cast<const QAbstractButton*>(c);
        const auto* label = qobject_cast<const QLabel*>(c);
        const auto* box = qobject_cast<const QLineEdit*>(c);
        const QString text = button ? button->text() : label ? label->text() : box && box->isReadOnly() ? box->text() : QString();
        if (text.isEmpty() || c->isWindow() || c->isHidden())
            continue;
        ++captions;
        EXPECT_GE(captionRoom(*c), c->fontMetrics().horizontalAdvance(text)) << where << " " << text.toStdString();
    }
    const auto paintsNothing = [](const QWidget* c) {
        const auto* label = qobject_cast<const QLabel*>(c);
        return c->isWindow() || c->isHidden() || (label && label->text().isEmpty() && !label->autoFillBackground());
    };
    for (const QWidget* a : controls) {
        if (paintsNothing(a))
            continue;
        EXPECT_LE(a->geometry().right(), w.width()) << where << " " << a->metaObject()->className();
        for (const QWidget* b : controls)
            if (a != b && !paintsNothing(b) && a->geometry().intersects(b->geometry()))
                ADD_FAILURE() << where << ": " << a->metaObject()->className() << " " << a->x() << "," << a->y() << " "
                              << a->width() << "x" << a->height() << " covers " << b->metaObject()->className() << " "
                              << b->x() << "," << b->y() << " " << b->width() << "x" << b->height();
    }
    return captions;
}

} // namespace foreigntest
