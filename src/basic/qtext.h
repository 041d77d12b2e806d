#pragma once
// Texts kept as UTF-16 strings and tables become Qt strings through q(); a null pointer gives an
// empty string.

#include <QString>

#include <string>

namespace basic {

inline QString q(const std::u16string& s) { return QString::fromStdU16String(s); }
inline QString q(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace basic
