// Logging in to trading through the COM order object and the login dialog against the demo order
// server, the extra-account list, the trading-script object, and the dialogs' own checks.
#include "control_fixture.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "report_list_session.h"
#include "ordaxis/core/auto_send_order_dlg.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/config_dlg.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/maccount_dlg.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trade_script.h"
#include "brokel/tests/demo_order_server.h"

#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/trade_script_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>

#include <algorithm>
#include <fstream>
#include <limits>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// QPixmap::save does not create folders, so the scratch folder is made first. A second shot with
// the same name replaces the first.
void saveShot(QWidget& window, const char* name)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    QDir().mkpath(scratch);
    EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(scratch) + "/" + name));
}

// The entries stand in the order of the DlgLogIn constants the tests pass in, so an entry added
// here has to follow that numbering. The index is not checked and must lie in 0 to 13; the empty
// entries only hold their places.
std::u16string loginText(int n)
{
    // The dialog's table in the test's language (traditional Chinese).
    static const char16_t* const traditional[] = {
        u"身份證號", u"證劵帳號", u"期貨帳號", u"請輸入帳號", u"請輸入密碼", u"", u"", u"",
        u"您輸入的字節過多，不得超過12位", u"已登錄，請不要重復登錄", u"登錄中......", u"不允許輸入中文",
        u"登錄成功", u"登錄失敗"};
    return traditional[n];
}

// Finds a port that nothing listens on: listening on port 0 makes the system pick a free one, and
// the number is read before the probe's destructor closes it. A connection tried there afterwards
// is refused.
std::uint16_t closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();   // closed again when the probe goes
}

// The members are constructed before SetUp runs, so the interface language and the message box
// recorder are in place when the control is made. Tests that need accounts log in themselves.
class LoginLoopback : public ControlTest {
protected:
    void SetUp() override
    {
        app();
        useEdition("");
        makeControl();
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/login";
        // An emptied folder keeps files of an earlier test out of this one; it has to be in place
        // before it is given to the control and Init runs.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        control->SetOrderPath(folder.c_str());
        control->Init();
        sim = startDemoOrderServer();
        port = sim->port();
        // The login settings are pointed at the demo server, whose port is known only once it has
        // started. A test that wants another target overwrites them after this.
        COrdaxisApp& module = control->module();
        module.loggedIn = false;
        module.Host = u"127.0.0.1";
        module.Port = platform::toWide(std::to_string(port));
        module.Bran.clear();
        module.Type = u"0";
        // A remembered ID from an earlier run would otherwise still be stored, and the tests that
        // read it back could pass on the old value.
        KtRegistry login(u"Order\\Login");
        platform::registry::deleteValue(login.KeyPath(), u"ID");
        platform::registry::deleteValue(login.KeyPath(), u"IsSaveID");
        // Binds the COM object to this test's control through its handle; without it the com calls
        // below would have no link to the control made here.
        com.put_OcxHandle(control->GetHandle());
    }
    // Tests set loggedIn by hand, so it is cleared here as well as in SetUp. The server is
    // released last, so it is still there while the base class tears down.
    void TearDown() override
    {
        control->module().loggedIn = false;
        ControlTest::TearDown();
        sim.reset();
    }
    // Counts the bodies that start with "1=1;" and also hold ";6=I;"; rfind with position 0
    // matches only at the very start. The count runs from the start of the server, so a test
    // compares it with its total so far, not with the orders of its last step.
    int ordersReceived() const
    {
        const auto bodies = sim->receivedBodies();
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
        }));
    }
    // Plain substring search over the raw bodies. Callers begin with a semicolon so that "13="
    // cannot match inside "113=", and a part naming two fields matches only when they stand side
    // by side in that order.
    bool bodySeen(const std::string& part) const
    {
        const auto bodies = sim->receivedBodies();
        return std::any_of(bodies.begin(), bodies.end(), [&](const std::string& b) { return b.find(part) != std::string::npos; });
    }

    // Held for the whole test, because the expected texts, those of loginText among them, are in
    // traditional Chinese.
    ScopedUiLanguage traditional{"1028"};
    std::unique_ptr<ordersim::OrderSimServer> sim;
    std::uint16_t port = 0;
    // Calls pile up over the whole test, so the checks either count them or look at the last one.
    platform::MessageBoxRecorder boxes;
    CCOMOrder com;
};

} // namespace

