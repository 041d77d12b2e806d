// The order library's files end to end against the demo order server: traffic logs and the
// reference downloads kept between starts.
#include "brokel/brokel.h"
#include "brokel/order_client.h"
#include "brokel/profile_file.h"
#include "demo_accounts.h"
#include "recorder.h"
#include "sim_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using brokeltest::pumpUntil;
using brokeltest::Recorder;

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class Files : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "files";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app = new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        folder = std::string(scratch ? scratch : "/tmp/brokel-files") + "/files/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        ordersim::SimOptions options;
        options.heartbeatMs = 0; // heartbeats only when a test sends one
        options.matchMs = 0;
        sim = std::make_unique<ordersim::OrderSimServer>(options);
        port = sim->start();
        ASSERT_NE(port, 0);
    }

    void TearDown() override {
        MV_OrderClose();
        sim.reset();
    }

    // One start of the library: init, login by id, initial queries answered.
    void start(bool symbols = true) {
        Recorder::instance().clear();
        MV_SetOrderPath(folder.c_str());
        Recorder::registerAll();
        MV_IsRevSymData(symbols ? 1 : 0);
        ASSERT_EQ(MV_OrderInit(), 0);
        ASSERT_EQ(MV_OrderLogin(0, "", std::string(ordersim::kDemoLoginId).c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(pumpUntil([] {
            for (const auto& e : Recorder::instance().of("main"))
                if (e.a == 2) return true;
            return false;
        }));
    }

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
            const std::size_t end = text.find("\r\r\n", pos);
            if (end == std::string::npos) break;
            out.push_back(text.substr(pos, end - pos));
            pos = end + 3;
        }
        return out;
    }

    static inline QCoreApplication* app = nullptr;
    std::string folder;
    std::unique_ptr<ordersim::OrderSimServer> sim;
    uint16_t port = 0;
};

} // namespace

TEST_F(Files, TrafficIsLoggedPerChannelWithoutTheSecret) {
    start();
    ASSERT_TRUE(waitBody("1=2;2=10;"));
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
        const std::string frame = line.substr(10);
        brokel::wire::ReceivedFrame read;
        ASSERT_EQ(brokel::wire::readFrame(frame.data(), frame.size(), read), "") << frame;
        sent.push_back(read.body);
    }
    ASSERT_FALSE(sent.empty());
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
