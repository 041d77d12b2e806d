// Cloud sync through the demo sync server on loopback: uploads stored per company, software and
// user, downloads checked by their MD5 before they replace the caller's file.
#include "quondafixture.h"

#include "quonda/cloudsync/cloudssyn.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quonda;
using namespace quondatest;
using platform::Variant;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& content)
{
    std::ofstream(p, std::ios::binary) << content;
}

// Runs a CCloudsSyn against a sync-sim process and records the events it raises through the
// control's sink. A test calls start, then upload or download, pumps until the event it wants is
// seen, and compares the files on both sides.
class CloudSyncTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Each test gets a folder of its own name, emptied first, so files left by an earlier run
        // cannot satisfy a check.
        dir = fs::path(std::getenv("TESSEL_TEST_SCRATCH")) / ("cloud-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink.on(quondactrl::kOnCloudsSyn, [this](platform::Args a) {
            events.push_back(static_cast<int>(a[0].toInt64()));
            // Event 14 is the one whose further arguments are read: a number and the address of a
            // UTF-16 text, passed as an integer. The text is copied at once, so later checks do
            // not depend on that address.
            if (a[0].toInt64() == 14) {
                codes.push_back(a[1].toInt64());
                const auto* text = reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(a[2].toUInt64()));
                texts.push_back(text != nullptr ? std::u16string(text) : u"");
            }
        });
        // This has to follow the base SetUp, since it needs the control's handle.
        syn.put(cloudssyn::kOcxHandle, Variant(ctrl->GetHandle()));
    }
    void TearDown() override
    {
        server.kill();
        server.waitForFinished();
        ControlTest::TearDown();
    }

    // Starts sync-sim with these options and points the object at it.
    void start(const QStringList& options = {})
    {
        server.start(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + "/sync-sim",
                     QStringList{"--root", QString::fromStdString((dir / "server").string())} + options);
        ASSERT_TRUE(server.waitForReadyRead(10000));
        // The simulator's first line is "port N"; the number after those five characters is where
        // the object must connect.
        const QByteArray line = server.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("port "));
        syn.put(cloudssyn::kHostAddress, Variant(u"127.0.0.1"));
        syn.put(cloudssyn::kHostPort, Variant(static_cast<uint16_t>(line.mid(5).toUInt())));
    }
    bool saw(int msg) const { return std::find(events.begin(), events.end(), msg) != events.end(); }
    int count(int msg) const { return static_cast<int>(std::count(events.begin(), events.end(), msg)); }
    // The tests take state 255 as idle. They wait for it before the next transfer, because a busy
    // object refuses one with event 15.
    bool waitIdle() { return pump([&] { return syn.State() == 255; }); }

    std::u16string path(const char* name) const
    {
        const std::string p = (dir / name).string();
        // Widens byte by byte, which is right for ASCII paths only.
        return std::u16string(p.begin(), p.end());
    }
    void upload(const char* name)
    {
        // These three values become the server's folders: the file ends up as
        // server/0001/TSL/ann/config.
        syn.call(cloudssyn::kUpLoadFile, {Variant(u"0001"), Variant(u"TSL"), Variant(u"ann"), Variant(path(name))});
    }
    void download(const char* name)
    {
        syn.call(cloudssyn::kDownFile, {Variant(u"0001"), Variant(u"TSL"), Variant(u"ann"), Variant(path(name))});
    }

    fs::path dir;
    QProcess server;
    CCloudsSyn syn;
    std::vector<int> events;
    // codes and texts grow together, one entry per event 14. Clearing events does not clear them.
    std::vector<int64_t> codes;
    std::vector<std::u16string> texts;
};

TEST_F(CloudSyncTest, UploadAndDownloadRoundTripWithTheDigestChecked)
{
    start();
    std::string content;
    // The six characters include a zero byte, so content cut at a terminator would fail the
    // comparison below.
    for (int i = 0; i < 2500; ++i) content += static_cast<char>("a|)(\0z"[i % 6]);
    WriteFile(dir / "layout.cfg", content);
    upload("layout.cfg");
    ASSERT_TRUE(pump([&] { return saw(10); }));
    EXPECT_TRUE(waitIdle());
    // The first three events are checked by position; the later ones only by presence or number.
    EXPECT_EQ(events[0], 1);
    EXPECT_EQ(events[1], 5);
    EXPECT_EQ(events[2], 6);
    EXPECT_EQ(count(4097), 5); // first, 1023 + 1023 + 454 bytes, last
    EXPECT_EQ(count(9), 3);
    EXPECT_TRUE(saw(8) && saw(26));
    EXPECT_EQ(ReadFile(dir / "server/0001/TSL/ann/config"), content);

    // Event 26 is expected from the download too, so the upload's must be cleared away first.
    events.clear();
    WriteFile(dir / "mine.cfg", "old");
    download("mine.cfg");
    // Waiting for 27 and 4 as well ends the pump on a failed download, and the next check then
    // reports it.
    ASSERT_TRUE(pump([&] { return saw(3) || saw(27) || saw(4); }));
    EXPECT_TRUE(saw(3));
    EXPECT_TRUE(saw(11) && saw(12) && saw(13) && saw(26));
    EXPECT_EQ(ReadFile(dir / "mine.cfg"), content);
    EXPECT_FALSE(fs::exists(dir / "mine.cfg.part"));
    EXPECT_TRUE(waitIdle());
}

