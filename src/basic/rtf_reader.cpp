/*
 * Turns RTF bytes into UTF-16 text in one forward pass. step() handles one brace, control word or
 * character at a time, guided by the stack of open groups and the count of substitute characters
 * still to drop. Bytes of the code page wait in bytes_ and must be flushed before anything else is
 * appended to text_, or characters would change order. The first error ends the pass, and the text
 * read by then is returned with it.
 */
#include "basic/rtf_reader.h"

#include "platform/codepage.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

namespace basic {

namespace {

// Destinations whose content is not text of the document.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
    "footerl", "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
    "themedata", "colorschememapping", "datastore", "latentstyles", "object", "fldinst", "filetbl", "revtbl",
    "pgdsctbl", "footnote", "annotation", "bkmkstart", "bkmkend", "mmathPr", "listtext", "pntext"};

// State that a brace scopes: an opening brace copies the parent's values and the closing one
// brings them back. Groups nested in a skipped destination are therefore skipped too.
struct Group {
    bool skip = false;
    int unicodeSkip = 1;   // \ucN: substitute characters after each \uN
};

// Good for one run() only, which moves the text and the error out. It holds a view, so the
// document must outlive it.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    RtfText run()
    {
        RtfText out;
        // Text without the header is still read: it may be what the user meant to see.
        const bool header = in_.substr(0, 5) == "{\\rtf";
        // Each step either moves pos_ forward or sets error_, so the loop ends.
        while (pos_ < in_.size() && error_.empty())
            step();
        // Bytes gathered just before the end or the error still belong to the text.
        flushBytes();
        if (error_.empty() && depth() > 0)
            fail("the document ends inside " + std::to_string(depth()) + " open group(s)");
        if (!header)
            error_ = "the document does not begin with {\\rtf" + (error_.empty() ? std::string() : "; " + error_);
        out.text = std::move(text_);
        out.error = std::move(error_);
        return out;
    }

private:
    // The first element stands for the level outside all braces and is never popped, so group()
    // has an element to return even at depth 0.
    int depth() const { return int(groups_.size()) - 1; }
    Group& group() { return groups_.back(); }
    void fail(const std::string& why)
    {
        if (error_.empty())
            error_ = why + " (byte " + std::to_string(pos_) + ")";
    }

    void step()
    {
        const char c = in_[pos_];
        if (c == '{') {
            ++pos_;
            flushBytes();
            // push_back may be given an element of its own vector, even when it has to reallocate.
            groups_.push_back(group());
            pendingSkip_ = 0;
        } else if (c == '}') {
            flushBytes();
            // Popping here would empty the stack and leave group() without an element.
            if (depth() == 0) {
                fail("a group closes that was never opened");
                return;
            }
            ++pos_;
            groups_.pop_back();
            pendingSkip_ = 0;
        } else if (c == '\\') {
            controlWord();
        } else if (c == '\r' || c == '\n') {
            // They neither use up a substitute nor flush bytes_, so two \'hh halves on separate
            // lines still decode together.
            ++pos_;   // line breaks of the file are not the document's
        } else {
            ++pos_;
            if (skipSubstitute())
                return;
            if (static_cast<unsigned char>(c) >= 0x80)
                addByte(static_cast<unsigned char>(c));
            else
                add(char16_t(c));
        }
    }

    // A character that stands in for the \uN before it is dropped.
    bool skipSubstitute()
    {
        if (pendingSkip_ == 0)
            return false;
        --pendingSkip_;
        return true;
    }

