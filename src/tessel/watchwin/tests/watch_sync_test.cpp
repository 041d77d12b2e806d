// The editor's cloud-sync switch and its results in the real frame: the agreement before the
// first automatic sync (Disagree keeps it off, Agree stores the consent and the switch), the
// question that follows, the manual sync's choice between upload and download, and the report
// of each result code.
#include "watch_fixture.h"

#include "basic/ktregistry.h"
#include "bus_recorder.h"
#include "platform/cloudsyn_record.h"
#include "platform/messagebox.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/dlg_treaty.h"
#include "tessel/watchwin/dlg_user_com.h"
#include "tessel/watchwin/watch_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace tessel;

namespace {

class WatchSyncTest : public WatchWinTest {
protected:
    // Answers the questions by their text; every box is kept.
    void answer(std::map<std::u16string, int> answers)
    {
        asked.clear();
        platform::setMessageBoxHook([this, answers](const platform::MessageBoxCall& call) {
            asked.push_back(call);
            const auto it = answers.find(call.text);
            return it == answers.end() ? platform::IDOK : it->second;
        });
    }
    void TearDown() override
    {
        platform::setMessageBoxHook(nullptr);
        WatchWinTest::TearDown();
    }
    // Ends the agreement, once it shows, with its button `id` (1 Agree, 2 Disagree); the page
    // is photographed first. Returns whether it showed.
    void onTreaty(const char* button, bool* shown, const QString& shot = {})
    {
        auto* poll = new QTimer(frame.data());   // one that never matched goes with the frame
        QObject::connect(poll, &QTimer::timeout, [poll, button, shown, shot] {
            auto* treaty = dynamic_cast<Dlg_Treaty*>(QApplication::activeModalWidget());
            if (!treaty)
                return;
            *shown = treaty->textBox()->toPlainText().startsWith("Profile Data Synchronization Agreement");
            if (!shot.isEmpty())
                WatchWinTest::shoot(treaty, shot);
            treaty->findChild<QPushButton*>(button)->click();
            poll->deleteLater();
        });
        poll->start(10);
    }
    static std::uint8_t stored(const std::u16string& name)
    {
        std::uint8_t value = 0xFF;
        KtRegistry(u"Tessel\\CloSyn\\").ReadByte(name, value);
        return value;
    }
    std::vector<std::int32_t> requests(const BusRecorder& bus) const
    {
        std::vector<std::int32_t> out;
        for (const BusRecorder::Seen& s : bus.seen)
            if (s.event.Type == platform::BUS_USERCOMSAVED || s.event.Type == platform::BUS_USERCOMDOWNLOAD ||
                s.event.Type == platform::BUS_USERCOMUPLOAD)
                out.push_back(s.event.Type);
        return out;
    }

    std::vector<platform::MessageBoxCall> asked;
};

TEST_F(WatchSyncTest, TheAgreementComesBeforeTheFirstAutomaticSync)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    KtRegistry(u"Tessel\\CloSyn\\").WriteByte(u"demo_AutoSyn", 0);
    Dlg_UserCom dlg(*app, frame);
    dlg.show();
    const std::u16string syncNow = dlg.texts().GetText(kUcSyncNow), changed = dlg.texts().GetText(kUcChangedAsk);
    BusRecorder bus;
    app->addHWnd(bus.handle());

