#pragma once
// Walking the "tag=value;" pairs of a group text (the repeating group of a reply, as the tag
// table keeps it).

#include <cstddef>
#include <string>
#include <string_view>

namespace brokel {

// Appends one "tag=value;" pair.
inline void appendPair(std::string& body, std::string_view tag, std::string_view value) {
    body.append(tag).push_back('=');
    body.append(value).push_back(';');
}

// Calls onPair(tag, value) for each pair in order. The tag is a decimal number up to 100000;
// a pair without "=" or with any other tag is skipped. A value may be empty, and holds
// everything after the first "=" of its pair.
template <typename OnPair>
void forEachPair(std::string_view text, OnPair&& onPair) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(pos, end - pos);
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            int tag = 0;
            bool numeric = eq > 0;
            for (std::size_t i = 0; i < eq && numeric; ++i) {
                numeric = pair[i] >= '0' && pair[i] <= '9';
                tag = tag * 10 + (pair[i] - '0');
                if (tag > 100000) numeric = false;
            }
            if (numeric) onPair(tag, pair.substr(eq + 1));
        }
        pos = end + 1;
    }
}

} // namespace brokel
