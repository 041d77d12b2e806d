// The order library's files end to end against the demo order server: traffic logs and the
// reference downloads kept between starts.
#include "brokel/brokel.h"
#include "brokel/order_client.h"
#include "brokel/profile_file.h"
#include "demo_accounts.h"
#include "recorder.h"
#include "reference_feed.h"
#include "demo_order_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <filesystem>

namespace fs = std::filesystem;
using brokeltest::pumpUntil;
using brokeltest::Recorder;

namespace {

// Runs the order library through its MV_ functions against a demo order server on the local
// machine, with a fresh folder for each test. The fixture's start() goes from setting the path to
// a finished login, and the tests then wait, pumping the event loop, until the server has received
// a body or a file has reached its expected state. Three sources are compared: the bodies the
// server received, the events in the shared Recorder, and the files the library wrote. Because the
// Recorder and the library's client outlive a single start, each start clears the events and each
// test ends by closing the library. A last test covers the demo server's own refusal to run
// without heartbeats.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class Files : public ::testing::Test {
protected:
    // The event loop object has to exist before a test waits, since the waiting works by pumping
    // that loop.
    static void SetUpTestSuite() { brokeltest::ensureCoreApplication(); }

    void SetUp() override {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        folder = std::string(scratch ? scratch : "/tmp/brokel-files") + "/files/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        sim = startDemoOrderServer();
        port = sim->port();
    }

    void TearDown() override {
        // The library is closed while its server still exists, so the link is ended from the
        // client's side. This also runs after a failed assertion.
        MV_OrderClose();
        sim.reset();
    }

    // One start of the library: init, login by id, initial queries answered.
    void start(bool symbols = true) {
        // Events of an earlier start would satisfy the wait at the end of this function at once.
        Recorder::instance().clear();
        // Path, callbacks and the symbol switch are set before the init, which already works with
        // the folder and may report through the callbacks.
        MV_SetOrderPath(folder.c_str());
        Recorder::registerAll();
        MV_IsRevSymData(symbols ? 1 : 0);
        ASSERT_EQ(MV_OrderInit(), 0);
        ASSERT_EQ(MV_OrderLogin(0, "", std::string(ordersim::kDemoLoginId).c_str(), "demo1234", "127.0.0.1", port), 0);
        // The login call returns before the server has answered. The step of a main event is
        // recorded in a, and step 2 is the one the tests wait for.
        ASSERT_TRUE(pumpUntil([] {
            for (const auto& e : Recorder::instance().of("main"))
                if (e.a == 2) return true;
            return false;
        }));
    }

    // Searches all bodies since the server started, including those of an earlier start in the
    // same test. A wait after a restart therefore needs a prefix the first start cannot have sent.
    bool waitBody(const std::string& prefix) {
        return pumpUntil([&] {
            for (const auto& b : sim->receivedBodies())
                if (startsWith(b, prefix)) return true;
            return false;
        });
    }

    static std::vector<std::string> lines(const std::string& path) {
        std::string text;
        brokel::readWholeFile(path, text);
        std::vector<std::string> out;
        std::size_t pos = 0;
        while (pos < text.size()) {
            // Log lines end in two carriage returns and a line feed, three characters in all. A
            // last line without that ending is left out, so a log can be read while it is being
            // written.
            const std::size_t end = text.find("\r\r\n", pos);
            if (end == std::string::npos) break;
            out.push_back(text.substr(pos, end - pos));
            pos = end + 3;
        }
        return out;
    }

    std::string folder;
    std::unique_ptr<ordersim::OrderSimServer> sim;
    uint16_t port = 0;
};

} // namespace

