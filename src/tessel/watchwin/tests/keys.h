#pragma once
// Keys typed into a widget as the user types them: a press and a release, with the text.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void pressKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text)
        pressKey(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0,
                 QString(c));
}
