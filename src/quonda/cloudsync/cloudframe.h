#pragma once
// Frames of the cloud-sync protocol, both directions: "((" then fields "key=value|", then "))".
// The value of dt is raw bytes whose count the frame's dln field (before it) gives, so it may
// hold '|' and ')'. Keys are matched without regard to case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cloudsync {

// The largest dt a frame may carry.
constexpr int kMaxChunk = 524288;

struct FrameField {
    std::string key; // lower case
    std::string value;
};

enum class ScanResult {
    Frame,      // a whole frame: fields, and end just past its "))"
    Incomplete, // no whole frame yet; bytes before start are not part of one
    Damaged,    // a dt field without a usable dln: the stream cannot be followed
};

// Reads the first frame in data. start receives the offset of its "((" (or, without one, how
// many leading bytes can be dropped).
ScanResult ScanFrame(std::string_view data, std::vector<FrameField>& fields, size_t& start, size_t& end);

// "((k=v|k=v|...|))"; a field named dt is written as its raw bytes.
std::string BuildFrame(const std::vector<std::pair<std::string, std::string>>& fields);

// The value of key in fields (the last one), or empty.
std::string FieldOf(const std::vector<FrameField>& fields, std::string_view key);

} // namespace cloudsync
