/*
 * Splits a byte stream into "((key=value|...))" frames and writes frames of the same form.
 * ScanFrame keeps no state between calls: after Incomplete the caller holds on to the bytes and
 * scans again from the start once more have arrived. The dt value is taken by count, other values
 * up to the next bar.
 */
#include "quonda/cloudsync/cloudframe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace cloudsync {

ScanResult ScanFrame(std::string_view data, std::vector<FrameField>& fields, size_t& start, size_t& end)
{
    fields.clear();
    const size_t open = data.find("((");
    if (open == std::string_view::npos) {
        // A lone '(' at the end may be half of a "((" still arriving, so it is kept: "abc(" gives
        // 3.
        start = data.empty() || data.back() != '(' ? data.size() : data.size() - 1;
        return ScanResult::Incomplete;
    }
    start = open;
    size_t pos = open + 2;
    long dln = -1;
    for (;;) {
        if (data.size() - pos < 2) return ScanResult::Incomplete;
        if (data.substr(pos, 2) == "))") {
            end = pos + 2;
            return ScanResult::Frame;
        }
        const size_t eq = data.find('=', pos);
        if (eq == std::string_view::npos) return ScanResult::Incomplete;
        FrameField f;
        f.key.assign(data.substr(pos, eq - pos));
        std::transform(f.key.begin(), f.key.end(), f.key.begin(), [](unsigned char c) { return std::tolower(c); });
        pos = eq + 1;
        if (f.key == "dt") {
            // dln starts at -1, so a dt that comes before its dln is rejected here as well.
            if (dln <= 0 || dln > kMaxChunk) return ScanResult::Damaged;
            const auto n = static_cast<size_t>(dln);
            // The bar after the data must have arrived too: dln=5 needs six bytes.
            if (data.size() - pos < n + 1) return ScanResult::Incomplete;
            if (data[pos + n] != '|') return ScanResult::Damaged;
            f.value.assign(data.substr(pos, n));
            pos += n + 1;
        } else {
            const size_t bar = data.find('|', pos);
            if (bar == std::string_view::npos) return ScanResult::Incomplete;
            f.value.assign(data.substr(pos, bar - pos));
            pos = bar + 1;
            if (f.key == "dln") dln = std::strtol(f.value.c_str(), nullptr, 10);
        }
        fields.push_back(std::move(f));
    }
}

std::string BuildFrame(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out = "((";
    for (const auto& [key, value] : fields) {
        out += key;
        out += '=';
        out += value;
        out += '|';
    }
    out += "))";
    return out;
}

std::string FieldOf(const std::vector<FrameField>& fields, std::string_view key)
{
    // Searched from the back, so a repeated key yields its last value.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->key == key) return it->value;
    }
    return {};
}

} // namespace cloudsync
