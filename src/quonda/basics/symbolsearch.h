#pragma once
// The symbol search behind quick symbol entry: the symbols whose code begins with the typed
// text, then those whose name does. Both runs are found by one halving search in a sorted view
// (the symbol table by code, the name index by name) and a walk along the run, so a keystroke
// over a 20,000-symbol market costs two searches and at most 2 x limit steps.

#include "quonda/basics/infosave.h"
#include "quonda/basics/nameindex.h"
#include "quonda/basics/records.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace basics {

// Appends to `out` the addresses (as 64-bit values) of at most `limit` symbols whose code
// begins with `code`, then at most `limit` whose name in the index begins with `name`; records
// marked for deletion are skipped. A symbol found both ways is listed twice. Empty texts find
// nothing. Returns the number appended. The name index must be current.
int FindSymbolsByPrefix(const Kt_InfoSave<_SINFO>& symbols, const NameIndex& names, std::string_view code,
                        std::u16string_view name, int limit, std::vector<int64_t>& out);

} // namespace basics
