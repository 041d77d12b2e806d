#pragma once
// Merging a received batch (the incoming table) into a working basics table. The last incoming
// record is the batch's closing record and is never merged. A working record that matches an
// incoming one has its contents replaced (its parts rebuilt from the incoming record's) and is
// marked updated; an incoming record without a match is appended and marked added. Records
// never leave a working table here: deletions are only marked, and the shut-down commit
// removes them.

#include "quonda/basics/infosave.h"
#include "quonda/basics/recordfields.h"
#include "quonda/basics/records.h"
#include "quonda/basics/sortorders.h"

#include <cstring>

namespace basics {

// Replaces the numbers and parts of record i of table with those of source; the state is left
// to the caller.
template <typename T>
void ReplaceRecord(Kt_InfoSave<T>& table, int i, const T& source)
{
    T* target = table.GetAt(i);
    const size_t slotBytes = sizeof(_BUFSLOT) * static_cast<size_t>(table.PartCount());
    std::memcpy(reinterpret_cast<uint8_t*>(target) + slotBytes, reinterpret_cast<const uint8_t*>(&source) + slotBytes,
                sizeof(T) - slotBytes);
    const _BUFSLOT* parts = reinterpret_cast<const _BUFSLOT*>(&source);
    for (int k = 0; k < table.PartCount(); ++k) {
        table.ClearPart(i, k);
        if (!parts[k].Empty())
            table.SetPart(i, k, parts[k].Size(), parts[k].data);
    }
}

// Appends a copy of source and returns it.
template <typename T>
T* AppendRecord(Kt_InfoSave<T>& table, const T& source)
{
    T* r = table.Add();
    ReplaceRecord(table, table.GetCount() - 1, source);
    return r;
}

// Sets the state byte of every record.
template <typename T>
void MarkAll(Kt_InfoSave<T>& table, uint8_t state)
{
    for (int i = 0; i < table.GetCount(); ++i)
        table.GetAt(i)->State = state;
}

// The plain batch merge (exchange names, quote groups, price tables, trading sessions): a
// working record matches when SameKey holds. Returns the number of records appended.
template <typename T>
int MergeBatch(Kt_InfoSave<T>& working, const Kt_InfoSave<T>& incoming)
{
    int appended = 0;
    for (int k = 0; k + 1 < incoming.GetCount(); ++k) {
        const T& in = *incoming.GetAt(k);
        int match = -1;
        for (int i = 0; i < working.GetCount() && match < 0; ++i)
            if (SameKey(*working.GetAt(i), in))
                match = i;
        if (match >= 0) {
            ReplaceRecord(working, match, in);
            working.GetAt(match)->State = kUpdated;
        } else {
            AppendRecord(working, in)->State = kAdded;
            ++appended;
        }
    }
    return appended;
}

// Quote groups are kept in "seq" order.
void SortQuoteGroups(Kt_InfoSave<_QTEGRP>& groups);

// Symbols, looked up by code and exchanges (0xFFFF matching any sub exchange): a negative
// "flag" marks the working record for deletion and leaves it otherwise as it was. The
// unmatched records but the closing one are appended in order and the table is sorted by code
// when any was. Returns the number appended. The incoming table is the caller's to empty.
int MergeSymbols(Kt_InfoSave<_SINFO>& working, Kt_InfoSave<_SINFO>& incoming);

// Second symbols: consecutive records of the same code and exchanges are first joined into the
// later one (its Sinf, Scgp and related symbols followed by the earlier record's); then a
// matched record takes the incoming numbers and texts that were given. Returns the number
// appended; the table is sorted by code when any was.
int MergeSecondSymbols(Kt_InfoSave<_SINFO2>& working, Kt_InfoSave<_SINFO2>& incoming);

// Quote ids: a matched record is replaced, or marked for deletion when the incoming one has no
// positive date; an unmatched one is appended only with a positive date. Sorted by code.
int MergeQuoteIds(Kt_InfoSave<_D_QSID>& working, const Kt_InfoSave<_D_QSID>& incoming);

// Contracts, matched by commodity code and both exchanges; sorted by code.
int MergeContracts(Kt_InfoSave<_STKR>& working, const Kt_InfoSave<_STKR>& incoming);

} // namespace basics