    void controlWord()
    {
        ++pos_;   // the backslash
        if (pos_ >= in_.size()) {
            fail("the document ends in a control word");
            return;
        }
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])))
            ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        std::optional<long> param;
        const std::size_t digits = pos_;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            ++pos_;
            // The number takes at most 11 characters with its sign, which a 64-bit long can hold,
            // so std::stol does not throw. Digits beyond that are read as text.
            while (pos_ < in_.size() && pos_ - digits < 11 && std::isdigit(static_cast<unsigned char>(in_[pos_])))
                ++pos_;
            const std::string number(in_.substr(digits, pos_ - digits));
            // A minus without digits leaves the word without a parameter; std::stol would throw on
            // it.
            if (number != "-")
                param = std::stol(number);
        }
        // Just one space is taken: a second one is text of the document.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;   // the delimiter belongs to the word
        onWord(word, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            if (!skipSubstitute())
                add(char16_t(c));
            return;
        case '~':
            if (!skipSubstitute())
                add(u'\u00A0');
            return;
        case '_':
            if (!skipSubstitute())
                add(u'-');
            return;
        case '*':
            // Only a mark: the control word that follows uses it up in onWord() and has its group
            // skipped.
            ignorable_ = true;
            return;
        case '\'':
            hexByte();
            return;
        case '\r':
        case '\n':
            newLine();
            return;
        default:
            skipSubstitute();   // \- and other symbols show nothing
            return;
        }
    }

    void hexByte()
    {
        if (pos_ + 2 > in_.size() || !std::isxdigit(static_cast<unsigned char>(in_[pos_])) ||
            !std::isxdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            fail("\\' is not followed by two hexadecimal digits");
            return;
        }
        const unsigned value = unsigned(std::stoul(std::string(in_.substr(pos_, 2)), nullptr, 16));
        pos_ += 2;
        // Values below 0x80 go to bytes_ as well, since they may be the second half of a
        // character, as in \'95\'5c in code page 932.
        if (!skipSubstitute())
            addByte(static_cast<unsigned char>(value));
    }

    void onWord(std::string_view word, std::optional<long> param)
    {
        // Cleared before any return, so that the mark applies to this one word.
        const bool ignorable = ignorable_;
        ignorable_ = false;
        if (ignorable || isSkippedDestination(word)) {
            // The rest of the group is dropped, while text it gave before this word stays.
            group().skip = true;
            return;
        }
        if (word == "ansicpg" && param && *param > 0) {
            // The bytes gathered so far belong to the old code page and must be decoded with it.
            flushBytes();
            codePage_ = unsigned(*param);
        } else if (word == "uc" && param && *param >= 0) {
            group().unicodeSkip = int(*param);
        } else if (word == "u" && param) {
            flushBytes();
            long unit = *param;
            if (unit < 0)
                unit += 65536;   // units above 32767 are written negative
            add(char16_t(unit & 0xFFFF));
            pendingSkip_ = group().unicodeSkip;
        } else if (word == "par" || word == "line" || word == "sect" || word == "row") {
            newLine();
        } else if (word == "tab" || word == "cell") {
            // With \row ending the line, a table row becomes one line with a tab after each cell.
            addPlain(u'\t');
        } else if (const std::optional<char16_t> c = special(word)) {
            addPlain(*c);
        }
        // Every other control word is a look (fonts, sizes, colours, spacing): dropped.
    }

    static bool isSkippedDestination(std::string_view word)
    {
        for (std::string_view d : kSkippedDestinations)
            if (word == d)
                return true;
        return false;
    }

    static std::optional<char16_t> special(std::string_view word)
    {
        static constexpr std::pair<std::string_view, char16_t> kSpecials[] = {
            {"emdash", u'\u2014'}, {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
            {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'},
            {"enspace", u'\u2002'}};
        for (const auto& [name, c] : kSpecials)
            if (word == name)
                return c;
        return std::nullopt;
    }

    void newLine() { addPlain(u'\n'); }
    void addPlain(char16_t c)
    {
        pendingSkip_ = 0;
        add(c);
    }
    void add(char16_t c)
    {
        // In \'e9a the byte must be decoded before the "a" is appended. This also happens in a
        // skipped group, where only the new character is dropped.
        flushBytes();
        if (!group().skip)
            text_.push_back(c);
    }
    // Bytes of the code page are gathered so that a character of two bytes decodes whole.
    void addByte(unsigned char b)
    {
        // Skipping is decided as the byte is read, so flushBytes() can append whatever it finds
        // without looking at the group.
        if (!group().skip)
            bytes_.push_back(char(b));
    }
    void flushBytes()
    {
        if (bytes_.empty())
            return;
        text_ += platform::toWide(bytes_, codePage_);
        bytes_.clear();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<Group> groups_{Group{}};
    std::u16string text_;
    std::string bytes_;
    std::string error_;
    unsigned codePage_ = platform::CP_ACP;
    int pendingSkip_ = 0;
    bool ignorable_ = false;
};

} // namespace

RtfText ReadRtf(std::string_view document)
{
    return Reader(document).run();
}

} // namespace basic
