#pragma once
// A whole profile file ([section] then key=value lines) held in memory: read once, looked up
// with the rules of private-profile files (names compare without regard to case, the first
// match wins, blanks around names and values are trimmed), changed and written back in one
// piece through a temporary file that is renamed over the old one.

#include <string>
#include <string_view>
#include <vector>

namespace brokel {

// The leading decimal integer of a text (optional sign, then digits), 0 when there is none.
long leadingNumber(std::string_view text);

class ProfileFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::vector<std::string> lines; // the raw lines of the section, line breaks removed
    };

    // Reads the file; a missing or unreadable file is an empty profile (false).
    bool load(const std::string& path);

    // Section names in file order: lines of at most 511 characters that start with "[" and end
    // with "]" just before their line break (a last line without one does not count).
    const std::vector<std::string>& sectionNames() const { return names_; }
    // The value, cut to maxLength, or fallback when the section or key is missing or empty.
    std::string get(std::string_view section, std::string_view key, std::string_view fallback = {},
                    std::size_t maxLength = 511) const;
    long getNumber(std::string_view section, std::string_view key, long fallback) const;
    // The first section of that name, or null.
    const Section* section(std::string_view name) const;

    // Sets a key, adding the section and key at their ends when missing.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void clear();
    // The file's text: sections in order, CR LF line ends.
    std::string text() const;
    // Writes the whole file to a temporary file and renames it over path; false on failure
    // (the old file is then untouched).
    bool save(const std::string& path) const;

private:
    Section* findSection(std::string_view name);
    std::vector<Section> sections_;
    std::vector<std::string> names_;
};

// Writes bytes to path through a temporary file renamed over it; false when it could not.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& out);

} // namespace brokel
