/*
 * Works from a fixed table that ties a language id to a POSIX name, a Qt locale and two format
 * strings. Locale names from the environment become ids through languageOfLocale(); ids lead back
 * to a row through entryOf(), which the locale, string and format functions all use. Day, month
 * and country names come from Qt, whereas the three-letter country code and the date and time
 * patterns come from the table.
 */
#include "platform/language.h"
#include "platform/ui_locale.h"

#include <QLocale>
#include <QString>

#include <cstdlib>

namespace platform {

namespace {

struct LanguageEntry {
    uint16_t lcid;
    const char *posix; // language, or language_TERRITORY
    QLocale::Language language;
    QLocale::Territory territory;
    const char16_t *alpha3;
    const char *shortDate; // Qt date format
    const char *time;      // Qt time format
};

// Languages the system knows; Chinese first, with their territory, then the rest by language.
const LanguageEntry kLanguages[] = {
    {kLangEnglish, "en_US", QLocale::English, QLocale::UnitedStates, u"USA", "M/d/yyyy", "h:mm:ss AP"},
    {kLangSimplifiedChinese, "zh_CN", QLocale::Chinese, QLocale::China, u"CHN", "yyyy/M/d", "H:mm:ss"},
    {kLangTaiwan, "zh_TW", QLocale::Chinese, QLocale::Taiwan, u"TWN", "yyyy/M/d", "AP hh:mm:ss"},
    {kLangHongKong, "zh_HK", QLocale::Chinese, QLocale::HongKong, u"HKG", "d/M/yyyy", "H:mm:ss"},
    {kLangMacau, "zh_MO", QLocale::Chinese, QLocale::Macao, u"MAC", "d/M/yyyy", "H:mm:ss"},
    {4100, "zh_SG", QLocale::Chinese, QLocale::Singapore, u"SGP", "d/M/yyyy", "AP h:mm:ss"},
    {2057, "en_GB", QLocale::English, QLocale::UnitedKingdom, u"GBR", "dd/MM/yyyy", "HH:mm:ss"},
    {1041, "ja_JP", QLocale::Japanese, QLocale::Japan, u"JPN", "yyyy/MM/dd", "H:mm:ss"},
    {1042, "ko_KR", QLocale::Korean, QLocale::SouthKorea, u"KOR", "yyyy-MM-dd", "AP h:mm:ss"},
    {1031, "de_DE", QLocale::German, QLocale::Germany, u"DEU", "dd.MM.yyyy", "HH:mm:ss"},
    {1036, "fr_FR", QLocale::French, QLocale::France, u"FRA", "dd/MM/yyyy", "HH:mm:ss"},
};

// An id without a row falls back to the first one, so English has to stay at the head of the
// table.
const LanguageEntry &entryOf(uint16_t lcid)
{
    for (const LanguageEntry &e : kLanguages)
        if (e.lcid == lcid)
            return e;
    return kLanguages[0];
}

QLocale localeOf(const LanguageEntry &e)
{
    return QLocale(e.language, e.territory);
}

std::u16string u16(const QString &s)
{
    return s.toStdU16String();
}

} // namespace

uint16_t languageOfLocale(std::string_view name)
{
    // Drop ".codeset" and "@modifier".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return kLangEnglish;
    const std::string_view language = name.substr(0, name.find('_'));
    // The first row of the same language, used when no row matches the whole name: "en_AU" gives
    // en_US and 1033, a bare "zh" gives zh_CN and 2052.
    const LanguageEntry *first = nullptr;
    for (const LanguageEntry &e : kLanguages) {
        std::string_view posix = e.posix;
        if (posix == name)
            return e.lcid;
        if (!first && posix.substr(0, posix.find('_')) == language)
            first = &e;
    }
    // Comes after the loop so that an exact name wins, and before the fallback, which would give
    // "zh_Hant_HK" the simplified id 2052; here it gets 1028.
    if (language == "zh" && name.size() > 2) {
        // Traditional script without a known territory.
        if (name.find("Hant") != name.npos)
            return kLangTaiwan;
    }
    return first ? first->lcid : kLangEnglish;
}

QLocale uiLocale(uint16_t lcid)
{
    return localeOf(entryOf(lcid));
}

uint16_t userUiLanguage()
{
    if (const char *env = std::getenv("TESSEL_UI_LANGUAGE"); env && *env) {
        char *end = nullptr;
        unsigned long id = std::strtoul(env, &end, 10);
        // The number must end the text and lie in 1 to 65535: "1028" is taken, while "1028x" and
        // "70000" fall through to the locale. The id is not looked up in the table, so one without
        // a row is returned as it is.
        if (*end == '\0' && id > 0 && id <= 0xFFFF)
            return static_cast<uint16_t>(id);
    }
    // An empty variable counts as unset; the first other one decides, even if its language is
    // unknown and ends up as English.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char *value = std::getenv(var); value && *value)
            return languageOfLocale(value);
    return kLangEnglish;
}

bool isTraditionalChinese(uint16_t lcid)
{
    return lcid == kLangTaiwan || lcid == kLangHongKong || lcid == kLangMacau;
}

LocaleStrings localeStrings(uint16_t lcid)
{
    const LanguageEntry &e = entryOf(lcid);
    const QLocale loc = localeOf(e);
    LocaleStrings s;
    s.nativeCountryName = u16(loc.nativeTerritoryName());
    s.languageName = u16(loc.nativeLanguageName());
    s.englishCountryName = u16(QLocale::territoryToString(e.territory));
    s.abbrevCountryName = e.alpha3;
    // Qt numbers the days from 1 for Monday, so d + 1 puts Monday at index 0.
    for (int d = 0; d < 7; ++d) {
        s.dayNames[size_t(d)] = u16(loc.dayName(d + 1, QLocale::LongFormat));
        s.abbrevDayNames[size_t(d)] = u16(loc.dayName(d + 1, QLocale::ShortFormat));
    }
    for (int m = 0; m < 12; ++m) {
        s.monthNames[size_t(m)] = u16(loc.standaloneMonthName(m + 1, QLocale::LongFormat));
        s.abbrevMonthNames[size_t(m)] = u16(loc.standaloneMonthName(m + 1, QLocale::ShortFormat));
    }
    s.amSymbol = u16(loc.amText());
    s.pmSymbol = u16(loc.pmText());
    return s;
}

std::u16string formatShortDate(uint16_t lcid, QDate date)
{
    const LanguageEntry &e = entryOf(lcid);
    return u16(localeOf(e).toString(date, QString::fromLatin1(e.shortDate)));
}

// The pattern is the table's, the AM and PM words are the locale's: 13:05:09 becomes "1:05:09 PM"
// for 1033 and "13:05:09" for 2057.
std::u16string formatTime(uint16_t lcid, QTime time)
{
    const LanguageEntry &e = entryOf(lcid);
    return u16(localeOf(e).toString(time, QString::fromLatin1(e.time)));
}

} // namespace platform
