// The problem report end to end: the customer-service window opened as the control's
// DlgUserService opens it, the description, the archive packed off the UI thread and uploaded
// through the data centre's cloud-sync object to the demo sync server, and the progress window
// driven by the cloud-sync steps that the host relays through the trading control.
#include "ordaxis/report/dlg_user.h"
#include "basic/qtext.h"
#include "ordaxis/report/question_report_dlg.h"
#include "ordaxis/report/report_link.h"

#include "ordaxis/core/tests/control_fixture.h"
#include "platform/tests/gui_test_app.h"

#include "basic/ktregistry.h"
#include "platform/cloudsyn_record.h"
#include "platform/messagebox.h"
#include "quonda/cloudsync/cloudssyn.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include "ordaxis/report/tests/zip_read_back.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ordaxis::CDlgQuestionReport;
using ordaxis::DlgUser;
using platform::Variant;

// Drives the problem report through a trading control and a data centre object, with a sync server
// process where an upload has to succeed. The fixture closes a loop: the control reaches the data
// centre through DataCentreSite, and the data centre's cloud-sync events come back to the control
// as bus records. The sending tests log in, open the customer-service window, fix its clock, click
// send and pump events until the progress window stops running. The password constant is planted
// in the account file and later searched for in the uploaded archive.
const char kReportPassword[] = "Demo#Pass-7731";

using basic::q;

// The data centre as the trading control sees it: its handle is the real data centre's.
class DataCentreSite : public platform::Dispatch {
public:
    explicit DataCentreSite(std::int64_t handle)
    {
        // The handle is captured by value, so the object keeps answering with the number it was
        // built with.
        addMethod(quonda::quondactrl::kGetHandle, 0, [handle](platform::Args) { return Variant(handle); });
    }
};

class ProblemReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ordaxistest::registerAuxStandIns();
        // A function-local static is initialised once per process, so the class is added once
        // although SetUp runs before each test.
        static const bool registered = platform::ClassTable::process().add(
            {quonda::CCloudsSyn::kClsid, u"Quonda.CloudsSyn.1", [] { return std::make_unique<quonda::CCloudsSyn>(); }});
        (void)registered;
        scratch = fs::path(std::getenv("TESSEL_TEST_SCRATCH"));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The registry file is named after the test and removed first, so settings written by
        // another test or an earlier run cannot change the defaults. The variable is set before
        // the control is made.
        const std::string registry = (scratch / ("registry-report-" + std::string(info->name()) + ".dat")).string();
        fs::remove(registry);
        setenv("TESSEL_REGISTRY_FILE", registry.c_str(), 1);
        ordaxistest::useEdition("");

        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        root = control->dataRoot();
        // Old order data and archives would blur the checks on what was packed and what was
        // deleted, so both go before the new files are written.
        fs::remove_all(root + "Order");
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().extension() == ".zip")
                fs::remove(entry.path());
        write("Order/Log/Routine/Sent/20160519-093000.log", "09:30:00 sent 2330 B 1 @ 101.5\n");
        // The account file lies one level below Order here, so leaving it out has to work in
        // sub-folders too.
        write("Order/QuickSym/MAccountData.dat", std::string("9800 A000777 ") + kReportPassword);
        fs::create_directories(root + "Order/SendData");

        // The host: every cloud-sync step of the data centre goes to the trading control as a
        // bus record, which relays it to its windows.
        sink.on(quonda::quondactrl::kOnCloudsSyn, [this](platform::Args a) {
            // The record and the event are locals passed by address, so they are valid only for
            // the length of this call. The step number is noted before the relay.
            platform::CloudSynRecord r{static_cast<std::uint16_t>(a[0].toInt64()), a[1].toInt64(), a[2].toUInt64()};
            steps.push_back(r.msg);
            platform::BusEvent e{platform::BUS_CLOUDSYN, sizeof r, &r};
            control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        });
        // TearDown needs the cookie to detach the sink from the data centre again.
        cookie = quote.advise(&sink);
        site = std::make_unique<DataCentreSite>(quote.GetHandle());
        // The control gets the object's address as a plain integer, so the site has to outlive the
        // control's use of it.
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(site.get())));
    }
    void TearDown() override
    {
        // Waiting after the kill leaves no server process behind when the next test starts its
        // own. Tests that never called startServer have no process here.
        server.kill();
        server.waitForFinished();
        // The control goes before the sink is detached and before the site is destroyed, since it
        // was handed the site's address.
        control.reset();
        quote.unadvise(cookie);
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // Missing parent folders are made first, because an output stream creates the file but not
        // its folders.
        fs::create_directories(fs::path(root + name).parent_path());
        std::ofstream(root + name, std::ios::binary) << bytes;
    }
    // Fills the kernel's state directly instead of going through a login: connected, with one
    // account. The default branch and id are the ones that reappear in the expected archive names,
    // as in "9800-tessel-A000777".
    void logIn(const char* branch = "9800", const char* id = "A000777")
    {
        ordaxis::TradeKernel& k = control->kernel();
        k.Connected = 1;
        ordaxis::tagSETACCOUNTEVENT* a = k.AccountList.Add();
        a->AccountType = 'S';
        a->BranchNo.Assign(branch);
        a->Account.Assign("1234567");
        a->Id.Assign(id);
    }
    // Starts the demo sync server and points the log-server settings at it.
    void startServer()
    {
        server.start(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + "/sync-sim",
                     {"--root", QString::fromStdString((scratch / "report-server").string())});
        // The server's first output line tells its port, so the settings cannot be written before
        // it arrives; the wait ends after ten seconds.
        ASSERT_TRUE(server.waitForReadyRead(10000));
        const QByteArray line = server.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("port "));
        KtRegistry link(u"Tessel\\Link");
        link.WriteString(u"LogHost", u"127.0.0.1");
        // Skips the five characters of "port ", so "port 40123" stores 40123.
        link.WriteWord(u"LogPort", static_cast<std::uint16_t>(line.mid(5).toUInt()));
    }
    DlgUser* open()
    {
        // The window comes back as an integer holding its address. A refused call gives 0, which
        // turns into a null pointer here.
        const std::int64_t window = control->call(ordaxis::ctrl::kDlgUserService).toInt64();
        return reinterpret_cast<DlgUser*>(static_cast<std::intptr_t>(window));
    }
    static void fixClock(DlgUser* dlg, std::int32_t date, std::int32_t time)
    {
        // A fixed clock makes the archive name predictable: 20160519 and 93000 give a name that
        // starts with "20160519-93000-".
        dlg->setServerClock([date, time] { return std::pair{date, time}; });
    }
    QStringList readBack(const fs::path& archive) { return ordaxistest::zipReadBack(archive, kReportPassword); }
    // Feeds one cloud-sync step to the control as the host does.
    void step(std::uint16_t msg, std::int64_t value)
    {
        // Steps fed this way bypass the data centre and the sink, so they do not appear in the
        // steps list.
        platform::CloudSynRecord r{msg, value, 0};
        platform::BusEvent e{platform::BUS_CLOUDSYN, sizeof r, &r};
        control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    void saveShot(QWidget* w, const char* name)
    {
        w->repaint();
        EXPECT_TRUE(w->grab().save(QString::fromStdString((scratch / name).string())));
    }

    fs::path scratch;
    std::string root;
    // Tests compare the number of recorded boxes before and after an action, and the text of the
    // last one.
    platform::MessageBoxRecorder boxes;
    quonda::CQuondaCtrl quote;
    platform::EventSinkMap sink;
    std::uint32_t cookie = 0;
    // Declared before the control, so that even without TearDown's reset it would be destroyed
    // after it.
    std::unique_ptr<DataCentreSite> site;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    // Step numbers raised by the data centre itself, in order of arrival.
    std::vector<int> steps;
    QProcess server;
};

TEST_F(ProblemReportTest, SettingsTakeTheirDefaultsWhenMissingOrTooLong)
{
    // SetUp removed this test's registry file, so nothing is stored yet and the defaults show
    // through.
    ordaxis::ReportLink link = ordaxis::ReportLink::read();
    EXPECT_EQ(link.comp, u"0001");
    EXPECT_EQ(link.soft, u"tessel");
    EXPECT_EQ(link.logPort, 1660);
    KtRegistry key(u"Tessel\\Link");
    key.WriteString(u"Comp", std::u16string(200, u'C'));   // 402 bytes with its terminator
    key.WriteString(u"Soft", std::u16string(199, u'S'));   // 400 bytes: the longest accepted
    key.WriteString(u"LogHost", u"logs.example.net");
    key.WriteWord(u"LogPort", 7001);
    link = ordaxis::ReportLink::read();
    // The text that is one character too long is not cut to fit; the default comes back whole.
    EXPECT_EQ(link.comp, u"0001");
    EXPECT_EQ(link.soft, std::u16string(199, u'S'));
    EXPECT_EQ(link.logHost, u"logs.example.net");
    EXPECT_EQ(link.logPort, 7001);
}

