/*
 * Exercises KtLangText: which language answers for a text index, how dates and times are written,
 * and how Chinese text passes between Big5, traditional and simplified forms. Two pieces of
 * process-wide state steer the results, the TESSEL_UI_LANGUAGE variable and the ANSI code page. A
 * table keeps the UI language it was built under, so the tests set the variable first and
 * construct the object afterwards. The conversion test switches the code page as it goes, and its
 * later checks depend on the page set just before them.
 */
#include "basic/langtext.h"

#include "platform/codepage.h"
#include "basic/tests/utf8_text.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>

using basic::testing::utf8;

namespace {

std::u16string wide(const char *utf8Text)
{
    return QString::fromUtf8(utf8Text).toStdU16String();
}

// Tables are built under a chosen UI language; the setting is cleared afterwards.
class LangTextTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test body early, so a language cannot carry over into the
    // next test.
    void TearDown() override { unsetenv("TESSEL_UI_LANGUAGE"); }

    // The final 1 makes setenv overwrite, which lets one test go through several languages.
    static void uiLanguage(uint16_t id) { setenv("TESSEL_UI_LANGUAGE", std::to_string(id).c_str(), 1); }

    // The window convention: four languages, then each text in all four.
    static void fill(KtLangText &t)
    {
        // 1033 is registered first and is therefore the fallback for a UI language that is not
        // among the four.
        for (uint16_t id : {1033, 2052, 1028, 3076})
            t.AddLanguage(id);
        // Three columns serve four languages: 3076 takes the same traditional text as 1028.
        const char *rows[][3] = {{"Open", "开盘", "開盤"}, {"Volume", "成交量", "成交量"}};
        for (auto &row : rows) {
            t.AddText(1033, wide(row[0]));
            t.AddText(2052, wide(row[1]));
            t.AddText(1028, wide(row[2]));
            t.AddText(3076, wide(row[2]));
        }
    }
};

} // namespace

TEST_F(LangTextTest, TextsComeInTheUiLanguageOrTheFirstRegistered)
{
    struct Case {
        uint16_t ui;
        const char *text0;
        bool traditional;
    };
    // 1041, 1031 and 5124 are not registered, so they get "Open" from 1033. 5124 still reports
    // traditional: that flag follows the UI language, not the language of the text returned.
    const Case cases[] = {{1033, "Open", false}, {2052, "开盘", false}, {1028, "開盤", true},
                          {3076, "開盤", true},  {1041, "Open", false}, {1031, "Open", false},
                          {5124, "Open", true}};
    for (const Case &c : cases) {
        uiLanguage(c.ui);
        KtLangText t;
        fill(t);
        EXPECT_EQ(t.Lcid(), c.ui);
        EXPECT_EQ(t.IsTraditional(), c.traditional) << c.ui;
        EXPECT_EQ(utf8(t.GetText(0)), c.text0) << c.ui;
        EXPECT_EQ(utf8(t.GetText(0)), c.text0) << c.ui; // cached or searched again: the same
        EXPECT_NE(t.GetText(1), nullptr);
        EXPECT_EQ(t.GetText(2), nullptr); // the count of texts
        EXPECT_EQ(t.GetText(-1), nullptr);
    }
    uiLanguage(2052);
    KtLangText t;
    fill(t);
    EXPECT_EQ(utf8(t.GetTextOf(1028, 1)), "成交量");
    // GetTextOf does not fall back as GetText does: a language that was not registered gives null,
    // and so does an index past its texts.
    EXPECT_EQ(t.GetTextOf(1041, 0), nullptr);
    EXPECT_EQ(t.GetTextOf(1033, 5), nullptr);
}

TEST_F(LangTextTest, UnregisteredLanguagesAreAppendedAndEmptyTablesGiveNull)
{
    uiLanguage(1041);
    KtLangText empty;
    EXPECT_EQ(empty.GetText(0), nullptr);

    KtLangText t;
    // AddText registers 2052 by itself, with no AddLanguage call before it, and returns the
    // address of the slot that holds the new text.
    char16_t **slot = t.AddText(2052, u"\u4EF7");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(utf8(*slot), "价");
    t.AddText(1041, u"\u4FA1\u683C"); // appended after 2052: not the fallback
    EXPECT_EQ(t.LanguageCount(), 2);
    // Changed after t was built, so it affects only the table constructed next.
    uiLanguage(1031);
    KtLangText other;
    other.AddText(2052, u"\u4EF7");
    other.AddText(1041, u"x");
    // 1031 has no texts here, so the answer comes from 2052, the first language added, and not
    // from 1041.
    EXPECT_EQ(utf8(other.GetText(0)), "价");
    // 1041 is registered in t, so t answers in it.
    EXPECT_EQ(utf8(t.GetText(0)), "価格");
}

