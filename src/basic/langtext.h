#pragma once
// KtLangText: the texts of one window in the interface languages, looked up by text number in
// the user's interface language (taken once, at construction), with that language's locale
// strings, two code-page conversion buffers, and the Big5, simplified and traditional Chinese
// conversions that quote texts need.
//
// Windows register the languages 1033, 2052, 1028 and 3076 in this order and then add each
// text to all four, so that text number k means the same in every language; the first
// registered language is the fallback for a UI language that is not registered.
//
// Returned pointers: texts stay valid until the table is destroyed; the conversion and format
// buffers until the next call of the same kind. A table belongs to one thread.

#include "basic/listbase.h"
#include "platform/language.h"

#include <QDate>
#include <QTime>

#include <cstdint>
#include <string>
#include <string_view>

class KtLangText {
public:
    KtLangText();
    ~KtLangText();
    KtLangText(const KtLangText &) = delete;
    KtLangText &operator=(const KtLangText &) = delete;

    // Appends a language with an empty text list.
    void AddLanguage(uint16_t languageId);
    // Appends a copy of the text to the language's list (registering the language at the end
    // when it is new); the text's number is its position. Returns the new slot.
    char16_t **AddText(uint16_t languageId, std::u16string_view text);

    // Text n of the UI language, else of the first registered language; null when no language
    // is registered or n is out of range.
    const char16_t *GetText(int n);
    // Text n of the language, or null when it is not registered or n is out of range.
    const char16_t *GetTextOf(uint16_t languageId, int n) const;

    // Code-page conversions into the table's buffers.
    const char16_t *ToWide(std::string_view narrow, unsigned codePage);
    const char *ToNarrow(std::u16string_view wide, unsigned codePage);

    // The date in the UI language's short date format; the time in the time format of
    // simplified Chinese (2052) whatever the UI language. Both in one buffer.
    const char16_t *FormatDate(QDate date);
    const char16_t *FormatTime(QTime time);

    // Repairs Big5 text decoded with the system code page, then, unless the UI language is a
    // traditional Chinese one, maps it to simplified characters. Changes s and returns it.
    std::u16string &ConvertBig5ForDisplay(std::u16string &s) const;

    // 8-bit forms of the conversions, in and out in the system (ANSI) code page.
    // CodePageToAnsiA decodes from codePage and re-encodes; empty when the decoding gives nothing.
    static std::string CodePageToAnsiA(std::string_view text, unsigned codePage);
    static std::string ToSimplifiedA(std::string_view text);
    static std::string ToTraditionalA(std::string_view text);
    // Decodes Big5 into the system code page, mapped to traditional characters when the UI
    // language is traditional Chinese and to simplified ones otherwise.
    std::string ConvertBig5ForDisplayA(std::string_view text) const;

    uint16_t Lcid() const { return lcid; }
    bool IsTraditional() const { return traditional; }
    const platform::LocaleStrings &Locale() const { return locale; }
    int LanguageCount() const { return languages.GetCount(); }

private:
    std::u16string wideBuffer;
    std::string narrowBuffer;
    bool traditional = false;
    uint16_t lcid = 0;
    platform::LocaleStrings locale;
    ListBase<unsigned short> languages;
    ListBase<ListBase<char16_t *>> texts;
    int32_t cachedLanguage = -1;
    std::u16string formatBuffer;

    int findLanguage(uint16_t languageId) const;
};

// Converts the string to bytes in the system code page and decodes them again as Big5 (950):
// repairs text that arrived as Big5 bytes but was decoded with the system code page.
void ConvertBig5Text(std::u16string &s);
void ToSimplifiedChinese(std::u16string &s);
void ToTraditionalChinese(std::u16string &s);
