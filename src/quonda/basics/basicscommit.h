#pragma once
// The shut-down commit of a basics table: records marked for deletion (state 3) are removed,
// added (1) and updated (2) marks are cleared, and the counts are written to the registry key
// QuondaOCX\Config\<table name> as decimal texts "AddNew", "UpDate", "Delete" and "Count".

#include "quonda/basics/infosave.h"
#include "quonda/basics/records.h"

#include <cstdint>
#include <string_view>

namespace basics {

struct CommitCounts {
    int added = 0;
    int updated = 0;
    int deleted = 0;
    int count = 0; // records left
};

// Writes the counts of one table; failures are ignored (nothing reads them back).
void WriteCommitCounts(std::u16string_view tableName, const CommitCounts& counts);

// Settles the marks of a table whose records carry their state in member `state`.
template <typename T>
CommitCounts CommitTable(Kt_InfoSave<T>& table, std::u16string_view tableName, uint8_t T::*state = &T::State)
{
    CommitCounts c;
    for (int i = 0; i < table.GetCount();) {
        uint8_t& s = table.GetAt(i)->*state;
        if (s == kToDelete) {
            table.RemoveAt(i); // the next record takes position i
            ++c.deleted;
            continue;
        }
        if (s == kAdded) {
            ++c.added;
            s = kCommitted;
        } else if (s == kUpdated) {
            ++c.updated;
            s = kCommitted;
        }
        ++i;
    }
    c.count = table.GetCount();
    WriteCommitCounts(tableName, c);
    return c;
}

// The readable copy of the xtime table under QuondaOCX\Config\XTime (the key made anew).
void WriteXTimeCopy(const Kt_InfoSave<_LXTIME>& xtime);

} // namespace basics
