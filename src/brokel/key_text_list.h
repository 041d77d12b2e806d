#pragma once
// A list of texts with their key (before the first '=') and value (after it), unsorted or
// sorted by whole text. Used for the handler texts, account texts and reference files.

#include <string>
#include <string_view>
#include <vector>

namespace brokel {

class KeyTextList {
public:
    struct Item {
        std::string text;
        std::string key;
        std::string value;
        int number = 0;
    };

    // Adds a copy of text without its trailing CR and LF at position (past the end: the end;
    // negative: the start). Returns the index, or -1 for an empty text.
    int add(std::string_view text, int position = -1);
    // Empties the list and adds every non-empty token of text split at any of delimiters.
    int split(std::string_view text, std::string_view delimiters);
    // Value of the first item with the key, "" when none.
    std::string_view valueOf(std::string_view key) const;
    // Replaces the value (and the text) of the first item with the key; -1 when none.
    int replaceValue(std::string_view key, std::string_view value);
    // Index of the first item whose whole text or whose key equals text; -1 when none.
    int indexOf(std::string_view text) const;
    // Position for a text: unsorted, the index of an equal item (-1 when none); sorted, the index
    // of the first equal item or else the insertion position.
    int find(std::string_view text, bool* found = nullptr) const;

    void setSorted(bool sorted) { sorted_ = sorted; }
    int size() const { return static_cast<int>(items_.size()); }
    const Item& at(int index) const { return items_[static_cast<std::size_t>(index)]; }
    void clear() { items_.clear(); }

private:
    std::vector<Item> items_;
    bool sorted_ = false;
};

} // namespace brokel
