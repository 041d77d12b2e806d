/*
 * Finds a record by its code text, then by exchange, quote id or time among the records that share
 * the code. The tables must already be sorted by code in the order CompareText gives, since bisect
 * relies on it; the edges of a run of equal codes are then found with strcmp. The run is searched
 * in two ways: walk goes outward from the hit, while FindDrd and FindStockRecord first go back to
 * its start through firstOfRun. Results point into the table and are not copies.
 */
#include "quonda/basics/lookups.h"

#include "quonda/basics/sortorders.h"

#include "basic/bisect.h"

#include <cstring>

namespace basics {

namespace {

template <typename T>
const char* codeAt(const Kt_InfoSave<T>& table, int i)
{
    return reinterpret_cast<const _BUFSLOT*>(table.GetAt(i))->Text();
}

template <typename T>
int bisect(const Kt_InfoSave<T>& table, const char* code)
{
    return Bisect(table.GetCount(), [&](int i) { return CompareText(code, codeAt(table, i)); });
}

// The two walks around a hit: forward while the record does not match, stopping at the
// first record of another code (and stepping back from it); then backward while it does not
// match and the code is the same.
template <typename T, typename Match>
T* walk(const Kt_InfoSave<T>& table, const char* code, Match match, int* position)
{
    if (code == nullptr || table.GetCount() == 0)
        return nullptr;
    int i = bisect(table, code);
    if (i < 0)
        return nullptr;
    const int n = table.GetCount();
    // The hit may lie anywhere in the run. With the run at 4 to 6, a hit at 5 and the match at 4,
    // this loop passes 6, sees another code at 7 and steps back to 6; the second loop then goes
    // down to 4.
    while (!match(*table.GetAt(i)) && i + 1 < n) {
        ++i;
        if (std::strcmp(codeAt(table, i), code) != 0) {
            --i;
            break;
        }
    }
    while (!match(*table.GetAt(i)) && i > 0 && std::strcmp(codeAt(table, i - 1), code) == 0)
        --i;
    T* found = table.GetAt(i);
    // Either loop can also end at an edge of the run without a match, so the final record is
    // tested once more.
    const bool ok = std::strcmp(codeAt(table, i), code) == 0 && match(*found);
    if (position != nullptr)
        *position = ok ? i : -1;
    return ok ? found : nullptr;
}

template <typename T>
int firstOfRun(const Kt_InfoSave<T>& table, const char* code, int i)
{
    while (i > 0 && std::strcmp(codeAt(table, i - 1), code) == 0)
        --i;
    return i;
}

} // namespace


_SINFO* FindSymbolInfo(const Kt_InfoSave<_SINFO>& table, const char* code, uint16_t mExch, uint16_t sExch, int* position)
{
    return walk(
        table, code,
        [&](const _SINFO& r) { return r.Exch == mExch && (sExch == kAnySubExchange || r.sExch == sExch); },
        position);
}

_SINFO2* FindSymbolInfo2(const Kt_InfoSave<_SINFO2>& table, const char* code, uint16_t mExch, uint16_t sExch,
                         int* position)
{
    return walk(table, code, [&](const _SINFO2& r) { return r.Exch == mExch && r.sExch == sExch; }, position);
}

_D_QSID* FindQuoteId(const Kt_InfoSave<_D_QSID>& table, const char* code, uint16_t mExch, uint16_t sExch,
                     const char* quoteId, int* position)
{
    // A null id is searched for as an empty one, so strcmp gets no null from this side.
    const char* id = quoteId != nullptr ? quoteId : "";
    return walk(
        table, code,
        [&](const _D_QSID& r) {
            return r.Exch == mExch && (sExch == kAnySubExchange || r.sExch == sExch) && std::strcmp(r.QsId.Text(), id) == 0;
        },
        position);
}

_DRD* FindDrd(const Kt_InfoSave<_DRD>& table, const char* code, int16_t exch, int64_t time, int* position)
{
    if (code == nullptr || table.GetCount() == 0)
        return nullptr;
    const int hit = bisect(table, code);
    if (hit < 0)
        return nullptr;
    int i = firstOfRun(table, code, hit);
    _DRD* found = nullptr;
    if (time != 0) {
        for (; i < table.GetCount() && std::strcmp(codeAt(table, i), code) == 0; ++i) {
            _DRD* r = table.GetAt(i);
            if (r->Exch == exch && r->Time == time) {
                found = r;
                break;
            }
        }
    } else if (table.GetAt(i)->Exch == exch) {
        found = table.GetAt(i);
    }
    // A scan that fails leaves i one past the run, so found decides the position and not i alone.
    if (position != nullptr)
        *position = found != nullptr ? i : -1;
    return found;
}

_STKR* FindStockRecord(const Kt_InfoSave<_STKR>& table, const char* code, uint16_t mExch, uint16_t sExch, int* position)
{
    if (code == nullptr || table.GetCount() == 0)
        return nullptr;
    const int hit = bisect(table, code);
    if (hit < 0)
        return nullptr;
    // Starting at the beginning of the run makes the lowest index win when several records match,
    // which walk does not promise.
    for (int i = firstOfRun(table, code, hit); i < table.GetCount() && std::strcmp(codeAt(table, i), code) == 0; ++i) {
        _STKR* r = table.GetAt(i);
        if (r->Exch == mExch && r->sExch == sExch) {
            if (position != nullptr)
                *position = i;
            return r;
        }
    }
    if (position != nullptr)
        *position = -1;
    return nullptr;
}

} // namespace basics