TEST_F(ProblemReportTest, ArchiveNamePartsNeverLeaveTheDataFolder)
{
    // In "../../etc" both dot pairs give two underscores and both slashes one, six in all before
    // "etc". The single dot in "1.5" stays, since only a dot that follows a dot is replaced.
    const struct {
        std::string part, expected;
    } cases[] = {{"9800", "9800"}, {"../../etc", "______etc"}, {"a/b\\c", "a_b_c"}, {"x\ny\x7f", "x_y_"},
                 {"", "_"},        {"1.5", "1.5"},            {"...", "___"}};
    for (const auto& c : cases)
        EXPECT_EQ(ordaxis::fileNamePart(c.part), c.expected) << c.part;
    // The branch "98/.." becomes "98___" and the id "..\A1" becomes "___A1", so the slash after
    // "/data" is the last separator in the path.
    const std::string path = ordaxis::reportArchivePath("/data/", 20160519, 93000, "98/..", "tessel", "..\\A1");
    EXPECT_EQ(path, "/data/20160519-93000-98___-tessel-___A1-aplog.zip");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path("/data"));
}

TEST_F(ProblemReportTest, RefusedBeforeLoginAndMadeOnceAfter)
{
    const std::size_t before = boxes.calls().size();
    // Without a login the call returns 0 and shows exactly one message box, with the control's
    // text 52.
    EXPECT_EQ(control->call(ordaxis::ctrl::kDlgUserService).toInt64(), 0);
    ASSERT_EQ(boxes.calls().size(), before + 1);
    EXPECT_EQ(boxes.calls().back().text, control->texts().GetText(52));
    logIn();
    DlgUser* dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->cloudsSyn(), nullptr);
    dlg->hide();
    // Opening again after hiding must give the same window, shown once more, not a second one.
    EXPECT_EQ(open(), dlg);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ProblemReportTest, SendPacksUploadsAndDeletesTheArchive)
{
    startServer();
    logIn();
    DlgUser* dlg = open();
    ASSERT_NE(dlg, nullptr);
    fixClock(dlg, 20160519, 93000);
    const QString headings = dlg->description()->toPlainText();
    EXPECT_EQ(headings, "Name:\nPhone:\nTime:\nQuestion:\n");
    saveShot(dlg, "customer_service.png");
    dlg->description()->setPlainText("Name: Ann\nQuestion: orders hang");
    // No events are pumped between this click and the checks below, so they prove what the click
    // does by itself, before packing has reported back.
    dlg->sendButton()->click();

    // The description was written, the window hidden and its headings put back.
    std::ifstream described(root + "Order/SendData/Question Report.txt", std::ios::binary);
    // The editor's single line feed is written to the file as carriage return and line feed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(described), {}), "Name: Ann\r\nQuestion: orders hang");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->description()->toPlainText(), headings);

    CDlgQuestionReport* report = dlg->report();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->archive(), root + "20160519-93000-9800-tessel-A000777-aplog.zip");
    EXPECT_EQ(report->status()->text(), q(report->text(CDlgQuestionReport::kTextPacking)));
    saveShot(report, "question_report_packing.png");

    // The packing result and the upload steps arrive through the event loop, so the test pumps it
    // until the report ends or 20 seconds pass.
    ASSERT_TRUE(ordaxistest::pumpUntil([&] { return !report->running(); }, 20000));
    EXPECT_EQ(report->status()->text(), q(report->text(CDlgQuestionReport::kTextDone)));
    EXPECT_TRUE(report->okButton()->isVisibleTo(report));
    EXPECT_FALSE(report->cancelButton()->isVisibleTo(report));
    EXPECT_GT(report->total(), 0u);
    // The bar's range is the upload's total, so its value can be the position without scaling.
    EXPECT_EQ(report->progress()->maximum(), static_cast<int>(report->total()));
    // The local archive is deleted once the upload has ended; the copy on the server is checked
    // next.
    EXPECT_FALSE(fs::exists(report->archive()));
    saveShot(report, "question_report_done.png");

    // What reached the server: the order folder under its own name, no password anywhere.
    const fs::path stored = scratch / "report-server/0001/tessel/A000777/logs/20160519-93000-9800-tessel-A000777-aplog.zip";
    // The server files the archive under company, software id, user id and "logs". "0001" and
    // "tessel" are the defaults, since this test stores neither setting.
    ASSERT_TRUE(fs::exists(stored));
    const QStringList entries = readBack(stored);
    EXPECT_TRUE(entries.contains("Order/Log/Routine/Sent/20160519-093000.log")) << entries.join(' ').toStdString();
    EXPECT_TRUE(entries.contains("Order/SendData/Question Report.txt"));
    EXPECT_FALSE(entries.contains("Order/QuickSym/MAccountData.dat"));
    // The last line of the read-back is the search result: "False" means that no entry contains
    // the planted password.
    EXPECT_EQ(entries.last(), "False");
}

