#pragma once
// The dictionary of analysis item codes ("SRCKchatInfo.dat" in the user directory): the research
// window loads it once (LoadDictionary in OnInitDialog) and the feed's list rows show each item
// code's display text through it.
//
// The file is UTF-16 little-endian text, one line per code, lines ended by CR, LF or CR LF, three
// fields separated by TAB: item code, a second field (not used), display text. A byte-order mark
// is not skipped: it becomes part of the first code, as the file has always been read. An odd
// last byte is dropped. Lines with fewer than three fields are left out, so their codes show as
// they are. Records are sorted by item code in UTF-16 code units (a prefix first); of two lines
// with the same code the first counts.

#include <string>
#include <string_view>
#include <vector>

namespace tessel::research {

class ResearchDictionary {
public:
    static constexpr char kFileName[] = "SRCKchatInfo.dat";

    ResearchDictionary() = default;
    // The records point into the text: not copied, not moved.
    ResearchDictionary(const ResearchDictionary&) = delete;
    ResearchDictionary& operator=(const ResearchDictionary&) = delete;

    // Reads the file at `path`; a missing, unreadable or empty file gives an empty dictionary.
    void LoadDictionary(const std::string& path);
    // The same from the file's bytes.
    void load(std::string_view bytes);

    // The display text of an item code, or the code itself when the dictionary has none.
    std::u16string_view DisplayText(std::u16string_view code) const;
    size_t size() const { return records_.size(); }

    struct Record {
        std::u16string_view code;
        std::u16string_view second;
        std::u16string_view text;
    };
    const std::vector<Record>& records() const { return records_; }

private:
    std::u16string text_;          // the whole file; the records point into it
    std::vector<Record> records_;  // sorted by code
};

} // namespace tessel::research