TEST_F(CloudSyncTest, DataFramesOf1023BytesAndLogFiles)
{
    start();
    // Two frames are always there, the first and the last. Between them go the data frames: none
    // for 0 bytes, one for 1023, two for 1024 (1023 + 1).
    for (const auto& [size, frames] : {std::pair{0, 2}, {1023, 3}, {1024, 4}}) {
        events.clear();
        WriteFile(dir / "app.log", std::string(static_cast<size_t>(size), 'x'));
        syn.call(cloudssyn::kUpLoadLogFile, {Variant(u"0001"), Variant(u"TSL"), Variant(u"ann"), Variant(path("app.log"))});
        ASSERT_TRUE(pump([&] { return saw(10); })) << size;
        EXPECT_EQ(count(4097), frames) << size;
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(fs::file_size(dir / "server/0001/TSL/ann/logs/app.log"), static_cast<uintmax_t>(size));
    }
}

// A download whose digest is wrong, missing, or whose data falls short of its size leaves the
// old file alone.
TEST_F(CloudSyncTest, DownloadsThatFailTheirCheckKeepTheOldFile)
{
    for (const QStringList& fault : {QStringList{"--md5", "wrong"}, QStringList{"--md5", "none"}, QStringList{"--short"}}) {
        // The fault is a command-line option, so each round needs a new server process. In the
        // first round none is running yet.
        server.kill();
        server.waitForFinished();
        start(fault);
        WriteFile(dir / "layout.cfg", "new settings");
        upload("layout.cfg");
        ASSERT_TRUE(pump([&] { return saw(10); }));
        ASSERT_TRUE(waitIdle());
        events.clear();
        WriteFile(dir / "mine.cfg", "old");
        download("mine.cfg");
        ASSERT_TRUE(pump([&] { return saw(3) || saw(27); })) << fault.join(' ').toStdString();
        EXPECT_TRUE(saw(27)) << fault.join(' ').toStdString();
        EXPECT_EQ(ReadFile(dir / "mine.cfg"), "old");
        ASSERT_TRUE(waitIdle());
    }
}

TEST_F(CloudSyncTest, ErrorsBusyObjectsAndMissingFiles)
{
    // A server that takes the link and never answers keeps the download going, so a second
    // transfer meanwhile is refused as busy (the demo server answers too fast to show this).
    {
        QTcpServer silent;
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
        syn.put(cloudssyn::kHostAddress, Variant(u"127.0.0.1"));
        syn.put(cloudssyn::kHostPort, Variant(static_cast<uint16_t>(silent.serverPort())));
        WriteFile(dir / "layout.cfg", "settings");
        download("mine.cfg");
        // The call has returned with the transfer still under way, which the busy check below
        // depends on.
        ASSERT_NE(syn.State(), 255);
        upload("layout.cfg");
        EXPECT_TRUE(saw(15));
        // The link must have arrived before it can be aborted; the abort is what ends the
        // download.
        silent.waitForNewConnection(1000);
        while (QTcpSocket* s = silent.nextPendingConnection()) s->abort();
        silent.close();
        ASSERT_TRUE(waitIdle()); // the download ends with the link
    }
    events.clear();

    start();
    download("mine.cfg"); // nothing stored yet
    ASSERT_TRUE(pump([&] { return saw(14); }));
    // codes was not cleared after the block above, so this also shows that no event 14 came from
    // there.
    EXPECT_EQ(codes, std::vector<int64_t>{2});
    EXPECT_EQ(texts, std::vector<std::u16string>{u"no configuration stored"});
    EXPECT_TRUE(waitIdle());
    EXPECT_FALSE(fs::exists(dir / "mine.cfg"));

    events.clear();
    upload("missing.cfg");
    // There is no pump before this check: the missing file is reported during the call, and no
    // other event comes with it.
    EXPECT_EQ(events, std::vector<int>{2});

    // Listening and closing again yields a port that was just free, so a connection to it should
    // be refused.
    QTcpServer refused;
    refused.listen(QHostAddress::LocalHost, 0);
    const uint16_t port = refused.serverPort();
    refused.close();
    syn.put(cloudssyn::kHostPort, Variant(port));
    events.clear();
    download("mine.cfg");
    // The served upload went from 5 to 6; a refused link gives 7 instead. Both events arrive
    // within the call, and the object is idle again at once.
    EXPECT_EQ(events, (std::vector<int>{5, 7}));
    EXPECT_EQ(syn.State(), 255);
}

} // namespace
