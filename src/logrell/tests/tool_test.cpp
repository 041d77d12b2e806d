// The command-line tool on a sample source file.

#include "testsupport.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace logrelltest;

namespace {

// Runs the tool with arguments (each quoted for the shell) and returns its exit status and output.
std::pair<int, std::string> RunTool(const std::vector<std::string>& args)
{
    std::string command = std::string(std::getenv("TESSEL_BIN_DIR")) + "/logrell-tool";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(LogTool, InsertsNumberedLogCallsIntoASampleSourceAndKeepsItsBackup)
{
    const std::string folder = ScratchFolder();
    const std::string sample = ReadFile(std::string(std::getenv("TESSEL_SOURCE_DIR"))
                                        + "/src/logrell/tests/data/sample_source.c");
    ASSERT_FALSE(sample.empty());
    WriteFile(folder + "sample.c", sample);

    const auto [status, output] = RunTool({"add-log", "C", "100", "KtWriteToLog(\"%d\", ", ");",
                                           folder + "*.c"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, folder + "sample.c: 3\ntotal: 3\n");

    const std::string edited = ReadFile(folder + "sample.c");
    // add and scale (a line comment before its brace) and main; not the struct, not the
    // function whose ")" is hidden by a block comment, not the nested blocks.
    EXPECT_NE(edited.find("static int add(int a, int b) {KtWriteToLog(\"%d\", 101);\n"), std::string::npos);
    EXPECT_NE(edited.find("int scale(int v) // doubles v {\n{KtWriteToLog(\"%d\", 102);\n"), std::string::npos);
    EXPECT_NE(edited.find("int main(void)\n{KtWriteToLog(\"%d\", 103);\n"), std::string::npos);
    EXPECT_EQ(edited.size(), sample.size() + 3 * std::string("KtWriteToLog(\"%d\", 101);").size());
    EXPECT_EQ(ReadFile(folder + "Bak-AddLogToCodeFun/sample.c"), sample);

    const auto [afterStatus, afterOutput] = RunTool({"add-after", "\n/* end */", folder + "sample.c",
                                                     "return", ";"});
    EXPECT_EQ(afterStatus, 0) << afterOutput;
    EXPECT_NE(ReadFile(folder + "sample.c").find("return 0;\n/* end */\n}"), std::string::npos);
    EXPECT_EQ(ReadFile(folder + "Bak-AddStringLast/sample.c"), edited);
}

TEST(LogTool, RefusesBadArguments)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"add-log", "C"}, {"add-log", "C", "many", "(", ")", "*.c"}, {"other", "x", "y"}}) {
        EXPECT_EQ(RunTool(args).first, 2);
    }
}

} // namespace
