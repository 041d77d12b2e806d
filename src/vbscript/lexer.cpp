/*
 * Turns script text into a flat list of tokens in one left-to-right pass, and converts date text
 * to a day count. A loop looks at the character under the cursor and picks a scanner, which moves
 * the cursor past what it read and fills in the token that the loop then appends. The scanners
 * share the cursor, the line number and the offset where the line starts, so tokens and errors
 * take their positions from the same state. Malformed input leaves by a thrown LexError, so the
 * caller gets a complete list or none.
 */
#include "vbscript/lexer.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cmath>

namespace vbs {

namespace {

constexpr int kInvalidNumber = 1031;
constexpr int kInvalidCharacter = 1032;
constexpr int kUnterminatedString = 1033;
constexpr int kSyntaxError = 1002;
constexpr int kExpectedBracket = 1007;

// Every code unit from 0xC0 up counts as a letter, surrogate halves included, so names may hold
// non-ASCII text. lowerName folds only A-Z, so names that differ in the case of an accented letter
// stay different.
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isNameChar(char16_t c) { return isLetter(c) || isDigit(c) || c == u'_'; }
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0 || c == u'\f' || c == u'\v'; }

class Lexer {
public:
    explicit Lexer(std::u16string_view text) : s_(text) {}

    std::vector<Lexeme> run()
    {
        bool space = false;
        while (pos_ < s_.size()) {
            const char16_t c = s_[pos_];
            if (isBlank(c)) {
                ++pos_;
                space = true;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                newline(c);
                space = false;
                continue;
            }
            // Tried before the token scanners: an underscore that continues no line falls through
            // to op, which rejects it as an invalid character.
            if (c == u'_' && continuation()) {
                space = true;
                continue;
            }
            if (c == u'\'') {
                skipComment();
                continue;
            }
            Lexeme t;
            t.line = line_;
            t.col = static_cast<int>(pos_ - lineStart_) + 1;
            t.spaceBefore = space;
            space = false;
            if (isLetter(c)) {
                name(t);
                // The word is scanned whole first, so "remark" stays a name. Only a rem that is
                // the first token or follows a Newline token, ':' included, starts a comment; its
                // lexeme is then dropped.
                if (t.lower == u"rem" && atStatementStart()) {
                    skipComment();
                    continue;
                }
            } else if (c == u'[') {
                bracketName(t);
            } else if (isDigit(c) || (c == u'.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) {
                number(t);
            } else if (c == u'&' && pos_ + 1 < s_.size() && (s_[pos_ + 1] == u'h' || s_[pos_ + 1] == u'H' ||
                                                             s_[pos_ + 1] == u'o' || s_[pos_ + 1] == u'O')) {
                // An & directly before h or o is taken as a number prefix, so a&h1 gives a name
                // and the number 1, while a & h1 gives three tokens.
                radixNumber(t);
            } else if (c == u'"') {
                string(t);
            } else if (c == u'#') {
                date(t);
            } else if (c == u':') {
                ++pos_;
                t.kind = Tok::Newline;
                t.text = u":";
            } else {
                op(t);
            }
            tokens_.push_back(std::move(t));
        }
        // Added even when the text already ends in a line break, so the last statement is
        // terminated in every case and an empty text still yields Newline and End.
        Lexeme nl;
        nl.kind = Tok::Newline;
        nl.line = line_;
        nl.col = static_cast<int>(pos_ - lineStart_) + 1;
        tokens_.push_back(nl);
        Lexeme end = nl;
        end.kind = Tok::End;
        tokens_.push_back(end);
        // Moves the list out of the lexer, so an instance serves for one run.
        return std::move(tokens_);
    }

private:
    [[noreturn]] void fail(int number, std::size_t at) const
    {
        // The column is counted from the current line's start, so the offset passed in must lie on
        // that line; the scanners that fail stop at a line end and keep to this.
        throw LexError{number, line_, static_cast<int>(at - lineStart_) + 1};
    }

    bool atStatementStart() const { return tokens_.empty() || tokens_.back().kind == Tok::Newline; }

    void newline(char16_t c)
    {
        ++pos_;
        // CR LF is one line end; a lone CR or a lone LF counts as one too.
        if (c == u'\r' && pos_ < s_.size() && s_[pos_] == u'\n')
            ++pos_;
        Lexeme t;
        t.kind = Tok::Newline;
        t.line = line_;
        t.col = static_cast<int>(pos_ - lineStart_);
        tokens_.push_back(t);
        ++line_;
        lineStart_ = pos_;
    }

    // " _" followed by blanks and a line end joins the next line to this one.
    bool continuation()
    {
        // A name character right after the underscore, as in _x, rules out a continuation.
        if (pos_ + 1 < s_.size() && isNameChar(s_[pos_ + 1]))
            return false;
        std::size_t p = pos_ + 1;
        while (p < s_.size() && isBlank(s_[p]))
            ++p;
        if (p < s_.size() && s_[p] != u'\r' && s_[p] != u'\n')
            return false;
        // The line count moves on without a Newline token, so the statement goes on while later
        // positions stay right. An underscore at the very end of the text is accepted as well.
        if (p < s_.size()) {
            p += (s_[p] == u'\r' && p + 1 < s_.size() && s_[p + 1] == u'\n') ? 2 : 1;
            ++line_;
            lineStart_ = p;
        }
        pos_ = p;
        return true;
    }

    void skipComment()
    {
        // Stops in front of the line end, so run still emits the Newline that closes the statement
        // before the comment.
        while (pos_ < s_.size() && s_[pos_] != u'\r' && s_[pos_] != u'\n')
            ++pos_;
    }

    void name(Lexeme& t)
    {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        // 255 characters pass, 256 fail.
        if (pos_ - start > 255)
            fail(1030, start);
        t.kind = Tok::Ident;
        t.text.assign(s_.substr(start, pos_ - start));
        t.lower = lowerName(t.text);
    }

    void bracketName(Lexeme& t)
    {
        // The brackets stay out of text and lower, and whatever stands between them on the line is
        // taken as it is, blanks and punctuation included.
        const std::size_t start = ++pos_;
        while (pos_ < s_.size() && s_[pos_] != u']' && s_[pos_] != u'\r' && s_[pos_] != u'\n')
            ++pos_;
        if (pos_ >= s_.size() || s_[pos_] != u']')
            fail(kExpectedBracket, pos_);
        t.kind = Tok::Ident;
        t.text.assign(s_.substr(start, pos_ - start));
        t.lower = lowerName(t.text);
        ++pos_;
    }

    void number(Lexeme& t)
    {
        const std::size_t start = pos_;
        bool fraction = false;
        while (pos_ < s_.size() && isDigit(s_[pos_]))
            ++pos_;
        // A point alone makes the number a Float, even with no digits after it: "1." is a Float,
        // "1" an Integer.
        if (pos_ < s_.size() && s_[pos_] == u'.') {
            fraction = true;
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_]))
                ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
            std::size_t p = pos_ + 1;
            // Looks ahead with a separate index, so when no digit follows the exponent mark the
            // error points at the e itself.
            if (p < s_.size() && (s_[p] == u'+' || s_[p] == u'-'))
                ++p;
            if (p >= s_.size() || !isDigit(s_[p]))
                fail(kInvalidNumber, pos_);
            while (p < s_.size() && isDigit(s_[p]))
                ++p;
            pos_ = p;
            fraction = true;
        }
        // Rejects text such as 12ab. An underscore is let through here, since it may begin a line
        // continuation.
        if (pos_ < s_.size() && isLetter(s_[pos_]))
            fail(kInvalidNumber, pos_);
        // Narrowing loses nothing: the range holds only digits, a point, an exponent mark and a
        // sign.
        std::string ascii;
        for (std::size_t k = start; k < pos_; ++k)
            ascii.push_back(static_cast<char>(s_[k]));
        t.text.assign(s_.substr(start, pos_ - start));
        t.num = std::strtod(ascii.c_str(), nullptr);
        // A value too large for a double, such as 1e999, comes back from strtod as infinity.
        if (!std::isfinite(t.num))
            fail(kInvalidNumber, start);
        // 2147483647 is still an Integer; 2147483648 becomes a Float with the same value in num.
        if (!fraction && t.num <= 2147483647.0) {
            t.kind = Tok::Integer;
            t.ival = static_cast<int64_t>(t.num);
        } else {
            t.kind = Tok::Float;
        }
    }

    // &Hxxxx / &Oooo: up to 16 bits an Integer, up to 32 bits a Long, both with their sign bit;
    // a trailing & makes it a Long.
    void radixNumber(Lexeme& t)
    {
        const std::size_t start = pos_;
        const bool hex = s_[pos_ + 1] == u'h' || s_[pos_ + 1] == u'H';
        pos_ += 2;
        uint64_t v = 0;
        int digits = 0;
        while (pos_ < s_.size()) {
            const char16_t c = s_[pos_];
            int d = -1;
            if (isDigit(c))
                d = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            if (d < 0 || (!hex && d > 7))
                break;
            // v is at most 0xFFFFFFFF before this step, so the product fits 64 bits and the check
            // below sees the true value. Leading zeros do no harm.
            v = v * (hex ? 16 : 8) + static_cast<uint64_t>(d);
            if (v > 0xFFFFFFFFull)
                fail(kInvalidNumber, start);
            ++digits;
            ++pos_;
        }
        if (digits == 0)
            fail(kInvalidNumber, start);
        bool asLong = false;
        if (pos_ < s_.size() && s_[pos_] == u'&') {
            asLong = true;
            ++pos_;
        }
        // Catches a digit outside the radix too: &O18 stops at the 8 and fails there.
        if (pos_ < s_.size() && isNameChar(s_[pos_]))
            fail(kInvalidNumber, pos_);
        t.kind = Tok::Integer;
        t.text.assign(s_.substr(start, pos_ - start));
        // The narrowing casts bring in the sign: &HFFFF gives -1 and &H8000 gives -32768, while
        // &HFFFF& gives 65535. Without the suffix &H10000 is already past 16 bits and gives 65536,
        // and &HFFFFFFFF gives -1.
        if (!asLong && v <= 0xFFFF)
            t.ival = static_cast<int16_t>(static_cast<uint16_t>(v));
        else
            t.ival = static_cast<int32_t>(static_cast<uint32_t>(v));
        t.num = static_cast<double>(t.ival);
    }

    void string(Lexeme& t)
    {
        const std::size_t start = pos_++;
        t.kind = Tok::String;
        for (;;) {
            if (pos_ >= s_.size() || s_[pos_] == u'\r' || s_[pos_] == u'\n')
                fail(kUnterminatedString, start);
            if (s_[pos_] == u'"') {
                // A doubled quote stands for one quote and does not end the string: "a""b" has the
                // content a"b.
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'"') {
                    t.text.push_back(u'"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return;
            }
            t.text.push_back(s_[pos_++]);
        }
    }

    void date(Lexeme& t)
    {
        const std::size_t start = pos_++;
        while (pos_ < s_.size() && s_[pos_] != u'#' && s_[pos_] != u'\r' && s_[pos_] != u'\n')
            ++pos_;
        if (pos_ >= s_.size() || s_[pos_] != u'#')
            fail(kSyntaxError, start);
        t.text.assign(s_.substr(start + 1, pos_ - start - 1));
        ++pos_;
        if (!parseDateLiteral(t.text, t.num))
            fail(kSyntaxError, start);
        t.kind = Tok::Date;
    }

    void op(Lexeme& t)
    {
        const char16_t c = s_[pos_];
        static constexpr std::u16string_view kSingle = u"(),.=<>+-*/\\^&";
        if (kSingle.find(c) == std::u16string_view::npos)
            fail(kInvalidCharacter, pos_);
        t.kind = Tok::Op;
        ++pos_;
        t.lower.assign(1, c);
        if (pos_ < s_.size()) {
            const char16_t n = s_[pos_];
            // Only <=, <> and >= are joined, and only when nothing stands between the two
            // characters; =< comes out as two tokens.
            if ((c == u'<' && (n == u'=' || n == u'>')) || (c == u'>' && n == u'=')) {
                t.lower.push_back(n);
                ++pos_;
            }
        }
        t.text = t.lower;
    }

    // A view, not a copy: the text must stay alive during the run. The tokens own their strings
    // and do not depend on it afterwards.
    std::u16string_view s_;
    std::size_t pos_ = 0, lineStart_ = 0;
    int line_ = 1;
    std::vector<Lexeme> tokens_;
};

} // namespace

