#pragma once
// The line file: a tool object's lines from one run of the program to the next. A 64-byte header
// (total size, payload size, save time, check value, version text "v1.0"), the payload, a
// 16-byte trailer repeating the check value and a closing text, all little-endian.
//
// A save writes a temporary file in the same folder, flushes it to the disk and puts it in the
// old file's place, so a crash or a failed write leaves the old file whole. A load takes the
// payload only when the file's sizes, version and check values all agree.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace penlet {

inline constexpr std::size_t kLineFileHeader = 64, kLineFileTrailer = 16, kLineFileClosing = 16;
inline constexpr char kLineFileVersion[] = "v1.0";
inline constexpr char kLineFileClosingText[kLineFileClosing] = "Default Save...";

// A whole file's bytes with room for a payload of `payloadSize` bytes, which the caller writes
// from kLineFileHeader on; empty when the file would be too large.
std::vector<std::uint8_t> lineFileBuffer(std::size_t payloadSize);
// Frames the payload written into `file` (from lineFileBuffer) and writes the file to `path`
// (UTF-8); false when it could not be written.
bool writeLineFile(const std::string& path, std::vector<std::uint8_t>& file, std::int64_t saveTime,
                   std::int64_t checkValue);

// The payload of the file at `path`, or nothing when it cannot be read or its frame is unsound.
std::optional<std::vector<std::uint8_t>> readLineFile(const std::string& path);

} // namespace penlet
