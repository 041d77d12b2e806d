#pragma once
// Config.ini beside the program chooses where the user's settings and data live (DefPath) and
// the edition. A file that exists but cannot be read, or is not a settings file (random bytes,
// a cut copy), must not change that silently: the start says which file it is, what is wrong
// and which values it runs with instead, in the program log and on stderr. Nothing is written
// to the file, and nothing stored under another DefPath is touched.

#include "tessel/shell/app_paths.h"

#include <string>

namespace tessel {

// The report for the Config.ini at `file` ("" when it is sound or absent).
std::string configIniReport(const std::string& file, const AppPaths& paths);
// Writes the report, when there is one, to the program log and to stderr.
void reportConfigIni(const std::string& file, const AppPaths& paths);

} // namespace tessel