std::u16string lowerName(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return out;
}

bool parseDateLiteral(std::u16string_view text, double& out)
{
    QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).trimmed().toUpper();
    bool pm = false, am = false;
    // The suffix has to go before the search for a blank, or "3:00 PM" would be split into a date
    // "3:00" and a time "PM".
    if (s.endsWith(QLatin1String("PM")) || s.endsWith(QLatin1String("AM"))) {
        pm = s.endsWith(QLatin1String("PM"));
        am = !pm;
        s.chop(2);
        s = s.trimmed();
    }
    QString datePart, timePart;
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        datePart = s.left(blank);
        timePart = s.mid(blank + 1).trimmed();
    } else if (s.contains(QLatin1Char(':'))) {
        timePart = s;
    } else {
        datePart = s;
    }
    double days = 0;
    if (!datePart.isEmpty()) {
        const bool iso = datePart.contains(QLatin1Char('-'));
        const QStringList f = datePart.split(iso ? QLatin1Char('-') : QLatin1Char('/'));
        if (f.size() != 3)
            return false;
        bool ok[3];
        int n[3];
        for (int k = 0; k < 3; ++k)
            n[k] = f[k].toInt(&ok[k]);
        if (!ok[0] || !ok[1] || !ok[2])
            return false;
        int y, m, d;
        // Year first when the separator is '-' or the first field has four characters; otherwise
        // the order is month, day, year.
        if (iso || f[0].size() == 4) {
            y = n[0], m = n[1], d = n[2];
        } else {
            m = n[0], d = n[1], y = n[2];
            // Years of one or two digits fall in 1930 to 2029: 29 becomes 2029 and 30 becomes
            // 1930.
            if (f[2].size() <= 2)
                y += y < 30 ? 2000 : 1900;
        }
        const QDate date(y, m, d);
        // QDate refuses days that do not exist, such as 2/30.
        if (!date.isValid() || y < 100 || y > 9999)
            return false;
        // 1899-12-30 itself is day 0, so 1900-01-01 is 2 and earlier dates are negative.
        days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    }
    double fraction = 0;
    if (!timePart.isEmpty()) {
        const QStringList f = timePart.split(QLatin1Char(':'));
        if (f.size() < 2 || f.size() > 3)
            return false;
        bool ok = true, each = false;
        int h = f[0].toInt(&each);
        ok = ok && each;
        const int mi = f[1].toInt(&each);
        ok = ok && each;
        // Without a seconds field, each keeps the result for the minutes, so the check after it
        // changes nothing.
        const int se = f.size() == 3 ? f[2].toInt(&each) : 0;
        ok = ok && each;
        if (!ok || mi < 0 || mi > 59 || se < 0 || se > 59 || h < 0 || h > 23)
            return false;
        // Checked before the hour is shifted: with a suffix 13:00 and 0:30 are refused, 12 AM
        // becomes hour 0 and 12 PM stays 12.
        if ((am || pm) && (h < 1 || h > 12))
            return false;
        if (pm && h < 12)
            h += 12;
        if (am && h == 12)
            h = 0;
        fraction = (h * 3600 + mi * 60 + se) / 86400.0;
    } else if (am || pm) {
        return false;
    }
    // Days before 1899-12-30 count down, the time still counts forward from midnight.
    out = days < 0 ? days - fraction : days + fraction;
    return true;
}

std::vector<Lexeme> lexScript(std::u16string_view text)
{
    return Lexer(text).run();
}

} // namespace vbs