TEST_F(ProblemReportTest, ProgressWindowFollowsTheCloudSyncSteps)
{
    // No server: the connection fails, which ends the report.
    KtRegistry(u"Tessel\\Link").WriteWord(u"LogPort", 1);
    logIn();
    DlgUser* dlg = open();
    fixClock(dlg, 20160519, 101500);
    dlg->sendButton()->click();
    CDlgQuestionReport* report = dlg->report();
    ASSERT_TRUE(ordaxistest::pumpUntil([&] { return !report->running(); }, 20000));

    // A second send while one runs is refused; afterwards a new window comes with the new time.
    fixClock(dlg, 20160519, 101501);
    dlg->sendButton()->click();
    CDlgQuestionReport* second = dlg->report();
    ASSERT_NE(second, nullptr);
    // The old pointer is compared but not followed, because a new send ends the life of the
    // previous progress window.
    EXPECT_NE(second, report);
    EXPECT_EQ(second->archive(), root + "20160519-101501-9800-tessel-A000777-aplog.zip");
    ASSERT_TRUE(second->running());
    const std::size_t before = boxes.calls().size();
    // Nothing was pumped since the second send, so it is still running. This click must show one
    // busy message and keep the same progress window.
    dlg->sendButton()->click();
    ASSERT_EQ(boxes.calls().size(), before + 1);
    EXPECT_EQ(boxes.calls().back().text, second->text(CDlgQuestionReport::kTextBusy));
    EXPECT_EQ(dlg->report(), second);
    // Lets the second report's own connection failure arrive first, so that its steps cannot mix
    // with the ones fed by hand below.
    ASSERT_TRUE(ordaxistest::pumpUntil([&] { return !second->running(); }, 20000));

    // The steps as the host relays them.
    write("report.zip", "zip");
    // Points the window at a file made by the test, so that its deletion can be observed.
    second->setArchive(root + "report.zip");
    // Step 8 carries the total size and switches the text to uploading.
    step(8, 4096);
    EXPECT_EQ(second->status()->text(), q(second->text(CDlgQuestionReport::kTextUploading)));
    EXPECT_EQ(second->total(), 4096u);
    EXPECT_FALSE(second->okButton()->isVisibleTo(second));
    // Step 9 carries the position reached, here 1024 of the 4096 announced by step 8.
    step(9, 1024);
    EXPECT_EQ(second->progress()->maximum(), 4096);
    EXPECT_EQ(second->progress()->value(), 1024);
    step(3, 77);   // not an upload step: nothing changes
    EXPECT_EQ(second->position(), 1024u);
    saveShot(second, "question_report_progress.png");
    step(10, 0);
    EXPECT_EQ(second->status()->text(), q(second->text(CDlgQuestionReport::kTextDone)));
    EXPECT_FALSE(fs::exists(root + "report.zip"));

    // Step 10 removed the file, so it is made again. The window still holds its path and must
    // delete it a second time.
    write("report.zip", "zip");
    second->show();
    // Step 15 means the cloud-sync object is busy: the window hides, and the message box carries
    // the text instead.
    step(15, 0);
    EXPECT_FALSE(fs::exists(root + "report.zip"));
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(boxes.calls().back().text, second->text(CDlgQuestionReport::kTextBusy));
}

TEST_F(ProblemReportTest, NothingIsUploadedWhenTheArchiveWasNotMade)
{
    logIn();
    DlgUser* dlg = open();
    fixClock(dlg, 20160519, 93000);
    fs::remove_all(root + "Order");   // nothing to pack
    // A plain file named Order cannot be listed as a folder, so packing fails instead of producing
    // an empty archive.
    write("Order", "");               // and a file where the folder was
    dlg->sendButton()->click();
    CDlgQuestionReport* report = dlg->report();
    ASSERT_TRUE(ordaxistest::pumpUntil([&] { return !report->running(); }));
    EXPECT_EQ(report->status()->text(), q(report->text(CDlgQuestionReport::kTextNotPacked)));
    // The failure is told twice, in the progress window and in a message box.
    EXPECT_EQ(boxes.calls().back().text, report->text(CDlgQuestionReport::kTextNotPacked));
    EXPECT_TRUE(std::find(steps.begin(), steps.end(), 1) == steps.end());   // no upload was opened
    fs::remove(root + "Order");
}

} // namespace
