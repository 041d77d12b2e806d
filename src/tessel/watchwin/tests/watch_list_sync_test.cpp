// The watch lists through the demo cloud-sync server: the download after a login with
// automatic sync, the upload of saved lists, and a server copy that is not newer.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/message_bus.h"
#include "tessel/frame/frame_texts.h"
#include "watch_list_files.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <filesystem>
#include <fstream>

using namespace tessel;
namespace fs = std::filesystem;

namespace {

// Each test gets its own sync server, run as a separate process over a folder below the test's
// root, so what is stored or uploaded can be checked directly on disk. The tests start the frame
// and log in themselves, because the registry, the server's copy and the local files have to be
// prepared at different points before the login.
class WatchListSyncTest : public MainFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "40"}; }

    void SetUp() override
    {
        MainFrameTest::SetUp();
        serverRoot = root_ / "sync-server";
        syncSim.start(QString::fromLocal8Bit(qgetenv("TESSEL_BIN_DIR")) + "/sync-sim",
                      {"--root", QString::fromStdString(serverRoot.string())});
        // The server prints its port on its first line; waiting for that line, for up to 10
        // seconds, gives the port and shows that the process has started.
        ASSERT_TRUE(syncSim.waitForReadyRead(10000));
        const QByteArray line = syncSim.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("port "));
        KtRegistry cloud(u"Tessel\\CloSyn\\");
        cloud.WriteString(u"HostAddress", u"127.0.0.1");
        // The number follows the five characters of "port ", so "port 40123" gives 40123.
        cloud.WriteWord(u"HostPort", static_cast<std::uint16_t>(line.mid(5).toUInt()));
        // Automatic sync is on for the user demo unless a test turns it off before its login.
        cloud.WriteByte(u"demo_AutoSyn", 1);
    }
    void TearDown() override
    {
        // The frame goes down while the server still runs; only then is the server killed and
        // waited for, so that no running process is left when the QProcess is destroyed.
        MainFrameTest::TearDown();
        syncSim.kill();
        syncSim.waitForFinished();
    }

    // The tests append relative paths such as "Quote/Config/demo.ucd" directly to this string, so
    // it has to end in a separator.
    std::string dataRoot() const { return app->paths().dataRoot; }
    fs::path serverConfig() const { return serverRoot / "DEMO" / "TESSEL" / "demo" / "config"; }
    fs::path localXml() const { return fs::path(dataRoot()) / "TESSEL_DEMO_demo.xml"; }
    fs::path downloadedXml() const { return fs::path(dataRoot()) / "Quote/DownLoad/TESSEL_DEMO_demo.xml"; }
    void storeOnServer(const std::string& xml)
    {
        fs::create_directories(serverConfig().parent_path());
        // Binary mode keeps the bytes as given, line ends included, so a later comparison with the
        // same text holds on every platform. Each temporary stream is closed at the end of its
        // statement, before anything reads the file.
        std::ofstream(serverConfig(), std::ios::binary) << xml;
        std::ofstream(serverConfig().parent_path() / "config.name", std::ios::binary) << "TESSEL_DEMO_demo.xml";
    }
    static std::string read(const fs::path& p)
    {
        // A file that can't be opened reads as an empty string, not as an error.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool sawBox(int text) const
    {
        // Only the first ten characters of the text are looked for, since a box may show the rest
        // with values filled in, such as the sync time.
        for (const auto& call : boxes.calls())
            if (call.text.find(QString::fromUtf16(frame->msgText().GetText(text)).left(10).toStdU16String()) != std::u16string::npos)
                return true;
        return false;
    }

    QProcess syncSim;
    fs::path serverRoot;
};

// The group names differ from the "Local" group the tests write on disk, so the name of group 0
// tells which lists are in use.
const char* const kServerLists =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Morvanta>\r\n"
    "\t<Profile Version=\"20261201090000\" GroupCount=\"2\">\r\n"
    "\t\t<UploadFrom Software=\"TESSEL\" Company=\"DEMO\" Account=\"\" LocaleID=\"1033\">Tessel</UploadFrom>\r\n"
    "\t\t<Group ID=\"Group01\" Name=\"Cloud\" Count=\"2\">\r\n"
    "\t\t\t<Stock mExch=\"1\" sExch=\"65535\" Symbol=\"1104\">x</Stock>\r\n"
    "\t\t\t<Stock mExch=\"1\" sExch=\"65535\" Symbol=\"1105\">y</Stock>\r\n"
    "\t\t</Group>\r\n"
    "\t\t<Group ID=\"Group02\" Name=\"Second\" Count=\"0\"/>\r\n"
    "\t</Profile>\r\n</Morvanta>\r\n";

} // namespace

