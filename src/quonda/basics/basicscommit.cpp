/*
 * Settles the basics tables and leaves a readable trace of the result in the registry.
 * CommitBasics passes the changed tables to CommitTable, which clears the record marks and hands
 * its counts to WriteCommitCounts. The xtime table has no marks to settle and is written out
 * record by record instead. A table whose changed flag is not set is skipped, so code that marks
 * records must also call SetChanged.
 */
#include "quonda/basics/basicscommit.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "quonda/basics/basicstables.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace basics {

namespace {

constexpr std::u16string_view kConfigKey = u"QuondaOCX\\Config\\";

// Widens byte by byte, which is right for ASCII only; the callers here pass digits, fixed names
// and formatted times.
std::u16string ascii(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// numbered("Item", 3) gives "Item[3]".
std::u16string numbered(const char* name, int n)
{
    return ascii(std::string(name) + "[" + std::to_string(n) + "]");
}

// Local time as "%Y-%m-%d %H:%M:%S"; empty when it cannot be converted.
std::u16string localText(int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (localtime_r(&tt, &tm) == nullptr)
        return {};
    // The format needs 19 characters and a terminator for a four-digit year; strftime returns 0 if
    // the text does not fit.
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm) == 0)
        return {};
    return ascii(buf);
}

} // namespace

void WriteCommitCounts(std::u16string_view tableName, const CommitCounts& counts)
{
    KtRegistry reg(std::u16string(kConfigKey) + std::u16string(tableName));
    if (!reg.IsOpen())
        return;
    reg.WriteString(u"AddNew", ascii(std::to_string(counts.added)));
    reg.WriteString(u"UpDate", ascii(std::to_string(counts.updated)));
    reg.WriteString(u"Delete", ascii(std::to_string(counts.deleted)));
    reg.WriteString(u"Count", ascii(std::to_string(counts.count)));
}

void WriteXTimeCopy(const Kt_InfoSave<_LXTIME>& xtime)
{
    {
        // The old key goes first, otherwise a shorter table would leave the higher-numbered values
        // of a longer one behind. The inner block ends root's life before the key is opened again.
        KtRegistry root(u"QuondaOCX\\Config");
        root.DeleteXTimeKey();
    }
    KtRegistry reg(std::u16string(kConfigKey) + u"XTime");
    if (!reg.IsOpen())
        return;
    for (int i = 0; i < xtime.GetCount(); ++i) {
        const _LXTIME& e = *xtime.GetAt(i);
        // Value names count from 1, table positions from 0.
        const int n = i + 1;
        reg.WriteString(numbered("Item", n), ascii("mt:" + std::to_string(e.MainType) + " st:" + std::to_string(e.SubType)
                                                   + " exc:" + std::to_string(e.Key)));
        reg.WriteString(numbered("Count", n), ascii(std::to_string(static_cast<int32_t>(e.Count))));
        reg.WriteString(numbered("Axtime", n), localText(e.AXTime));
        reg.WriteString(numbered("Xtime", n), localText(e.XTime));
        // A record without extra bytes gets no AuxData value, so the numbers of these values can
        // have gaps.
        if (!e.Extra.Empty() && e.Extra.Size() > 0)
            reg.WriteBinary(numbered("AuxData", n), e.Extra.data, static_cast<uint32_t>(e.Extra.Size()));
    }
}

void BasicsTables::CommitBasics()
{
    // Many values: stored as one change, not one rewrite of the registry file per value.
    platform::registry::Batch batch;
    if (excInfo.IsChanged())
        CommitTable(excInfo, u"ExcInfoDate");
    if (excts.IsChanged())
        CommitTable(excts, u"Excts");
    if (prctbl.IsChanged())
        CommitTable(prctbl, u"Prctbl");
    if (qtegrp.IsChanged())
        CommitTable(qtegrp, u"Qtegrp");
    if (excName.IsChanged())
        CommitTable(excName, u"ExcName");
    // The names are marked stale only after CommitTable has run, since removals shift the
    // positions of the records behind them.
    if (sinfo.IsChanged()) {
        CommitTable(sinfo, u"SInfo");
        names.MarkStale(); // removed records must leave the name index
    }
    if (sinfo2.IsChanged())
        CommitTable(sinfo2, u"SInfo2");
    // An optional callback; when none is set the step is skipped.
    if (registrations.commit)
        registrations.commit();
    if (drd.IsChanged())
        CommitTable(drd, u"Drd");
    if (qsid.IsChanged())
        CommitTable(qsid, u"D_Qsid");
    if (xtime.IsChanged())
        WriteXTimeCopy(xtime);
}

} // namespace basics
