#pragma once
// Reading settings files of sections and key=value lines ("[Section]" then "Key=Value"), with
// the semantics the system's ini files were written for: section and key names compared without
// regard to case, blanks around names and values ignored, a value in matching quotes taken
// without them, the first occurrence winning, lines starting with ';' ignored. The file is
// 8-bit text in the ANSI code page unless it starts with a UTF-8 or UTF-16 byte-order mark.
// The file is read anew on every call.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::profile {

// The value of key in section, or `fallback` (with trailing blanks removed) when the file,
// the section or the key is missing; cut to bufferSize - 1 characters, as a caller's buffer
// of bufferSize characters with its terminator would hold it. A bufferSize of 0 gives "".
std::u16string readString(const std::string &file, std::u16string_view section,
                          std::u16string_view key, std::u16string_view fallback,
                          size_t bufferSize);

// A structure stored as hexadecimal digits, two per byte, followed by one checksum byte (the
// sum of the bytes modulo 256). True, with the bytes in out, only when the value holds exactly
// `size` bytes and its checksum matches; otherwise out is untouched.
bool readStruct(const std::string &file, std::u16string_view section, std::u16string_view key,
                void *out, size_t size);

// Stores `size` bytes as readStruct reads them: two upper-case hexadecimal digits per byte, then
// the checksum byte, written through writeString (so the rest of the file stays as it was).
bool writeStruct(const std::string &file, std::u16string_view section, std::u16string_view key,
                 const void *data, size_t size);

// Sets key in section to value: replaces the first line of that key in the section, else
// appends the line to the section, else appends the section. Other lines, and the file's
// encoding (ANSI, or UTF-8 or UTF-16 after a byte-order mark), stay as they were; a missing
// file is created as ANSI text. The file is replaced through a temporary file, so a failed
// write keeps the old one. False when the folder or the file cannot be written.
bool writeString(const std::string &file, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value);

// What is wrong with a settings file that exists: "" when it reads as one (or does not exist),
// otherwise one line naming the fault: it cannot be read, it holds binary data (a NUL byte),
// or a line is neither blank, a comment (';' or '#'), a "[section]" nor a "key=value" line.
// The readers above still take whatever whole lines such a file holds.
std::string damage(const std::string &file);

} // namespace platform::profile
