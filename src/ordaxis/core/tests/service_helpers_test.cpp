// The control's service helpers: placements, separators, fitting and button cells, the
// margin-trial answer, the link check text, the combo search and script argument texts.
#include "ordaxis/core/margin_query.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/service_helpers.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"

#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <limits>

using namespace ordaxis;
using platform::Variant;

namespace {

// Registered while globals are initialised, since GoogleTest wants environments in place before
// RUN_ALL_TESTS; GoogleTest then owns and deletes the object, so nothing here may delete it.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new platform::testing::GuiAppEnvironment);

// Answers every HTTP request on loopback with one status line and body.
class OneShotHttp {
public:
    OneShotHttp(QByteArray status, QByteArray body) : status_(std::move(status)), body_(std::move(body))
    {
        // Port 0 lets the system pick a free port, so several of these servers can run side by
        // side; url() reads the chosen port back from the socket.
        server_.listen(QHostAddress::LocalHost, 0);
        // These handlers run on the test's own thread, and only while it handles events. A query
        // has to keep the event loop turning as it waits, or the server never gets to answer it.
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // The request's content is thrown away; only the blank line that ends an HTTP
                    // header matters, and the answer goes out with the chunk that holds it.
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // Counted when the header has ended, so a connection that sends no request
                    // does not add to the number.
                    ++requests;
                    s->write("HTTP/1.1 " + status_ + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                             QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                    // Qt sends what is still in the write buffer before it closes, so the answer
                    // just written is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    std::u16string url(const char* path = "/margin?sym=TXO") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path)).toStdU16String();
    }
    int requests = 0;

private:
    QTcpServer server_;
    QByteArray status_, body_;
};

} // namespace

TEST(ThousandSeparators, GroupTheNumberPart)
{
    // One input with the result of each of the two functions: first belongs to AddThousandSep,
    // second to AddThousandSep2. They differ only in the row with a blank. There the twelve
    // characters of "1234567 lots" are cut in threes from the end, giving 123, 456, "7 l" and
    // "ots". In the longest row, 21 digits would need six separators; after five, the leading six
    // digits stay together.
    struct Case {
        std::u16string_view in, first, second;
    };
    const Case cases[] = {
        {u"1234567", u"1,234,567", u"1,234,567"},
        {u"-123456.75", u"-123,456.75", u"-123,456.75"},
        {u"-123456", u"-123,456", u"-123,456"},
        {u"123456", u"123,456", u"123,456"},
        {u"12.5", u"12.5", u"12.5"},
        {u"", u"", u""},
        {u"1234567.125", u"1,234,567.125", u"1,234,567.125"},
        // Only the first form knows the blank: the second groups from the text's end.
        {u"1234567 lots", u"1,234,567 lots", u"123,456,7 l,ots"},
        // At most five separators.
        {u"123456789012345678", u"123,456,789,012,345,678", u"123,456,789,012,345,678"},
        {u"123456789012345678901", u"123456,789,012,345,678,901", u"123456,789,012,345,678,901"},
    };
    for (const Case& c : cases) {
        // The message copies each UTF-16 unit into one char, which works because the inputs in the
        // table are plain ASCII; a row with other characters would need a real conversion.
        EXPECT_EQ(AddThousandSep(c.in), c.first) << std::string(c.in.begin(), c.in.end());
        EXPECT_EQ(AddThousandSep2(c.in), c.second) << std::string(c.in.begin(), c.in.end());
    }
}

TEST(MarginAnswer, TakesTheFirstNonzeroKey)
{
    // The answer is a list of key=value entries parted by ';'. An entry that is zero, has no '='
    // or is not a number is passed over, so "optpremium=0;cogtamt=1500;" gives 1500. A negative
    // amount counts as nonzero.
    struct Case {
        const char* answer;
        const char* result;   // "keep" when the result stays as it was
    };
    const Case cases[] = {
        {"optpremium=0;cogtamt=1500;", "1500"},
        {"a=1;optpremium=250;cogtamt=1500;", "250"},
        {"optpremium;cogtamt=7", "7"},               // a key without '=' gives nothing
        {"cogtamt=-40;optpremium=0", "-40"},
        {"optpremium=0;cogtamt=0;", "keep"},
        {"cogtamt=abc;", "keep"},
        {"", "keep"},
    };
    for (const Case& c : cases) {
        std::string result = "keep";
        // The return value and the result go together: true exactly when a value was written. The
        // marker "keep" therefore serves both checks, and no row may use it as a real answer.
        EXPECT_EQ(ReadMarginAnswer(c.answer, result), std::strcmp(c.result, "keep") != 0) << c.answer;
        EXPECT_EQ(result, c.result) << c.answer;
    }
}

TEST(MarginAnswer, DownloadsIntoTheAnswerFileAndReadsIt)
{
    QTemporaryDir dir;
    // The folders Order/QuickSym do not exist in the fresh temporary directory, so the download
    // has to create them before it can save the answer.
    const std::string file = dir.filePath("Order/QuickSym/URL.txt").toStdString();

    OneShotHttp server("200 OK", "optpremium=0;cogtamt=1500;");
    std::string result = "none";
    EXPECT_TRUE(GetMarginFromUrl(result, file, server.url(), 5000));
    EXPECT_EQ(result, "1500");
    EXPECT_EQ(server.requests, 1);
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("optpremium=0;cogtamt=1500;"));
    // Closed here because the same QFile is opened again after the failed query, and Qt refuses to
    // open a file that is already open.
    saved.close();

