#pragma once
// Cuts a client's byte stream into JSON requests: a request is the text from a '{' at depth 0
// to the '}' that brings the depth back to 0. Braces inside strings do not count, bytes between
// requests (line feeds, blanks) are skipped, and bytes after a request's closing brace within
// the same receive start the next request. A request that grows beyond the size limit is
// dropped with everything up to its end.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace jsonsvc {

class JsonRequestScanner {
public:
    static constexpr std::size_t kDefaultLimit = 1 << 20;

    explicit JsonRequestScanner(std::size_t limit = kDefaultLimit) : limit_(limit) {}

    // Scans bytes and calls onRequest with the text of every request completed by them.
    void Feed(std::string_view bytes, const std::function<void(std::string_view)>& onRequest);

    // Requests dropped for their size.
    std::size_t Dropped() const { return dropped_; }

private:
    void collect(std::string_view part);
    void drop();

    std::size_t limit_;
    std::string collected_;
    int depth_ = 0;
    bool inString_ = false;
    bool escape_ = false;
    bool skipping_ = false; // inside a request that passed the limit
    std::size_t dropped_ = 0;
};

} // namespace jsonsvc
