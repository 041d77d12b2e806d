/*
 * Checks how a language id is chosen and what follows from it: locale names map to numeric ids,
 * environment variables decide the user's id, and the id selects day, month and country names and
 * the date and time formats. A separate test converts phrases between simplified and traditional
 * Chinese. Tests that read the environment hold a LocaleEnv, which clears the variables first and
 * restores them when it goes out of scope.
 */
#include "platform/chinese.h"
#include "platform/language.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>

using namespace platform;

namespace {

// Turns UTF-16 into UTF-8 so that expected texts can be plain literals and a failed check prints
// readable text.
std::string utf8(const std::u16string &s)
{
    return QString::fromStdU16String(s).toStdString();
}

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnv {
public:
    LocaleEnv()
    {
        for (const char *v : kVars) {
            const char *old = std::getenv(v);
            // The flag keeps an unset variable apart from one set to an empty string, so each is
            // restored as it was.
            saved_.emplace_back(old ? old : "", old != nullptr);
            // Starting with all of them unset keeps the tester's own locale out of the results.
            unsetenv(v);
        }
    }
    ~LocaleEnv()
    {
        for (size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i].second)
                setenv(kVars[i], saved_[i].first.c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }

private:
    // Ordered from the strongest to the weakest, as the override test shows. The destructor pairs
    // saved_ with this array by index.
    static constexpr const char *kVars[] = {"TESSEL_UI_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, bool>> saved_;
};

} // namespace

TEST(Language, LocaleNamesGiveLanguageIds)
{
    struct Case {
        const char *locale;
        uint16_t want;
    };
    // Encoding and modifier suffixes do not count, as in "de_DE@euro". "zh" alone means simplified
    // Chinese, while the script in "zh_Hant_XX" gives 1028 though its region is unknown. "C",
    // "POSIX", an empty name and an unknown language all give 1033.
    const Case cases[] = {
        {"zh_TW.UTF-8", 1028}, {"zh_HK.UTF-8", 3076}, {"zh_MO", 5124},    {"zh_CN.GB2312", 2052},
        {"zh_SG", 4100},       {"zh", 2052},          {"zh_Hant_XX", 1028}, {"en_US.UTF-8", 1033},
        {"en_AU", 1033},       {"en_GB", 2057},       {"de_DE@euro", 1031}, {"ja_JP.UTF-8", 1041},
        {"C", 1033},           {"POSIX", 1033},       {"C.UTF-8", 1033},  {"", 1033},
        {"xx_YY", 1033},
    };
    for (const Case &c : cases)
        EXPECT_EQ(languageOfLocale(c.locale), c.want) << c.locale;
    for (uint16_t id : {1028, 3076, 5124})
        EXPECT_TRUE(isTraditionalChinese(id));
    for (uint16_t id : {1033, 2052, 4100})
        EXPECT_FALSE(isTraditionalChinese(id));
}

TEST(Language, TheSettingOverridesTheLocale)
{
    LocaleEnv env;
    // With nothing set the answer is English. Each variable set below stays set, so every step
    // shows the new one winning over those before it, and that the environment is read afresh on
    // each call.
    EXPECT_EQ(userUiLanguage(), 1033);
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(userUiLanguage(), 2052);
    setenv("LC_MESSAGES", "zh_HK.UTF-8", 1);
    EXPECT_EQ(userUiLanguage(), 3076);
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(userUiLanguage(), 1028);
    setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    EXPECT_EQ(userUiLanguage(), 1033);
    setenv("TESSEL_UI_LANGUAGE", "not a number", 1);
    // A setting that is not a number is passed over, and LC_ALL decides again: zh_TW gives 1028,
    // not the default 1033.
    EXPECT_EQ(userUiLanguage(), 1028);
}

TEST(Language, LocaleStringsOfTheSystemsLanguages)
{
    const LocaleStrings en = localeStrings(1033);
    // Day names begin with Monday at index 0, so Sunday is 6; months begin with January at 0.
    EXPECT_EQ(utf8(en.dayNames[0]), "Monday");
    EXPECT_EQ(utf8(en.dayNames[6]), "Sunday");
    EXPECT_EQ(utf8(en.abbrevDayNames[2]), "Wed");
    EXPECT_EQ(utf8(en.monthNames[0]), "January");
    EXPECT_EQ(utf8(en.abbrevMonthNames[11]), "Dec");
    EXPECT_EQ(utf8(en.amSymbol), "AM");
    EXPECT_EQ(utf8(en.pmSymbol), "PM");
    EXPECT_EQ(utf8(en.englishCountryName), "United States");
    EXPECT_EQ(utf8(en.abbrevCountryName), "USA");

    const LocaleStrings cn = localeStrings(2052);
    EXPECT_EQ(utf8(cn.dayNames[0]), "星期一");
    EXPECT_EQ(utf8(cn.monthNames[0]), "一月");
    EXPECT_EQ(utf8(cn.amSymbol), "上午");
    EXPECT_EQ(utf8(cn.pmSymbol), "下午");
    EXPECT_EQ(utf8(cn.abbrevCountryName), "CHN");

    const LocaleStrings tw = localeStrings(1028);
    EXPECT_EQ(utf8(tw.dayNames[6]), "星期日");
    EXPECT_EQ(utf8(tw.nativeCountryName), "台灣");
    EXPECT_EQ(utf8(tw.abbrevCountryName), "TWN");
    EXPECT_EQ(utf8(localeStrings(3076).abbrevCountryName), "HKG");
    // A language without an entry gets the English strings.
    EXPECT_EQ(localeStrings(9999).dayNames, en.dayNames);
}

TEST(Language, DatesAndTimesInTheLanguagesFormats)
{
    // Day and month differ and are both below 10, so the checks show their order as well as the
    // missing leading zeros: 3/5 for 1033 but 5/3 for 3076.
    const QDate date(2024, 3, 5);
    EXPECT_EQ(utf8(formatShortDate(1033, date)), "3/5/2024");
    EXPECT_EQ(utf8(formatShortDate(2052, date)), "2024/3/5");
    EXPECT_EQ(utf8(formatShortDate(3076, date)), "5/3/2024");
    EXPECT_EQ(utf8(formatTime(2052, QTime(9, 5, 7))), "9:05:07");
    EXPECT_EQ(utf8(formatTime(2052, QTime(21, 5, 7))), "21:05:07");
    // On the 12-hour clock 21 becomes 9 with PM after it; minutes and seconds keep two digits.
    EXPECT_EQ(utf8(formatTime(1033, QTime(21, 5, 7))), "9:05:07 PM");
}

TEST(Chinese, ConvertsRealPhrasesBothWays)
{
    struct Case {
        const char *simplified, *traditional;
    };
    const Case cases[] = {
        {"股票市场", "股票市場"},
        {"期货交易", "期貨交易"},
        {"开盘价", "開盤價"},
        {"简体中文", "簡體中文"},
        {"买卖成交量", "買賣成交量"},
        {"台湾证券交易所", "臺灣證券交易所"},
    };
    // Each pair is tested in both directions, so 台 must become 臺 in the last one and turn back
    // again.
    for (const Case &c : cases) {
        const std::u16string s = QString::fromUtf8(c.simplified).toStdU16String();
        const std::u16string t = QString::fromUtf8(c.traditional).toStdU16String();
        EXPECT_EQ(utf8(toTraditionalChinese(s)), c.traditional);
        EXPECT_EQ(utf8(toSimplifiedChinese(t)), c.simplified);
    }
    // Text without Chinese characters passes through unchanged, and an empty string stays empty.
    EXPECT_EQ(toSimplifiedChinese(u"Price 101.5"), u"Price 101.5");
    EXPECT_EQ(toTraditionalChinese(u""), u"");
}
