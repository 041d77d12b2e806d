#pragma once
// The Qt locale of an interface language, for the widgets that write words of their own (a
// calendar's month and day names): the language's locale, English for a language without one
// here. Defined beside the language table (language.cpp).

#include <QLocale>

#include <cstdint>

namespace platform {

QLocale uiLocale(uint16_t lcid);

} // namespace platform
