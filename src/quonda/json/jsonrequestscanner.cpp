#include "quonda/json/jsonrequestscanner.h"

namespace jsonsvc {

void JsonRequestScanner::Feed(std::string_view bytes, const std::function<void(std::string_view)>& onRequest)
{
    for (const char c : bytes) {
        if (depth_ == 0) {
            if (c != '{') continue; // between requests
            collected_.clear();
            skipping_ = false;
            inString_ = false;
            escape_ = false;
        }
        if (!skipping_) {
            if (collected_.size() >= limit_) {
                skipping_ = true;
                ++dropped_;
                collected_.clear();
                collected_.shrink_to_fit();
            } else {
                collected_.push_back(c);
            }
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
            if (!skipping_) onRequest(collected_);
            collected_.clear();
            skipping_ = false;
        }
    }
}

} // namespace jsonsvc