TEST_F(Files, TrafficIsLoggedPerChannelWithoutTheSecret) {
    start();
    ASSERT_TRUE(waitBody("1=2;2=10;"));
    // The heartbeat is sent, and its echo awaited, before the logs are read; otherwise the checks
    // that heartbeats are missing from them would prove nothing.
    sim->sendHeartbeat();
    ASSERT_TRUE(waitBody("1=8;2=8;"));
    brokel::OrderClient* c = brokel::client();
    ASSERT_NE(c, nullptr);
    const std::string sentPath = c->routineLog().path(brokel::RoutineLog::kSent);
    ASSERT_TRUE(pumpUntil([&] { return lines(sentPath).size() >= 9; }));

    // The Sent log holds whole frames; the login's password is masked inside them.
    std::vector<std::string> sent;
    for (const auto& line : lines(sentPath)) {
        ASSERT_EQ(line.front(), '<');
        // Ten characters stand before the frame on each line. readFrame returns an empty text on
        // success, so the masked frame must still read as a valid one.
        const std::string frame = line.substr(10);
        brokel::wire::ReceivedFrame read;
        ASSERT_EQ(brokel::wire::readFrame(frame.data(), frame.size(), read), "") << frame;
        sent.push_back(read.body);
    }
    ASSERT_FALSE(sent.empty());
    // The eight characters of the password show up as eight asterisks in field 47, while the login
    // id stays readable.
    EXPECT_TRUE(startsWith(sent[0], "1=9;2=1;48= ;28=A123456789;47=********;")) << sent[0];
    for (const auto& body : sent) {
        EXPECT_EQ(body.find("demo1234"), std::string::npos);
        EXPECT_FALSE(startsWith(body, "1=8;2=8;")) << "heartbeat echoes are not logged";
    }

    // Received bodies are logged as parsed, heartbeats left out.
    const auto received = lines(c->routineLog().path(brokel::RoutineLog::kRecv));
    ASSERT_GE(received.size(), 4u);
    EXPECT_TRUE(startsWith(received[0].substr(10), "1=9;2=1;4=9A95;5=0012345;48=T;")) << received[0];
    for (const auto& line : received) EXPECT_EQ(line.find("1=8;2=8;"), std::string::npos) << line;
    for (const char* empty : {"Send", "Parser", "Error"})
        EXPECT_TRUE(fs::is_empty(folder + "Order/Log/Routine/" + empty)) << empty;
}

namespace {

// Keys are bare file names, so the two folders must not hold files of the same name. The iterator
// throws when a folder is missing, so this is called only after a start has created them.
std::map<std::string, std::string> referenceFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const char* sub : {"Order/Config", "Order/Symbols"})
        for (const auto& e : fs::directory_iterator(folder + sub)) {
            if (!e.is_regular_file()) continue;
            std::string bytes;
            brokel::readWholeFile(e.path().string(), bytes);
            files[e.path().filename().string()] = bytes;
        }
    return files;
}

} // namespace

