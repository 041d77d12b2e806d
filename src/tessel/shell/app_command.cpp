/*
 * Turns a link written by a service page into values a window can act on, and tests whether the
 * page may give such commands. parseAppCommand fills one slot per key, in the window's key order,
 * and value() reads a slot by that same number. DecodePercent and IsServicePage are separate steps
 * for the caller: the parser neither decodes values nor looks at where the address came from.
 */
#include "tessel/shell/app_command.h"

#include <QUrl>

#include <cctype>

namespace tessel {

namespace {

bool isHex(QChar c)
{
    // std::isxdigit is defined only for values that fit an unsigned char, so wider characters are
    // ruled out first.
    return c.unicode() < 0x80 && std::isxdigit(c.unicode()) != 0;
}

} // namespace

const QString& AppCommand::value(std::size_t key) const
{
    // Static because a reference is returned: it must outlive the call for a key past the end or a
    // command without values.
    static const QString none;
    return key < values.size() ? values[key] : none;
}

AppCommand parseAppCommand(const QString& url, std::span<const std::u16string_view> keys)
{
    AppCommand command;
    const QString prefix = QString::fromUtf16(kAppCommandPrefix);
    if (!url.startsWith(prefix, Qt::CaseSensitive))
        return command;
    command.isCommand = true;
    command.values.resize(keys.size());
    const QStringView rest = QStringView(url).mid(prefix.size());
    for (const QStringView piece : rest.split(u'&', Qt::SkipEmptyParts)) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const QStringView key(keys[k].data(), qsizetype(keys[k].size()));
            // The first matching key takes the piece even when a longer one would fit: with the
            // keys "ab" then "abc", "abc=5" lands in "ab". List the longer key first.
            if (!piece.startsWith(key, Qt::CaseSensitive))
                continue;
            if (const qsizetype eq = piece.indexOf(u'='); eq >= 0)
                command.values[k] = piece.mid(eq + 1).toString();
            break;
        }
    }
    return command;
}

QString DecodePercent(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size()) {
            // Both digits are tested beforehand because toInt alone would accept a sign, as in
            // "%+5".
            const int code = isHex(text[i + 1]) && isHex(text[i + 2]) ? QStringView(text).mid(i + 1, 2).toInt(nullptr, 16) : -1;
            if (code >= 0 && code < 0x80) {
                out += QChar(char16_t(code));
                // Skips the two digits, so decoded text is not scanned again: "%2541" becomes
                // "%41", not "A".
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool IsServicePage(const QString& pageUrl, bool topFrame, const QString& serviceBase)
{
    if (!topFrame)
        return false;
    const QUrl page(pageUrl), service(serviceBase);
    const QString scheme = page.scheme();
    if ((scheme != u"http" && scheme != u"https") || page.host().isEmpty() || !service.isValid())
        return false;
    const int defaultPort = scheme == u"https" ? 443 : 80;
    return scheme == service.scheme() && page.host().compare(service.host(), Qt::CaseInsensitive) == 0 &&
           page.port(defaultPort) == service.port(defaultPort);
}

} // namespace tessel