TEST_F(LoginLoopback, TheComObjectRefusesWindowsUntilTheLoginDialogLogsIn)
{
    // Starts non-zero so that the 0 checked below must have been written by the refused call.
    std::int64_t handle = 7;
    com.DlgQOrder(&handle);
    EXPECT_EQ(handle, 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"登入交易後可使用該功能");
    com.IsCheckLogin(platform::Variant(std::int32_t{1}));   // 1 is not VARIANT_TRUE: the check goes
    EXPECT_FALSE(com.checksLogin());
    com.DlgMQuery(&handle);
    EXPECT_EQ(boxes.calls().size(), 1u) << "no refusal with the check off";
    com.DlgQOrder(&handle);
    EXPECT_EQ(boxes.calls().size(), 2u) << "the quick order always needs a login";

    // F3: the host's Login through the dispatch interface, automatic with the given password.
    std::int64_t dialogAddress = 0;
    // The last argument is passed by reference and receives the address of the login dialog as an
    // integer, which is compared with the control's own pointer below.
    com.call(ordaxis::com_order::kLogin,
             {platform::Variant(std::int64_t{0}), platform::Variant(u"A123456789"), platform::Variant(u"demo1234"),
              platform::Variant(true), platform::Variant::byRef(&dialogAddress)});
    DlgLogIn* dialog = control->loginDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogAddress, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(dialog)));
    // Read before any events are pumped: the "logging in" text has to be set by the call itself,
    // not by an answer from the server.
    EXPECT_EQ(dialog->statusText().toStdU16String(), loginText(DlgLogIn::kLoggingIn));
    // Both conditions are awaited together, since the accounts arriving and the dialog hiding need
    // not happen in the same turn of the event loop. The dialog is only hidden, and its status
    // text is still read afterwards.
    ASSERT_TRUE(pumpUntil([&] { return control->kernel().AccountList.GetCount() == 3 && !dialog->isVisible(); }));
    EXPECT_TRUE(control->module().loggedIn);
    EXPECT_EQ(dialog->statusText().toStdU16String(), loginText(DlgLogIn::kSuccess));
    // Twenty 16-bit characters make the 40 bytes asked for. The ID takes ten of them, and the
    // zeroed rest ends the string.
    char16_t id[20] = {};
    ASSERT_TRUE(KtRegistry(u"Order\\Login").ReadBinary(u"ID", id, 40)) << "remembered as 40 bytes";
    EXPECT_EQ(std::u16string(id), u"A123456789");

    // The main login's accounts in the multi-account window.
    com.DlgMAccountSet(&handle);
    // The same COM object that refused its windows at the start now gives a handle, because the
    // login went through.
    ASSERT_NE(handle, 0);
    Dlg_MAccountSet* accounts = com.accountWindow();
    ASSERT_NE(accounts, nullptr);
    ASSERT_EQ(accounts->list().GetItemCount(), 3);
    EXPECT_EQ(accounts->list().GetItemText(0, Dlg_MAccountSet::kColAccount), QStringLiteral("9A95-0012345"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(accounts->list().GetItemText(row, Dlg_MAccountSet::kColState), QStringLiteral("已登錄"));
    saveShot(*accounts, "maccount_list.png");
}

TEST_F(LoginLoopback, TheScriptObjectSendsUpperCasedFieldsAndRefusesWhatDoesNotConvert)
{
    // Logs in straight through the control, without the dialog. A return of 0 does not mean the
    // accounts are there yet, hence the wait for all three.
    ASSERT_EQ(control->PraLogIn(0, "", "A123456789", "demo1234", "127.0.0.1", port), 0);
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().AccountList.GetCount() == 3; }));
    CCQVTradeScript script;
    EXPECT_EQ(script.control(), control.get()) << "the last control made";
    // Only the code that ends up in field 12 and the quantity vary. The other texts are fixed, and
    // the letters in them are lower case on purpose so that the upper-casing has something to
    // change.
    auto send = [&](const char16_t* tran, const platform::Variant& qty) {
        return script.call(ordaxis::trade_script::kSendStockOrder,
                           {platform::Variant(u"t"), platform::Variant(u"9a95"), platform::Variant(u"0012345"),
                            platform::Variant(std::int32_t{1}), platform::Variant(std::int32_t{0}),
                            platform::Variant(u"2330"), platform::Variant(tran), platform::Variant(u"0"),
                            platform::Variant(u"b"), platform::Variant(u"590"), qty, platform::Variant(u"h")});
    };
    EXPECT_TRUE(send(u"c", platform::Variant(std::int32_t{1})).toBool());
    EXPECT_TRUE(control->singleConfirmation()) << "a script's send lifts the check for itself only";
    // The call returns true before the order has necessarily reached the server, so events are
    // pumped until it is counted.
    ASSERT_TRUE(pumpUntil([&] { return ordersReceived() == 1; }));
    EXPECT_TRUE(bodySeen(";12=C;13=2330;")) << "texts go upper-cased";

    // A text that is no number makes the call return false; it does not fall back to a quantity of
    // zero.
    EXPECT_FALSE(send(u"c", platform::Variant(u"abc")).toBool());
    EXPECT_FALSE(send(u"c", platform::Variant(std::u16string(60, u'9'))).toBool()) << "too long: refused";
    // A quantity that no lot field holds fails the call as an overflow and sends nothing.
    for (const double qty : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 3e9}) {
        // Goes through invoke rather than call so that the error code itself can be compared. Of
        // the three values 3e9 is an ordinary number, but it lies above 2147483647, the largest
        // 32-bit signed integer.
        const platform::Variant args[] = {platform::Variant(u"t"), platform::Variant(u"9a95"), platform::Variant(u"0012345"),
                                          platform::Variant(std::int32_t{1}), platform::Variant(std::int32_t{0}),
                                          platform::Variant(u"2330"), platform::Variant(u"c"), platform::Variant(u"0"),
                                          platform::Variant(u"b"), platform::Variant(u"590"), platform::Variant(qty),
                                          platform::Variant(u"h")};
        platform::Variant r;
        EXPECT_EQ(script.invoke(ordaxis::trade_script::kSendStockOrder, platform::InvokeKind::Method, args, &r),
                  platform::DISP_E_OVERFLOW)
            << qty;
    }
    // Waits until everything sent so far has reached the server. Without it an order sent by
    // mistake could still be on its way, and the count below would prove nothing.
    ASSERT_TRUE(sentSoFarArrived(*sim));
    EXPECT_EQ(ordersReceived(), 1) << "nothing sent for a field that did not convert";
}

