#pragma once
// The order and query windows' choice lists keep each choice's one-character code as its item's
// data.

#include <QComboBox>
#include <QVariant>

namespace ordaxis {

// The code of the chosen item; 0 when nothing is chosen.
inline char dataOf(const QComboBox* list)
{
    return list->currentIndex() < 0 ? 0 : static_cast<char>(list->currentData().toInt());
}

} // namespace ordaxis
