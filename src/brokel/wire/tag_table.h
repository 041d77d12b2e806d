#pragma once
// The tag table of one body: the tag=value; pairs split in place, with the group text of a
// repeating group, the binary text of tags 26 and 93 and the tag order list. Every table has a
// fixed size; a body that does not fit is refused, never written past.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brokel::wire {

class TagTable {
public:
    static constexpr int kTagCount = 882;        // tags 0 to 881
    static constexpr std::size_t kMaxOrder = 99; // tags of one body
    static constexpr std::size_t kTextSize = 2048;

    // Splits a NUL-terminated, writable body of len bytes. Values are NUL-terminated in place,
    // so the body must outlive the table's use. Returns false (and error() says why) for a body
    // that cannot be split; the table is then empty.
    bool parse(char* body, std::size_t len);
    void clear();

    bool has(int tag) const { return tag >= 0 && tag < kTagCount && values_[tag] != nullptr; }
    // The value of a tag, or "" when absent.
    const char* text(int tag) const { return has(tag) ? values_[tag] : ""; }
    // Decimal value of a tag (leading number only, as atoi), 0 when absent.
    long number(int tag) const;
    // The leading decimal number of a text, as strtol reads it.
    static long leadingNumber(const char* text);

    std::string_view groupText() const { return {group_.data(), groupLength_}; }
    std::string_view binaryText() const { return {binary_.data(), binaryLength_}; }
    long binaryLength() const { return binaryLength261_; }
    // Replaces the binary text (a handler's own message for the host); false when it does not fit.
    bool setBinaryText(std::string_view text);
    // Tags of the body in arrival order.
    const int* order() const { return order_.data(); }
    std::size_t orderCount() const { return orderCount_; }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string why);
    bool store(int tag, char* value, std::size_t valueLength, bool& inGroup);
    // Tags whose value does more than being kept: group counts and texts, binary texts.
    static bool specialTag(int tag) { return tag == 26 || tag == 60 || tag == 93 || tag == 172 || tag == 261; }
    void keep(int tag, char* value) {
        char*& slot = values_[static_cast<std::size_t>(tag)];
        // Every stored tag but the last one of a body is in the order list, which holds
        // kMaxOrder: the list of set tags never needs more than kMaxOrder + 1.
        if (!slot && setCount_ < set_.size()) set_[setCount_++] = static_cast<int16_t>(tag);
        slot = value;
    }
    bool appendGroup(int tag, std::string_view value);
    bool inGroupMessage() const;

    std::array<char*, kTagCount> values_{};
    std::array<int16_t, kMaxOrder + 2> set_{}; // tags whose value is set, to reset them
    std::size_t setCount_ = 0;
    std::array<int, kMaxOrder + 1> order_{};
    std::size_t orderCount_ = 0;
    std::array<char, kTextSize> binary_{};
    std::size_t binaryLength_ = 0;
    std::array<char, kTextSize> group_{};
    std::size_t groupLength_ = 0;
    long binaryLength261_ = 0;
    long groupCount_ = 0;
    int groupFirstTag_ = -1;
    std::string error_;
};

} // namespace brokel::wire
