// The file certificate of the login: the certificate path dialog, where its answer is kept, the
// question after a certificate path error, the checks after an account list (against the test
// signer), and the market-status window a market state brings up.
#include "control_fixture.h"

#include "basic/ktregistry.h"
#include "brokel/login_account.h"
#include "ordaxis/core/account_secrets.h"
#include "ordaxis/core/ca_path_dlg.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QLineEdit>
#include <QTimer>

#include <cstring>
#include <dlfcn.h>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The tests use 0 for no file certificate, 1 for one from the system's store and 2 for a
// certificate file. The setting outlives the control that reads it, which is why TearDown writes 0
// back.
void setLinkKind(std::int32_t caType)
{
    KtRegistry link(u"Order\\Link");
    link.WriteInt(u"CAType", caType);
    link.WriteInt(u"CA", 1);
}

// Answers the next certificate path dialog with these texts (OK), or cancels it when path is
// null. Returns the dialog's picture when asked.
void answerNextDialog(const char16_t* path, const char16_t* password, QImage* picture = nullptr)
{
    // Must be armed before the call that opens the dialog, because that call does not return until
    // the dialog closes; the timer fires inside the dialog's own event loop. It lives on the heap
    // since this function has returned by then. The lambda copies only the pointers, so the texts
    // and the picture must outlive the answer. Queue an answer only when a dialog will follow, or
    // the timer keeps polling and takes a later one.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = dynamic_cast<Dlg_CAPath*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is answered, so that a further tick during reject or OnEnter
        // cannot answer twice. It is deleted later because this code runs inside the timer's own
        // signal.
        poll->stop();
        poll->deleteLater();
        if (!path) {
            dialog->reject();
            return;
        }
        dialog->pathEdit()->setText(QString::fromStdU16String(path));
        dialog->passwordEdit()->setText(QString::fromStdU16String(password));
        // Taken with the texts filled in and before OnEnter, which ends the dialog.
        if (picture)
            *picture = dialog->grab().toImage();
        dialog->OnEnter();
    });
    poll->start(5);
}

// Reads the path kept under this login's own key. A login with nothing kept reads as empty, which
// is how the tests recognise a cancelled dialog or a question answered No.
std::u16string storedPath(const std::u16string& loginId)
{
    char16_t path[260] = {};
    KtRegistry(u"Order\\CA\\" + loginId).ReadString(u"CAPath", path, 260);
    return path;
}

// The record starts zeroed and each copy leaves out the last byte, so every text stays terminated
// even if it is too long for its field. The Id is the login id that SetUp sets.
brokel::LoginAccountRecord account(char type, const char* branch, const char* number)
{
    brokel::LoginAccountRecord r{};
    r.AccountType = type;
    std::strncpy(r.BranchNo, branch, sizeof r.BranchNo - 1);
    std::strncpy(r.Account, number, sizeof r.Account - 1);
    std::strncpy(r.Id, "A123456789", sizeof r.Id - 1);
    return r;
}

class CertPathTest : public ControlTest {
protected:
    // Paths kept by an earlier test would be taken without a dialog, so both login ids used here
    // start with their keys deleted. The password is held by AccountSecrets and not under those
    // keys, so it has to be overwritten separately.
    void SetUp() override
    {
        makeControl();
        // Puts the window on the control's bus; the codes the tests compare are those it receives
        // from here on.
        control->AddHWnd(platform::handleToInt(window.handle()));
        control->module().lastLoginId = u"A123456789";
        for (const char16_t* key : {u"Order\\CA\\A123456789", u"Order\\CA\\B987654321"})
            KtRegistry().DeleteKey(key);
        AccountSecrets::store(u"Order\\CA\\A123456789\\CAPwd", u"");
    }
    void TearDown() override
    {
        // The base TearDown destroys the control, so the control is gone before window and boxes,
        // which belong to this class, are destroyed.
        setLinkKind(0);
        ControlTest::TearDown();
    }
    BusWindow window;
    platform::MessageBoxRecorder boxes{platform::IDYES};
};

} // namespace

