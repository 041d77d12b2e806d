#pragma once
// The chart control's "buy" cursor: the pointer with a coin beside it, shown over prices a
// click would trade at. Drawn once at first use.

#include <QCursor>

namespace plotrix {

const QCursor& BuyCursor();

} // namespace plotrix
