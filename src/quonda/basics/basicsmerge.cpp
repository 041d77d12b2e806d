/*
 * Merges received batches into working tables that are looked up by code. The merges share
 * mergeLookedUp and differ in how they find a match, what an update does and which unmatched
 * records they keep. Lookups depend on the working table being in code order, so new records are
 * held back until the lookups are done and the table is sorted afterwards. Marks set here are
 * settled later by the commit.
 */
#include "quonda/basics/basicsmerge.h"

#include "quonda/basics/lookups.h"

#include <string>
#include <vector>

namespace basics {

namespace {

// All bits set is the "not sent" pattern that a fresh second symbol record starts with. It is a
// NaN, which compares unequal even to itself, hence the test on the bits.
bool given(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits != ~uint64_t(0);
}

// dst becomes its own text followed by extra (just extra when its own is empty).
void joinText(Kt_InfoSave<_SINFO2>& t, int i, int k, const _BUFSLOT& extra)
{
    if (extra.Empty())
        return;
    // A record begins with its part slots, so the record's address can be read as an array of
    // them.
    const _BUFSLOT& own = reinterpret_cast<const _BUFSLOT*>(t.GetAt(i))[k];
    std::string joined(own.Text(), own.Size());
    joined.append(extra.Text(), extra.Size());
    t.SetPart(i, k, joined.size(), joined.data());
}

// Looks each incoming record but the closing one up in the working table as it was (kept in
// code order); a found record is updated, the others that keepNew accepts are appended
// afterwards, so a full answer costs O(m log n) lookups and no quadratic work. Returns the
// number appended.
template <typename T, typename Find, typename Update, typename Keep>
int mergeLookedUp(Kt_InfoSave<T>& working, const Kt_InfoSave<T>& incoming, Find find, Update update, Keep keepNew)
{
    // Points into the incoming table, which must therefore stay unchanged until the append loop
    // ends. As the lookups see only the old working records, two incoming records with the same
    // new key are both appended.
    std::vector<const T*> fresh;
    for (int k = 0; k + 1 < incoming.GetCount(); ++k) {
        const T& in = *incoming.GetAt(k);
        int pos = -1;
        T* found = find(in, &pos);
        if (found != nullptr)
            update(*found, pos, in);
        else if (keepNew(in))
            fresh.push_back(&in);
    }
    for (const T* in : fresh)
        AppendRecord(working, *in)->State = kAdded;
    return static_cast<int>(fresh.size());
}

} // namespace

void SortQuoteGroups(Kt_InfoSave<_QTEGRP>& groups)
{
    // MergeBatch appends new groups at the end, so this has to follow it.
    groups.Sort([](const _QTEGRP& a, const _QTEGRP& b) { return CompareOrderNumber(a.Seq, b.Seq); });
}

int MergeSymbols(Kt_InfoSave<_SINFO>& working, Kt_InfoSave<_SINFO>& incoming)
{
    const int appended = mergeLookedUp(
        working, incoming,
        [&](const _SINFO& in, int* pos) { return FindSymbolInfo(working, in.Symbol.Text(), in.Exch, in.sExch, pos); },
        [&](_SINFO& found, int pos, const _SINFO& in) {
            if (in.Flag < 0) {
                // Only the mark changes; the contents stay readable until the commit.
                found.State = kToDelete;
                return;
            }
            ReplaceRecord(working, pos, in);
            // Set after ReplaceRecord, which copies the incoming State along with the numbers.
            found.State = kUpdated;
        },
        [](const _SINFO&) { return true; });
    // A replaced record was found by its code and keeps its place, so only appended records call
    // for a sort.
    if (appended > 0)
        working.SortByCode();
    return appended;
}

int MergeSecondSymbols(Kt_InfoSave<_SINFO2>& working, Kt_InfoSave<_SINFO2>& incoming)
{
    // Join runs of records that belong together, the closing record excluded.
    for (int k = 0; k + 2 < incoming.GetCount();) {
        const _SINFO2& a = *incoming.GetAt(k);
        const _SINFO2& b = *incoming.GetAt(k + 1);
        if (!SameKey(a, b)) {
            ++k;
            continue;
        }
        joinText(incoming, k + 1, 1, a.Sinf);
        joinText(incoming, k + 1, 2, a.Scgp);
        joinText(incoming, k + 1, 3, a.Rsno);
        incoming.RemoveAt(k);
    }
    const int appended = mergeLookedUp(
        working, incoming,
        [&](const _SINFO2& in, int* pos) { return FindSymbolInfo2(working, in.Symbol.Text(), in.Exch, in.sExch, pos); },
        [&](_SINFO2& found, int pos, const _SINFO2& in) {
            // An update is partial: a number still holding its "not sent" value, or an empty part,
            // leaves the working one alone. Part 0 is the symbol that matched and is not touched.
            if (in.Issue != 0xFFFFFFFFu)
                found.Issue = in.Issue;
            if (given(in.Eprc2))
                found.Eprc2 = in.Eprc2;
            if (given(in.Eratio))
                found.Eratio = in.Eratio;
            for (int part = 1; part <= 3; ++part) {
                const _BUFSLOT& s = reinterpret_cast<const _BUFSLOT*>(&in)[part];
                if (!s.Empty())
                    working.SetPart(pos, part, s.Size(), s.data);
            }
            found.State = kUpdated;
        },
        [](const _SINFO2&) { return true; });
    if (appended > 0)
        working.SortByCode();
    return appended;
}

int MergeQuoteIds(Kt_InfoSave<_D_QSID>& working, const Kt_InfoSave<_D_QSID>& incoming)
{
    const int appended = mergeLookedUp(
        working, incoming,
        [&](const _D_QSID& in, int* pos) {
            return FindQuoteId(working, in.Symbol.Text(), in.Exch, in.sExch, in.QsId.Text(), pos);
        },
        [&](_D_QSID& found, int pos, const _D_QSID& in) {
            // A record without a positive date is a deletion. If nothing matches it, the last
            // lambda turns it away, so it is not added just to be deleted.
            if (in.UDate <= 0) {
                found.State = kToDelete;
                return;
            }
            ReplaceRecord(working, pos, in);
            found.State = kUpdated;
        },
        [](const _D_QSID& in) { return in.UDate > 0; });
    working.SortByCode();
    return appended;
}

int MergeContracts(Kt_InfoSave<_STKR>& working, const Kt_InfoSave<_STKR>& incoming)
{
    const int appended = mergeLookedUp(
        working, incoming,
        [&](const _STKR& in, int* pos) { return FindStockRecord(working, in.Comn.Text(), in.Exch, in.sExch, pos); },
        [&](_STKR& found, int pos, const _STKR& in) {
            // There is no deletion form here: a match is replaced whatever its values.
            ReplaceRecord(working, pos, in);
            found.State = kUpdated;
        },
        [](const _STKR&) { return true; });
    working.SortByCode();
    return appended;
}

} // namespace basics
