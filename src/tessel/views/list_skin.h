#pragma once
// The colours the skin sets give a plain list beside the charts (the tick view's trading notes,
// the related-goods window's information list): set 1 dark blue with light grey text, set 2
// black with white text, any other the system's window colours.

#include <cstdint>

class QWidget;

namespace tessel {

void ColourListBySkin(QWidget& list, std::int32_t skinType);

} // namespace tessel
