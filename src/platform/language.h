#pragma once
// The user's interface language as a language id (1033 English, 2052 simplified Chinese, 1028
// traditional Chinese (Taiwan), 3076 traditional Chinese (Hong Kong), 5124 traditional Chinese
// (Macau), ...), and the fixed locale strings of a language: country and language names, day
// and month names, AM and PM symbols, the short date and time formats. The strings are the
// language's defaults, never the user's overrides.

#include <QDate>
#include <QTime>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr uint16_t kLangEnglish = 1033;
constexpr uint16_t kLangSimplifiedChinese = 2052;
constexpr uint16_t kLangTaiwan = 1028;
constexpr uint16_t kLangHongKong = 3076;
constexpr uint16_t kLangMacau = 5124;

// The language id of a POSIX locale name such as "zh_TW.UTF-8"; 1033 for "C", "POSIX", an
// empty name or a language without an id here.
uint16_t languageOfLocale(std::string_view localeName);

// The user's default interface language: $TESSEL_UI_LANGUAGE when it holds a language id,
// otherwise the language of the locale (LC_ALL, LC_MESSAGES, LANG, the first one set).
uint16_t userUiLanguage();

// True for the traditional Chinese languages 1028, 3076 and 5124.
bool isTraditionalChinese(uint16_t lcid);

struct LocaleStrings {
    std::u16string nativeCountryName;
    std::u16string languageName;
    std::u16string englishCountryName;
    std::u16string abbrevCountryName; // ISO 3166 three-letter code
    std::array<std::u16string, 7> dayNames; // Monday first
    std::array<std::u16string, 7> abbrevDayNames;
    std::array<std::u16string, 12> monthNames;
    std::array<std::u16string, 12> abbrevMonthNames;
    std::u16string amSymbol;
    std::u16string pmSymbol;
};

// The strings of a language; a language without an entry here gets English (1033).
LocaleStrings localeStrings(uint16_t lcid);

// A date in the language's default short date format, a time in its default time format.
std::u16string formatShortDate(uint16_t lcid, QDate date);
std::u16string formatTime(uint16_t lcid, QTime time);

} // namespace platform
