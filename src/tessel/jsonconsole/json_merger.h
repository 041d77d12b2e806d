#pragma once
// JsonMerger: the console's one merged JSON object. Each answer of the service is parsed
// strictly and each of its members replaces the member of that name; an answer that does not
// parse, or is not an object, is dropped and counted. The merged object is written compactly
// (one line ending in a line feed) through a temporary file that replaces the old file only when
// it is complete, so a reader never sees half a file.

#include <json/reader.h>
#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tessel {

class JsonMerger {
public:
    JsonMerger();
    ~JsonMerger();

    // The number of members merged from this answer (0 when it was dropped).
    int merge(std::string_view answer);
    // Merges a backlog of answers, oldest first, as merge() on each would, but from the newest
    // back: an answer whose members newer ones all replace is not parsed at all (a quote stream
    // repeats the same few members). The number of members merged.
    template <class Answers>
    int mergeAll(const Answers& answers);
    // Writes the merged object to path; false when the file could not be written.
    bool write(const std::string& path) const;
    void clear() { merged_ = Json::Value(Json::objectValue); }
    const Json::Value& merged() const { return merged_; }
    std::uint64_t badAnswers() const { return bad_; }

private:
    // The answer's member names when they can be read without parsing it (no escapes in them);
    // false otherwise.
    static bool memberNames(std::string_view answer, std::vector<std::string_view>& names);
    int mergeNew(std::string_view answer, std::unordered_set<std::string>& merged);

    std::unique_ptr<Json::CharReader> reader_;
    Json::Value merged_{Json::objectValue};
    std::uint64_t bad_ = 0;
};

template <class Answers>
int JsonMerger::mergeAll(const Answers& answers)
{
    std::unordered_set<std::string> merged;
    std::vector<std::string_view> names;
    int count = 0;
    for (auto it = answers.rbegin(); it != answers.rend(); ++it) {
        const std::string_view answer(*it);
        names.clear();
        if (memberNames(answer, names)) {
            bool superseded = true;
            for (std::string_view n : names)
                superseded = superseded && merged.count(std::string(n)) != 0;
            if (superseded)
                continue;
        }
        count += mergeNew(answer, merged);
    }
    return count;
}

} // namespace tessel
