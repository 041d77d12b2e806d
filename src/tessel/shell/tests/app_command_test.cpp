#include "tessel/shell/app_command.h"

#include <gtest/gtest.h>

#include <array>

using namespace tessel;

namespace {

// The research window's keys, in its order.
constexpr std::array<std::u16string_view, 5> kKeys = {u"time", u"run", u"mexc", u"sno", u"price"};
enum Key : std::size_t { TIME, RUN, MEXC, SNO, PRICE };

struct CommandCase {
    const char* address;
    bool isCommand;
    // time, run, mexc, sno, price ("" = none)
    std::array<const char*, 5> values;
};

constexpr CommandCase kCommands[] = {
    {"orvale.appcmd:run=kchart&mexc=1&sno=2330&time=1", true, {"1", "kchart", "1", "2330", ""}},
    {"orvale.appcmd:sno=2330&mexc=1&time=1", true, {"1", "", "1", "2330", ""}},
    // Pieces are matched by their beginning, in the order of the keys.
    {"orvale.appcmd:runx=order&mexc=1&snofoo=2330&time=1", true, {"1", "order", "1", "2330", ""}},
    {"orvale.appcmd:timer=9&run=order&price=12.5&pricey=13", true, {"9", "order", "", "", "13"}},
    // The last piece of a key wins, also when it is empty.
    {"orvale.appcmd:run=order&run=kchart", true, {"", "kchart", "", "", ""}},
    {"orvale.appcmd:run=order&run=", true, {"", "", "", "", ""}},
    // A piece without "=" is ignored and keeps the earlier value; the value is after the first "=".
    {"orvale.appcmd:run=order&run&sno=a=b", true, {"", "order", "", "a=b", ""}},
    // Empty pieces and pieces of no key are skipped; a key the piece only begins is no match.
    {"orvale.appcmd:&&ru=x&foo=1&&run=kchart&", true, {"", "kchart", "", "", ""}},
    {"orvale.appcmd:", true, {"", "", "", "", ""}},
    // The prefix exactly, at the start.
    {"ORVALE.APPCMD:run=kchart&mexc=1&sno=2330&time=1", false, {"", "", "", "", ""}},
    {"Orvale.appcmd:run=kchart", false, {"", "", "", "", ""}},
    {"http://host/orvale.appcmd:run=kchart", false, {"", "", "", "", ""}},
    {" orvale.appcmd:run=kchart", false, {"", "", "", "", ""}},
    {"orvale.appcmd", false, {"", "", "", "", ""}},
    {"", false, {"", "", "", "", ""}},
};

TEST(AppCommand, ParsesPiecesByTheirBeginningAndKeepsTheLastValueOfAKey)
{
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.address);
        const AppCommand command = parseAppCommand(QString::fromUtf8(c.address), kKeys);
        EXPECT_EQ(command.isCommand, c.isCommand);
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            EXPECT_EQ(command.value(k), QString::fromUtf8(c.values[k])) << "key " << k;
            EXPECT_EQ(command.has(k), *c.values[k] != 0);
        }
    }
}

TEST(AppCommand, TakesTheFirstKeyInTheWindowsOrderThatAPieceBeginsWith)
{
    // "linkx" is a link piece for the news browser's keys; with "l" before "link" it is an l piece.
    constexpr std::array<std::u16string_view, 3> news = {u"time", u"run", u"link"};
    EXPECT_EQ(parseAppCommand(u"orvale.appcmd:run=WebNews&linkx=http%3A%2F%2Fa"_qs, news).value(2), u"http%3A%2F%2Fa"_qs);
    constexpr std::array<std::u16string_view, 2> overlapping = {u"l", u"link"};
    const AppCommand command = parseAppCommand(u"orvale.appcmd:link=x"_qs, overlapping);
    EXPECT_EQ(command.value(0), u"x"_qs);
    EXPECT_FALSE(command.has(1));
    EXPECT_FALSE(command.has(7));   // beyond the keys
}

// Expected texts from Python 3's urllib.parse.unquote (ASCII escapes; it too copies a "%" without
// two hexadecimal digits unchanged).
TEST(AppCommand, DecodesPercentEscapesAsPythonsUnquoteDoesForAscii)
{
    constexpr std::array<std::pair<const char*, const char*>, 14> cases = {{
        {"http%3A%2F%2F127.0.0.1%3A8080%2Fnews%2Fa1.phtml%3Fid%3D7", "http://127.0.0.1:8080/news/a1.phtml?id=7"},
        {"plain text", "plain text"},
        {"%41%42%43", "ABC"},
        {"%4", "%4"},
        {"%", "%"},
        {"%zz", "%zz"},
        {"%%41", "%A"},
        {"%4g%41", "%4gA"},
        {"a%2", "a%2"},
        {"%2f%2F%3a", "//:"},
        {"100%", "100%"},
        {"%20%7E%7e", " ~~"},
        {"%0A%09x", "\n\tx"},
        {"a+b%2Bc", "a+b+c"},
    }};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DecodePercent(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(DecodePercent(u"a%00b"_qs), QString::fromUtf16(u"a\0b", 3));
}

TEST(AppCommand, KeepsEscapesOfBytesFrom0x80UpForTheBrowser)
{
    EXPECT_EQ(DecodePercent(u"http%3A%2F%2Fh%2F%E4%B8%AD%ff%7F"_qs), u"http://h/%E4%B8%AD%ff\x7F"_qs);
    // Other characters, also beyond ASCII, are copied.
    EXPECT_EQ(DecodePercent(u"新聞%2F1"_qs), u"新聞/1"_qs);
}

TEST(AppCommand, CountsOnlyTheTopFrameOfAPageOfTheServicesHostAndPort)
{
    const QString service = u"http://127.0.0.1:8123"_qs;
    struct Case {
        const char* page;
        bool topFrame;
        bool trusted;
    };
    constexpr Case cases[] = {
        {"http://127.0.0.1:8123/selection/a1.phtml", true, true},
        {"http://127.0.0.1:8123/selection/a1.phtml", false, false},
        {"http://127.0.0.1:8124/selection/a1.phtml", true, false},
        {"https://127.0.0.1:8123/selection/a1.phtml", true, false},
        {"http://localhost:8123/selection/a1.phtml", true, false},
        {"http://127.0.0.1.evil.example:8123/", true, false},
        {"file:///tmp/a1.phtml", true, false},
        {"data:text/html,<a href='orvale.appcmd:run=order'>", true, false},
        {"about:blank", true, false},
        {"", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsServicePage(QString::fromUtf8(c.page), c.topFrame, service), c.trusted) << c.page;
    // Default ports and the host's case.
    EXPECT_TRUE(IsServicePage(u"https://News.Example/x"_qs, true, u"https://news.example:443"_qs));
    EXPECT_TRUE(IsServicePage(u"http://news.example:80/x"_qs, true, u"http://news.example/"_qs));
    EXPECT_FALSE(IsServicePage(u"http://news.example/x"_qs, true, u""_qs));
}

} // namespace
