#pragma once
// The frame keeps its texts as UTF-16 strings; q() makes a Qt string of one (a null pointer gives
// an empty string).

#include <QString>

#include <string>

namespace tessel {

inline QString q(const std::u16string& s) { return QString::fromStdU16String(s); }
inline QString q(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace tessel