    // Disagree: the box goes off again and the switch is stored off.
    bool shown = false;
    onTreaty("2", &shown, "sync_agreement_en.png");
    dlg.autoSyncBox()->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dlg.autoSyncBox()->isChecked());
    EXPECT_EQ(stored(u"demo_AutoSyn"), 0);
    EXPECT_FALSE(watchLists()->watchAutoSync());

    // Agree: consent and switch stored; "Activate now?" answered No asks for nothing.
    answer({{syncNow, platform::IDNO}});
    shown = false;
    onTreaty("1", &shown);
    dlg.autoSyncBox()->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dlg.autoSyncBox()->isChecked());
    EXPECT_EQ(stored(u"demo_yes"), 1);
    EXPECT_EQ(stored(u"demo_AutoSyn"), 1);
    EXPECT_TRUE(watchLists()->watchAutoSync());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, syncNow);
    EXPECT_TRUE(requests(bus).empty());

    // Off, then on again without the agreement: Yes downloads unchanged lists...
    dlg.autoSyncBox()->click();
    EXPECT_EQ(stored(u"demo_AutoSyn"), 0);
    EXPECT_FALSE(watchLists()->watchAutoSync());
    answer({{syncNow, platform::IDYES}});
    shown = false;
    onTreaty("1", &shown);
    dlg.autoSyncBox()->click();
    EXPECT_FALSE(shown) << "agreed before";
    EXPECT_EQ(requests(bus), std::vector<std::int32_t>({platform::BUS_USERCOMDOWNLOAD}));

    // ...and changed lists are saved (and so uploaded) when the second question says Yes.
    dlg.autoSyncBox()->click();
    const quonda::SymBaseW added = stock(1201);
    watchLists()->watchUserCom().AddSymbol(&added, 0, true);
    bus.seen.clear();
    answer({{syncNow, platform::IDYES}, {changed, platform::IDYES}});
    dlg.autoSyncBox()->click();
    EXPECT_EQ(requests(bus), std::vector<std::int32_t>({platform::BUS_USERCOMSAVED}));

    // The manual sync: upload changed lists, download otherwise. (The save above wrote them.)
    EXPECT_FALSE(watchLists()->watchUserCom().Changed());
    const quonda::SymBaseW another = stock(1202);
    watchLists()->watchUserCom().AddSymbol(&another, 0, true);
    bus.seen.clear();
    dlg.OnManualSync();
    watchLists()->watchUserCom().ClearChanged();
    dlg.OnManualSync();
    EXPECT_EQ(requests(bus), std::vector<std::int32_t>({platform::BUS_USERCOMUPLOAD, platform::BUS_USERCOMDOWNLOAD}));
    app->delHWnd(bus.handle());
}

TEST_F(WatchSyncTest, EachResultCodeHasItsReport)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    Dlg_UserCom dlg(*app, frame);
    dlg.show();
    KtLangText& t = dlg.texts();
    const std::u16string serverText = u"The server says no";
    const struct {
        std::uint16_t code;
        std::int64_t data;
        std::u16string text;
        unsigned icon;
    } cases[] = {{3, 0, t.GetText(kUcUpToDate), 0},
                 {7, 0, t.GetText(kUcConnectFailed), platform::MB_ICONERROR},
                 {10, 0, t.GetText(kUcSyncFailed), platform::MB_ICONERROR},
                 {10, 1, t.GetText(kUcSyncDone), 0},
                 {2, 0, t.GetText(kUcSyncFailed), platform::MB_ICONERROR},
                 {14, 0, serverText, platform::MB_ICONERROR},
                 {15, 0, t.GetText(kUcServerBusy), platform::MB_ICONERROR},
                 {27, 0, t.GetText(kUcSyncCheckFailed), platform::MB_ICONERROR}};
    for (const auto& c : cases) {
        answer({});
        platform::CloudSynRecord r{c.code, c.data, c.code == 14 ? static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(serverText.c_str())) : 0};
        platform::BusEvent event{platform::BUS_CLOUDSYN, sizeof r, &r};
        platform::sendMessage(dlg.busWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
        ASSERT_EQ(asked.size(), 1u) << c.code;
        EXPECT_EQ(asked[0].text, c.text) << c.code;
        EXPECT_EQ(asked[0].type & 0xF0u, c.icon) << c.code;
    }
}