    // A failed query leaves both the answer file and the result.
    OneShotHttp missing("404 Not Found", "optpremium=9;");
    // The body would parse as 9, so it is the 404 status alone that makes this query fail. The
    // result still holds the 1500 of the query before, which shows that nothing was written.
    EXPECT_FALSE(GetMarginFromUrl(result, file, missing.url(), 5000));
    EXPECT_EQ(result, "1500");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("optpremium=0;cogtamt=1500;"));

    // Only web addresses are fetched.
    for (std::u16string_view url : {std::u16string_view(u"file:///etc/passwd"), std::u16string_view(u"not a url")}) {
        // Neither text leads to a download: the first has a scheme other than the web's, the
        // second is no address at all. The result must keep the earlier 1500 in both cases.
        EXPECT_FALSE(GetMarginFromUrl(result, file, url, 1000));
        EXPECT_EQ(result, "1500");
    }
}

TEST(MarginAnswer, TheKeyedFormNamesTheEntryItFound)
{
    // This form reports the key as well as the value, and its return value follows the key: true
    // as soon as a known key with '=' was seen, even if its amount is zero and the value stays
    // untouched. With "optpremium=0;cogtamt=8000;" the zero premium is passed over and cogtamt is
    // named with 8000. With "optpremium;cogtamt=0" the first entry has no '=', so cogtamt is named
    // and the value is kept.
    struct Case {
        const char* answer;
        const char* name;    // "" when none was found
        const char* value;   // "keep" when the value stays as it was
    };
    const Case cases[] = {
        {"optpremium=3500;", "optpremium", "3500"},
        {"cogtamt=12000;", "cogtamt", "12000"},
        {"optpremium=0;cogtamt=8000;", "cogtamt", "8000"},
        {"optpremium=0;", "optpremium", "keep"},   // the premium named, with no value
        {"optpremium;cogtamt=0", "cogtamt", "keep"},
        {"nothing=1;", "", "keep"},
        {"", "", "keep"},
    };
    for (const Case& c : cases) {
        // The name starts empty, so a row that expects "" shows that the function found no key;
        // the value starts as "keep" to show whether it was written.
        std::string name, value = "keep";
        EXPECT_EQ(ReadMarginAnswer(c.answer, name, value), *c.name != 0) << c.answer;
        EXPECT_EQ(name, c.name) << c.answer;
        EXPECT_EQ(value, c.value) << c.answer;
    }
}