TEST_F(Files, ReferenceDownloadsAreKeptAndTheNextStartAsksOnlyForNewer) {
    start();
    // The exchange states after the login ask for both markets' symbol tables.
    const std::string versions = folder + "Order/Config/Versions.ini";
    // Reads Versions.ini again on each poll. A serial appears there once its table is written, so
    // the file tells when the downloads have ended and been saved.
    const auto downloaded = [&] {
        brokel::ProfileFile file;
        file.load(versions);
        return file.get("ExchInfoSerialNo", "1") == ordersim::SymbolTableStamp() &&
               file.get("ExchInfoSerialNo", "2") == ordersim::SymbolTableStamp() &&
               file.get("FeedSerialNo", "FieldRefSN") == ordersim::kReferenceStamp &&
               file.get("LastDate", "FutTable") == std::to_string(ordersim::kClassDate);
    };
    ASSERT_TRUE(pumpUntil(downloaded, 15000));
    // The last query of the futures series; once it has arrived, the copy of the received bodies
    // taken next holds the earlier ones too.
    ASSERT_TRUE(waitBody("1=2;2=5;51=2;52=7;123=GZ;21=20030101;62=20030101000000;"));
    const auto first = sim->receivedBodies();
    const auto sentFirst = [&](const std::string& prefix) {
        return std::any_of(first.begin(), first.end(), [&](const std::string& b) { return startsWith(b, prefix); });
    };
    EXPECT_TRUE(sentFirst("1=2;2=25;62=20080101000000;"));
    EXPECT_TRUE(sentFirst("1=2;2=26;62=20080101000000;"));
    EXPECT_TRUE(sentFirst("1=2;2=4;51=2;58=0;123=GZ;"));
    EXPECT_TRUE(sentFirst("1=2;2=5;51=1;123=GZ;21=20030101;62=20030101000000;"));
    // Download notices: start and end of each table.
    for (int code : {256, 257, 258, 259, 260, 261, 262, 263, 264, 265})
        EXPECT_TRUE(Recorder::instance().has("active", code)) << code;

    // What the lookups read.
    ASSERT_NE(MV_GetOTypeString(1, 4), nullptr);
    EXPECT_STREQ(MV_GetOTypeString(1, 4), "L|M") << "the market's default row";
    EXPECT_STREQ(MV_GetFordtFieldRef("ROD"), "Fordt@ROD;Name@Rest of day;FieldRef@Auto:A|Manual:M|");
    ASSERT_NE(MV_GetSNORInfo(-1, "TXO"), nullptr);
    EXPECT_TRUE(startsWith(MV_GetSNORInfo(-1, "TXO"), "mExch@2;sExch@3;Symbol@TXO;Name@TXO;"));
    brokel::OrderClient* c = brokel::client();
    ASSERT_EQ(c->reference().symbols(1).size(), 13u);
    ASSERT_EQ(c->reference().symbols(2).size(), 7u);
    // The futures and options are the demo market's current months: the first future and the
    // options expire in the trading date's month, the third future two months on.
    const int date = ordersim::TradingDate(), year = date / 10000, month = date / 100 % 100;
    // Builds a code from head, month letter and last digit of the year. June 2024 gives F and 4,
    // so the near future is TXFF4.
    const auto code = [](const char* head, char letter, int y) { return head + std::string(1, letter) + std::to_string(y % 10); };
    const auto* nearFuture = c->reference().findSymbolRow(2, 65535, code("TXF", char('A' + month - 1), year));
    ASSERT_NE(nearFuture, nullptr);
    EXPECT_EQ(std::string(nearFuture->rec.Delivery), std::to_string(date / 100));
    // Two months on can cross the year: November gives 11 - 10 = 1, and the code below then takes
    // the next year's digit.
    const int third = month + 2 > 12 ? month - 10 : month + 2;
    const auto* farFuture = c->reference().findSymbolRow(2, 65535, code("TXF", char('A' + third - 1), month + 2 > 12 ? year + 1 : year));
    ASSERT_NE(farFuture, nullptr);
    // Put months count from M, so June is R. The expected name pads the month to two digits, as in
    // TXO06-17800Put.
    const auto* put = c->reference().findSymbolRow(2, 65535, code("TXO17800", char('M' + month - 1), year));
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(std::string(put->rec.Name), "TXO" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-17800Put");

    // Let the last saves finish, then start again.
    const auto allSaved = [&] {
        const auto files = referenceFiles(folder);
        for (const char* name : {"Versions.ini", "ExchCate.ini", "FieldRef.ini", "Relation.dat", "Exchange01.dat", "Exchange02.dat"})
            if (!files.count(name))
                return false;
        return true;
    };
    ASSERT_TRUE(pumpUntil(allSaved)) << "every reference file is saved";
    // The condition cannot come true, so this simply runs the event loop for 300 ms. A file may
    // exist while a later save of it is still due, and the copy taken next must be the final
    // state.
    brokeltest::pumpUntil([] { return false; }, 300);
    const auto saved = referenceFiles(folder);
    MV_OrderClose();
    // Counted after the close, so that nothing the first start sent is taken for a query of the
    // second.
    const std::size_t before = sim->receivedBodies().size();

    start();
    const std::string stamp = ordersim::SymbolTableStamp();
    // The first start asked from 20030101, so this prefix with the table's stamp can come only
    // from the second one.
    ASSERT_TRUE(waitBody("1=2;2=5;51=2;52=7;123=GZ;21=" + stamp.substr(0, 8) + ";62=" + stamp + ";"));
    const auto sent = [&](const std::string& prefix) {
        const auto bodies = sim->receivedBodies();
        return std::any_of(bodies.begin() + static_cast<std::ptrdiff_t>(before), bodies.end(),
                           [&](const std::string& b) { return startsWith(b, prefix); });
    };
    EXPECT_TRUE(pumpUntil([&] { return sent("1=2;2=26;62=20240102090000;"); }));
    EXPECT_TRUE(pumpUntil([&] { return sent("1=2;2=4;51=2;58=20240102;123=GZ;"); }));
    EXPECT_TRUE(pumpUntil([&] { return sent("1=2;2=5;51=1;123=GZ;21=" + stamp.substr(0, 8) + ";62=" + stamp + ";"); }));
    EXPECT_TRUE(pumpUntil([&] { return sent("1=2;2=14;62=0;"); })) << "merged tick sizes live in memory only";
    // An absence proves something only after the exchange's real query has been seen, which the
    // waits above ensure.
    EXPECT_FALSE(sent("1=2;2=5;51=1;123=GZ;21=20030101;"));
    // Fetched again, because the pointer taken before belongs to the client of the first start.
    c = brokel::client();
    EXPECT_EQ(c->reference().symbols(1).size(), 13u) << "reloaded from the files";
    EXPECT_EQ(referenceFiles(folder), saved) << "nothing newer: the files stay as they were";
}

TEST_F(Files, CompressedSymbolFileIsGzipAndItsRowsArrive) {
    start(true);
    // The ordinary download has to be over first; its rows and notices could otherwise be mistaken
    // for those of the compressed file.
    ASSERT_TRUE(pumpUntil([&] { return brokel::client()->reference().symbols(1).size() == 13u; }, 15000));
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("active", 257); }));
    brokeltest::pumpUntil([] { return false; }, 300);
    // From here on, the notices 256 and 257 can come only from the frames inside the compressed
    // file.
    Recorder::instance().clear();
    const std::string gzip = ordersim::symbolFileGzip(1);
    ASSERT_FALSE(gzip.empty());
    for (auto& body : ordersim::symbolFileBodies(gzip)) sim->sendBody(body);
    const std::string stored = folder + "Order/Symbols/zGZTemp.dat";
    // The file arrives in several bodies, so the stored copy is compared as a whole until the last
    // piece is in.
    ASSERT_TRUE(pumpUntil([&] {
        std::string bytes;
        return brokel::readWholeFile(stored, bytes) && bytes == gzip;
    }));
    // An independent tool unpacks the stored file, which shows that it is real gzip and not just
    // bytes the library itself can read. Error text goes into the output file, where the check of
    // its beginning would expose it.
    const std::string command = "zcat '" + stored + "' > '" + folder + "unzipped' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string unzipped;
    brokel::readWholeFile(folder + "unzipped", unzipped);
    EXPECT_TRUE(startsWith(unzipped, "8=FIX4.3,"));
    EXPECT_NE(unzipped.find(",10="), std::string::npos);
    // The frames inside were handled as replies: a symbol-table series of market 1 began and ended.
    ASSERT_TRUE(pumpUntil([] { return Recorder::instance().has("active", 257); }));
    EXPECT_TRUE(Recorder::instance().has("active", 256));
    // Still 13 rows: the repeated ones were matched to those in memory and not added a second
    // time.
    EXPECT_EQ(brokel::client()->reference().symbols(1).size(), 13u) << "the same rows, updated in place";
}

// A test's demo order server beats as a live one does: one that would stay silent, whose order
// link would end itself after 30 s, is refused where the test starts it.
TEST(DemoOrderServer, ASilentServerIsRefused) {
    // Both ways of starting the server are tried, with the plain interval and with an options
    // object, so neither can get past the check.
    for (const int heartbeatMs : {0, -1}) {
        EXPECT_THROW(startDemoOrderServer(heartbeatMs), std::invalid_argument) << heartbeatMs;
        EXPECT_THROW(startDemoOrderServer(demoOrderServerOptions(heartbeatMs)), std::invalid_argument) << heartbeatMs;
    }
    // One millisecond is the smallest whole interval above the refused values. The server is a
    // temporary and ends with this statement.
    EXPECT_NE(startDemoOrderServer(1)->port(), 0) << "a server that beats starts";
}
