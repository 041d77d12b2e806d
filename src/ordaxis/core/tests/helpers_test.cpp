// Shared helpers: text buffers, dates, link formatters and scramblers, the work buffer, the
// focus ring.
#include "ordaxis/core/account_scrambler.h"
#include "ordaxis/core/char_buf.h"
#include "ordaxis/core/group_buffer.h"
#include "ordaxis/core/link_scrambler.h"
#include "ordaxis/core/order_texts.h"
#include "ordaxis/core/tab_order.h"
#include "ordaxis/core/text_helpers.h"

#include "control_fixture.h"

#include "basic/key_hash.h"
#include "basic/ktregistry.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <cstring>
#include <string>
#include <vector>

using namespace ordaxis;

TEST(CharBuf, StartsAsDashesAndGrowsOnlyWhenTooSmall)
{
    CharBuf b;
    EXPECT_STREQ(b.text(), "--");
    EXPECT_EQ(b.Capacity(), CharBuf::kInline + 1);
    const char* inside = b.text();
    const std::string longest(CharBuf::kInline, 'L');
    b.Assign(longest.c_str());
    EXPECT_EQ(b.text(), inside);   // texts up to kInline bytes stay inside the buffer
    EXPECT_EQ(b.view(), longest);
    const std::string longer = longest + "M";
    b.Assign(longer.c_str());
    EXPECT_NE(b.text(), inside);
    EXPECT_EQ(b.Capacity(), CharBuf::kInline + 2);
    EXPECT_EQ(b.view(), longer);
    const char* block = b.text();
    b.Assign("ABC");
    EXPECT_EQ(b.text(), block);   // a shorter text reuses the block
    EXPECT_STREQ(b.text(), "ABC");
    EXPECT_EQ(b.Assign(""), nullptr);
    EXPECT_EQ(b.Assign(nullptr), nullptr);
    EXPECT_STREQ(b.text(), "ABC");
    b.Assign("XYZW", 2);
    EXPECT_STREQ(b.text(), "XY");

    char foreign[] = "outside";
    CharBuf borrowed;
    borrowed.Borrow(foreign);
    EXPECT_EQ(borrowed.Capacity(), 0u);   // never written into
    borrowed.Assign("new");   // replaced, never written into or freed
    EXPECT_STREQ(foreign, "outside");
    EXPECT_STREQ(borrowed.text(), "new");
    EXPECT_FALSE(borrowed.Borrowed());

    CharBuf copy = b;
    EXPECT_NE(copy.text(), b.text());
    EXPECT_STREQ(copy.text(), "XY");
    CharBuf shortCopy;
    shortCopy.Assign(longer.c_str());
    shortCopy = copy;   // a copy keeps its own block, never the other buffer's inside
    EXPECT_NE(shortCopy.text(), copy.text());
    EXPECT_STREQ(shortCopy.text(), "XY");
    CharBuf held;
    held.Assign("AB");
    CharBuf inlineCopy = held;   // its own inside block
    EXPECT_NE(inlineCopy.text(), held.text());
    held.Assign("CD");
    EXPECT_STREQ(inlineCopy.text(), "AB");

    // A freed buffer has no text until the next Assign; copies of a freed or emptied text follow it.
    CharBuf freed;
    freed.Assign(longer.c_str());
    freed.Free();
    EXPECT_EQ(freed.text(), nullptr);
    EXPECT_EQ(freed.view(), "");
    EXPECT_EQ(freed.Capacity(), 0u);
    EXPECT_TRUE(freed.Given());
    CharBuf copyOfFreed;
    copyOfFreed = freed;
    EXPECT_EQ(copyOfFreed.text(), nullptr);
    freed.Assign("AB");
    EXPECT_TRUE(freed.Inside());
    EXPECT_STREQ(freed.text(), "AB");
    CharBuf emptied;
    emptied.text()[0] = '\0';
    CharBuf copyOfEmpty;
    copyOfEmpty.Assign(longer.c_str());
    copyOfEmpty = emptied;
    EXPECT_TRUE(copyOfEmpty.Inside());
    EXPECT_EQ(copyOfEmpty.view(), "");

    // The order-request texts start as "--" like every record text.
    FutureOrderText order;
    EXPECT_EQ(order.stock.Price.view(), "--");
    EXPECT_EQ(order.Symbol2.view(), "--");
}

