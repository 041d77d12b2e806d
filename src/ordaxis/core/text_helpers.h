#pragma once
// Small text helpers of the trading control and its order windows: dates and times, joined
// texts, and the formatters of account web-page links.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class KtRegistry;

namespace ordaxis {

// A text value of the open key, taken only when it fits chars characters with its terminator;
// empty otherwise.
std::u16string ReadKeyText(KtRegistry& key, const char16_t* name, std::uint32_t chars);

// yyyymmdd -> "YYYY/MM/DD": the date printed as at least eight digits and cut to eight.
std::u16string FormatDate8(std::uint32_t date);

// The narrow text cut to at most maxBytes bytes without splitting a character of the system
// code page.
std::string CutNarrow(std::string_view text, std::size_t maxBytes);

// A symbol name as the order records keep it, in the system code page (Big5): a character the
// code page has no code for (a simplified-only one) goes in its traditional form, the others as
// they are (光电 is kept as 光電, not 光?; 台 stays 台).
std::string RecordName(std::u16string_view name);
// A record's text (system code page) that holds a name the data centre gave, in RecordName's form,
// shown with that name as the data centre gives it for the user's language: the record keeps 光電
// for 光电, and the text shows 光电 again, as the commodity fields do. A text without the name, or
// an empty name, shows as it is.
QString ShownRecordText(std::string_view text, std::u16string_view name);

// A record's words (a report's status) as the interface reads them: the record keeps them in
// the code page, a simplified word in its traditional form (RecordName); the simplified
// interface shows them simplified again, in one script with the rest of the window.
QString ShownWords(std::string_view text);

// A time hhmmss as "hh:mm:ss": printed with at least six digits, the first six kept.
std::u16string FormatHHMMSS(std::uint32_t time);

// A time hhmmssmmm as "hh:mm:ss\"mmm": printed with at least nine digits, the first nine kept.
std::u16string FormatTimeHmsMs(std::uint32_t time);
// A fill's time as the order records keep it (ttime: hhmmssmmm for every market, foreign fills
// included; the order library reads it so): a foreign fill ('S') as "hh:mm:ss", as the fill
// pop-up and the order detail show it, any other as "hh:mm:ss\"mmm". FormatHHMMSS of the record
// itself would read a morning fill's eight digits 93015123 as 93:01:51.
std::u16string FormatFillTime(char tranType, std::int32_t ttime);
// The time (seconds since 1970) as local time through a strftime format; empty for a null
// format, a time that does not convert or an empty print.
std::u16string FormatTime64(const char16_t* format, std::int64_t time);
// The prefix followed by the text; a null prefix counts as empty.
std::u16string ConcatText(const char16_t* prefix, std::u16string_view text);
// Two words shown one after the other (a commodity's code and its name, the parts of an order's
// kind): joined directly, as Chinese reads, with a blank between them where they meet in Latin
// letters or digits, which would otherwise run together: "OEI2612" and "Overseas Equity Index"
// give "OEI2612 Overseas Equity Index", "General" and "Stock" "General Stock", while "2330" and
// "台積電" stay "2330台積電".
QString JoinWords(const QString& first, const QString& second);
// An account as the account lists name it: its kind's word, the branch, "-" and the account
// number, the word joined as JoinWords joins it: "證券9A95-0012345", "Securities 9A95-0012345".
QString AccountLabel(const QString& kind, std::string_view branch, std::string_view account);

// The link-formatter table.
// Appends source to destination; the bytes appended, terminator included.
std::size_t LinkAppendText(std::u16string& destination, std::u16string_view source);
void LinkNoStep(std::u16string& destination, std::u16string_view source);
// Appends "?idno=" and source; the source's bytes, terminator included.
std::size_t LinkAppendIdno(std::u16string& destination, std::u16string_view source);
// "<url>?from=<from>&&bhno=<bhno>&&cseq=<cseq>&&idno=<idno>&&key=<key>&&chksum=<chksum>"
std::u16string FormatAccountLinkFrom(std::u16string_view url, std::u16string_view from, std::u16string_view bhno,
                                     std::u16string_view cseq, std::u16string_view idno, std::u16string_view key,
                                     std::int32_t chksum);
// "<url>?bhno=<bhno>&cseq=<cseq>&chksum=<chksum>&key=<key>&idno=<idno>&from=<from>&salesid="
std::u16string FormatAccountLinkBhno(std::u16string_view url, std::u16string_view from, std::u16string_view bhno,
                                     std::u16string_view cseq, std::u16string_view idno, std::u16string_view key,
                                     std::int32_t chksum);

struct LinkFormatters {
    std::size_t (*appendText)(std::u16string&, std::u16string_view) = LinkAppendText;
    void (*step1)(std::u16string&, std::u16string_view) = LinkNoStep;
    std::size_t (*appendIdno)(std::u16string&, std::u16string_view) = LinkAppendIdno;
    void (*step3)(std::u16string&, std::u16string_view) = LinkNoStep;
    decltype(&FormatAccountLinkFrom) linkFrom = FormatAccountLinkFrom;
    decltype(&FormatAccountLinkBhno) linkBhno = FormatAccountLinkBhno;
};

} // namespace ordaxis