TEST(MarginAnswer, AnAnswerPastTheLimitCountsAsNone)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("URL.txt").toStdString();
    // "cogtamt=5;" is ten bytes long, so this body is ten bytes over the limit. Its start would
    // parse as 5, which means that only the size can make the query fail.
    OneShotHttp big("200 OK", "cogtamt=5;" + QByteArray(kMarginAnswerLimit, 'x'));
    std::string result = "keep";
    EXPECT_FALSE(GetMarginFromUrl(result, file, big.url(), 5000));
    EXPECT_EQ(result, "keep");
    // This has to be checked before the next query, which uses the same path: an oversized answer
    // must not leave even a partial file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

    // Ten bytes of entry and the limit less ten of filler make exactly the limit, which is still
    // accepted.
    OneShotHttp fits("200 OK", "cogtamt=5;" + QByteArray(kMarginAnswerLimit - 10, 'x'));
    EXPECT_TRUE(GetMarginFromUrl(result, file, fits.url(), 5000));
    EXPECT_EQ(result, "5");

    // The same bound for the query that does not wait.
    MarginQuery query(file);
    std::string name = "none";
    bool answered = false;
    // The callback writes to locals of this test by reference, so the test has to stay in this
    // scope until the answer has come. The name starts as "none", so that the empty name of a
    // failed query can be told from a callback that never ran.
    query.ask(QUrl(QString::fromStdU16String(big.url())), [&](const std::string& n, const std::string&) {
        name = n;
        answered = true;
    });
    // The call returns before the answer is there; the callback comes later, from the event loop
    // below.
    EXPECT_TRUE(query.waiting());
    QElapsedTimer timer;
    timer.start();
    // Client and server both live on this thread, so handling events here moves both ends of the
    // download. The 30 seconds only keep a lost answer from hanging the run.
    while (!answered && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(answered);
    EXPECT_EQ(name, "");
}

TEST(MarginAnswer, TheRequestEncodesItsValuesAndChecksTheRawOnes)
{
    // Each entry is a literal piece of the query and a raw value. The price holds '&' and '=' on
    // purpose: unencoded, it would read as a second parameter qty.
    MarginRequest request;
    request.add("&ftype=", "1");
    request.add("&price=", "1&qty=9");
    request.add("&bs1=", "B");
    const QUrl url = request.url("http://127.0.0.1:8080/");
    // The checksum is taken over the raw values joined in the order they were added, without their
    // names: "1", "1&qty=9" and "B" make "11&qty=9B". Only the address carries the encoded form,
    // %26 for '&' and %3D for '='. Summing the encoded text would give another number.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "http://127.0.0.1:8080/gateway/index.phtml?GetMargin&ftype=1&price=1%26qty%3D9&bs1=B&chksum=" +
                  QString::fromStdU16String(MakeLinkChksum(u"11&qty=9B")));
    EXPECT_EQ(request.checkText(), "11&qty=9B");
    // Only web gateways are asked, and none when no gateway is set.
    for (const char* gateway : {"file:///etc", "ftp://host", "", "not an address"})
        EXPECT_FALSE(request.url(gateway).isValid()) << gateway;
    KtRegistry(u"Order\\Link").WriteString(u"MarginGateway", u"");
    MarginQuery query;
    std::string name = "untouched";
    // Without a gateway, ask returns false and has already called the callback with an empty name.
    // No event loop runs here, so a callback put off until later would leave "untouched".
    EXPECT_FALSE(query.ask(request, [&](const std::string& n, const std::string&) { name = n; }));
    EXPECT_EQ(name, "");
}

