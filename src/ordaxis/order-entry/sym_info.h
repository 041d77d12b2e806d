#pragma once
// _SYMINFO: a symbol handed to an input bar. The host owns the records; a bar's symbol item
// carries the address of one as its item data.

#include "quonda/drivers/symbol_row.h"

#include <QComboBox>
#include <QVariant>

#include <cstdint>
#include <string>

namespace ordaxis {

struct _SYMINFO {
    std::u16string Symbol;
    std::uint16_t Exch = 0;
    std::uint16_t sExch = 0;
    std::u16string Name;
    std::u16string Text;
    std::int32_t Unit = 0;
    std::int64_t hInfo = 0;
};

// The commodity fields of a symbol record (_SYMINFO, or a quick-order row) from its data-centre row.
template <class Record>
void FillSymbolFields(Record& out, const quonda::SymbolRow& row)
{
    out.Symbol = row.symbol;
    out.Exch = row.mExch;
    out.sExch = row.sExch;
    out.Name = row.name;
    out.Unit = static_cast<std::int32_t>(row.unit);
}

inline QVariant symInfoData(const _SYMINFO* record)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(record));
}

// The record an item of the list points at, or null (no item, or an item without one).
inline const _SYMINFO* symInfoAt(const QComboBox* list, int index)
{
    if (index < 0 || index >= list->count())
        return nullptr;
    return reinterpret_cast<const _SYMINFO*>(list->itemData(index).value<quintptr>());
}

} // namespace ordaxis
