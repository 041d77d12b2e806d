// The library as its hosts use it: loaded by file name, its exports resolved by name.

#include "logrell/logrell_api.h"

#include "testsupport.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace logrelltest;

namespace {

// One pointer for each export under test. The types come from the library's own header, so a call
// through a pointer has the signature that header declares.
struct Exports {
    PFN_KtSetLogPath SetLogPath;
    PFN_KtSetFileMode SetFileMode;
    PFN_KtConnectServer ConnectServer;
    PFN_KtWriteToLog WriteToLog;
    PFN_KtWriteToLog2 WriteToLog2;
    PFN_KtDisconnect Disconnect;
    PFN_KtSetAddLogCallBackFun SetAddLogCallBackFun;
    PFN_KtAddLogToCodeFun AddLogToCodeFun;
    PFN_KtAddLogToCodeFun_Path AddLogToCodeFun_Path;
    PFN_KtAddStringLast AddStringLast;
    PFN_KtAddStringLast_Path AddStringLast_Path;
    PFN_KtBindLogServer BindLogServer;
    PFN_KtSetCallBackLogServer SetCallBackLogServer;
    PFN_KtCloseLogServer CloseLogServer;
};

// Loads the library afresh for each test and resolves its exports before the body runs. A failed
// load is fatal and skips the body; a missing export is not, so each test first asserts that
// nothing has failed before it calls through a pointer.
class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment variable names the folder that holds the built library. Without it the
        // set-up stops here, with the handle still null.
        const char* bin = std::getenv("TESSEL_BIN_DIR");
        ASSERT_TRUE(bin);
        // RTLD_NOW makes unresolved function references fail at the load instead of at a first
        // call, and RTLD_LOCAL keeps the library's symbols from serving objects loaded later.
        handle = dlopen((std::string(bin) + "/libLogrell.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(handle) << dlerror();
        Resolve(&api.SetLogPath, "KtSetLogPath");
        Resolve(&api.SetFileMode, "KtSetFileMode");
        Resolve(&api.ConnectServer, "KtConnectServer");
        Resolve(&api.WriteToLog, "KtWriteToLog");
        Resolve(&api.WriteToLog2, "KtWriteToLog2");
        Resolve(&api.Disconnect, "KtDisconnect");
        Resolve(&api.SetAddLogCallBackFun, "KtSetAddLogCallBackFun");
        Resolve(&api.AddLogToCodeFun, "KtAddLogToCodeFun");
        Resolve(&api.AddLogToCodeFun_Path, "KtAddLogToCodeFun_Path");
        Resolve(&api.AddStringLast, "KtAddStringLast");
        Resolve(&api.AddStringLast_Path, "KtAddStringLast_Path");
        Resolve(&api.BindLogServer, "KtBindLogServer");
        Resolve(&api.SetCallBackLogServer, "KtSetCallBackLogServer");
        Resolve(&api.CloseLogServer, "KtCloseLogServer");
        folder = ScratchFolder();
    }
    void TearDown() override
    {
        // The handle is null when the set-up failed before or during the load.
        if (handle)
            dlclose(handle);
    }
    // The function type is deduced from the field passed in, so the cast always fits the field. A
    // missing name is a non-fatal failure, which lets one run list all of them.
    template <typename F>
    void Resolve(F* target, const char* name)
    {
        *target = reinterpret_cast<F>(dlsym(handle, name));
        EXPECT_TRUE(*target) << name;
    }
    // The log file of this thread today, below the folder given to KtSetLogPath.
    std::string TodaysFile() const
    {
        // The log folder is named after the running program, here the test binary, which the link
        // in /proc resolves to.
        const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char name[64];
        // The name is built from local date and kernel thread id, for example 20240105[1234].Log.
        // It holds only for the calling thread and the current day.
        std::snprintf(name, sizeof(name), "%04d%02d%02d[%u].Log", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, static_cast<unsigned>(gettid()));
        return folder + program + "-Log/" + name;
    }

    void* handle = nullptr;
    Exports api{};
    std::string folder;
};

// Binds to port 0 so that the system picks a port, reads the number back and closes the socket
// again. The exports resolved here include none that reports a server's port, so the test has to
// know the number before it binds.
uint16_t FreeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The tool callback is a plain function, so its reports are gathered in a global, which a test
// must clear before use.
std::vector<std::pair<std::string, int>> toolReports;
void ToolReport(const char* path, int count, uint32_t user)
{
    EXPECT_EQ(user, 9u);
    toolReports.emplace_back(std::filesystem::path(path).filename().string(), count);
}

TEST_F(LoadedLibrary, WritesDailyLogFilesThroughItsExports)
{
    ASSERT_FALSE(HasFailure());
    api.SetLogPath(folder.c_str());
    EXPECT_EQ(api.WriteToLog("%s=%d", "count", 42), 0);
    EXPECT_EQ(api.WriteToLog2("plain"), 0);
    const std::string file = ReadFile(TodaysFile());
    // Each line starts with a 10-character time stamp. "count=42" and its line end take 10 more,
    // so the second line starts at 20 and its text at 30. Only the length of the stamps is
    // compared, not the time in them.
    ASSERT_EQ(file.size(), std::string("[hh:mm:ss]count=42\r\n[hh:mm:ss]plain\r\n").size()) << file;
    EXPECT_EQ(file.substr(10, 10), "count=42\r\n");
    EXPECT_EQ(file.substr(30), "plain\r\n");
}

TEST_F(LoadedLibrary, RunsALogServerThatItsOwnLoggerFeeds)
{
    ASSERT_FALSE(HasFailure());
    RecordCollector collector;
    api.SetLogPath(folder.c_str());
    // The callback is set before the server starts, and the setter hands the same pointer back.
    EXPECT_EQ(api.SetCallBackLogServer(RecordCollector::Callback, 1), &RecordCollector::Callback);
    const uint16_t port = FreeLoopbackPort();
    ASSERT_TRUE(api.BindLogServer(port));
    // A second bind is refused while the server runs.
    EXPECT_FALSE(api.BindLogServer(port));
    ASSERT_EQ(api.ConnectServer("127.0.0.1", port), 0);
    for (int i = 0; i < 20; ++i)
        api.WriteToLog("message %d", i);
    // Records arrive in the order they were sent, so once the last message is there the earlier
    // ones are too.
    ASSERT_TRUE(collector.WaitForText("message 19"));
    std::vector<std::string> lines;
    for (const SeenRecord& r : collector.Records())
        if (r.type == kLogRecordLine)
            lines.push_back(r.text);
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i)], "message " + std::to_string(i));

    api.CloseLogServer();
    api.Disconnect();
    // With the link gone, the same export writes to the daily file again.
    api.WriteToLog2("back on file");
    EXPECT_NE(ReadFile(TodaysFile()).find("]back on file\r\n"), std::string::npos);
    // The collector is a local of this test, so the callback is cleared while it still exists and
    // before the library is unloaded.
    api.SetCallBackLogServer(nullptr, 0);
}