TEST(CharBuf, MeasuresEveryLengthInPlaceAndHashesAsAnyText)
{
    // Each text follows the longest one inside the block, so bytes of the earlier text lie past
    // its NUL; texts past kInline live on the heap.
    for (std::size_t n = 0; n <= CharBuf::kInline + 2; ++n) {
        CharBuf b;
        b.Assign(std::string(CharBuf::kInline, 'L').c_str());
        const std::string text(n, static_cast<char>('a' + n % 26));
        if (n == 0)
            b.text()[0] = '\0';
        else
            b.Assign(text.c_str());
        EXPECT_EQ(b.Inside(), n <= CharBuf::kInline) << n;
        EXPECT_EQ(b.Length(), n);
        EXPECT_EQ(b.view(), text);
        if (b.Inside() && n < 16) {
            EXPECT_EQ(basic::KeyHash().addReadable(b.view()).value(), basic::KeyHash().add(text).value()) << n;
        }
        if (n >= 2) {
            const std::string digits = std::string("0123456789abcdefgh").substr(0, n);
            b.Assign(digits.c_str());
            EXPECT_EQ(b.view(), digits) << n;
            b.Assign(b.text() + 1);   // a source inside the buffer itself, one byte on
            EXPECT_EQ(b.view(), digits.substr(1)) << n;
        }
    }
}

TEST(TextHelpers, DatesAndJoinedTexts)
{
    EXPECT_EQ(FormatDate8(20240105), u"2024/01/05");
    EXPECT_EQ(FormatDate8(305), u"0000/03/05");
    EXPECT_EQ(FormatDate8(1234567890), u"1234/56/78");   // more than eight digits: the first eight
    // Nine digits: a one-digit hour gets its zero; a number past nine digits keeps its first nine
    // (the unsigned form of -999 is 4294966297).
    EXPECT_EQ(FormatTimeHmsMs(93015123), u"09:30:15\"123");
    EXPECT_EQ(FormatTimeHmsMs(0), u"00:00:00\"000");
    EXPECT_EQ(FormatTimeHmsMs(static_cast<std::uint32_t>(-999)), u"42:94:96\"629");
    EXPECT_EQ(FormatHHMMSS(0), u"00:00:00");
    EXPECT_EQ(FormatHHMMSS(93005), u"09:30:05");
    EXPECT_EQ(FormatTime64(nullptr, 0), u"");
    EXPECT_EQ(FormatTime64(u"", 0), u"");
    EXPECT_EQ(FormatTime64(u"%Y", 86400 * 365), u"1971");
    EXPECT_EQ(ConcatText(nullptr, u"text"), u"text");
    EXPECT_EQ(ConcatText(u"pre-", u"text"), u"pre-text");
}

