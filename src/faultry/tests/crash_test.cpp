// End to end: a child program arms the handler and dies; the report it leaves is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// What is left of a finished child: how it ended and what it printed.
struct Outcome {
    int signal = 0;          // the signal that ended the child, 0 when it exited
    std::string stderrText;
};

// Gives each test its own folder tree with a program folder, an application-data folder and the
// child's output. Tests place helper scripts beside the program, call crash() and then inspect the
// files left behind.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const char* bin = std::getenv("TESSEL_BIN_DIR");
        // A fatal failure here makes gtest skip the test body, so the paths below are never built
        // from null.
        ASSERT_TRUE(scratch && bin);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(scratch) / "crash" / info->name();
        // Leftovers of an earlier run would shift the report numbers the tests expect.
        fs::remove_all(root_);
        // The program folder of the crashing program: a copy of it with its uploader beside it.
        programFolder_ = root_ / "program";
        fs::create_directories(programFolder_);
        // The name carries an extension on purpose: reports are named after the full
        // "crasher.bin", while the data folder uses the base name "crasher".
        program_ = programFolder_ / "crasher.bin";
        fs::copy_file(fs::path(bin) / "faultry_crasher", program_);
        shotLibrary_ = (fs::path(bin) / "libfaultry_test_shot.so").string();
        appData_ = root_ / "appdata";
        fs::create_directories(appData_);
    }

    void writeUploader()
    {
        // The script records its first argument and its working directory. It writes to a
        // temporary name and renames it, so once uploaded.txt exists its line is complete.
        fs::path script = programFolder_ / "Faultpost";
        std::ofstream(script) << "#!/bin/sh\necho \"$1|$PWD\" > \"" << (root_ / "uploaded.tmp").string()
                              << "\"\nmv \"" << (root_ / "uploaded.tmp").string() << "\" \"" << (root_ / "uploaded.txt").string() << "\"\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // Runs the program with the given arguments, waits for its end and returns the signal and the
    // stderr text. The child must die in a process of its own, as the signal would otherwise end
    // the test run.
    Outcome crash(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {program_.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of all, which must stay unchanged until the spawn; envp
        // depends on env in the same way.
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        // The child gets only these variables. XDG_DATA_HOME steers its reports into the test
        // folder, LANG fixes the language the report shows, and the sanitizer options leave
        // SIGSEGV and SIGABRT to the program's own handler.
        std::vector<std::string> env = {"XDG_DATA_HOME=" + appData_.string(), "PATH=/usr/bin:/bin",
                                        "ASAN_OPTIONS=handle_segv=0:handle_abort=0:detect_leaks=0", "LANG=zh_TW.UTF-8"};
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        fs::path errFile = root_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 goes to a file, truncated for each run, so a test that crashes twice sees
        // only the latest output.
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        Outcome out;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A normal exit gives 0, which no test here accepts: the handler has to let the original
        // signal end the process.
        out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        std::ifstream in(errFile);
        out.stderrText.assign(std::istreambuf_iterator<char>(in), {});
        return out;
    }

    // The expected reports folder. An empty defPath adds no level, and "Inst1" adds one.
    fs::path reports(const std::string& defPath = "") const
    {
        return appData_ / "Haldmere" / defPath / "crasher" / "ErrorManage";
    }

    // Sorted, since directory iteration has no fixed order; a missing folder counts as empty.
    std::vector<std::string> files(const fs::path& dir) const
    {
        std::vector<std::string> names;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The report as gunzip sees it.
    static std::string gunzip(const fs::path& file)
    {
        std::string cmd = "gzip -dc '" + file.string() + "'";
        std::FILE* p = ::popen(cmd.c_str(), "r");
        std::string text;
        char buf[4096];
        // A failed popen skips the loop and leaves rc at -1, which fails the check below. Reading
        // by length keeps the NUL at the end of the report in the text.
        for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        int rc = p ? ::pclose(p) : -1;
        EXPECT_EQ(rc, 0) << "gzip could not read " << file;
        return text;
    }

    // Polls every 10 ms, up to 3000 times, so it gives up after about 30 seconds. It is needed for
    // the uploader, which may still be running when the crashed process is gone.
    bool waitFor(const fs::path& file)
    {
        for (int i = 0; i < 3000 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(file);
    }

    fs::path root_, programFolder_, program_, appData_;
    std::string shotLibrary_;
};

} // namespace

TEST_F(CrashTest, SegfaultLeavesAGzipReportAndStartsTheUploader)
{
    writeUploader();
    // The arguments are the way to crash, DefPath ("-" for none), the uploader name, the
    // screenshot switch, the screenshot library and the detailed switch; a further one names a
    // signal to ignore.
    Outcome out = crash({"segv", "-", "Faultpost", "0", shotLibrary_, "0"});
    EXPECT_EQ(out.signal, SIGSEGV);

    ASSERT_EQ(files(reports()), std::vector<std::string>({"crasher.bin,gz,0000000000000000.KTE"}));
    std::string text = gunzip(reports() / "crasher.bin,gz,0000000000000000.KTE");
    ASSERT_FALSE(text.empty());
    // The compressed text includes its terminating NUL.
    EXPECT_EQ(text.back(), '\0');
    // rfind with position 0 matches only at the very start, so this checks that the report opens
    // with the program's path.
    EXPECT_EQ(text.rfind("PathName:\t" + program_.string() + "\r\n", 0), 0u);
    // SIGSEGV is 11, hence 0000000B.
    EXPECT_NE(text.find("Code:\t\t0000000B\r\n"), std::string::npos);
    EXPECT_NE(text.find("EXIF00:\t0000000000000010\r\n"), std::string::npos);   // the faulting address
    // 0404 hex is 1028, traditional Chinese, which follows from LANG=zh_TW in crash().
    EXPECT_NE(text.find("UserDefaultLangID:0404"), std::string::npos);
    EXPECT_NE(text.find("Screenshot:\tnone (not allowed by the user's setting)"), std::string::npos);

    // The uploader gets the data folder and runs in the program folder.
    ASSERT_TRUE(waitFor(root_ / "uploaded.txt"));
    std::ifstream in(root_ / "uploaded.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, (appData_ / "Haldmere" / "crasher").string() + "/|" + programFolder_.string());

    // Brief text on stderr when not detailed: the module lines only.
    EXPECT_NE(out.stderrText.find("PathName:\t"), std::string::npos);
    EXPECT_EQ(out.stderrText.find("EXIF00"), std::string::npos);
}

TEST_F(CrashTest, NextNumberAndScreenshotOnlyWhenAllowed)
{
    fs::create_directories(reports("Inst1"));
    // Numbers 0 and 1 are taken in advance, so the new report must get 2 and the old files must
    // stay.
    std::ofstream(reports("Inst1") / "crasher.bin,gz,0000000000000000.KTE") << "x";
    std::ofstream(reports("Inst1") / "crasher.bin,gz,0000000000000001.KTE") << "x";

    // DefPath is passed with a trailing backslash, which has to become a folder separator for the
    // files to land in reports("Inst1").
    Outcome out = crash({"segv", "Inst1\\", "Faultpost", "1", shotLibrary_, "1"});
    EXPECT_EQ(out.signal, SIGSEGV);
    // The picture shares the report's number, 2; "gz" sorts before "jpg".
    EXPECT_EQ(files(reports("Inst1")), std::vector<std::string>({"crasher.bin,gz,0000000000000000.KTE",
                                                                 "crasher.bin,gz,0000000000000001.KTE",
                                                                 "crasher.bin,gz,0000000000000002.KTE",
                                                                 "crasher.bin,jpg,0000000000000002.KTE"}));
    std::string text = gunzip(reports("Inst1") / "crasher.bin,gz,0000000000000002.KTE");
    EXPECT_NE(text.find("Screenshot:\tdesktop picture in the file of the same number"), std::string::npos);
    // A missing uploader is reported and changes nothing else.
    EXPECT_NE(out.stderrText.find("upload program \"" + (programFolder_ / "Faultpost").string() + "\" not found"), std::string::npos);
    // Detailed: the full text goes to stderr.
    EXPECT_NE(out.stderrText.find("EXIF00"), std::string::npos);
}

TEST_F(CrashTest, AbortAndRaisedSignalsAreReportedToo)
{
    const struct { const char* mode; int signal; } cases[] = {{"abort", SIGABRT}, {"fpe", SIGFPE}};
    for (const auto& c : cases) {
        // Cleared for each case, so the single file found below belongs to this crash.
        fs::remove_all(reports());
        Outcome out = crash({c.mode, "-", "Faultpost", "0", shotLibrary_, "0"});
        EXPECT_EQ(out.signal, c.signal) << c.mode;
        std::vector<std::string> names = files(reports());
        ASSERT_EQ(names.size(), 1u) << c.mode;
        std::string text = gunzip(reports() / names[0]);
        char code[32];
        // The code is the signal number in eight hex digits: SIGABRT, 6, gives 00000006 and
        // SIGFPE, 8, gives 00000008.
        std::snprintf(code, sizeof code, "Code:\t\t%08X\r\n", c.signal);
        EXPECT_NE(text.find(code), std::string::npos) << c.mode;
    }
}

TEST_F(CrashTest, TheHandlerWaitsForTheCrashDialog)
{
    // A stand-in for the dialog program that takes its time before it records its arguments.
    fs::path dialog = programFolder_ / "FaultryDialog";
    // The delay is what makes the test tell: a handler that did not wait would end the process
    // well before dialog.txt exists.
    std::ofstream(dialog) << "#!/bin/sh\nsleep 0.3\necho \"$1|$2|$3\" > '" << (root_ / "dialog.txt").string() << "'\n";
    fs::permissions(dialog, fs::perms::owner_all);
    Outcome out = crash({"segv", "-", "Faultpost", "0", shotLibrary_, "1"});
    EXPECT_EQ(out.signal, SIGSEGV);
    ASSERT_TRUE(fs::exists(root_ / "dialog.txt"));   // written before the process ended
    std::ifstream in(root_ / "dialog.txt");
    std::string line;
    std::getline(in, line);
    // The dialog gets the report file, the detailed flag and the program path, in the order its
    // main() reads them.
    EXPECT_EQ(line, (reports() / "crasher.bin,gz,0000000000000000.KTE").string() + "|1|" + program_.string());
}

TEST_F(CrashTest, IgnoredSignalAndUnsafeUploaderName)
{
    // An ignored signal ends the process without a report.
    Outcome out = crash({"segv", "-", "Faultpost", "0", shotLibrary_, "0", "11"});
    EXPECT_EQ(out.signal, SIGSEGV);
    EXPECT_TRUE(files(reports()).empty());

    // An uploader setting with a path is never started, even when that file exists.
    fs::path elsewhere = root_ / "elsewhere.sh";
    std::ofstream(elsewhere) << "#!/bin/sh\ntouch '" << (root_ / "started").string() << "'\n";
    fs::permissions(elsewhere, fs::perms::owner_all);
    out = crash({"segv", "-", elsewhere.string(), "0", shotLibrary_, "0"});
    EXPECT_EQ(out.signal, SIGSEGV);
    // Only the second crash left a report; a refused uploader does not prevent it.
    EXPECT_EQ(files(reports()).size(), 1u);
    // Time for a script started by mistake to leave its mark, as the uploader is not waited for.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(root_ / "started"));
    EXPECT_NE(out.stderrText.find("not found"), std::string::npos);
}
