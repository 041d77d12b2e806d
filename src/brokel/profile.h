#pragma once
// Reading one value of an INI-style profile file ([section] key=value), with the lookup rules
// of private-profile files: section and key names compare without regard to case, the first
// match wins, surrounding blanks are trimmed.

#include <string>

namespace brokel {

// The value, or fallback when the file, section or key is missing or the value is empty.
std::string readProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& fallback, std::size_t maxLength = 511);

} // namespace brokel
