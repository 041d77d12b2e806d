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

namespace tessel {

class JsonMerger {
public:
    JsonMerger();
    ~JsonMerger();

    // The number of members merged from this answer (0 when it was dropped).
    int merge(std::string_view answer);
    // Writes the merged object to path; false when the file could not be written.
    bool write(const std::string& path) const;
    void clear() { merged_ = Json::Value(Json::objectValue); }
    const Json::Value& merged() const { return merged_; }
    std::uint64_t badAnswers() const { return bad_; }

private:
    std::unique_ptr<Json::CharReader> reader_;
    Json::Value merged_{Json::objectValue};
    std::uint64_t bad_ = 0;
};

} // namespace tessel
