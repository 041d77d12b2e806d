#pragma once
// A file the program keeps in each interface language (a window's help text): the English one
// stands in the folder under its own name, the Chinese ones beside it in the sub-folders CH/
// (simplified, 2052) and TW/ (traditional: 1028, 3076 and 5124) under the same name.

#include <cstdint>
#include <string>

namespace platform {

// The path of the language's copy of folder + name when that copy exists, otherwise
// folder + name. The folder ends with '/'.
std::string languageFile(const std::string& folder, const std::string& name, uint16_t lcid);

} // namespace platform