TEST_F(LangTextTest, LocaleStringsDatesAndTimes)
{
    uiLanguage(1033);
    KtLangText en;
    // Month names count from zero, so index 2 is March; day names start on Monday.
    EXPECT_EQ(utf8(en.Locale().monthNames[2].c_str()), "March");
    const std::string timeEn = utf8(en.FormatTime(QTime(14, 3, 9)));
    EXPECT_EQ(utf8(en.FormatDate(QDate(2024, 12, 31))), "12/31/2024");

    uiLanguage(2052);
    KtLangText cn;
    EXPECT_EQ(utf8(cn.Locale().dayNames[0].c_str()), "星期一");
    // The time reads the same in both languages, while the date below changes its field order.
    EXPECT_EQ(utf8(cn.FormatTime(QTime(14, 3, 9))), timeEn);
    EXPECT_EQ(timeEn, "14:03:09");
    EXPECT_EQ(utf8(cn.FormatDate(QDate(2024, 12, 31))), "2024/12/31");
}

TEST_F(LangTextTest, Big5RepairAndChineseConversions)
{
    const std::u16string exchange = wide("台灣證券交易所");
    // Big5 bytes that were decoded with another system code page.
    const std::string big5 = platform::toNarrow(exchange, 950);
    // Decoding the Big5 bytes as 1252 produces the garbled text. The repair has to run while 1252
    // is still set, because that page is what leads back to the original bytes.
    platform::setAnsiCodePage(1252);
    std::u16string garbled = platform::toWide(big5, platform::CP_ACP);
    // Without a real difference here the repair check below would pass even if nothing were
    // repaired.
    ASSERT_NE(garbled, exchange);
    std::u16string repaired = garbled;
    ConvertBig5Text(repaired);
    EXPECT_EQ(repaired, exchange);

    uiLanguage(2052);
    KtLangText cn;
    std::u16string shown = garbled;
    EXPECT_EQ(utf8(cn.ConvertBig5ForDisplay(shown).c_str()), "台湾证券交易所");
    uiLanguage(1028);
    KtLangText tw;
    // Starts again from the garbled text, so both languages convert the same input: simplified for
    // 2052, traditional for 1028.
    shown = garbled;
    EXPECT_EQ(tw.ConvertBig5ForDisplay(shown), exchange);
    // The 8-bit checks further down expect their results in 950.
    platform::setAnsiCodePage(950);

    std::u16string s = wide("期货开盘价");
    ToTraditionalChinese(s);
    EXPECT_EQ(utf8(s.c_str()), "期貨開盤價");
    ToSimplifiedChinese(s);
    EXPECT_EQ(utf8(s.c_str()), "期货开盘价");

    // 8-bit forms in the system code page (Big5).
    EXPECT_EQ(KtLangText::CodePageToAnsiA(QString::fromUtf8("開盤").toUtf8().toStdString(), 65001),
              platform::toNarrow(wide("開盤"), 950));
    EXPECT_EQ(KtLangText::CodePageToAnsiA("", 65001), "");
    EXPECT_EQ(KtLangText::ToTraditionalA("Open"), "Open");
    const std::string big5Market = platform::toNarrow(wide("證券市場"), 950);
    EXPECT_EQ(tw.ConvertBig5ForDisplayA(big5Market), big5Market);
    platform::setAnsiCodePage(936); // a system code page that holds simplified characters
    EXPECT_EQ(cn.ConvertBig5ForDisplayA(big5Market), platform::toNarrow(wide("证券市场"), 936));
    platform::setAnsiCodePage(950);

    // The code page is passed explicitly, so these two calls do not depend on the system setting.
    EXPECT_EQ(utf8(cn.ToWide(big5, 950)), "台灣證券交易所");
    EXPECT_EQ(std::string(cn.ToNarrow(exchange, 950)), big5);
}
