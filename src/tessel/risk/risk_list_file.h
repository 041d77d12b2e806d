#pragma once
// The risk groups as the service's answers leave them on disk ("StockHigh.txt", "StockLow.txt"
// in the user directory): UTF-8 text, one commodity a line, "main#sub#code". The answer comes
// from outside: a line that is not two numbers and a code is skipped and logged, and so is a
// code that could not name a file (empty, ".", "..", '/', '\', control characters) or does
// not fit the 39 characters of a commodity record.

#include "quonda/drivers/symbase.h"

#include <optional>
#include <string_view>
#include <vector>

class QString;

namespace tessel {

// The commodities in line order; nothing when the file cannot be opened.
std::optional<std::vector<quonda::SymBaseW>> ReadRiskList(const QString& path);

// True when a code can stand for a commodity of the risk lists.
bool RiskCodeUsable(std::u16string_view code);

} // namespace tessel