TEST_F(CertPathTest, TheDialogFillsTheControlsFieldsAndRefusesTooLongTexts)
{
    Dlg_CAPath dialog;
    dialog.setOwner(control.get());
    EXPECT_EQ(control->bus().windows().size(), 2u) << "the open dialog is registered";
    // A refusal shows exactly one message box, leaves the control's certificate fields alone and
    // does not accept the dialog, so the same dialog can be filled in again below.
    dialog.pathEdit()->setText(QString(300, QLatin1Char('p')));
    dialog.passwordEdit()->setText(QStringLiteral("pw"));
    dialog.OnEnter();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(control->certificatePath().empty()) << "refused, not cut";
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.pathEdit()->setText(QStringLiteral("/home/trader/certs/憑證.pfx"));
    dialog.passwordEdit()->setText(QStringLiteral("s3cret"));
    dialog.show();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    QDir().mkpath(scratch);
    EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(scratch) + "/ca_path_dialog.png"));
    dialog.OnEnter();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The control holds the path as narrow text, so the expected value needs the same conversion.
    // The ASCII paths of the other tests can be compared directly.
    EXPECT_EQ(control->certificatePath(), platform::toNarrow(u"/home/trader/certs/憑證.pfx"));
    EXPECT_EQ(control->certificatePassword(), "s3cret");
}

TEST_F(CertPathTest, ALoginTakesTheKeptCertificateElseAsksForIt)
{
    setLinkKind(0);
    // No answer is queued, so a dialog opened here would keep the call from returning; coming back
    // at all is part of the check.
    control->CheckCertificatePath();   // no file certificate: nothing asked
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    setLinkKind(2);
    answerNextDialog(u"/certs/a.pfx", u"pw1");
    control->CheckCertificatePath();
    // One answer lands in three places: the control's own fields, the path under the login id's
    // key, and the password in AccountSecrets.
    EXPECT_EQ(control->certificatePath(), "/certs/a.pfx");
    EXPECT_EQ(storedPath(u"A123456789"), u"/certs/a.pfx");
    EXPECT_EQ(AccountSecrets::fetch(u"Order\\CA\\A123456789\\CAPwd"), u"pw1");
    // The password is never in the settings.
    char16_t clear[50] = {};
    EXPECT_FALSE(KtRegistry(u"Order\\CA\\A123456789").ReadBinary(u"CAPwd", clear, 100));

    // Kept: the next login takes them without asking.
    control->setCertificate({}, {});
    // The control's own copy was just emptied, so the values expected below can only come from the
    // kept path and secret. No answer is queued here either.
    control->CheckCertificatePath();
    EXPECT_EQ(control->certificatePath(), "/certs/a.pfx");
    EXPECT_EQ(control->certificatePassword(), "pw1");

    // Cancelled: nothing changes.
    control->module().lastLoginId = u"B987654321";
    // The path kept for A123456789 would be taken silently; B987654321 has none, so the dialog
    // opens again. After the cancel the control still holds the first login's certificate.
    answerNextDialog(nullptr, nullptr);
    control->CheckCertificatePath();
    EXPECT_EQ(control->certificatePath(), "/certs/a.pfx");
    EXPECT_TRUE(storedPath(u"B987654321").empty());
}

TEST_F(CertPathTest, APathErrorAsksWhetherToChooseTheCertificateAgain)
{
    // With No, the path error shows its question and nothing more: no dialog opens and no path is
    // kept.
    boxes.setAnswer(platform::IDNO);
    control->kernel().CertErrorText(6);   // announces the path error
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, std::u16string(control->texts().GetText(37)));
    EXPECT_EQ(boxes.calls()[0].caption, std::u16string(control->module().Text(COrdaxisApp::kMessageCaption)));
    EXPECT_TRUE(storedPath(u"A123456789").empty());

    boxes.setAnswer(platform::IDYES);
    QImage picture;
    answerNextDialog(u"/certs/new.pfx", u"pw2", &picture);
    control->kernel().CertErrorText(6);
    EXPECT_EQ(storedPath(u"A123456789"), u"/certs/new.pfx");
    EXPECT_EQ(control->certificatePassword(), "pw2");
    // One announcement for each CertErrorText call, whether the question was answered No or Yes.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_CERTPATH, BUS_ORD_CERTPATH}));
    EXPECT_FALSE(picture.isNull());
}