TEST(LinkChecksum, SumsCodeUnitsTimesTheFactor)
{
    EXPECT_EQ(MakeLinkChksum(u""), u"0");
    EXPECT_EQ(MakeLinkChksum(u"AB"), u"1037389");   // (65 + 66) * 7919
    // The sum has no weight for the position, so the same characters in another order give the
    // same checksum.
    EXPECT_EQ(MakeLinkChksum(u"BA"), MakeLinkChksum(u"AB"));
    // A sum past 32 bits wraps (the sanitizer build traps a signed overflow): 65536 units of
    // 0xFFFF sum to 0xFFFF0000, times 7919 modulo 2^32.
    const std::u16string wide(65536, u'\xFFFF');
    // 0xFFFF0000 is -65536 modulo 2^32, and -65536 * 7919 = -518979584, which is printed as a
    // signed 32-bit number.
    EXPECT_EQ(MakeLinkChksum(wide), u"-518979584");
    // The weight is a setting; only a 4-byte value counts.
    KtRegistry link(u"Order\\Link");
    link.WriteInt(u"ChksumWeight", 3);
    // The stored weight replaces the usual factor: (65 + 66) * 3 = 393.
    EXPECT_EQ(MakeLinkChksum(u"AB"), u"393");
    // The same number stored as a 2-byte value is ignored and the factor is 7919 again. Being the
    // last write, it also leaves later checksums in this run with the usual factor.
    link.WriteWord(u"ChksumWeight", 3);
    EXPECT_EQ(MakeLinkChksum(u"AB"), u"1037389");
}

TEST(ComboSearch, FindsTheFirstItemStartingWithTheText)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"TXF", "MXF", "TXO", "TXO2"});
    // The typed text is compared as a prefix, without regard to case, and the first match wins:
    // "TXO" gives 2 although "TXO2" starts with it too. An empty text is a prefix of everything
    // and so gives the first item.
    struct Case {
        const char* typed;
        int index;
    };
    for (const Case& c : {Case{"tx", 0}, Case{"TXO", 2}, Case{"M", 1}, Case{"ZZ", -1}, Case{"", 0}}) {
        combo.setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(FindComboText(&combo), c.index) << c.typed;
    }
    QComboBox empty;
    EXPECT_EQ(FindComboText(&empty), -1);
}

TEST(ComboSearch, AnOrdersCommodityIsTheItemTheTextNamesWhole)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"2330 Demo Electronics", "23301 Demo Bond", "TXF202401"});
    combo.setCurrentIndex(2);   // the previously chosen item stays selected while the text changes
    // Here the text must name the item by its whole code or its whole text; case and outer blanks
    // do not matter. "2330" gives 0 and does not reach "23301", while "233", "2330 Demo" and "TXF"
    // are only parts and give -1. An empty text gives -1 too, although item 2 is still selected,
    // so an order cannot fall back to the earlier choice.
    struct Case {
        const char* typed;
        int index;
    };
    for (const Case& c : {Case{"2330", 0}, Case{"2330 demo electronics", 0}, Case{" 23301 ", 1}, Case{"txf202401", 2},
                          Case{"", -1}, Case{"  ", -1}, Case{"233", -1}, Case{"2330 Demo", -1}, Case{"TXF", -1}}) {
        combo.setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(FindComboItem(&combo), c.index) << '"' << c.typed << '"';
    }
    QComboBox empty;
    EXPECT_EQ(FindComboItem(&empty), -1);
    EXPECT_EQ(FindComboItem(nullptr), -1);
}

