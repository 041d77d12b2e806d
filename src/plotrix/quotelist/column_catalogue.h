#pragma once
// The columns an installation offers: every quote field a list can show, with its kind, its
// fonts and colours, and the default column sets of the list and T layouts. The column
// database and the default column files are written from this table.

#include "plotrix/common/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plotrix {

// Column files hold a few hundred columns at most; anything larger is not one.
inline constexpr int64_t kMaxColumnFile = 4 << 20;

// Every column, titled in the language (1033 English, 2052 simplified, 1028 or 3076 traditional).
std::vector<_FIELDN> ColumnCatalogue(uint16_t lcid);
// The default columns of the list layout and of the T layout (a subset of the catalogue).
std::vector<_FIELDN> DefaultListColumns(uint16_t lcid);
std::vector<_FIELDN> DefaultTColumns(uint16_t lcid);

// A column file: the left columns; with a centre column, the centre; with right columns too,
// their count and records (without, the file ends after the centre). False when it cannot be
// written (an existing file is then left as it was).
bool WriteColumnFile(const std::u16string& path, const std::vector<_FIELDN>& left, const _FIELDN* centre,
                     const std::vector<_FIELDN>* right);
// The strike column of the T layout, titled in the language.
_FIELDN StrikeColumn(uint16_t lcid);

// The title a column read from a file shows in the language: the catalogue's title of its field
// (or the strike column's) in that language when the file holds the catalogue's title in any
// language, so that files written in one language read in another; a title of the user's own
// stays as it is.
std::u16string ShownTitle(const _FIELDN& column, uint16_t lcid);

// Writes FieldDB.dat, Field.dat, FieldDef.dat, FieldT.dat and FieldTDef.dat into the folder
// (which must exist), the related-goods window's own FieldGR.dat and FieldTGR.dat and the risk
// window's lists' FielRiskGR.dat and FielRiskTGR.dat, with the same columns. False when a file
// cannot be written.
bool WriteColumnFiles(const std::u16string& folder, uint16_t lcid);

} // namespace plotrix
