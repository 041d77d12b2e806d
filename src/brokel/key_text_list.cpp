/*
 * Keeps texts that are split into key and value once, on entry, so lookups compare ready strings.
 * split feeds its tokens through add, which trims line ends and refuses empty texts. The sorted
 * flag moves nothing: it switches find to a binary search, so the caller keeps the order by
 * passing find's position to add.
 */
#include "brokel/key_text_list.h"

#include <algorithm>

namespace brokel {

namespace {

KeyTextList::Item makeItem(std::string_view text) {
    KeyTextList::Item item;
    item.text.assign(text);
    const auto eq = text.find('=');
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". Without one the whole text
    // is the key.
    if (eq == std::string_view::npos) {
        item.key.assign(text);
    } else {
        item.key.assign(text.substr(0, eq));
        item.value.assign(text.substr(eq + 1));
    }
    return item;
}

} // namespace

int KeyTextList::add(std::string_view text, int position) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    if (text.empty()) return -1;
    const int count = size();
    const int at = position < 0 ? 0 : std::min(position, count);
    items_.insert(items_.begin() + at, makeItem(text));
    return at;
}

int KeyTextList::split(std::string_view text, std::string_view delimiters) {
    // The list is emptied before text is read, so text must not point into this list's own items.
    clear();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(delimiters, pos), text.size());
        // Empty tokens are skipped: "a,,b" split at "," gives two items.
        if (end > pos) add(text.substr(pos, end - pos), size());
        pos = end + 1;
    }
    return size();
}

std::string_view KeyTextList::valueOf(std::string_view key) const {
    for (const auto& item : items_)
        if (item.key == key) return item.value;
    return {};
}

int KeyTextList::replaceValue(std::string_view key, std::string_view value) {
    for (auto& item : items_) {
        if (item.key != key) continue;
        item.value.assign(value);
        // An item that had no '=' gains one here, and it stays at its position.
        item.text = item.key + "=" + item.value;
        return 0;
    }
    return -1;
}

int KeyTextList::indexOf(std::string_view text) const {
    for (int i = 0; i < size(); ++i)
        if (items_[static_cast<std::size_t>(i)].text == text || items_[static_cast<std::size_t>(i)].key == text)
            return i;
    return -1;
}

int KeyTextList::find(std::string_view text, bool* found) const {
    if (!sorted_) {
        for (int i = 0; i < size(); ++i)
            if (items_[static_cast<std::size_t>(i)].text == text) {
                if (found) *found = true;
                return i;
            }
        if (found) *found = false;
        return -1;
    }
    const auto less = [](const Item& item, std::string_view t) { return std::string_view(item.text) < t; };
    auto it = std::lower_bound(items_.begin(), items_.end(), text, less);
    const bool equal = it != items_.end() && it->text == text;
    if (found) *found = equal;
    return static_cast<int>(it - items_.begin());
}

} // namespace brokel
