/*
 * Drives the login and settings dialogs without a server. The callbacks in QuoteLogin record
 * connects and disconnects instead of opening a link, and the link's states arrive as notices that
 * the tests send over the app's bus. On login the account and password go from the edits into
 * QuoteLogin, and a remembered account also goes to the registry, where the tests read it back.
 * Both dialogs are made from the app, so it is created before them and released after the login
 * dialog.
 */
#include "frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/config_dialog.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <vector>

using namespace tessel;

namespace {

class LoginDialogTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app = std::make_unique<TesselApp>();
        app->settings().link.host = u"127.0.0.1";
        app->settings().link.port = u"1660";
        // No link is opened: the call is recorded and reported as successful. Whatever the link
        // does next has to come from notice.
        login.connectServer = [this](const std::u16string& host, std::uint32_t port) {
            connects.emplace_back(host, port);
            return true;
        };
        login.disconnect = [this] { ++disconnects; };
    }
    // Releases the dialog while all it may still use is alive. Left to the order of the members,
    // the message box recorder and the connect list would go before it.
    void TearDown() override
    {
        dlg.reset();
        app.reset();
    }

    // Made on first use and not in SetUp, so a test can change settings or the registry before the
    // dialog reads them. Later calls return the same dialog until dlg is reset.
    Dlg_Login& dialog()
    {
        if (!dlg)
            dlg = std::make_unique<Dlg_Login>(*app, login);
        return *dlg;
    }

    // The event just points to the record, which lives until this method returns. The tests look
    // at the dialog straight afterwards, so they count on the bus delivering within the call.
    void notice(std::int32_t mainType, std::int32_t subType)
    {
        QuoteNoticeRecord r{mainType, subType, 0, 0};
        platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof r, &r};
        app->sendBusEvent(&e, 0, nullptr);
    }

    static std::u16string stored(const char16_t* name)
    {
        char16_t buffer[260] = {};
        KtRegistry user(u"Tessel\\UserData");
        return user.ReadString(name, buffer, 260) ? std::u16string(buffer) : u"<none>";
    }

    std::unique_ptr<TesselApp> app;
    QuoteLogin login;
    std::unique_ptr<Dlg_Login> dlg;
    std::vector<std::pair<std::u16string, std::uint32_t>> connects;
    int disconnects = 0;
    platform::MessageBoxRecorder boxes;
};

// Each try raises one box for the first thing missing: with both edits empty that is the account,
// and once it is filled in, the password. The button stays enabled so the user can try again.
TEST_F(LoginDialogTest, MissingAccountOrPasswordAsksForItAndDoesNotConnect)
{
    Dlg_Login& d = dialog();
    d.onLogin();
    d.accountEdit()->setText(QStringLiteral("demo"));
    d.onLogin();
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, u"Please enter your account");
    EXPECT_EQ(boxes.calls()[1].text, u"Please enter your password");
    EXPECT_TRUE(connects.empty());
    EXPECT_TRUE(d.loginButton()->isEnabled());
}

TEST_F(LoginDialogTest, LoginKeepsTheCredentialsInMemoryAndConnects)
{
    app->settings().link.port = u"1660x";   // leading digits count
    Dlg_Login& d = dialog();
    d.accountEdit()->setText(QStringLiteral("demo"));
    d.passwordEdit()->setText(QStringLiteral("secret"));
    d.rememberBox()->setChecked(true);
    d.onLogin();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].first, u"127.0.0.1");
    EXPECT_EQ(connects[0].second, 1660u);
    EXPECT_EQ(login.username, u"demo");
    EXPECT_EQ(login.password, u"secret");
    EXPECT_EQ(stored(u"UserSn"), u"demo");
    // Input is locked while the login is under way, so the credentials cannot change and a second
    // login cannot start.
    EXPECT_FALSE(d.accountEdit()->isEnabled());
    EXPECT_FALSE(d.loginButton()->isEnabled());
    // The password goes nowhere but memory.
    const std::string registry = [] {
        // Read as raw bytes, because the search below is for the password's UTF-16 form and not
        // for plain text.
        std::FILE* f = std::fopen(std::getenv("TESSEL_REGISTRY_FILE"), "rb");
        std::string bytes;
        // c is an int so that EOF stays different from a byte of 0xFF.
        for (int c; f && (c = std::fgetc(f)) != EOF;)
            bytes += char(c);
        if (f)
            std::fclose(f);
        return bytes;
    }();
    const std::u16string secret = u"secret";
    // The six characters make a pattern of 12 bytes. The length is passed along because the
    // pattern contains zero bytes, and a plain C string would end at the first one.
    EXPECT_EQ(registry.find(std::string(reinterpret_cast<const char*>(secret.data()), secret.size() * 2)),
              std::string::npos);

    // Not remembered: the stored account goes and the next dialog starts empty.
    dlg.reset();
    Dlg_Login& again = dialog();
    EXPECT_EQ(again.accountEdit()->text(), QString());   // the app read UserSn at its start, not now
    again.accountEdit()->setText(QStringLiteral("demo"));
    again.passwordEdit()->setText(QStringLiteral("x"));
    // Logging in with the box cleared removes the account stored by the first login and sets
    // SaveSn to 0.
    again.rememberBox()->setChecked(false);
    again.onLogin();
    EXPECT_EQ(stored(u"UserSn"), u"<none>");
    // Starts at -1 so that the 0 expected below cannot be just the initial value.
    std::int32_t saveSn = -1;
    KtRegistry(u"Tessel\\UserData").ReadInt(u"SaveSn", saveSn);
    EXPECT_EQ(saveSn, 0);
}

