#pragma once
// The pages' words in the language a request asks for ("lang=cn" simplified Chinese, "lang=tw"
// traditional Chinese, anything else English), so that a page reads in the interface's language
// as the windows around it do. Header-only: one small choice shared by every page.

#include <QString>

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

inline QString inLanguage(const QString& lang, const PageWords& words)
{
    if (lang == QLatin1String("cn"))
        return QString::fromUtf16(words.simplified);
    if (lang == QLatin1String("tw"))
        return QString::fromUtf16(words.traditional);
    return QLatin1String(words.english);
}

} // namespace newssim