TEST_F(LoginLoopback, AWrongPasswordFailsAfterTheSecondPortAndForgetsThePassword)
{
    // The first port refuses the connection and only Port2 leads to the server, so the failure
    // text can come only after the second port has been tried.
    control->module().Port = platform::toWide(std::to_string(closedPort()));
    KtRegistry(u"Order\\Link").WriteString(u"Port2", platform::toWide(std::to_string(port)));
    // A password is put in beforehand so that finding it empty later shows it was cleared, not
    // that it was never set.
    control->setLoginPassword(u"old");
    // With false as the last argument the dialog waits, which leaves time to clear the remember
    // box before OnLogin is called by hand.
    DlgLogIn* dialog = control->openLoginDialog(u"A123456789", u"wrong", false);
    dialog->rememberBox()->setChecked(false);
    dialog->OnLogin();
    ASSERT_TRUE(pumpUntil([&] { return dialog->statusText().toStdU16String() == loginText(DlgLogIn::kFailed); }));
    EXPECT_TRUE(control->loginPassword().empty());
    EXPECT_TRUE(dialog->isVisible());
    // The first character is filled in so that the zero found below must have come from
    // ReadString.
    char16_t id[20] = {u'x'};
    ASSERT_TRUE(KtRegistry(u"Order\\Login").ReadString(u"ID", id, 20));
    EXPECT_EQ(id[0], u'\0') << "not remembered: an empty text";
    // SetUp removes only the ID and IsSaveID values, so Port2 is taken out here; otherwise later
    // logins could find it.
    platform::registry::deleteValue(KtRegistry(u"Order\\Link").KeyPath(), u"Port2");
}