TEST_F(CertPathTest, AnAccountListChecksEachCertificateWithTheSigner)
{
    // Opening a library that is already loaded returns the same copy, so the test can ask the
    // signer which secret it was last given. The handle is closed only after the last call of
    // lastSecret, which points into the library.
    void* signer = dlopen((std::string(std::getenv("TESSEL_BIN_DIR")) + "/libCertSigner.so").c_str(), RTLD_NOW);
    ASSERT_NE(signer, nullptr) << dlerror();
    auto lastSecret = reinterpret_cast<const char* (*)()>(dlsym(signer, "TestSigner_LastSecret"));

    setLinkKind(2);
    control->Init();
    TradeKernel& k = control->kernel();
    EXPECT_EQ(k.SignResult, 0);
    control->setCertificate("/certs/login.pfx", "loginpw");
    _KT_MACCOUNTINFO* extra = control->mAccounts().Add();
    // The copies below take the characters without a terminator, so the zeroed record ends each
    // text. Branch and account equal those of the futures record further down, which is what gives
    // that account its own certificate instead of the login's.
    std::memset(extra, 0, sizeof *extra);
    std::copy_n(u"F000000", 7, extra->branch);
    std::copy_n(u"9801234", 7, extra->account);
    std::copy_n(u"/certs/extra.pfx", 16, extra->certPath);
    std::copy_n(u"extrapw", 7, extra->certPassword);

    const brokel::LoginAccountRecord records[] = {account('F', "F000000", "9801234"),
                                                  account('T', "9A95", "0012345")};
    // Each record is handed over by its address, sent as an integer. The event (1, 2, 0) then ends
    // the list and starts the checks.
    for (const auto& r : records)
        k.OnMainEvent(1, 1, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&r)));
    // Drops what the single records may have announced, so the comparison covers only the end of
    // the list.
    window.clear();
    k.OnMainEvent(1, 2, 0);
    // Sorted: the securities account first, with the login's certificate; then the extra one's.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_CERTEXPIRY, BUS_ORD_CERTEXPIRY, BUS_ORD_REFRESH}));
    EXPECT_STREQ(lastSecret(), "extrapw");
    // The kernel keeps the first account checked, although the signer saw the extra certificate's
    // password last.
    EXPECT_EQ(k.CertAccount.Account.view(), "0012345");
    EXPECT_EQ(k.CertAccount.certValid, 1);
    EXPECT_EQ(k.CertExpiry[0], 20991231);

    // A certificate from the system's store: one check, of the first account.
    setLinkKind(1);
    // The kind changed after Init and still takes effect, so it is read again for each account
    // list. The accounts received above are still in the list and are not sent again.
    window.clear();
    k.OnMainEvent(1, 2, 0);
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_CERTEXPIRY, BUS_ORD_REFRESH}));
    EXPECT_STREQ(lastSecret(), "extrapw") << "the kernel's last certificate";
    dlclose(signer);
}

namespace {

// The control owns this window, so the states go into a vector of the test's, which can be read
// without reaching into the window.
struct ExchInfoStandIn : ExchInfoWindow {
    explicit ExchInfoStandIn(std::vector<int>& states) : states(states) {}
    void SetExchInfo(const tagSETEXCHINFOEVENT& record) override { states.push_back(record.ExchState); }
    QWidget* widget() override { return &page; }
    std::vector<int>& states;
    QWidget page;
};

// ticked plays the part of the window's check box, and reloads counts how often the control acted
// on it.
struct MoneyQueryStandIn : MoneyQueryWindow {
    bool ReloadsOnMarketState() const override { return ticked; }
    void ReloadReports() override { ++reloads; }
    int PointValueOrder(std::int64_t, std::int32_t, double) override { return -1; }
    void OnSendOrder() override {}
    bool ticked = false;
    int reloads = 0;
};

} // namespace

TEST_F(CertPathTest, AMarketStateShowsTheStatusWindowWithoutTakingTheActivation)
{
    std::vector<int> states;
    int made = 0;
    control->setExchInfoFactory([&](COrdaxisCtrl&) {
        ++made;
        return std::make_unique<ExchInfoStandIn>(states);
    });
    MoneyQueryStandIn money;
    // The control keeps a plain pointer to this local object and outlives it, so the pointer is
    // taken back at the end of the test.
    control->setMoneyQueryWindow(&money);
    QWidget working;
    working.show();
    working.activateWindow();
    // The activation arrives through the event loop. Unless this window is active beforehand, the
    // later comparison shows nothing about the status window.
    pumpUntil([&] { return QApplication::activeWindow() == &working; }, 1000);
    TradeKernel& k = control->kernel();
    // One position to lose: the count of 0 at the end then means the list was emptied, not that it
    // never held anything.
    k.StockPositions.Add();

    // The first state comes with the box unticked and the second with it ticked, so two states
    // give one reload while both reach the status window.
    k.OnExchInfo("mexch@1;exchstate@1;");
    money.ticked = true;
    k.OnExchInfo("mexch@1;exchstate@2;");
    EXPECT_EQ(made, 1) << "made once, at the first state";
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    ASSERT_NE(control->exchInfoWindow(), nullptr);
    EXPECT_TRUE(control->exchInfoWindow()->widget()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &working);
    EXPECT_EQ(money.reloads, 1) << "only while its box is ticked";
    EXPECT_EQ(k.StockPositions.GetCount(), 0) << "the positions are asked for again";
    control->setMoneyQueryWindow(nullptr);
}
