// The account page: the address made for the chosen account from the Order\Link values (both
// templates, the checksum, the value families), where nothing is navigated, the page's private
// browser profile, and that the address reaches no log.
#include "position_fixture.h"

#include "ordaxis/core/link_scrambler.h"
#include "ordaxis/windows/accounting_dlg.h"

#include "platform/codepage.h"
#include "platform/tests/recording_browser.h"

#include <QComboBox>

namespace positiontest {
namespace {

using ordaxis::COrderReportDlg;

// Messages logged while it lives.
class LogCapture {
public:
    // Qt takes a plain function as message handler, so the live object is reached through a static
    // pointer. That allows one capture at a time; a second would take over the messages of the
    // first.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handler); instance() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    QStringList lines;

private:
    static LogCapture*& instance()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    // Messages are collected and not passed on to the previous handler, so they do not show in the
    // test output while a capture lives.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (instance())
            instance()->lines << text;
    }
    QtMessageHandler previous_ = nullptr;
};

// Sets up registry values that differ between the SEC, FUT and OPT families, so that an address
// shows which family it was built from.
class AccountPage : public PositionTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any registry value is written.
        PositionTest::SetUp();
        KtRegistry link(u"Order\\Link");
        link.WriteString(u"SECAccUrl", u"https://broker.example/sec");
        link.WriteString(u"SECFrom", u"TS");
        link.WriteString(u"SECKey", u"K1");
        link.WriteString(u"SECChksum", u"1000");
        link.WriteString(u"FUTAccUrl", u"https://broker.example/fut");
        link.WriteString(u"OPTAccUrl", u"http://broker.example/opt");
        link.WriteString(u"OPTFrom", u"TO");
        link.WriteString(u"OPTKey", u"K2");
        link.WriteString(u"OPTChksum", u"-5");
        link.WriteString(u"LinkScrambleKey", u"FIXEDKEY00");   // a fixed scrambler key
    }
    // The text is taken by value because ScrambleLinkValue changes its bytes in place. The
    // expected addresses use the same scrambler as the page, so the tests check which key and
    // number go where, not the scrambling itself.
    static std::u16string scrambled(const char* key, std::string text)
    {
        ordaxis::ScrambleLinkValue(key, text.data());
        return platform::toWide(text);
    }
    // Before a page has been made there is no browser, which counts as no visits.
    QStringList visited() { return engine.last ? engine.last->visited : QStringList(); }

    platform::testing::RecordingBrowserEngine engine;
};

// Opens the page for one stock account under both templates, then switches to a futures account
// while the page is shown.
TEST_F(AccountPage, BothTemplatesCarryTheScrambledNumbersTheKeyAndTheChecksum)
{
    auto& a = account('T', "A1", "12");
    a.Id.Assign("Z\xB1");   // a byte of a double-byte character counts as -79
    account('F', "F001", "7654321");
    open();
    window->accountCombo().setCurrentIndex(0);
    window->OnAccountSelect();
    page(COrderReportDlg::IDC_PAGE_ACCOUNT);
    ASSERT_TRUE(window->accountWindow());
    EXPECT_TRUE(window->accountWindow()->isVisible());
    // The base 1000 plus the bytes of "A1" (65, 49), "12" (49, 50) and the Id (90, -79) makes
    // 1224. The sum runs over the plain numbers, not the scrambled ones.
    const int checksum = 1000 + 65 + 49 + 49 + 50 + 90 - 79;
    const QString expected0 = QString::fromStdU16String(u"https://broker.example/sec?from=TS&&bhno=" + scrambled("K1", "A1") +
                                                        u"&&cseq=" + scrambled("K1", "12") + u"&&idno=" +
                                                        scrambled("K1", "Z\xB1") + u"&&key=K1&&chksum=") +
                              QString::number(checksum);
    // One visit: choosing the account before the page was opened navigated nowhere.
    ASSERT_EQ(visited().size(), 1);
    EXPECT_EQ(visited().back().toStdU16String(), expected0.toStdU16String());
    EXPECT_TRUE(engine.last->offTheRecord) << "no history, cache or cookies on disk";

    // The template number is read again each time the page is opened, so the same window can go
    // through both templates.
    KtRegistry(u"Order\\Link").WriteInt(u"CAWabType", 1);
    page(COrderReportDlg::IDC_PAGE_ACCOUNT);
    // This template has another parameter order and single ampersands, and it ends in a salesid
    // without a value.
    const QString expected1 = QString::fromStdU16String(u"https://broker.example/sec?bhno=" + scrambled("K1", "A1") + u"&cseq=" +
                                                        scrambled("K1", "12") + u"&chksum=") +
                              QString::number(checksum) +
                              QString::fromStdU16String(u"&key=K1&idno=" + scrambled("K1", "Z\xB1") + u"&from=TS&salesid=");
    EXPECT_EQ(visited().back(), expected1);
    EXPECT_TRUE(visited().back().endsWith("&salesid="));

    // A futures account takes the OPT values (the FUT ones are read and left).
    window->accountCombo().setCurrentIndex(1);
    // With the page already shown, choosing an account navigates by itself. Template 1 is still
    // set, hence the address begins with bhno.
    window->OnAccountSelect();
    EXPECT_TRUE(visited().back().startsWith("http://broker.example/opt?bhno=" +
                                            QString::fromStdU16String(scrambled("K2", "F001"))))
        << visited().back().toStdString();
    EXPECT_TRUE(visited().back().contains("&key=K2&"));
}