TEST_F(WatchListSyncTest, ANewerServerCopyBecomesTheUsersListsAndTheDownloadIsDeleted)
{
    storeOnServer(kServerLists);
    ASSERT_TRUE(startFrame());
    // Writing needs the data root of the started application, and the lists must be there before
    // the login that reads them.
    writeWatchLists(app->paths().dataRoot, "demo", {{u"Local", {watchCommodity(u"1101")}}});
    std::ofstream(localXml()) << "left from a failed upload";
    ASSERT_TRUE(login());
    // The count is tested first because there may be no group 0 yet, and the name because the
    // local lists may be loaded before the server's replace them.
    ASSERT_TRUE(pump([this] { return watchLists()->watchUserCom().GroupCount() > 0 && watchLists()->watchUserCom().GroupName(0) == u"Cloud"; }));
    ASSERT_EQ(watchLists()->watchUserCom().Symbols(0).size(), 2u);
    EXPECT_EQ(watchLists()->watchUserCom().Symbols(0)[1].symbol(), u"1105");
    // The lists taken over were also written to the user's file, as the load below shows, so
    // nothing is left to save.
    EXPECT_FALSE(watchLists()->watchUserCom().Changed());
    UserCom saved;
    ASSERT_TRUE(saved.LoadFile(QString::fromStdString(dataRoot() + "Quote/Config/demo.ucd").toStdU16String()));
    EXPECT_EQ(saved.GroupName(0), u"Cloud");
    EXPECT_TRUE(sawBox(26)) << "the success text with the sync time";
    std::int64_t syncTime = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\CloSyn\\").ReadInt64(u"demo", syncTime));
    // The time kept under the user's name is that of the sync itself, not the Version in the
    // server's file; two minutes are allowed for a slow run.
    EXPECT_LE(std::llabs(syncTime - QDateTime::currentSecsSinceEpoch()), 120);
    EXPECT_FALSE(fs::exists(downloadedXml()));
    EXPECT_FALSE(fs::exists(localXml())) << "the local copy gives way to the server's";
}

TEST_F(WatchListSyncTest, SavedListsAreExportedAndUploadedAndTheFrameWaitsForTheServer)
{
    ASSERT_TRUE(startFrame());
    writeWatchLists(app->paths().dataRoot, "demo", {{u"Local", {watchCommodity(u"1101")}}});
    // The set-up turned automatic sync on; it has to be off before the login, so that the only
    // upload here is the one asked for below.
    KtRegistry(u"Tessel\\CloSyn\\").WriteByte(u"demo_AutoSyn", 0);
    ASSERT_TRUE(login());
    // Both are awaited since they arrive independently: the user's lists, and the data centre's
    // entry for 1102, the symbol added next.
    ASSERT_TRUE(pump([this] {
        std::int32_t index = 0;
        return watchLists()->watchUserCom().GroupCount() > 0 && frame->quote()->GetHInfo(1, 65535, u"1102", &index) != 0;
    })) << "the lists and the basics";
    const quonda::SymBaseW added = watchCommodity(u"1102");
    watchLists()->watchUserCom().AddSymbol(&added, 0, true);

    // Without automatic sync, type 20 only writes the file; type 23 uploads regardless.
    platform::BusEvent save{platform::BUS_USERCOMSAVED, 0, nullptr};
    app->sendBusEvent(&save, 0, nullptr);
    EXPECT_FALSE(fs::exists(serverConfig()));
    UserCom saved;
    ASSERT_TRUE(saved.LoadFile(QString::fromStdString(dataRoot() + "Quote/Config/demo.ucd").toStdU16String()));
    EXPECT_EQ(saved.Symbols(0).size(), 2u);

    // This one goes to group 1, so the first group still has its two symbols, 1101 and 1102, in
    // the uploaded file.
    watchLists()->watchUserCom().AddSymbol(&added, 1, true);
    platform::BusEvent upload{platform::BUS_USERCOMUPLOAD, 0, nullptr};
    app->sendBusEvent(&upload, 0, nullptr);
    // The send returns only once the server has answered.
    EXPECT_FALSE(watchLists()->syncBusy());
    ASSERT_TRUE(fs::exists(serverConfig()));
    const std::string stored = read(serverConfig());
    EXPECT_NE(stored.find("<Group ID=\"Group01\" Name=\"Local\" Count=\"2\">"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Symbol=\"1102\""), std::string::npos);
    EXPECT_FALSE(fs::exists(localXml())) << "an uploaded file is removed";
}

TEST_F(WatchListSyncTest, AServerCopyNotNewerThanTheLastSyncIsNotAppliedAndTheLocalListsGoUp)
{
    storeOnServer(kServerLists);
    // The last sync is set 86400 seconds, one day, ahead of the clock, so a server copy stored
    // just now is older than it.
    KtRegistry(u"Tessel\\CloSyn\\").WriteInt64(u"demo", QDateTime::currentSecsSinceEpoch() + 86400);
    ASSERT_TRUE(startFrame());
    writeWatchLists(app->paths().dataRoot, "demo", {{u"Local", {watchCommodity(u"1101")}}});
    // This file has no groups, unlike anything exported from the local lists, so finding exactly
    // these bytes on the server proves that the waiting file itself was sent.
    const std::string pending = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Morvanta/>\r\n";
    std::ofstream(localXml(), std::ios::binary) << pending;
    ASSERT_TRUE(login());
    ASSERT_TRUE(pump([this] { return !fs::exists(downloadedXml()) && watchLists()->watchUserCom().GroupCount() > 0; }));
    // Some more time passes before the check, so that a late replacement of the lists would still
    // be noticed.
    advance(100);
    EXPECT_EQ(watchLists()->watchUserCom().GroupName(0), u"Local");
    // The upload is first only put off; the time advanced next lets it begin, and the server's
    // file is then watched until it no longer holds the old copy.
    ASSERT_TRUE(pump([this] { return watchLists()->uploadWaiting(); }));
    advance(2000);
    ASSERT_TRUE(pump([this] { return read(serverConfig()) != kServerLists; }));
    EXPECT_EQ(read(serverConfig()), pending);
    EXPECT_EQ(watchLists()->watchUserCom().GroupName(0), u"Local");
    EXPECT_FALSE(fs::exists(downloadedXml()));
}
