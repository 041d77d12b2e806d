/*
 * Turns RTF into plain text in one forward pass. read() sends ordinary characters to byte() and
 * backslashes to control(), which parses one control and hands words to apply(). Bytes wait in
 * pending_ to be converted together; characters already known in Unicode go through text(), which
 * flushes those bytes first to keep the order. A stack of groups carries the skip flag and the
 * fallback count, so both end with the brace that closes their group.
 */
#include "tessel/jsonconsole/rtf_text.h"

#include "platform/codepage.h"

#include <cctype>
#include <set>
#include <vector>

namespace tessel {

namespace {

const std::set<std::string_view> kSkippedGroups = {"fonttbl", "colortbl", "stylesheet", "info", "pict",
                                                  "header",  "footer",   "listtable",  "object"};

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : in_(rtf) {}

    std::u16string read()
    {
        groups_.push_back({false, 1});
        while (at_ < in_.size()) {
            const char c = in_[at_++];
            if (c == '{') {
                // An inner group starts as a copy, so a group inside a skipped one is skipped too.
                groups_.push_back(groups_.back());
            } else if (c == '}') {
                if (groups_.size() > 1)
                    groups_.pop_back();
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                byte(c);
            }
        }
        flush();
        return out_;
    }

private:
    struct Group {
        bool skip;
        int unicodeSkip;   // \ucN: bytes that stand in for each \u character
    };

    bool skipping() const { return groups_.back().skip; }

    void byte(char c)
    {
        if (!skipping())
            pending_.push_back(c);
    }
    void text(std::u16string_view s)
    {
        if (skipping())
            return;
        flush();
        out_ += s;
    }
    // Converts the waiting bytes as one run: a double-byte character such as \'a5\'78 in code page
    // 950 arrives as two bytes, and converting each alone would break it.
    void flush()
    {
        if (pending_.empty())
            return;
        out_ += platform::toWide(pending_, codePage_);
        pending_.clear();
    }

    void control()
    {
        if (at_ >= in_.size())
            return;
        const char c = in_[at_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++at_;
            if (c == '\\' || c == '{' || c == '}')
                byte(c);
            else if (c == '*')
                groups_.back().skip = true;
            else if (c == '~')
                byte(' ');
            else if (c == '\'' && at_ + 2 <= in_.size())
                hexByte();
            return;
        }
        const std::size_t wordStart = at_;
        while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_])))
            ++at_;
        const std::string_view word = in_.substr(wordStart, at_ - wordStart);
        bool hasNumber = false;
        bool negative = false;
        long number = 0;
        if (at_ < in_.size() && in_[at_] == '-') {
            negative = true;
            ++at_;
        }
        while (at_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[at_]))) {
            hasNumber = true;
            number = number * 10 + (in_[at_++] - '0');
            // The cap keeps a long run of digits from overflowing: the largest value formed is
            // 1000000 * 10 + 9, which fits a 32-bit long.
            if (number > 1000000)
                number = 1000000;
        }
        if (negative)
            number = -number;
        // One space merely ends the control word and is not text: "\tab 18080" gives a tab and
        // 18080.
        if (at_ < in_.size() && in_[at_] == ' ')
            ++at_;
        apply(word, hasNumber, number);
    }

    void hexByte()
    {
        const auto hex = [](char h) {
            return std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
        };
        const char a = in_[at_], b = in_[at_ + 1];
        if (std::isxdigit(static_cast<unsigned char>(a)) && std::isxdigit(static_cast<unsigned char>(b))) {
            byte(static_cast<char>(hex(a) * 16 + hex(b)));
            at_ += 2;
        }
    }

    void apply(std::string_view word, bool hasNumber, long number)
    {
        if (word == "par" || word == "line") {
            text(u"\n");
        } else if (word == "tab") {
            text(u"\t");
        } else if (word == "ansicpg" && hasNumber && number > 0) {
            // The bytes read so far belong to the former code page.
            flush();
            codePage_ = static_cast<unsigned>(number);
        } else if (word == "uc" && hasNumber) {
            groups_.back().unicodeSkip = static_cast<int>(number);
        } else if (word == "u" && hasNumber) {
            const char16_t ch = static_cast<char16_t>(number < 0 ? number + 65536 : number);
            text(std::u16string_view(&ch, 1));
            skipFallback();
        } else if (kSkippedGroups.count(word)) {
            groups_.back().skip = true;
        }
    }

    // The characters that follow \uN for readers without Unicode.
    void skipFallback()
    {
        for (int n = groups_.back().unicodeSkip; n > 0 && at_ < in_.size(); --n) {
            // A \'hh escape counts as one fallback byte though it takes four characters. A brace
            // ends the skipping early, since swallowing it would unbalance the group stack.
            if (in_[at_] == '\\' && at_ + 1 < in_.size() && in_[at_ + 1] == '\'')
                at_ += 4;
            else if (in_[at_] == '{' || in_[at_] == '}')
                break;
            else
                ++at_;
        }
    }

    std::string_view in_;
    std::size_t at_ = 0;
    std::vector<Group> groups_;
    std::string pending_;
    std::u16string out_;
    unsigned codePage_ = platform::CP_ACP;
};

} // namespace

std::u16string RtfPlainText(std::string_view rtf)
{
    return RtfReader(rtf).read();
}

} // namespace tessel
