/*
 * Reads and edits ini-style settings text, and checks it for damage. Both readers go through
 * lookup, which decodes the file and scans it for the first matching key; readStruct then turns
 * the text into checked bytes. writeStruct produces that same text and hands it to writeString,
 * which edits one line and puts the file back in the encoding it found. No state is kept between
 * calls, and damage applies its own, stricter line rules.
 */
#include "platform/profile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstring>
#include <vector>

namespace platform::profile {

namespace {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // This mark means little-endian UTF-16. Halving the remaining size drops an odd last byte: 7
    // bytes give (7 - 2) / 2 = 2 code units.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    std::u16string wide = toWide(std::string_view(bytes.constData(), size_t(bytes.size())), CP_ACP);
    return QString::fromStdU16String(wide);
}

QString unquote(QString value)
{
    // Blanks outside the quotes go and blanks inside them stay. The size test keeps a lone quote
    // character, which would otherwise match itself as both ends.
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Returns nullopt when the file, section or key is missing, but an empty string for a key with no
// value. Callers use a fallback only in the first case.
std::optional<QString> lookup(const std::string &file, std::u16string_view section,
                              std::u16string_view key)
{
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = decode(f.readAll());
    const QString wantSection = QString::fromStdU16String(std::u16string(section)).trimmed();
    const QString wantKey = QString::fromStdU16String(std::u16string(key)).trimmed();
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            qsizetype close = line.indexOf(u']');
            // For "[Main]" close is 5, so mid(1, 4) gives "Main". A header without its bracket
            // takes the rest of the line as its name.
            QStringView name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            // Set anew at each header, so a section that appears in several places is searched in
            // all of them, in file order.
            inSection = name.trimmed().compare(wantSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        qsizetype eq = line.indexOf(u'=');
        QStringView name = eq < 0 ? line : line.left(eq);
        if (name.trimmed().compare(wantKey, Qt::CaseInsensitive) != 0)
            continue;
        // A key line without '=' counts as found, with an empty value.
        return eq < 0 ? QString() : unquote(line.mid(eq + 1).toString());
    }
    return std::nullopt;
}

int hexDigit(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::u16string readString(const std::string &file, std::u16string_view section,
                          std::u16string_view key, std::u16string_view fallback,
                          size_t bufferSize)
{
    // Must come first: bufferSize - 1 below would wrap round to a huge number.
    if (bufferSize == 0)
        return {};
    std::optional<QString> found = lookup(file, section, key);
    std::u16string value;
    if (found) {
        value = found->toStdU16String();
    } else {
        value = std::u16string(fallback);
        while (!value.empty() && (value.back() == u' ' || value.back() == u'\t'))
            value.pop_back();
    }
    // One place is kept for the terminator: with a bufferSize of 5, "abcdef" becomes "abcd".
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

bool readStruct(const std::string &file, std::u16string_view section, std::u16string_view key,
                void *out, size_t size)
{
    std::optional<QString> found = lookup(file, section, key);
    // Two digits per byte plus two for the checksum: a size of 2 needs exactly 6 characters, such
    // as "0AFF09".
    if (!found || size_t(found->size()) != (size + 1) * 2)
        return false;
    std::vector<uint8_t> bytes(size + 1);
    // Runs up to and including size, because the checksum byte follows the data.
    for (size_t i = 0; i <= size; ++i) {
        int hi = hexDigit(found->at(qsizetype(2 * i)));
        int lo = hexDigit(found->at(qsizetype(2 * i + 1)));
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = uint8_t(hi * 16 + lo);
    }
    uint8_t sum = 0;
    // The sum wraps at 256: 0x0A + 0xFF = 0x109, which leaves 0x09. The checksum byte itself is
    // not added.
    for (size_t i = 0; i < size; ++i)
        sum = uint8_t(sum + bytes[i]);
    if (sum != bytes[size])
        return false;
    // Copied after every check has passed, so a failure cannot leave out half filled.
    std::memcpy(out, bytes.data(), size);
    return true;
}

bool writeString(const std::string &file, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value)
{
    enum class Encoding { Ansi, Utf8, Utf16 };
    Encoding encoding = Encoding::Ansi;
    QString text;
    if (QFile in(QString::fromStdString(file)); in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        // The mark is noted before decode strips it, so that it can be put back when the file is
        // written.
        encoding = bytes.startsWith("\xEF\xBB\xBF") ? Encoding::Utf8
                   : bytes.startsWith("\xFF\xFE")    ? Encoding::Utf16
                                                      : Encoding::Ansi;
        text = decode(bytes);
    }
    const QString wantSection = QString::fromStdU16String(std::u16string(section)).trimmed();
    const QString wantKey = QString::fromStdU16String(std::u16string(key)).trimmed();
    // The value goes in as given. Blanks at its ends are lost when lookup trims them, unless the
    // caller has put quotes round it.
    const QString newLine = wantKey + u'=' + QString::fromStdU16String(std::u16string(value));
    // One line end serves the whole output: CRLF if the text holds one anywhere or is empty,
    // otherwise LF.
    const QString eol = text.contains(u"\r\n") || text.isEmpty() ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the split of a final line end
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Where the section starts and where its last key line (or its header) is.
    qsizetype header = -1, lastInSection = -1, found = -1;
    // Stops at the first matching key, or at the next section of another name. A key that stands
    // only in a later block of the same section stays there; the line added to the first block is
    // then the one lookup finds first.
    for (qsizetype i = 0; i < lines.size() && found < 0; ++i) {
        const QStringView line = QStringView(lines[i]).trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QStringView name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            const bool match = name.trimmed().compare(wantSection, Qt::CaseInsensitive) == 0;
            if (header >= 0 && !match)
                break; // past the section
            if (match && header < 0)
                header = lastInSection = i;
            continue;
        }
        if (header < 0 || line.isEmpty())
            continue;
        // Comment lines count here but blank ones do not, so a new key lands above the blank lines
        // that part two sections. In "[A]", "x=1", "", "[B]" this is 1 and the new line goes in at
        // index 2.
        lastInSection = i;
        if (line.front() == u';')
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if ((eq < 0 ? line : line.left(eq)).trimmed().compare(wantKey, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found >= 0)
        lines[found] = newLine;
    else if (header >= 0)
        lines.insert(lastInSection + 1, newLine);
    else
        lines << u'[' + wantSection + u']' << newLine;
    const QString out = lines.join(eol) + eol;

    QByteArray bytes;
    switch (encoding) {
    // Without the mark the next read would take these bytes for ANSI text.
    case Encoding::Utf8: bytes = "\xEF\xBB\xBF" + out.toUtf8(); break;
    case Encoding::Utf16:
        bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char *>(out.utf16()), out.size() * 2);
        break;
    case Encoding::Ansi: bytes = QByteArray::fromStdString(toNarrow(out.toStdU16String(), CP_ACP)); break;
    }
    QSaveFile save(QString::fromStdString(file));
    // The steps run in order and stop at the first failure; the old file is replaced at commit and
    // not before.
    return save.open(QIODevice::WriteOnly) && save.write(bytes) == bytes.size() && save.commit();
}

bool writeStruct(const std::string &file, std::u16string_view section, std::u16string_view key,
                 const void *data, size_t size)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const auto *bytes = static_cast<const uint8_t *>(data);
    std::u16string text;
    text.reserve((size + 1) * 2);
    uint8_t sum = 0;
    const auto put = [&](uint8_t b) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    };
    for (size_t i = 0; i < size; ++i) {
        put(bytes[i]);
        sum = uint8_t(sum + bytes[i]);
    }
    // For the bytes 0A FF the text ends up as "0AFF09", the form readStruct accepts.
    put(sum);
    return writeString(file, section, key, text);
}

std::string damage(const std::string &file)
{
    QFile f(QString::fromStdString(file));
    // A missing file is no damage, so this is asked before a failed open is reported.
    if (!QFileInfo::exists(f.fileName()))
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return "it cannot be read (" + f.errorString().toStdString() + ")";
    const QByteArray bytes = f.readAll();
    // readAll gives no error of its own and may return part of the file, hence the separate check.
    if (f.error() != QFileDevice::NoError)
        return "it cannot be read (" + f.errorString().toStdString() + ")";
    const bool utf16 = bytes.startsWith("\xFF\xFE");
    // UTF-16 text has zero bytes in ordinary letters, so the raw search is left out for it; a NUL
    // character there is caught by the control test below.
    if (!utf16) {
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            return "it holds binary data (a NUL byte at offset " + std::to_string(nul) + ")";
    }
    const QString text = decode(bytes);
    int number = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        // Stricter than lookup, which also takes a header without its closing bracket and a key
        // without '='.
        const bool section = line.front() == u'[' && line.back() == u']';
        const qsizetype eq = line.indexOf(u'=');
        // A line such as "=5" has eq at 0 and fails, since it names no key.
        const bool keyValue = line.front() != u'[' && eq > 0 && !line.left(eq).trimmed().isEmpty();
        bool control = false;
        // Tabs may stand inside a line; the carriage return of a CRLF end has already been trimmed
        // off.
        for (QChar c : line)
            control = control || (c.unicode() < 0x20 && c != u'\t');
        if ((!section && !keyValue) || control)
            return "line " + std::to_string(number) + " is neither a [section], a key=value line nor a comment";
    }
    return {};
}

} // namespace platform::profile