TEST_F(LoadedLibrary, SourceToolsReportEachFile)
{
    ASSERT_FALSE(HasFailure());
    toolReports.clear();
    EXPECT_EQ(api.SetAddLogCallBackFun(ToolReport, 9), &ToolReport);
    WriteFile(folder + "one.cpp", "void f() {}\nvoid g() {}\n");
    WriteFile(folder + "two.cpp", "int h() { return 0; }\n");
    // one.cpp takes numbers 1 and 2 and two.cpp number 3, so the search for "TRACE(3)" below can
    // match only in two.cpp.
    EXPECT_EQ(api.AddLogToCodeFun_Path((folder + "*.cpp").c_str(), false, "C++", 0, "TRACE(", ");"), 3);
    EXPECT_EQ(ReadFile(folder + "two.cpp"), "int h() {TRACE(3); return 0; }\n");
    const char* strings[] = {"TRACE(3)"};
    EXPECT_EQ(api.AddStringLast((folder + "two.cpp").c_str(), strings, 1, "/*x*/"), 1);
    EXPECT_EQ(ReadFile(folder + "two.cpp"), "int h() {TRACE(3)/*x*/; return 0; }\n");
    // Both tools report through the one callback: two entries from the path form, then one from
    // the string insertion.
    const std::vector<std::pair<std::string, int>> expected = {{"one.cpp", 2}, {"two.cpp", 1}, {"two.cpp", 1}};
    EXPECT_EQ(toolReports, expected);
    api.SetAddLogCallBackFun(nullptr, 0);
}

} // namespace
