#pragma once
// What the foreign order forms do alike with their fields and keys: the count check of a count
// field with its messages, and the side keys.

#include "ordaxis/foreign/price_rules.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace ordaxis::foreign {

// The count check on a field's text: a bad character empties the field and warns once per
// warning flag (a field with the focus clears the flag first); a count out of range warns and
// writes "1" with the focus. `warn` shows the bad-number message (false) or the range one (true).
inline void CheckCountField(QLineEdit& field, bool& warned, const std::function<void(bool range)>& warn)
{
    if (field.hasFocus())
        warned = false;
    switch (CheckCount(field.text())) {
    case EntryCheck::BadCharacter:
        field.clear();
        if (!warned) {
            warned = true;
            warn(false);
        }
        break;
    case EntryCheck::OutOfRange:
        warn(true);
        field.setText(QStringLiteral("1"));
        field.setFocus();
        break;
    default: break;
    }
}

// 'B' and 'S' choose their side while its button can be used; false for any other key.
inline bool SideKey(std::uint32_t key, const QAbstractButton& buy, const QAbstractButton& sell,
                    const std::function<void(bool buy)>& select)
{
    if (key == 'B' || key == 'S') {
        const bool toBuy = key == 'B';
        if ((toBuy ? buy : sell).isEnabled())
            select(toBuy);
        return true;
    }
    return false;
}

} // namespace ordaxis::foreign
