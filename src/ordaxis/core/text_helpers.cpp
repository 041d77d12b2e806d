/*
 * Turns numbers, names and account data into the texts that order windows show, order records keep
 * and account links carry. Records hold narrow text in the system code page while the interface
 * works in UTF-16, so most name functions convert between the two. RecordName makes the stored
 * form of a name, and ShownRecordText calls it again to find that form in a record and put the
 * given name back. Dates and times are printed with leading zeros to a fixed width and then cut by
 * position. No function keeps state between calls.
 */
#include "ordaxis/core/text_helpers.h"

#include "basic/ktregistry.h"
#include "platform/chinese.h"
#include "platform/codepage.h"
#include "platform/language.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace ordaxis {

namespace {

// Widens byte by byte without any decoding, so it is right only for ASCII, such as the digits and
// signs printed here.
std::u16string ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string ReadKeyText(KtRegistry& key, const char16_t* name, std::uint32_t chars)
{
    std::u16string buffer(chars, u'\0');
    if (!key.ReadString(name, buffer.data(), chars))
        return {};
    // The buffer is as long as the caller allows; the text ends at its first null, and what
    // follows is cut off so that size() is the text's real length.
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    return buffer;
}

std::u16string FormatDate8(std::uint32_t date)
{
    // A 32-bit number has at most ten digits, so sixteen bytes are enough. Shorter ones are
    // padded: 20240105 gives 2024/01/05 and 0 gives 0000/00/00.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.8u", date);
    const std::string_view d(digits, 8);
    return ascii(d.substr(0, 4)) + u"/" + ascii(d.substr(4, 2)) + u"/" + ascii(d.substr(6, 2));
}

std::string CutNarrow(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    // Characters are dropped from the end until the converted text fits.
    std::u16string wide = platform::toWide(text);
    // The limit is in bytes but the cut is made in characters, so the text is converted again
    // after each one dropped. Two characters of two bytes each with a limit of 3 lose one and come
    // back as 2 bytes.
    std::string narrow = platform::toNarrow(wide);
    while (narrow.size() > maxBytes && !wide.empty()) {
        // A surrogate pair is one character and goes as a whole; half a pair would not convert.
        const std::size_t drop = wide.size() >= 2 && QChar::isLowSurrogate(wide.back()) ? 2 : 1;
        wide.resize(wide.size() - drop);
        narrow = platform::toNarrow(wide);
    }
    return narrow.size() <= maxBytes ? narrow : std::string();
}

std::string RecordName(std::u16string_view name)
{
    const std::string whole = platform::toNarrow(name);
    // The conversion puts '?' where a character has no code. As many question marks after it as
    // before mean that none was added, so a '?' that belongs to the name does no harm.
    if (std::count(whole.begin(), whole.end(), '?') == std::count(name.begin(), name.end(), u'?'))
        return whole;   // every character has its code
    std::string kept;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::size_t length = QChar::isHighSurrogate(name[i]) && i + 1 < name.size() ? 2 : 1;
        const std::u16string_view one = name.substr(i, length);
        std::string code = platform::toNarrow(one);
        // A lone '?' that was not one in the name marks a character without a code; only such a
        // character is tried in its traditional form.
        if (code == "?" && one != u"?")
            code = platform::toNarrow(platform::toTraditionalChinese(one));
        kept += code;
        // The loop itself steps by one, so only the second half of a pair is skipped here.
        i += length - 1;
    }
    return kept;
}

QString ShownWords(std::string_view text)
{
    const std::u16string wide = platform::toWide(text);
    return QString::fromStdU16String(platform::userUiLanguage() == platform::kLangSimplifiedChinese
                                         ? platform::toSimplifiedChinese(wide)
                                         : wide);
}

QString ShownRecordText(std::string_view text, std::u16string_view name)
{
    QString shown = QString::fromStdU16String(platform::toWide(text));
    if (name.empty())
        return shown;
    const QString given = QString::fromStdU16String(std::u16string(name));
    const QString kept = QString::fromStdU16String(platform::toWide(RecordName(name)));
    // When the stored form equals the given one there is nothing to put back. Otherwise each place
    // where the stored form stands in the text is replaced.
    if (kept != given)
        shown.replace(kept, given);
    return shown;
}

std::u16string FormatFillTime(char tranType, std::int32_t ttime)
{
    const auto time = static_cast<std::uint32_t>(ttime);
    // Dividing by 1000 drops the milliseconds: 93015123 becomes 93015, which is padded to 093015
    // and shown as 09:30:15.
    return tranType == 'S' ? FormatHHMMSS(time / 1000) : FormatTimeHmsMs(time);
}