TEST_F(LoginLoopback, TheDialogChecksWhatIsTypedBeforeAnythingIsSent)
{
    DlgLogIn* dialog = control->openLoginDialog(u"", u"", false);
    saveShot(*dialog, "login_dialog.png");
    QLineEdit* account = dialog->accountEdit();
    account->setText(QStringLiteral("a12"));
    dialog->OnAccountChanged();
    EXPECT_EQ(account->text(), QStringLiteral("A12")) << "shown in upper case";
    // One Chinese character empties the whole field, the valid "A12" before it included.
    account->setText(QStringLiteral("A12中"));
    dialog->OnAccountChanged();
    EXPECT_TRUE(account->text().isEmpty());
    EXPECT_EQ(dialog->statusText().toStdU16String(), loginText(DlgLogIn::kNoChinese));

    dialog->OnLogin();   // nothing typed
    // Exactly one box also shows that the Chinese character was reported in the status line alone.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, loginText(DlgLogIn::kEnterAccount));

    // Thirteen preset characters: refused in the status line, nothing sent.
    dialog = control->openLoginDialog(u"A123456789012", u"demo1234", false);
    // The length limit is twelve, so thirteen is the first length refused. The password still
    // being empty afterwards shows that the check comes before the password is handed to the
    // control.
    dialog->OnLogin();
    EXPECT_EQ(dialog->statusText().toStdU16String(), loginText(DlgLogIn::kOutOfRange));
    EXPECT_TRUE(control->loginPassword().empty());

    // Twelve are sent; while logged in the dialog says so and closes.
    control->module().loggedIn = true;
    // Twelve characters pass the length check: the password reaches the control, and only then
    // does the logged-in state end the attempt.
    dialog = control->openLoginDialog(u"A12345678901", u"demo1234", false);
    dialog->OnLogin();
    EXPECT_EQ(boxes.calls().back().text, loginText(DlgLogIn::kAlreadyIn));
    EXPECT_EQ(control->loginPassword(), u"demo1234");
    // The dialog may close after OnLogin has returned, so events are pumped until it is hidden.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }, 2000));
}

// The status line and the dialog's answers read as a trader reads them in each language: the
// account prompt is there as the dialog opens and, the longest status text, shows whole.
TEST_F(LoginLoopback, TheStatusLineAndAnswersReadWholeInEachLanguage)
{
    const struct {
        const char* language;
        const char16_t* prompt;      // the account edit's prompt, the longest status text
        const char16_t* noChinese;
        const char16_t* alreadyIn;
    } cases[] = {
        {"1033", u"Individuals enter their ID number, companies their VAT number", u"Not allow Chinese",
         u"Status: Log in"},
        {"2052", u"个人用户请输入身份证字号，法人用户请输入统一编号", u"不允许输入中文", u"已登录，请不要重复登陆"},
        {"1028", u"個人用戶請輸入身份證字號，法人用戶請輸入統一編號", u"不允許輸入中文", u"已登錄，請不要重復登錄"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the dialog is opened, since its texts are expected in this language; it
        // covers one turn of the loop on top of the fixture's own setting.
        ScopedUiLanguage language(c.language);
        DlgLogIn* dialog = control->openLoginDialog(u"", u"", false);
        auto* status = qobject_cast<QLabel*>(platform::getDlgItem(dialog, DlgLogIn::IDC_STATUS));
        ASSERT_NE(status, nullptr);
        // At once, before the desktop activates the dialog: never an empty framed line.
        EXPECT_EQ(dialog->statusText().toStdU16String(), c.prompt);
        // A label's size hint is the width its text needs, so a narrower label would cut the text
        // off. The same check is made again after the text changes.
        EXPECT_GE(status->width(), status->sizeHint().width()) << "the prompt is cut";
        saveShot(*dialog, (std::string("login_dialog_") + c.language + ".png").c_str());

        dialog->accountEdit()->setText(QStringLiteral("A1中"));
        dialog->OnAccountChanged();
        EXPECT_EQ(dialog->statusText().toStdU16String(), c.noChinese);
        EXPECT_GE(status->width(), status->sizeHint().width());

        control->module().loggedIn = true;
        dialog = control->openLoginDialog(u"A1", u"demo1234", false);
        dialog->OnLogin();
        ASSERT_FALSE(boxes.calls().empty());
        EXPECT_EQ(boxes.calls().back().text, c.alreadyIn);
        // Cleared again so that the next language starts logged out, like the first.
        control->module().loggedIn = false;
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }, 2000));
    }
}