TEST_F(LoginDialogTest, RememberedAccountIsShownWhenSaveSnIsSet)
{
    // Both values are set before the first call of dialog(), which is when the dialog is made and
    // fills its edits. The flag comes from the registry, the account from the app's settings.
    KtRegistry(u"Tessel\\UserData").WriteInt(u"SaveSn", 1);
    app->settings().link.userSn = u"kept";
    EXPECT_EQ(dialog().accountEdit()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(dialog().rememberBox()->isChecked());
    EXPECT_TRUE(dialog().changePasswordButton()->isEnabled());
    // The button follows the edit as it changes: without an account there is nobody to change a
    // password for.
    dialog().accountEdit()->clear();
    EXPECT_FALSE(dialog().changePasswordButton()->isEnabled());
}

TEST_F(LoginDialogTest, NoHostOrPortIsCriticalAndNothingConnects)
{
    // Just the port is emptied; the host from SetUp stays, so one missing value is enough to stop
    // the login. Account and password are filled in below so that their own prompts do not come
    // first.
    app->settings().link.port = u"";
    Dlg_Login& d = dialog();
    d.accountEdit()->setText(QStringLiteral("demo"));
    d.passwordEdit()->setText(QStringLiteral("demo"));
    d.onLogin();
    EXPECT_TRUE(connects.empty());
    EXPECT_TRUE(boxes.sawText(u"Critical data is lost, please re install!"));
}

TEST_F(LoginDialogTest, ProgressAndVisibilityFollowTheLinkStates)
{
    Dlg_Login& d = dialog();
    d.show();
    d.accountEdit()->setText(QStringLiteral("demo"));
    d.passwordEdit()->setText(QStringLiteral("demo"));
    d.onLogin();

    // The rows run in order on one dialog, so each starts from the state the last one left. That
    // is why the second 4097/1 has input enabled where the first does not: onLogin locked it, the
    // lost link unlocked it, and a connecting notice by itself does not lock it again.
    const struct {
        std::int32_t main, sub;
        int position;
        bool progressShown, dialogShown, inputEnabled;
    } steps[] = {
        {4097, 1, 100, true, true, false},
        {4097, 2, 200, true, true, false},
        {4097, 4, 0, false, true, true},    // link lost: shown, enabled again
        {4097, 1, 100, true, true, true},
        {14, 25, 300, true, false, true},   // accepted: hidden
        {999, 1, 300, true, false, true},   // other notices: ignored
    };
    for (const auto& s : steps) {
        notice(s.main, s.sub);
        EXPECT_EQ(d.progress()->value(), s.position) << s.main << "/" << s.sub;
        // isHidden asks for the bar's own flag. isVisible would be false as soon as the dialog is
        // hidden, as it is after 14/25, where the bar itself still counts as shown.
        EXPECT_EQ(!d.progress()->isHidden(), s.progressShown) << s.main << "/" << s.sub;
        EXPECT_EQ(d.isVisible(), s.dialogShown) << s.main << "/" << s.sub;
        EXPECT_EQ(d.accountEdit()->isEnabled(), s.inputEnabled) << s.main << "/" << s.sub;
    }
    // The accepted login hid the dialog, so it is shown again to see the failure hide it.
    d.show();
    notice(4097, 3);   // connect failed: hidden
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.progress()->value(), 0);
}

TEST_F(LoginDialogTest, CancelAndCloseCutTheLinkAndStopReconnecting)
{
    Dlg_Login& d = dialog();
    // The flag is cleared before each way out, so the 1 found afterwards was set by that one.
    // disconnects is not cleared and runs on from 1 to 2.
    login.userQuoteLogout = 0;
    d.show();
    d.onCancel();
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(login.userQuoteLogout, 1);
    EXPECT_FALSE(d.isVisible());
    login.userQuoteLogout = 0;
    d.show();
    d.close();
    EXPECT_EQ(disconnects, 2);
    EXPECT_EQ(login.userQuoteLogout, 1);
}

TEST_F(LoginDialogTest, ShowingAgainClearsThePasswordAndEnablesInput)
{
    Dlg_Login& d = dialog();
    d.accountEdit()->setText(QStringLiteral("demo"));
    d.passwordEdit()->setText(QStringLiteral("demo"));
    // Leaves the input locked, with no notice following to unlock it, so whatever is reset below
    // was reset by showing the dialog again.
    d.onLogin();
    d.hide();
    d.show();
    EXPECT_TRUE(d.passwordEdit()->text().isEmpty());
    EXPECT_TRUE(d.loginButton()->isEnabled());
    EXPECT_TRUE(d.progress()->isHidden());
}