std::u16string FormatHHMMSS(std::uint32_t time)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.6u", time);
    const std::string_view d(digits, 6);
    return ascii(d.substr(0, 2)) + u":" + ascii(d.substr(2, 2)) + u":" + ascii(d.substr(4, 2));
}

std::u16string FormatTimeHmsMs(std::uint32_t time)
{
    // Built in one piece: report lists format one of these for every row they fill.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.9u", time);
    // The nine digits are placed by position: 93015123 is padded to 093015123 and gives
    // 09:30:15"123.
    const char16_t out[12] = {char16_t(digits[0]), char16_t(digits[1]), u':', char16_t(digits[2]),
                              char16_t(digits[3]), u':', char16_t(digits[4]), char16_t(digits[5]),
                              u'"', char16_t(digits[6]), char16_t(digits[7]), char16_t(digits[8])};
    return std::u16string(out, 12);
}

std::u16string FormatTime64(const char16_t* format, std::int64_t time)
{
    if (!format)
        return {};
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    const std::string narrowFormat = QString::fromStdU16String(format).toStdString();
    // The result is cut to 127 UTF-16 units, and a unit takes at most three bytes in UTF-8, so 512
    // bytes hold any text of that length. A longer print that overflows the buffer makes strftime
    // return 0 and gives an empty text.
    char out[128 * 4];
    const std::size_t n = std::strftime(out, sizeof out, narrowFormat.c_str(), &local);
    if (n == 0)
        return {};
    std::u16string wide = QString::fromUtf8(out, static_cast<qsizetype>(n)).toStdU16String();
    if (wide.size() > 127)
        wide.resize(127);
    return wide;
}

std::u16string ConcatText(const char16_t* prefix, std::u16string_view text)
{
    std::u16string joined = prefix ? std::u16string(prefix) : std::u16string();
    joined += text;
    return joined;
}

QString JoinWords(const QString& first, const QString& second)
{
    const auto latin = [](QChar c) {
        // Digits count only in ASCII, letters in the whole Latin script, accented ones included.
        return (c.isDigit() && c.unicode() < 0x80) || (c.isLetter() && c.script() == QChar::Script_Latin);
    };
    // The checks for empty words come first, because back() and front() need at least one
    // character.
    if (!first.isEmpty() && !second.isEmpty() && latin(first.back()) && latin(second.front()))
        return first + QLatin1Char(' ') + second;
    return first + second;
}

QString AccountLabel(const QString& kind, std::string_view branch, std::string_view account)
{
    // The lengths are passed along because a string_view need not end with a null.
    return JoinWords(kind, QString::fromLatin1(branch.data(), qsizetype(branch.size())) + QLatin1Char('-') +
                               QString::fromLatin1(account.data(), qsizetype(account.size())));
}

std::size_t LinkAppendText(std::u16string& destination, std::u16string_view source)
{
    destination += source;
    // The count covers the source and one terminator, not the whole destination: "AB" gives (2 +
    // 1) * 2 = 6.
    return (source.size() + 1) * sizeof(char16_t);
}

// Does nothing; it fills step1 and step3 of LinkFormatters, so that those entries can be called
// like the others.
void LinkNoStep(std::u16string&, std::u16string_view) {}

std::size_t LinkAppendIdno(std::u16string& destination, std::u16string_view source)
{
    destination += u"?idno=";
    destination += source;
    // The bytes of "?idno=" are not in the count, so "AB" gives 6 here too.
    return (source.size() + 1) * sizeof(char16_t);
}

std::u16string FormatAccountLinkFrom(std::u16string_view url, std::u16string_view from, std::u16string_view bhno,
                                     std::u16string_view cseq, std::u16string_view idno, std::u16string_view key,
                                     std::int32_t chksum)
{
    std::u16string link(url);
    link += u"?from=";
    link += from;
    link += u"&&bhno=";
    link += bhno;
    link += u"&&cseq=";
    link += cseq;
    link += u"&&idno=";
    link += idno;
    link += u"&&key=";
    link += key;
    link += u"&&chksum=";
    // The checksum is signed, and a negative one goes into the link with its minus sign.
    link += ascii(std::to_string(chksum));
    return link;
}

std::u16string FormatAccountLinkBhno(std::u16string_view url, std::u16string_view from, std::u16string_view bhno,
                                     std::u16string_view cseq, std::u16string_view idno, std::u16string_view key,
                                     std::int32_t chksum)
{
    std::u16string link(url);
    link += u"?bhno=";
    link += bhno;
    link += u"&cseq=";
    link += cseq;
    link += u"&chksum=";
    link += ascii(std::to_string(chksum));
    link += u"&key=";
    link += key;
    link += u"&idno=";
    link += idno;
    link += u"&from=";
    link += from;
    // Ends the link with an empty salesid, as no parameter supplies a value for it.
    link += u"&salesid=";
    return link;
}

} // namespace ordaxis