// Follows the number of visits through each refusal: a count that stays the same means nothing was
// navigated, while an empty address still counts as a visit.
TEST_F(AccountPage, NoSelectionNoWebAddressAnUnknownTemplateOrALongValueNavigateNowhereOrEmpty)
{
    // Made before the window opens, so that the messages of every navigation below are collected.
    LogCapture log;
    open();
    page(COrderReportDlg::IDC_PAGE_ACCOUNT);
    EXPECT_EQ(visited(), QStringList{QString()}) << "no account at all: an empty address";

    account('T', "9A95", "0012345");
    window->FillAccounts();   // the account change navigates the page shown
    ASSERT_EQ(visited().size(), 2);
    EXPECT_TRUE(visited().back().startsWith("https://broker.example/sec?"));
    window->accountCombo().setCurrentIndex(-1);
    window->NavigateAccountPage();
    EXPECT_EQ(visited().size(), 2) << "accounts but none chosen: not navigated";

    window->accountCombo().setCurrentIndex(0);
    KtRegistry link(u"Order\\Link");
    // Other schemes than http and https are refused, and the count stays at 2.
    for (const char16_t* bad : {u"javascript:alert(1)", u"file:///etc/passwd", u"ftp://broker.example/sec"}) {
        link.WriteString(u"SECAccUrl", bad);
        window->NavigateAccountPage();
        EXPECT_EQ(visited().size(), 2) << QString::fromStdU16String(bad).toStdString();
    }
    // The good address is put back first, so that the next refusal can come from the template
    // number alone.
    link.WriteString(u"SECAccUrl", u"https://broker.example/sec");
    link.WriteInt(u"CAWabType", 2);
    window->NavigateAccountPage();
    EXPECT_EQ(visited().size(), 2) << "no template 2";
    link.WriteInt(u"CAWabType", 0);

    // A value of more than 400 stored bytes is empty.
    link.WriteString(u"SECFrom", std::u16string(200, u'x'));
    // 200 characters take 400 bytes and the terminator 2 more, which is over the limit. The page
    // is still navigated, with from left empty.
    window->NavigateAccountPage();
    ASSERT_EQ(visited().size(), 3);
    EXPECT_TRUE(visited().back().contains("?from=&&bhno=")) << visited().back().toStdString();
    // 199 characters and the terminator are exactly 400 bytes, the longest value that is kept.
    link.WriteString(u"SECFrom", std::u16string(199, u'x'));
    window->NavigateAccountPage();
    EXPECT_TRUE(visited().back().contains("?from=" + QString(199, 'x') + "&&"));

    // The log names the value, never the address or the numbers in it.
    EXPECT_FALSE(log.lines.isEmpty());
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains("broker.example")) << line.toStdString();
        EXPECT_FALSE(line.contains("A123456789")) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromStdU16String(scrambled("K1", "A123456789")))) << line.toStdString();
    }
    // The refused addresses above must leave a message that names the registry value at fault.
    EXPECT_TRUE(log.lines.join("\n").contains("SECAccUrl"));
    EXPECT_FALSE(window->accountWindow()->windowTitle().contains("broker"));
}

} // namespace
} // namespace positiontest
