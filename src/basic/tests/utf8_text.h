#pragma once
// UTF-16 texts as UTF-8, so that test expectations and failure messages read as text.

#include <QString>

#include <string>

namespace basic::testing {

inline std::string utf8(const char16_t* s)
{
    return s ? QString::fromUtf16(s).toStdString() : std::string("(null)");
}

inline std::string utf8(const std::u16string& s)
{
    return QString::fromStdU16String(s).toStdString();
}

} // namespace basic::testing
