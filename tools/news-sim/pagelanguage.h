#pragma once
// The pages' words in the language a request asks for ("lang=cn" simplified Chinese, "lang=tw"
// traditional Chinese, anything else English), so that a page reads in the interface's language
// as the windows around it do, and the demo commodities' names in the script the program shows
// them in. Header-only: one small choice shared by every page.

#include "platform/chinese.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace newssim {

// One text in the three languages.
struct PageWords {
    const char* english;
    const char16_t* simplified;
    const char16_t* traditional;
};

// The page language of a request's Accept-Language header: its first language, "tw" for a
// traditional Chinese one (zh-TW, zh-HK, zh-MO, zh-Hant), "cn" for any other Chinese one, else
// English.
inline QString langOfAcceptLanguage(const QByteArray& header)
{
    const QString first = QString::fromLatin1(header.split(',').value(0).split(';').value(0)).trimmed().toLower();
    if (first != QLatin1String("zh") && !first.startsWith(QLatin1String("zh-")))
        return {};
    for (const char* traditional : {"zh-tw", "zh-hk", "zh-mo", "zh-hant"})
        if (first.startsWith(QLatin1String(traditional)))
            return QStringLiteral("tw");
    return QStringLiteral("cn");
}

// The language of a page: the one its address asks for (its "lang" value, blank for English, as
// the program's own addresses end), else the one the browser asks for in its Accept-Language.
inline QString pageLanguage(const QString& queryLang, const QByteArray& acceptLanguage)
{
    const QString asked = queryLang.trimmed();
    return asked.isEmpty() ? langOfAcceptLanguage(acceptLanguage) : asked;
}

// A demo commodity's name, in traditional characters (Big5) as the quote server sends it, in the
// script the program shows names in: traditional in a traditional Chinese page, simplified in any
// other, as the program's windows show them.
inline QString commodityName(const QByteArray& big5, const QString& lang)
{
    const std::u16string name = platform::toWide(std::string_view(big5.constData(), size_t(big5.size())), 950);
    return QString::fromStdU16String(lang == QLatin1String("tw") ? name : platform::toSimplifiedChinese(name)).trimmed();
}

inline QString inLanguage(const QString& lang, const PageWords& words)
{
    if (lang == QLatin1String("cn"))
        return QString::fromUtf16(words.simplified);
    if (lang == QLatin1String("tw"))
        return QString::fromUtf16(words.traditional);
    return QLatin1String(words.english);
}

} // namespace newssim
