#pragma once
// The daily confirmation log: one line per confirmed order, appended to
// "<order-data folder>/<server date>-<branch>-<account>.txt" in the system code page.

#include "ordaxis/core/text_helpers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ordaxis {

// The file name of a day's log. Branch and account enter it only when made of [0-9A-Za-z_-]
// (anything else could lead the path out of the folder): otherwise the date alone names it.
std::string ConfirmLogFileName(std::int32_t date, std::string_view branch, std::string_view account);

// Appends the line (which ends in one CR LF) with one binary write. False when the file could not
// be opened or written; the reason goes to the program's log, and to *why when given.
bool AppendConfirmLog(const std::string& folder, std::int32_t date, std::string_view branch,
                      std::string_view account, std::string_view line, std::string* why = nullptr);

// A line built by printf into a buffer of `size` bytes: a longer line is cut on a character
// boundary so that it still ends in CR LF within the buffer.
std::string BoundedLogLine(std::string line, std::size_t size);

} // namespace ordaxis