TEST_F(LoginLoopback, TheConnectionSettingsChangeTheNextLoginAndStoreSetZero)
{
    // Starts at -1, a value that is neither 0 nor a stored choice, so that the 0 found after OnOK
    // shows the dialog wrote it. The box already shows the "no CA" entry for it.
    control->module().CAType = -1;
    Dlg_Config config;
    EXPECT_EQ(config.caTypeBox()->currentText(), QStringLiteral("不使用CA"));
    config.hostEdit()->setText(QStringLiteral("10.1.2.3"));
    config.portEdit()->setText(QStringLiteral("7001"));
    config.show();
    saveShot(config, "config_dialog.png");
    config.OnOK();
    EXPECT_EQ(control->module().Host, u"10.1.2.3");
    EXPECT_EQ(control->module().CAType, 0);
    KtRegistry link(u"Order\\Link");
    // Set to -1 so that a read that left it alone could not pass for the stored 0.
    std::int32_t stored = -1;
    ASSERT_TRUE(link.ReadInt(u"CAType0", stored));
    EXPECT_EQ(stored, 0);
    // This local array hides the fixture's port number for the rest of the test.
    char16_t port[20] = {};
    ASSERT_TRUE(link.ReadString(u"Port0", port, 20));
    EXPECT_EQ(std::u16string(port), u"7001");
}

namespace {

// Read in binary so that the "\r\n" in a command file stays as it is. A file that cannot be opened
// also gives an empty string, so an empty result does not prove that the file exists.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of its own statement, so the text is on file before
// the permissions change. They replace the old ones outright, because a new file's mode would
// depend on the umask and an existing file keeps its mode.
void writeFile(const std::string& path, const std::string& text, std::filesystem::perms perms)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::permissions(path, perms);
}

} // namespace