// Names go into the records in Big5: only the characters it has no code for change.
TEST(TextHelpers, RecordNamesKeepEveryCharacterTheCodePageHolds)
{
    const struct {
        const char16_t* shown;
        const char16_t* kept;
    } cases[] = {
        {u"光电", u"光電"},           // simplified-only: its traditional form
        {u"台积电", u"台積電"},       // 台 has its code and stays; the rest are converted
        {u"台積電", u"台積電"},       // a traditional name as it is
        {u"Demo Electronics?", u"Demo Electronics?"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordName(c.shown), platform::toNarrow(c.kept)) << platform::toNarrow(c.shown, platform::CP_UTF8);
}

// A record's text shows the name in it as the data centre gave it: the code, the name and a risk
// mark of a position come back with the simplified characters the record could not hold.
TEST(TextHelpers, ARecordTextShowsTheNameAsTheDataCentreGaveIt)
{
    const struct {
        const char16_t* text;   // as the record keeps it
        const char16_t* name;   // as the data centre gives it
        const char16_t* shown;
    } cases[] = {
        {u"2002晶成鋼鐵**", u"晶成钢铁", u"2002晶成钢铁**"},
        {u"晶成鋼鐵", u"晶成鋼鐵", u"晶成鋼鐵"},   // a traditional interface's name as it is
        {u"台積電", u"台积电", u"台积电"},
        {u"1101 Demo Cement*", u"Demo Cement", u"1101 Demo Cement*"},
        {u"晶成鋼鐵", u"", u"晶成鋼鐵"},           // no name from the data centre
        {u"2330*", u"晶成钢铁", u"2330*"},         // a text without the name
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownRecordText(platform::toNarrow(c.text), c.name), QString::fromStdU16String(c.shown))
            << platform::toNarrow(c.text, platform::CP_UTF8);
}

// A report's words, kept in Big5, read in the interface's own script.
TEST(TextHelpers, RecordWordsReadInTheInterfacesScript)
{
    const struct {
        const char* language;
        const char16_t* shown;
    } cases[] = {{"2052", u"删单成功"}, {"1028", u"刪單成功"}, {"1033", u"刪單成功"}};
    for (const auto& c : cases) {
        ordaxistest::ScopedUiLanguage ui(c.language);
        EXPECT_EQ(ShownWords(platform::toNarrow(u"刪單成功")), QString::fromStdU16String(c.shown)) << c.language;
    }
    EXPECT_EQ(ShownWords("Cancelled"), QStringLiteral("Cancelled"));
}

TEST(TextHelpers, LinkFormatters)
{
    LinkFormatters table;
    std::u16string link = u"https://b/acc";
    EXPECT_EQ(table.appendText(link, u"/x"), 6u);
    EXPECT_EQ(table.appendIdno(link, u"ID"), 6u);
    table.step1(link, u"ignored");
    EXPECT_EQ(link, u"https://b/acc/x?idno=ID");
    EXPECT_EQ(table.linkFrom(u"U", u"F", u"B", u"C", u"I", u"K", -3), u"U?from=F&&bhno=B&&cseq=C&&idno=I&&key=K&&chksum=-3");
    EXPECT_EQ(table.linkBhno(u"U", u"F", u"B", u"C", u"I", u"K", 12), u"U?bhno=B&cseq=C&chksum=12&key=K&idno=I&from=F&salesid=");
}

TEST(GroupBuffer, DoublesUntilTheBytesFitAndKeepsItsSizeWhenItCannotGrow)
{
    GroupBuffer buffer;
    EXPECT_EQ(buffer.capacity, 65535u);
    std::vector<unsigned char> bytes(100000, 7);
    ASSERT_TRUE(AppendToBuffer(buffer, 100000, bytes.data()));
    EXPECT_EQ(buffer.capacity, 131070u);
    EXPECT_EQ(buffer.length, 100000u);
    EXPECT_EQ(buffer.data[99999], 7);
    ASSERT_TRUE(AppendToBuffer(buffer, 3, "abc"));
    EXPECT_EQ(std::memcmp(buffer.data + 100000, "abc", 3), 0);

    // A size past what the buffer can describe is refused and changes nothing.
    EXPECT_FALSE(AppendToBuffer(buffer, 0xFFFFFFF0u, bytes.data()));
    EXPECT_EQ(buffer.capacity, 131070u);
    EXPECT_EQ(buffer.length, 100003u);

    FreeBuffer(buffer);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 0u);
    EXPECT_EQ(buffer.length, 0u);
}

