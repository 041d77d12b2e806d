#pragma once
// A command key as keyboards type it. "*" and "+" come from the keypad without Shift and from
// the main keyboard with it (Shift+8, Shift+=), so such a key answers both ways; every other key
// is the one sequence it names.

#include <QKeySequence>
#include <QList>

namespace tessel {

inline QList<QKeySequence> typedKeySequences(QKeyCombination key)
{
    QList<QKeySequence> keys{QKeySequence(key)};
    const bool shifted = key.key() == Qt::Key_Asterisk || key.key() == Qt::Key_Plus;
    if (shifted && !key.keyboardModifiers().testFlag(Qt::ShiftModifier))
        keys.append(QKeySequence(QKeyCombination(key.keyboardModifiers() | Qt::ShiftModifier, key.key())));
    return keys;
}

} // namespace tessel
