/*
 * Parses a whole profile file into sections and entries, answers lookups from memory and writes
 * the result back as one text. load() fills two views: the sections that lookups scan, and the
 * list of header names for callers that walk the file. set() keeps both in step. text() is built
 * from the entries alone, so comment lines and lines without '=' are gone after a load and save.
 */
#include "brokel/profile_file.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace brokel {

namespace {

constexpr std::size_t kLineLimit = 511;

std::string_view trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Reads like atol but stops at the first character that is no digit: " -12ab" gives -12, and "+ 5"
// gives 0 because no digit follows the sign.
long leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Checked before the next digit is added, so a longer number loses its last digits instead
        // of overflowing a 64-bit long.
        if (value > 200000000000L) break; // far past every number these files hold
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // Directories and missing paths are turned away here, since opening a directory as a stream
    // can succeed on some platforms.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // Opened at the end so that tellg() gives the size; the read then starts again from 0.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    // One read of the whole file: symbol tables of a full market run to tens of megabytes.
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(out.data(), size);
    // If the file shrank since its size was taken, only the bytes really read are kept. Such a
    // short read still counts as success, as does an empty file.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write must not reach commit(), which is the step that replaces the old file.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ProfileFile::load(const std::string& path) {
    // Cleared before reading, so a failed load leaves an empty profile and not the previous one.
    clear();
    std::string data;
    if (!readWholeFile(path, data)) return false;
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t newline = data.find('\n', pos);
        const bool ended = newline != std::string::npos;
        std::string_view line(data.data() + pos, (ended ? newline : data.size()) - pos);
        pos = ended ? newline + 1 : data.size();
        // The CR has to go first, or the test for a closing ']' below would fail on files with CR
        // LF ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            // The listed name is the raw text between the outer brackets, while the section below
            // is named by the trimmed text up to the first ']': "[A]B]" is listed as "A]B" and
            // stored as "A".
            if (ended && line.size() <= kLineLimit && line.back() == ']') names_.emplace_back(line.substr(1, line.size() - 2));
            // Lines after a header without ']' belong to no section and are skipped.
            current = nullptr;
            if (close != std::string_view::npos) {
                sections_.push_back({std::string(trim(line.substr(1, close - 1))), {}, {}});
                // Taken anew after each push_back, because growing the vector moves the sections
                // and would leave an older pointer dangling.
                current = &sections_.back();
            }
            continue;
        }
        if (!current) continue;
        // Raw lines keep comments and lines without '='; entries below hold only the parsed pairs.
        if (!line.empty()) current->lines.emplace_back(line);
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == ';') continue;
        const auto eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        current->entries.push_back({std::string(trim(text.substr(0, eq))), std::string(trim(text.substr(eq + 1)))});
    }
    return true;
}

// The pointer holds only until the profile is next loaded, cleared or given a new section. Of two
// sections with one name, only the first can be reached.
const ProfileFile::Section* ProfileFile::section(std::string_view name) const {
    for (const auto& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

ProfileFile::Section* ProfileFile::findSection(std::string_view name) {
    for (auto& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

std::string ProfileFile::get(std::string_view sectionName, std::string_view key, std::string_view fallback,
                             std::size_t maxLength) const {
    std::string value;
    if (const Section* s = section(sectionName)) {
        for (const auto& e : s->entries)
            if (sameName(e.key, key)) {
                // An empty first match ends the search too, so the fallback is used even if a
                // later entry of that key has a value.
                value = e.value;
                break;
            }
    }
    if (value.empty()) value.assign(fallback);
    // The cut comes after the fallback is chosen, so a long fallback is shortened as well.
    if (value.size() > maxLength) value.resize(maxLength);
    return value;
}

long ProfileFile::getNumber(std::string_view sectionName, std::string_view key, long fallback) const {
    const std::string value = get(sectionName, key);
    // The fallback covers a missing or empty value only; a value such as "abc" gives 0.
    return value.empty() ? fallback : leadingNumber(value);
}

void ProfileFile::set(std::string_view sectionName, std::string_view key, std::string_view value) {
    Section* s = findSection(sectionName);
    if (!s) {
        sections_.push_back({std::string(sectionName), {}, {}});
        // The name list has to follow the section list, or a walk over sectionNames() would miss
        // the new section.
        names_.emplace_back(sectionName);
        s = &sections_.back();
    }
    // Replaces the first entry of that key, the one get() reads. The section's raw lines are left
    // as they were loaded.
    for (auto& e : s->entries)
        if (sameName(e.key, key)) {
            e.value.assign(value);
            return;
        }
    s->entries.push_back({std::string(key), std::string(value)});
}

void ProfileFile::clear() {
    sections_.clear();
    names_.clear();
}

std::string ProfileFile::text() const {
    // A line break inside a name or value would start a line of its own: it becomes a blank.
    const auto line = [](std::string text) {
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return text;
    };
    std::string out;
    for (const auto& s : sections_) {
        out.append("[").append(line(s.name)).append("]\r\n");
        for (const auto& e : s.entries) out.append(line(e.key)).append("=").append(line(e.value)).append("\r\n");
    }
    return out;
}

bool ProfileFile::save(const std::string& path) const { return writeFileAtomically(path, text()); }

} // namespace brokel
