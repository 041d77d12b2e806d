/*
 * Keeps indicator parameters as a flat list of records identified by indicator id and parameter
 * number, and stores that list as raw bytes in a file. Lookups copy matching records into a second
 * list, the selection, which later edits do not refresh. Loading replaces the whole list and,
 * given a table of defaults, reconciles it with that table.
 */
#include "plotrix/indicators/ind_param.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace plotrix {

namespace {

bool samePair(const _INDPARAM& a, const _INDPARAM& b) { return a.IndId == b.IndId && a.ParamNo == b.ParamNo; }

bool containsPair(const std::vector<_INDPARAM>& v, const _INDPARAM& p)
{
    return std::any_of(v.begin(), v.end(), [&](const _INDPARAM& q) { return samePair(q, p); });
}

} // namespace

int32_t paramInt(float v)
{
    if (std::isnan(v))
        return 0;
    // As a float this constant rounds to 2147483648, so the test catches the first value too large
    // for the cast.
    if (v >= 2147483647.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

_INDPARAM makeParam(const ParamDefault& d)
{
    _INDPARAM p;
    p.IndId = d.IndId;
    p.ParamNo = d.ParamNo;
    // Stops after 14 characters, leaving index 14 for the terminator that conform also enforces.
    for (int i = 0; i < 14 && d.Name[i]; ++i)
        p.Name[i] = d.Name[i];
    p.Default = p.Value = d.Default;
    p.Upper = d.Upper;
    p.Lower = d.Lower;
    return p;
}

void IndParamSet::Add(const _INDPARAM& p)
{
    // The first record of a pair wins; a later duplicate is silently ignored.
    if (!containsPair(m_All, p))
        m_All.push_back(p);
}

// The returned pointer refers to the selection, so it holds only until the next Select, values or
// Free.
const _INDPARAM* IndParamSet::Select(int16_t indId)
{
    m_Sel.clear();
    for (const _INDPARAM& p : m_All)
        if (p.IndId == indId && !containsPair(m_Sel, p))
            m_Sel.push_back(p);
    return m_Sel.empty() ? nullptr : m_Sel.data();
}

// Replaces the whole record, bounds included, and checks the value against the incoming bounds
// rather than the stored ones. An unknown pair is refused, not added.
bool IndParamSet::Update(const _INDPARAM& p)
{
    auto it = std::find_if(m_All.begin(), m_All.end(), [&](const _INDPARAM& q) { return samePair(q, p); });
    if (it == m_All.end())
        return false;
    // Written as negated comparisons so that a NaN anywhere fails the check.
    if (!(p.Upper >= p.Default) || !(p.Default >= p.Lower) || !(p.Upper >= p.Value) || !(p.Value >= p.Lower))
        return false;
    *it = p;
    return true;
}

bool IndParamSet::SaveFile(const std::filesystem::path& path) const
{
    // Written beside the target so that the rename stays within one directory and a failed write
    // leaves the old file intact. The process id keeps two processes from sharing a temporary
    // file.
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(m_All.data()),
                  static_cast<std::streamsize>(m_All.size() * sizeof(_INDPARAM)));
        // Flushed before the check, since buffered data may only fail once it reaches the file.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool IndParamSet::LoadFile(const std::filesystem::path& path, std::span<const ParamDefault> defaults)
{
    std::error_code ec;
    // On some platforms a directory can be opened as a stream, so it is ruled out first.
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // A store holds some fifty records; a file of many megabytes is not a parameter file, and
    // reading it whole could exhaust memory.
    constexpr std::streamoff kMaxBytes = 16 << 20;
    if (length < 0 || length > kMaxBytes)
        return false;
    in.seekg(0, std::ios::beg);
    // The division rounds down, so a partial record at the end of the file is ignored.
    std::vector<_INDPARAM> records(static_cast<size_t>(length) / sizeof(_INDPARAM));
    in.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size() * sizeof(_INDPARAM)));
    if (!in)
        return false;
    // Reached only after a complete read, so every earlier failure leaves the current parameters
    // untouched.
    m_All = std::move(records);
    if (!defaults.empty())
        conform(defaults);
    return true;
}

// Keeps the file's record order and the first of any duplicates. Defaults that the file lacks are
// not added.
void IndParamSet::conform(std::span<const ParamDefault> defaults)
{
    std::vector<_INDPARAM> kept;
    kept.reserve(m_All.size());
    for (_INDPARAM p : m_All) {
        if (containsPair(kept, p))
            continue;
        // The name comes straight from the file and may lack a terminator.
        p.Name[14] = 0;
        const bool knownIndicator =
            std::any_of(defaults.begin(), defaults.end(), [&](const ParamDefault& d) { return d.IndId == p.IndId; });
        auto d = std::find_if(defaults.begin(), defaults.end(),
                              [&](const ParamDefault& x) { return x.IndId == p.IndId && x.ParamNo == p.ParamNo; });
        if (d == defaults.end()) {
            // An unlisted parameter is dropped if its indicator is in the table; records of
            // indicators absent from the table are kept as they are.
            if (knownIndicator)
                continue;
            kept.push_back(p);
            continue;
        }
        // Bounds and default come from the table, only the value from the file. With bounds 1 to
        // 100, a stored 250 becomes 100 and 12.9 becomes 12.
        p.Default = d->Default;
        p.Lower = d->Lower;
        p.Upper = d->Upper;
        // A parameter with equal bounds is not adjustable: it keeps its default.
        if (std::isnan(p.Value) || d->Lower == d->Upper)
            p.Value = d->Default;
        else
            p.Value = std::trunc(std::clamp(p.Value, d->Lower, d->Upper));
        kept.push_back(p);
    }
    m_All = std::move(kept);
}

void IndParamSet::Free()
{
    m_All.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    m_All.shrink_to_fit();
    m_Sel.clear();
    m_Sel.shrink_to_fit();
}

std::vector<int32_t> IndParamSet::values(int16_t indId)
{
    Select(indId);
    std::vector<int32_t> v;
    v.reserve(m_Sel.size());
    for (const _INDPARAM& p : m_Sel)
        v.push_back(paramInt(p.Value));
    return v;
}

} // namespace plotrix