TEST_F(LoginLoopback, AutomaticOrdersLeaveTheFileOneCommandAtATime)
{
    ASSERT_EQ(control->PraLogIn(0, "", "A123456789", "demo1234", "127.0.0.1", port), 0);
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().AccountList.GetCount() == 3; }));
    const std::string folder = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/auto";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/orders.txt";
    const auto own = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // Fields are name@value pairs parted by semicolons, and "#" ends a command. The second command
    // gives only symbol and quantity and has to take the rest from the first.
    writeFile(file,
              "BranchNo@9A95;Account@0012345;lType@T;Tran@C;mExch@1;sExch@0;Symbol@2330;oType@0;BuySell@B;\r\n"
              "Price@100;Qty@1#Symbol@2317;Qty@2#",
              own);

    // The window comes only for an account with the automatic-order right.
    std::int64_t handle = 0;
    // Set by hand because the COM object refuses its windows without it, and this test logged in
    // through PraLogIn and not through the dialog.
    control->module().loggedIn = true;
    com.DlgAutoSendOrderDlg(&handle);
    ASSERT_NE(handle, 0) << "the demo stock account has the right";
    CAutoSendOrderDlg& dialog = *com.autoOrderWindow();
    dialog.setCommandPath(file);
    saveShot(dialog, "auto_orders.png");

    // Ticks are called directly, so each step handles one command at a known moment. The command
    // is cut from the file up to and including its "#", line break and all.
    dialog.Tick();
    EXPECT_EQ(dialog.state(), 0);
    EXPECT_EQ(readAll(file), "Symbol@2317;Qty@2#");
    dialog.Tick();   // the second command reuses the first one's fields
    EXPECT_EQ(dialog.state(), 0);
    EXPECT_EQ(readAll(file), "");
    ASSERT_TRUE(pumpUntil([&] { return ordersReceived() == 2; }));
    EXPECT_TRUE(bodySeen(";13=2317;14=2;"));
    std::string report = readAll(dialog.resultPath());
    // Each result is expected to bring one "[" into the report, so two commands give two.
    EXPECT_EQ(std::count(report.begin(), report.end(), '['), 2);
    EXPECT_NE(report.find("Result=" + platform::toNarrow(u"送單成功")), std::string::npos);

    const struct {
        const char* commands;
        int state;
        const char16_t* explain;
        const char* rest;
    } refused[] = {
        {"Tran@X#", CAutoSendOrderDlg::kInvalid, u"Explain=Tran@X委託命令非法", ""},
        // Nothing to send, and never the last order again; one command per tick.
        {"##", CAutoSendOrderDlg::kInvalid, u"Explain=委託命令非法", "#"},
        {"Account@7777777#", 1, u"Explain=帳號不存在", ""},
    };
    for (const auto& r : refused) {
        // The file is written anew for every case, so the "#" left over by the second one does not
        // reach the third.
        writeFile(file, r.commands, own);
        dialog.Tick();
        EXPECT_EQ(dialog.state(), r.state) << r.commands;
        EXPECT_NE(readAll(dialog.resultPath()).find(platform::toNarrow(r.explain)), std::string::npos) << r.commands;
        EXPECT_EQ(readAll(file), r.rest);
    }

    // Built and checked but not sent.
    writeFile(file, "Account@0012345;Qty@3#", own);
    // The command names its account again, so it does not depend on what the refused commands left
    // in the kept fields.
    dialog.noSendBox()->setChecked(true);
    dialog.Tick();
    EXPECT_EQ(dialog.state(), -6);
    ASSERT_TRUE(sentSoFarArrived(*sim));
    // Still the two orders from the first file: neither the refused commands nor the one held back
    // reached the server.
    EXPECT_EQ(ordersReceived(), 2);

    // A file others may write is not taken: the window stops and says why.
    dialog.OnStart();
    writeFile(file, "Qty@4#", own | std::filesystem::perms::others_write);
    const std::size_t boxesBefore = boxes.calls().size();
    dialog.Tick();
    EXPECT_FALSE(dialog.running());
    EXPECT_EQ(boxes.calls().size(), boxesBefore + 1);
    // The command is still in the file, unlike a refused command, which is taken out.
    EXPECT_EQ(readAll(file), "Qty@4#");
}

TEST_F(LoginLoopback, AnOrderPlacedChangedAndCancelledAfterTheLoginIsListedByAnOrderWindow)
{
    ReportListWindow orders;
    // Registered before the login so that no notification is missed; the control is given the
    // handle as an integer.
    control->AddHWnd(platform::handleToInt(orders.handle()));
    std::int64_t dialog = 0;
    com.Login(0, u"A123456789", u"demo1234", platform::Variant(true), &dialog);
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().AccountList.GetCount() == 3; }));

    // The lambda is needed because pumpUntil also has a time limit parameter, while the helper
    // wants a function of the condition alone.
    placeChangeAndCancel(*control, orders, [](const std::function<bool()>& done) { return pumpUntil(done); });
    // A failed ASSERT inside a helper leaves only the helper, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    orders.list.show();
    saveShot(orders.list, "order_reports_list.png");
    // Taken off the control's list before the window is destroyed at the end of the scope.
    control->DelHWnd(platform::handleToInt(orders.handle()));
}