TEST(TypedQuantity, ReadsSixtyFourBitsAndNeverWrapsTooManyDigits)
{
    // 2147483648 is one more than a signed 32-bit number can hold and must come through whole.
    // Twenty nines exceed 64 bits as well and stop at the largest value. A text with anything but
    // digits between its outer blanks counts as 0, not as the digits it begins with.
    const struct {
        const char* typed;
        std::int64_t quantity;
    } cases[] = {
        {"7", 7},
        {" 2147484 ", 2147484},
        {"2147483648", 2147483648LL},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"", 0},
        {"12a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedQuantity(QString::fromLatin1(c.typed)), c.quantity) << c.typed;
}

TEST(PresetRanges, DamagedLotRangesAndCountdownsReadAsTheSettingsDialogWouldSaveThem)
{
    // The value ending in Up holds the low end of a range and the one ending in Down the high end,
    // as the futures pair shows: 3 and 40 come back as low and high. The stock pair is out of
    // bounds on both sides and comes back as the full range.
    KtRegistry preset(u"Order\\PreSet");
    preset.WriteInt(u"m_SNumUp", 2147484);   // a lot minimum no stock order could take
    preset.WriteInt(u"m_SNumDown", -5);
    preset.WriteInt(u"m_FNumUp", 3);
    preset.WriteInt(u"m_FNumDown", 40);
    preset.WriteWord(u"m_ONumUp", 7);          // of another size: the default
    preset.WriteInt(u"m_DealNum", 100000);
    preset.WriteInt(u"m_OrderNum", -3);
    preset.WriteWord(u"m_DeleteNum", 4);
    const LotRange stock = PresetLotRange(LotMarket::Stock), futures = PresetLotRange(LotMarket::Futures),
                   options = PresetLotRange(LotMarket::Options);
    EXPECT_EQ(stock.low, 1);
    EXPECT_EQ(stock.high, kStockLotUpper);
    EXPECT_EQ(futures.low, 3);
    EXPECT_EQ(futures.high, 40);
    EXPECT_EQ(options.low, 1);
    EXPECT_EQ(options.high, kOptionsLotUpper);
    // Too large a number of seconds is brought down to 10 and a negative one up to 1, while a
    // value stored in the wrong size gives the default of 5.
    EXPECT_EQ(PresetReportSeconds(u"m_DealNum"), 10);
    EXPECT_EQ(PresetReportSeconds(u"m_OrderNum"), 1);
    EXPECT_EQ(PresetReportSeconds(u"m_DeleteNum"), 5);
    // The damaged values are removed through the parent key, so that other tests in this process
    // do not read them.
    KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
}

TEST(ScriptArguments, BecomeUpperCaseSystemText)
{
    char buffer[32];
    struct Case {
        Variant value;
        std::string text;
    };
    // Numbers and truth values are turned into text first and then put in upper case. In the last
    // row only the Latin letters change; the Chinese characters pass through into the system code
    // page.
    const Case cases[] = {
        {Variant(u"txf 2012 b"), "TXF 2012 B"},
        {Variant(std::int32_t{-42}), "-42"},
        {Variant(2.5), "2.5"},
        {Variant(true), "TRUE"},
        {Variant(), ""},
        {Variant(u"\u53f0\u7a4dabc"), platform::toNarrow(u"\u53f0\u7a4dABC")},
    };
    for (const Case& c : cases) {
        // Filling the buffer with 'x' makes a missing terminator visible: the text read back would
        // run on into the filler. It also shows that an empty Variant really writes an empty text.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(VariantToUpperText(c.value, buffer, sizeof buffer), 1) << c.text;
        EXPECT_EQ(std::string(buffer), c.text);
    }
    std::strcpy(buffer, "kept");
    // A null Variant is not the same as an empty one: it returns 0 and leaves the buffer alone,
    // where the empty one returned 1 and wrote "".
    EXPECT_EQ(VariantToUpperText(Variant::null(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "kept");
    char small[4];
    // Four bytes hold three characters and the terminator, so "abcdef" is cut to "ABC"; a cut text
    // still counts as success.
    EXPECT_EQ(VariantToUpperText(Variant(u"abcdef"), small, sizeof small), 1);
    EXPECT_STREQ(small, "ABC");
}

TEST(Placement, RestoresOnAScreenAndHonoursVisible)
{
    QWidget first;
    first.setGeometry(40, 50, 300, 200);
    first.show();
    SaveDlgPlacement(&first, u"PlacementTest");

    // The second window starts with another place and size, so equal frames afterwards can only
    // come from the stored placement.
    QWidget second;
    second.setGeometry(5, 5, 100, 100);
    second.show();
    RestoreDlgPlacement(&second, u"PlacementTest");
    EXPECT_EQ(second.frameGeometry().topLeft(), first.frameGeometry().topLeft());
    EXPECT_EQ(second.frameGeometry().size(), first.frameGeometry().size());
    EXPECT_FALSE(second.isVisible());   // Visible is always stored as 0

    // A rectangle on no screen leaves the window where it was; a stored Visible 1 shows it.
    KtRegistry reg(u"Order\\DlgSize\\Offscreen");
    // The four numbers are left, top, right and bottom, here a rectangle of 1000 by 500 far
    // outside any screen.
    const std::int32_t far[4] = {-90000, -90000, -89000, -89500};
    reg.WriteBinary(u"Size", far, sizeof far);
    reg.WriteInt(u"Visible", 1);
    QWidget third;
    third.setGeometry(20, 30, 150, 120);
    const QRect before = third.geometry();
    RestoreDlgPlacement(&third, u"Offscreen");
    EXPECT_EQ(third.geometry(), before);
    EXPECT_TRUE(third.isVisible());

    // A window restored before it is shown has no frame yet: the stored frame is taken off the
    // rectangle, so a window saved and reopened keeps its size instead of growing by its title.
    KtRegistry framed(u"Order\\DlgSize\\Framed");
    // The stored rectangle is 410 by 325, frame included. Less a frame of 10 by 25 it leaves the
    // 400 by 300 expected for the window itself.
    const std::int32_t withFrame[4] = {100, 80, 100 + 410, 80 + 325};
    framed.WriteBinary(u"Size", withFrame, sizeof withFrame);
    framed.WriteInt(u"FrameWidth", 10);
    framed.WriteInt(u"FrameHeight", 25);
    QWidget unshown;
    RestoreDlgPlacement(&unshown, u"Framed");
    EXPECT_EQ(unshown.size(), QSize(400, 300));
    // A frame as large as the rectangle is not believed.
    framed.WriteInt(u"FrameHeight", 325);
    QWidget unshown2;
    RestoreDlgPlacement(&unshown2, u"Framed");
    EXPECT_EQ(unshown2.size(), QSize(410, 325));

    // A Size of the wrong length is not used.
    reg.WriteBinary(u"Size", far, 12);
    QWidget fourth;
    fourth.setGeometry(20, 30, 150, 120);
    RestoreDlgPlacement(&fourth, u"Offscreen");
    EXPECT_EQ(fourth.geometry().topLeft(), QPoint(20, 30));
}

TEST(CellPainting, FitsTheFontAndDrawsButtons)
{
    QImage image(220, 70, QImage::Format_RGB32);
    image.fill(Qt::white);
    QWidget owner;
    QPainter painter(&image);
    const QFont before = painter.font();

    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    const QRect cell(5, 5, 100, 24);
    // The fitted size comes back in the font passed in, while the painter is used only for
    // measuring and must get its own font back.
    FitFontToRect(cell, font, painter, QStringLiteral("1,234,567"), Qt::AlignCenter);
    const QSize extent = QFontMetrics(font).size(0, QStringLiteral("1,234,567"));
    EXPECT_LT(font.pixelSize(), 40);
    // The text has to stay one pixel smaller than the cell in each direction, not merely fit it
    // exactly.
    EXPECT_LE(extent.width(), cell.width() - 1);
    EXPECT_LE(extent.height(), cell.height() - 1);
    EXPECT_EQ(painter.font(), before);

    // A text that can never fit stops at one pixel.
    QFont tiny("DejaVu Sans");
    tiny.setPixelSize(12);
    // The search has to end at one pixel: a pixel size of zero is not valid in Qt, and a loop that
    // waited for a fit would not finish.
    FitFontToRect(QRect(0, 0, 1, 1), tiny, painter, QStringLiteral("WWWW"), 0);
    EXPECT_EQ(tiny.pixelSize(), 1);

    DrawCellButton(&owner, painter, QStringLiteral("Buy"), QRect(5, 36, 100, 28), false);
    DrawCellButton(&owner, painter, QStringLiteral("Buy"), QRect(112, 36, 100, 28), true);
    // The painter has to let go of the image before its parts are compared and it is saved.
    painter.end();
    EXPECT_NE(image.copy(5, 36, 100, 28), image.copy(112, 36, 100, 28));   // pressed looks different
    EXPECT_NE(image.copy(5, 36, 100, 28), QImage(100, 28, QImage::Format_RGB32));
    // The picture is written only when the variable names a folder, for looking at the result by
    // eye; no check depends on it.
    const QByteArray scratch = qgetenv("TESSEL_TEST_SCRATCH");
    if (!scratch.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(scratch)).filePath("ordaxis_cells.png"));
}
