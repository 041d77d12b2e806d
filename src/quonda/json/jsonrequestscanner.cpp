#include "quonda/json/jsonrequestscanner.h"

namespace jsonsvc {

// One pass over the bytes, O(n). A request that lies whole in one read is handed on as a view of
// the read, without a copy; only one that spans reads is collected, a slice at a time.
void JsonRequestScanner::Feed(std::string_view bytes, const std::function<void(std::string_view)>& onRequest)
{
    constexpr std::size_t none = std::string_view::npos;
    // Where the request under way starts in these bytes; 0 when it began in an earlier read.
    std::size_t start = depth_ > 0 ? 0 : none;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (depth_ == 0) {
            if (c != '{') continue; // between requests
            depth_ = 1;
            start = i;
            collected_.clear();
            skipping_ = inString_ = escape_ = false;
            continue;
        }
        if (inString_) {
            if (escape_) escape_ = false;
            else if (c == '\\') escape_ = true;
            else if (c == '"') inString_ = false;
            continue;
        }
        if (c == '"') inString_ = true;
        else if (c == '{') ++depth_;
        else if (c == '}' && --depth_ == 0) {
            const std::string_view tail = bytes.substr(start, i + 1 - start);
            start = none;
            if (collected_.empty() && !skipping_) {
                if (tail.size() > limit_) drop();
                else onRequest(tail);
            } else {
                collect(tail);
                if (!skipping_) onRequest(collected_);
            }
            collected_.clear();
            skipping_ = false;
        }
    }
    if (depth_ > 0 && start != none) collect(bytes.substr(start));
}

void JsonRequestScanner::collect(std::string_view part)
{
    if (skipping_) return;
    if (collected_.size() + part.size() > limit_) {
        drop();
        return;
    }
    collected_.append(part);
}

void JsonRequestScanner::drop()
{
    skipping_ = true;
    ++dropped_;
    collected_.clear();
    collected_.shrink_to_fit();
}

} // namespace jsonsvc