// Two installations of the program for one user, both pointed at the demo cloud-sync server.
class TwoInstallationsTest : public WatchSyncTest {
protected:
    void SetUp() override
    {
        WatchSyncTest::SetUp();
        if (HasFatalFailure())
            return;
        syncSim.start(QString::fromLocal8Bit(qgetenv("TESSEL_BIN_DIR")) + "/sync-sim",
                      {"--root", QString::fromStdString((root_ / "sync-server").string())});
        ASSERT_TRUE(syncSim.waitForReadyRead(10000));
        const QByteArray line = syncSim.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("port "));
        syncPort = static_cast<std::uint16_t>(line.mid(5).toUInt());
        pointAtSyncServer();
    }
    void TearDown() override
    {
        WatchSyncTest::TearDown();
        syncSim.kill();
        syncSim.waitForFinished();
    }
    // The sync server, the agreement accepted, no automatic sync.
    void pointAtSyncServer()
    {
        KtRegistry cloud(u"Tessel\\CloSyn\\");
        cloud.WriteString(u"HostAddress", u"127.0.0.1");
        cloud.WriteWord(u"HostPort", syncPort);
        cloud.WriteByte(u"demo_yes", 1);
        cloud.WriteByte(u"demo_AutoSyn", 0);
    }
    // Ends the program and moves to a second installation: its own program folder, user data
    // and settings store, the same quote and sync servers.
    void moveToSecondInstallation()
    {
        namespace fs = std::filesystem;
        closeFrame();
        delete frame.data();
        app.reset();
        const fs::path second = root_ / "second";
        fs::create_directories(second / "program");
        fs::create_directories(second / "data");
        const fs::path bin = std::getenv("TESSEL_BIN_DIR");
        for (const char* lib : {"libWardex.so", "libLogrell.so", "libLinora.so"})
            fs::create_symlink(bin / lib, second / "program" / lib);
        std::ofstream(second / "program" / "Config.ini") << "[Registry]\r\nDefPath=Demo\\\r\n";
        ::setenv("TESSEL_REGISTRY_FILE", (second / "registry.dat").c_str(), 1);
        ::setenv("TESSEL_PROGRAM_DIR", (second / "program").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (second / "data").c_str(), 1);
        sim.writeTerminalSettings();
        pointAtSyncServer();
    }

    QProcess syncSim;
    std::uint16_t syncPort = 0;
};

TEST_F(TwoInstallationsTest, ListsEditedInOneInstallationAppearInTheOtherAfterItsSync)
{
    ASSERT_TRUE(startWith({{u"Tech", codes(1101, 2)}}));
    {
        Dlg_UserCom dlg(*app, frame);
        dlg.show();
        dlg.searchEdit()->setText("1301");
        ASSERT_GE(dlg.commodityList()->topLevelItemCount(), 1);
        ASSERT_EQ(dlg.commodityList()->topLevelItem(0)->text(0), QStringLiteral("1301"));
        dlg.AddSelected();
        dlg.Rename();
        dlg.nameEdit()->setText("Shared");
        dlg.Rename();
        ASSERT_EQ(symbols(watchLists()->watchUserCom(), 0), QStringList({"1301", "1101", "1102"}));
        dlg.OnManualSync();   // changed: up to the server, which has answered when this returns
    }
    const QStringList edited = symbols(watchLists()->watchUserCom(), 0);

    moveToSecondInstallation();
    ASSERT_TRUE(startWith({{u"Old", codes(1105, 1)}}));
    ASSERT_EQ(watchLists()->watchUserCom().GroupName(0), u"Old");
    Dlg_UserCom dlg(*app, frame);
    dlg.show();
    dlg.OnManualSync();   // unchanged: down from the server
    ASSERT_TRUE(pump([this] { return watchLists()->watchUserCom().GroupCount() > 0 && watchLists()->watchUserCom().GroupName(0) == u"Shared"; }));
    EXPECT_EQ(symbols(watchLists()->watchUserCom(), 0), edited);
    UserCom saved;
    ASSERT_TRUE(saved.LoadFile(QString::fromStdString(app->paths().dataRoot + "Quote/Config/demo.ucd").toStdU16String()));
    EXPECT_EQ(saved.GroupName(0), u"Shared");
    EXPECT_EQ(symbols(saved, 0), edited);
}

} // namespace