TEST_F(LoginDialogTest, F8ReleaseOpensTheSettingsAndNeverReachesTheEdit)
{
    Dlg_Login& d = dialog();
    d.show();
    bool sawConfig = false;
    // Set up before the key is sent, because the settings dialog runs its own event loop inside
    // sendEvent. The timer fires in that loop, finds the dialog among the top-level widgets and
    // rejects it; without that, sendEvent would not return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* config = dynamic_cast<Dlg_Config*>(w); config && config->isVisible()) {
                sawConfig = true;
                config->reject();
            }
    });
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F8, Qt::NoModifier);
    // Sent to the edit and not to the dialog, since the edit has the focus when a user types and
    // the dialog has to catch the key on its way there.
    QApplication::sendEvent(d.accountEdit(), &release);
    EXPECT_TRUE(sawConfig);
    // Any other key-up is swallowed too, without opening anything.
    sawConfig = false;
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(d.accountEdit(), &other);
    EXPECT_FALSE(sawConfig);
}

TEST_F(LoginDialogTest, ChangePasswordAddressIsHttpOnlyWithTheAccountEncoded)
{
    // The encoded account is added to the end of the configured address. In "A 1&b=c" the blank, &
    // and = become %20, %26 and %3D, so an account cannot add a parameter of its own. An address
    // that is not http or https, or has no host, gives an empty result.
    const QString base = QStringLiteral("https://broker.example/pw?acct=");
    const struct {
        QString configured, account, expected;
    } cases[] = {
        {base, QStringLiteral("A 1&b=c"), base + QStringLiteral("A%201%26b%3Dc")},
        {QStringLiteral("http://broker.example/pw/"), QStringLiteral("demo"), QStringLiteral("http://broker.example/pw/demo")},
        {QString(), QStringLiteral("demo"), QString()},                                   // no address: nothing
        {QStringLiteral("file:///usr/bin/"), QStringLiteral("x"), QString()},            // not a web address
        {QStringLiteral("javascript:alert(1)//"), QStringLiteral("x"), QString()},
        {QStringLiteral("cmd.exe /c "), QStringLiteral("x"), QString()},
        {QStringLiteral("https:///pw"), QStringLiteral("x"), QString()},                 // no host
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dlg_Login::changePasswordUrl(c.configured, c.account), c.expected) << c.configured.toStdString();

    // Cut at 259 characters, never inside an escape.
    const QString longBase = QStringLiteral("https://broker.example/") + QString(230, u'p') + QStringLiteral("?a=");
    // The base has 23 + 230 + 3 = 256 characters, which leaves room for 3 of the 259: exactly one
    // "%20" out of the forty blanks.
    const QString cut = Dlg_Login::changePasswordUrl(longBase, QString(40, u' '));
    EXPECT_LE(cut.size(), 259);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("%20"))) << cut.toStdString();
}

TEST_F(LoginDialogTest, SettingsDialogStoresTheLinkOnlyOnOk)
{
    {
        // The edits are filled from the app's settings, here the host set in SetUp. This first
        // dialog is changed and rejected, and the block ends its life before the second one is
        // made.
        Dlg_Config config(*app);
        EXPECT_EQ(config.edit(Dlg_Config::IDC_HOST)->text(), QStringLiteral("127.0.0.1"));
        config.edit(Dlg_Config::IDC_HOST)->setText(QStringLiteral("quotes.example"));
        config.reject();
    }
    EXPECT_EQ(app->settings().link.host, u"127.0.0.1");
    Dlg_Config config(*app);
    config.edit(Dlg_Config::IDC_HOST)->setText(QStringLiteral("quotes.example"));
    config.edit(Dlg_Config::IDC_PORT)->setText(QStringLiteral("2000"));
    config.edit(Dlg_Config::IDC_SOFT)->setText(QStringLiteral("TESSEL"));
    config.autoLinkBox()->setChecked(true);
    // Accepting writes to two places: the app's settings, so the next login uses the new host
    // without a restart, and the registry, which is read back below. The port is stored there as a
    // string and the automatic link as an integer, under different keys.
    config.accept();
    EXPECT_EQ(app->settings().link.host, u"quotes.example");
    EXPECT_EQ(app->settings().isAutoLink, 1);
    char16_t buffer[260] = {};
    KtRegistry link(u"Tessel\\Link");
    ASSERT_TRUE(link.ReadString(u"Port", buffer, 260));
    EXPECT_EQ(std::u16string(buffer), u"2000");
    ASSERT_TRUE(link.ReadString(u"Soft", buffer, 260));
    EXPECT_EQ(std::u16string(buffer), u"TESSEL");
    std::int32_t autoLink = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\UserData").ReadInt(u"IsAutoLink", autoLink));
    EXPECT_EQ(autoLink, 1);
}

} // namespace