TEST(KtTabOrder, SkipsDisabledAndHiddenFieldsAndWraps)
{
    static int argc = 1;
    static char name[] = "ordaxis_records_tests";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    QLineEdit first(&window), middle(&window), last(&window), outside(&window);
    window.show();
    middle.setEnabled(false);
    KtTabOrder ring;
    EXPECT_EQ(ring.FocusNext(), 0);   // empty ring
    ring.Add(&first);
    ring.Add(&middle);
    ring.Add(&last);
    EXPECT_EQ(ring.IndexOf(&last), 2);
    EXPECT_EQ(ring.IndexOf(&outside), -1);

    const struct {
        QWidget* from;
        int direction;
        QWidget* to;
    } steps[] = {
        {&first, +1, &last},   // the disabled middle field is passed over
        {&last, +1, &first},   // wraps to the start
        {&first, -1, &last},   // backwards from the first: the last usable one
    };
    for (const auto& s : steps) {
        ring.FocusWindow(s.from);
        EXPECT_EQ(s.direction > 0 ? ring.FocusNext() : ring.FocusPrev(), 1);
        EXPECT_EQ(ring.Current(), s.to);
    }
    // A ring whose current window is none of its own starts at either end.
    for (const int direction : {+1, -1}) {
        KtTabOrder fresh;
        fresh.Add(&first);
        fresh.Add(&middle);
        fresh.Add(&last);
        EXPECT_EQ(direction > 0 ? fresh.FocusNext() : fresh.FocusPrev(), 1);
        EXPECT_EQ(fresh.Current(), direction > 0 ? &first : &last);
    }

    ring.FocusWindow(&outside);   // not in the ring: nothing changes
    EXPECT_EQ(ring.Current(), &last);

    first.setEnabled(false);
    last.hide();
    EXPECT_EQ(ring.FocusNext(), 0);   // nothing usable
}

TEST(LinkScrambler, DigitsBecomeLettersCapitalsLowerCaseOthersStay)
{
    char text[] = "A1b9-Z\xa4\x40.";
    ScrambleLinkValue("", text);
    EXPECT_EQ(std::strlen(text), 9u);
    EXPECT_EQ(text[0], 'a');   // a capital only changes case
    EXPECT_TRUE(text[1] >= 'A' && text[1] <= 'Z');
    EXPECT_TRUE(text[2] >= 'a' && text[2] <= 'z');
    EXPECT_TRUE(text[3] >= 'A' && text[3] <= 'Z');
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[5], 'z');
    EXPECT_EQ(std::memcmp(text + 6, "\xa4\x40.", 3), 0);

    // An empty key is the base key; the setting replaces the built-in one.
    char withDefault[] = "0123456789", withNull[] = "0123456789", withBase[] = "0123456789";
    ScrambleLinkValue("", withDefault);
    ScrambleLinkValue(nullptr, withNull);
    ScrambleLinkValue(kDefaultLinkKey, withBase);
    EXPECT_STREQ(withDefault, withBase);
    EXPECT_STREQ(withNull, withBase);
    char other[] = "0123456789";
    ScrambleLinkValue("0000000000", other);
    EXPECT_STRNE(other, withBase);

    KtRegistry(u"Order\\Link").WriteString(u"LinkScrambleKey", u"0000000000");
    char fromSetting[] = "0123456789";
    ScrambleLinkValue("", fromSetting);
    EXPECT_STREQ(fromSetting, other);
    KtRegistry(u"Order\\Link").WriteString(u"LinkScrambleKey", u"");
}

TEST(AccountScrambler, RoundTripsAndLeavesOtherBytes)
{
    for (std::string text : {std::string("A123456789"), std::string("C:/certs/my.pfx"), std::string("\xa4\x40 x_y")}) {
        std::string scrambled = text;
        ScrambleAccountText(scrambled);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_NE(scrambled, text);   // each has characters of the alphabet
        UnscrambleAccountText(scrambled);
        EXPECT_EQ(scrambled, text);
    }
    std::string mixed = "\xa4\x40 ";
    ScrambleAccountText(mixed);
    EXPECT_EQ(mixed, "\xa4\x40 ");
}
