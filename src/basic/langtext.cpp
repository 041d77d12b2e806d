/*
 * Keeps copies of interface texts by language and converts text between code pages and Chinese
 * scripts. The lists languages and texts run in parallel: position i in one belongs to position i
 * in the other, and findLanguage turns a language id into that position. AddText fills the lists,
 * and GetText and GetTextOf read them. The conversions go through UTF-16, because the script
 * mapping works on wide strings.
 */
#include "basic/langtext.h"

#include "platform/chinese.h"
#include "platform/codepage.h"

#include <cstring>

using namespace platform;

namespace {

constexpr unsigned kBig5 = 950;

} // namespace

KtLangText::KtLangText()
    : lcid(userUiLanguage())
{
    traditional = isTraditionalChinese(lcid);
    locale = localeStrings(lcid);
}

KtLangText::~KtLangText()
{
    // Each slot holds a string that AddText made with new[]. The lists delete only the slots
    // themselves, so the strings have to go before RemoveAll.
    for (int i = 0; i < texts.GetCount(); ++i) {
        ListBase<char16_t *> *list = texts.GetAt(i);
        for (int k = 0; k < list->GetCount(); ++k) {
            char16_t **slot = list->GetAt(k);
            delete[] *slot;
            *slot = nullptr;
        }
    }
    texts.RemoveAll(true);
    languages.RemoveAll(true);
}

// Linear search; an id registered twice yields its first position.
int KtLangText::findLanguage(uint16_t languageId) const
{
    for (int i = 0; i < languages.GetCount(); ++i)
        if (*languages.GetAt(i) == languageId)
            return i;
    return -1;
}

void KtLangText::AddLanguage(uint16_t languageId)
{
    *languages.Add() = languageId;
    // Must follow each append to languages, or the shared positions drift apart.
    texts.Add();
}

char16_t **KtLangText::AddText(uint16_t languageId, std::u16string_view text)
{
    int i = findLanguage(languageId);
    if (i < 0) {
        AddLanguage(languageId);
        // AddLanguage appends, so the new language sits at the last position.
        i = languages.GetCount() - 1;
    }
    char16_t *copy = new char16_t[text.size() + 1];
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = u'\0';
    // The destructor runs delete[] on whatever the slot holds, so a caller that replaces the
    // pointer must store one from new[].
    char16_t **slot = texts.GetAt(i)->Add();
    *slot = copy;
    return slot;
}

const char16_t *KtLangText::GetTextOf(uint16_t languageId, int n) const
{
    const int i = findLanguage(languageId);
    if (i < 0)
        return nullptr;
    char16_t **slot = texts.GetAt(i)->GetAt(n);
    return slot ? *slot : nullptr;
}

const char16_t *KtLangText::GetText(int n)
{
    // A miss stays -1 and is searched again on the next call, so a UI language registered later is
    // still found. A hit stays valid because languages are only appended.
    if (cachedLanguage < 0)
        cachedLanguage = findLanguage(lcid);
    // The fallback is chosen per language, not per text: a registered UI language that lacks text
    // n gives null.
    if (cachedLanguage < 0)
        return languages.GetCount() > 0 ? GetTextOf(*languages.GetAt(0), n) : nullptr;
    char16_t **slot = texts.GetAt(cachedLanguage)->GetAt(n);
    return slot ? *slot : nullptr;
}

const char16_t *KtLangText::ToWide(std::string_view narrow, unsigned codePage)
{
    wideBuffer = toWide(narrow, codePage);
    return wideBuffer.c_str();
}

const char *KtLangText::ToNarrow(std::u16string_view wide, unsigned codePage)
{
    narrowBuffer = toNarrow(wide, codePage);
    return narrowBuffer.c_str();
}

const char16_t *KtLangText::FormatDate(QDate date)
{
    formatBuffer = formatShortDate(lcid, date);
    return formatBuffer.c_str();
}

const char16_t *KtLangText::FormatTime(QTime time)
{
    formatBuffer = formatTime(kLangSimplifiedChinese, time);
    return formatBuffer.c_str();
}

// Meant for one pass over a string, since a second call would decode the repaired text again.
std::u16string &KtLangText::ConvertBig5ForDisplay(std::u16string &s) const
{
    ConvertBig5Text(s);
    if (!traditional)
        ToSimplifiedChinese(s);
    return s;
}

std::string KtLangText::CodePageToAnsiA(std::string_view text, unsigned codePage)
{
    const std::u16string wide = toWide(text, codePage);
    return wide.empty() ? std::string() : toNarrow(wide, CP_ACP);
}

std::string KtLangText::ToSimplifiedA(std::string_view text)
{
    return toNarrow(toSimplifiedChinese(toWide(text, CP_ACP)), CP_ACP);
}

std::string KtLangText::ToTraditionalA(std::string_view text)
{
    return toNarrow(toTraditionalChinese(toWide(text, CP_ACP)), CP_ACP);
}

// Takes the raw Big5 bytes, so no repair step is needed. Unlike the wide form, it also runs the
// traditional mapping for a traditional UI.
std::string KtLangText::ConvertBig5ForDisplayA(std::string_view text) const
{
    const std::u16string wide = toWide(text, kBig5);
    return toNarrow(traditional ? toTraditionalChinese(wide) : toSimplifiedChinese(wide), CP_ACP);
}

void ConvertBig5Text(std::u16string &s)
{
    // The inner call recovers the original bytes, so the repair works only as far as the system
    // code page gives back the bytes it decoded.
    s = toWide(toNarrow(s, CP_ACP), kBig5);
}

void ToSimplifiedChinese(std::u16string &s)
{
    s = toSimplifiedChinese(s);
}

void ToTraditionalChinese(std::u16string &s)
{
    s = toTraditionalChinese(s);
}
