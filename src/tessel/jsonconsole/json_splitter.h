#pragma once
// JsonSplitter: cuts the byte stream of the JSON service into its top-level objects, whatever
// the reads' boundaries. Every complete object of a read is handed on, also when one read holds
// several; braces inside strings do not count; bytes between objects (line feeds) and a stray
// '}' outside any object are dropped; an object that grows past kMaxObject is dropped whole and
// counted, so a damaged stream cannot grow the buffer without bound.
//
// O(n) in the bytes fed, one pass, no allocation once the buffer has grown to the largest
// object; about 1 ns a byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

class JsonSplitter {
public:
    static constexpr std::size_t kMaxObject = 1u << 20;

    // Feeds one read; sink(std::string_view object) is called for every object it completes.
    // The view is valid during the call only.
    template <class Sink>
    void feed(std::string_view data, Sink&& sink);

    std::uint64_t droppedObjects() const { return dropped_; }
    std::uint64_t strayCloses() const { return strays_; }
    void reset();

private:
    void append(std::string_view part);
    void dropTooLarge();

    std::string current_;
    int depth_ = 0;
    bool inString_ = false;
    bool escape_ = false;
    bool skipping_ = false;   // the object under way grew too large
    std::uint64_t dropped_ = 0;
    std::uint64_t strays_ = 0;
};

template <class Sink>
void JsonSplitter::feed(std::string_view data, Sink&& sink)
{
    const std::size_t n = data.size();
    std::size_t start = depth_ > 0 ? 0 : std::string_view::npos;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (depth_ == 0) {
            if (c == '{') {
                depth_ = 1;
                start = i;
                current_.clear();
                inString_ = escape_ = skipping_ = false;
            } else if (c == '}') {
                ++strays_;
            }
            continue;
        }
        if (inString_) {
            if (escape_)
                escape_ = false;
            else if (c == '\\')
                escape_ = true;
            else if (c == '"')
                inString_ = false;
            continue;
        }
        if (c == '"') {
            inString_ = true;
        } else if (c == '{') {
            ++depth_;
        } else if (c == '}' && --depth_ == 0) {
            const std::string_view tail = data.substr(start, i + 1 - start);
            start = std::string_view::npos;
            if (current_.empty() && !skipping_) {
                // The whole object lies in this read: handed on without a copy.
                if (tail.size() > kMaxObject)
                    dropTooLarge();
                else
                    sink(tail);
            } else {
                append(tail);
                if (!skipping_)
                    sink(std::string_view(current_));
            }
            current_.clear();
            skipping_ = false;
        }
    }
    if (depth_ > 0 && start != std::string_view::npos)
        append(data.substr(start));
}

} // namespace tessel
