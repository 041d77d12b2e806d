#include "ordaxis/core/report_index.h"

#include <cstdio>

namespace ordaxis {

namespace {

// The key arrays hold 50 bytes (the order tag 51) with their terminator.
std::string cut(std::string_view text, std::size_t width = 49)
{
    return std::string(text.substr(0, width));
}

std::string number(std::uint32_t value)
{
    char digits[12];
    std::snprintf(digits, sizeof digits, "%010u", value);
    return digits;
}

} // namespace

ReportKey ReportKey::Of(const tagORDERREPORT& r, bool withoutSheet)
{
    ReportKey key;
    key.KeyNo = cut(r.KeyNo.view());
    key.OrderSheet = withoutSheet ? std::string("--") : cut(r.OrderSheet.view());
    key.BranchNo = cut(r.BranchNo.view());
    key.scoden = cut(r.scoden.view());
    key.OrderInfo = cut(r.OrderInfo.view(), 50);
    key.bdate = static_cast<std::uint32_t>(r.bdate);
    key.TranType = r.TranType;
    return key;
}

std::string ReportRowIndex::byKeyNo(const ReportKey& k)
{
    std::string s = number(k.bdate);
    s += k.TranType;
    for (const std::string* part : {&k.KeyNo, &k.scoden, &k.OrderInfo}) {
        s += '\0';
        s += *part;
    }
    return s;
}

std::string ReportRowIndex::bySheet(const ReportKey& k)
{
    std::string s = number(k.bdate);
    for (const std::string* part : {&k.BranchNo, &k.OrderSheet, &k.OrderInfo}) {
        s += '\0';
        s += *part;
    }
    return s;
}

tagORDERREPORT* ReportRowIndex::Find(const ReportKey& key) const
{
    if (key.hasSheet()) {
        if (auto found = bySheet_.find(bySheet(key)); found != bySheet_.end())
            return found->second;
    }
    // Without a sheet on either side the key-number form decides: against every row when the
    // key has no sheet, against the rows without one otherwise.
    const auto [first, last] = byKeyNo_.equal_range(byKeyNo(key));
    for (auto it = first; it != last; ++it) {
        if (!key.hasSheet() || !keys_.at(it->second).hasSheet())
            return it->second;
    }
    return nullptr;
}

void ReportRowIndex::Insert(tagORDERREPORT* row, const ReportKey& key)
{
    Erase(row);
    keys_.emplace(row, key);
    byKeyNo_.emplace(byKeyNo(key), row);
    if (key.hasSheet())
        bySheet_[bySheet(key)] = row;
}

void ReportRowIndex::Erase(tagORDERREPORT* row)
{
    const auto stored = keys_.find(row);
    if (stored == keys_.end())
        return;
    const auto [first, last] = byKeyNo_.equal_range(byKeyNo(stored->second));
    for (auto it = first; it != last; ++it) {
        if (it->second == row) {
            byKeyNo_.erase(it);
            break;
        }
    }
    if (stored->second.hasSheet()) {
        const auto sheet = bySheet_.find(bySheet(stored->second));
        if (sheet != bySheet_.end() && sheet->second == row)
            bySheet_.erase(sheet);
    }
    keys_.erase(stored);
}

void ReportRowIndex::clear()
{
    byKeyNo_.clear();
    bySheet_.clear();
    keys_.clear();
}

std::string GroupKeyOf(std::string_view branchNo, std::string_view account, std::string_view symbol,
                       std::uint16_t mExch)
{
    std::string s = cut(account);
    s += '\0';
    s += cut(branchNo);
    s += '\0';
    s += cut(symbol);
    s += '\0';
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(mExch));
    s += digits;
    return s;
}

} // namespace ordaxis
