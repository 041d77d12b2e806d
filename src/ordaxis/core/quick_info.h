#pragma once
// The quick-symbol file QuickSym.dat of the foreign futures windows: a plain sequence of
// 808-byte records, no header, little-endian.

#include "basic/listbase.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ordaxis {

class TradeKernel;

#pragma pack(push, 1)
struct _KT_QUICKINFO {
    char16_t GroupName[200] = {};   // the name of the record's group, zero-terminated
    char16_t Symbol[200] = {};      // the commodity code; empty marks a record without one
    std::uint16_t mExch = 0;
    std::uint16_t sExch = 0;
    std::int32_t Group = 0;         // 0 to 5
};
#pragma pack(pop)
static_assert(sizeof(_KT_QUICKINFO) == 808);

// The symbol handle of a record, 0 when the symbol is unknown.
using QuickSymbolResolver = std::function<std::int64_t(const _KT_QUICKINFO&)>;

// Replaces the list with the file's whole records whose symbols resolve, and those that carry
// only a group name. False, with the list left as it was, when the file cannot be read or holds
// less than one record.
bool LoadQuickInfoFile(ListBase<_KT_QUICKINFO>& list, std::u16string_view path, const QuickSymbolResolver& resolve);
// Writes every record of the list; the file is replaced whole. False when it cannot be written.
bool SaveQuickInfoFile(const ListBase<_KT_QUICKINFO>& list, std::u16string_view path);

// The same on the kernel's QuickList, resolving through the control's quote-data control.
bool LoadQuickInfoFile(TradeKernel& kernel, std::u16string_view path);
bool SaveQuickInfoFile(const TradeKernel& kernel, std::u16string_view path);

} // namespace ordaxis
