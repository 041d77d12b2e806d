/*
 * Checks the source insertion tools twice: as pure functions on strings in memory, then as file
 * tools working in a scratch folder. The string tests pin down which braces count as the start of
 * a function body and which offset a search sequence yields. The file tests share a fixture whose
 * callback records each report, so a test can compare the returned total, the changed file, its
 * backup and the report order. Several of them run a tool again on its own output, so later
 * expectations depend on the text and backups left by earlier calls.
 */
#include "logrell/codetools.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace logrelltest;
namespace fs = std::filesystem;

namespace {

TEST(InsertFunctionLogs, OnlyBracesOpeningAFunctionBodyGetANumberedCall)
{
    // Each row gives a source, the text expected after numbering from 0, and the number of
    // insertions. Rows with count 0 expect the source back unchanged.
    const struct {
        const char* source;
        const char* expected;
        int count;
    } cases[] = {
        {"int f(int a) {return a;}", "int f(int a) {LOG(1);return a;}", 1},
        {"int f() {}\nint g() {}", "int f() {LOG(1);}\nint g() {LOG(2);}", 2},
        // Class and namespace bodies, and everything nested in them.
        {"struct S { void g() {} };", "struct S { void g() {} };", 0},
        {"namespace n { void f() {} }", "namespace n { void f() {} }", 0},
        {"int S::g() const {}", "int S::g() const {}", 0},
        // A constructor whose initialiser list ends in ")".
        {"A::A() : x(1) {}", "A::A() : x(1) {LOG(1);}", 1},
        // Comments: braces in them do not count; a block comment's "*/" hides the ")", a line
        // comment does not.
        {"void f() // {\n{}", "void f() // {\n{LOG(1);}", 1},
        {"void f() /* c */ {}", "void f() /* c */ {}", 0},
        {"void f() /* ) { */ x;", "void f() /* ) { */ x;", 0},
        // String literals are scanned as code.
        {"s = \"(){\";", "s = \"(){LOG(1);\";", 1},
        // Nested blocks inside a body stay untouched.
        {"void f() { if (a) { b(); } }", "void f() {LOG(1); if (a) { b(); } }", 1},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        // The counter starts at -1, which no row expects, so a call that leaves it unwritten fails
        // even in the rows that expect 0.
        int count = -1;
        EXPECT_EQ(InsertFunctionLogs(c.source, 0, "LOG(", ");", &count), c.expected) << c.source;
        EXPECT_EQ(count, c.count) << c.source;
    }
    // The start value is the number before the first one used: from 10, the two bodies get 11 and
    // 12. Prefix and suffix are put around the number as they are.
    int count = 0;
    EXPECT_EQ(InsertFunctionLogs("f(){}g(){}", 10, "<", ">", &count), "f(){<11>}g(){<12>}");
}

// Gives each test its own folder and a list of the progress reports in the order they came.
class CodeToolFiles : public ::testing::Test {
protected:
    // The tests append file names directly to this string, so it has to end with a path separator.
    void SetUp() override { folder = ScratchFolder(); }
    // The callback captures the fixture by pointer and must not be used after the test ends. It
    // keeps only the file name, so expectations need not know the scratch path.
    CodeToolProgress Progress()
    {
        return [this](const char* path, int count) {
            seen.emplace_back(fs::path(path).filename().string(), count);
        };
    }

    std::string folder;
    std::vector<std::pair<std::string, int>> seen;
};

TEST_F(CodeToolFiles, InsertsIntoCodeFilesAndKeepsTheirBackup)
{
    const std::string path = folder + "f.cpp";
    const std::string original = "int f(int a) {return a;}";
    WriteFile(path, original);

    // A type name that is not accepted yields 0, and neither the file nor the report list is
    // touched.
    EXPECT_EQ(AddLogToCodeFun(path.c_str(), "cpp", 0, "LOG(", ");", Progress()), 0);
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_TRUE(seen.empty());

    // The lower-case "c++" is accepted, so the type is matched without regard to case.
    EXPECT_EQ(AddLogToCodeFun(path.c_str(), "c++", 0, "LOG(", ");", Progress()), 1);
    EXPECT_EQ(ReadFile(path), "int f(int a) {LOG(1);return a;}");
    const std::string backup = folder + "Bak-AddLogToCodeFun/f.cpp";
    EXPECT_EQ(ReadFile(backup), original);

    // A second run numbers again; the backup is now the first run's result.
    EXPECT_EQ(AddLogToCodeFun(path.c_str(), "C", 5, "LOG(", ");", Progress()), 1);
    // The new call goes directly after the brace, ahead of the one from the first run. From start
    // 5 it gets number 6, and the old LOG(1) is not renumbered.
    EXPECT_EQ(ReadFile(path), "int f(int a) {LOG(6);LOG(1);return a;}");
    EXPECT_EQ(ReadFile(backup), "int f(int a) {LOG(1);return a;}");

    // A wrong type leaves the file and its backup alone.
    EXPECT_EQ(AddLogToCodeFun(path.c_str(), "java", 0, "LOG(", ");", Progress()), 0);
    EXPECT_EQ(ReadFile(backup), "int f(int a) {LOG(1);return a;}");

    // A file that cannot be opened is reported with no insertions.
    EXPECT_EQ(AddLogToCodeFun((folder + "missing.cpp").c_str(), "C++", 0, "", "", Progress()), 0);
    // Five calls give three reports: the two with a refused type, "cpp" and "java", add none,
    // while the file that cannot be opened is reported with 0.
    const std::vector<std::pair<std::string, int>> expected = {
        {"f.cpp", 1}, {"f.cpp", 1}, {"missing.cpp", 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(CodeToolFiles, PathFormNumbersOnAcrossFilesAndSubFolders)
{
    fs::create_directory(folder + "sub");
    WriteFile(folder + "a.cpp", "void a1() {}\nvoid a2() {}\nvoid a3() {}\n");
    WriteFile(folder + "b.cpp", "void b1() {}\nvoid b2() {}\n");
    WriteFile(folder + "notes.txt", "void n() {}");
    WriteFile(folder + "sub/c.cpp", "void c1() {}\n");

    // The numbering carries on from file to file: a.cpp takes 11 to 13 and b.cpp 14 and 15, so the
    // total is 5. The result depends on a.cpp being handled before b.cpp.
    EXPECT_EQ(AddLogToCodeFunPath((folder + "*.cpp").c_str(), false, "C++", 10, "L(", ");", Progress()), 5);
    EXPECT_EQ(ReadFile(folder + "a.cpp"), "void a1() {L(11);}\nvoid a2() {L(12);}\nvoid a3() {L(13);}\n");
    EXPECT_EQ(ReadFile(folder + "b.cpp"), "void b1() {L(14);}\nvoid b2() {L(15);}\n");
    EXPECT_EQ(ReadFile(folder + "notes.txt"), "void n() {}");
    EXPECT_EQ(ReadFile(folder + "sub/c.cpp"), "void c1() {}\n");

    // With sub-folders: the sub-folder first, then this folder's files; the backup folder made
    // by the first run is not walked.
    seen.clear();
    // The total is 1 + 3 + 2 = 6. The backup folder now holds copies of a.cpp and b.cpp that match
    // the pattern as well; walking it would raise the total and change the copies.
    EXPECT_EQ(AddLogToCodeFunPath((folder + "*.cpp").c_str(), true, "C++", 0, "M(", ");", Progress()), 6);
    EXPECT_EQ(ReadFile(folder + "sub/c.cpp"), "void c1() {M(1);}\n");
    EXPECT_EQ(ReadFile(folder + "a.cpp"),
              "void a1() {M(2);L(11);}\nvoid a2() {M(3);L(12);}\nvoid a3() {M(4);L(13);}\n");
    // The second run has replaced the backup, which now shows a.cpp as it was just before that
    // run, with the first run's calls in it.
    EXPECT_EQ(ReadFile(folder + "Bak-AddLogToCodeFun/a.cpp"),
              "void a1() {L(11);}\nvoid a2() {L(12);}\nvoid a3() {L(13);}\n");
    const std::vector<std::pair<std::string, int>> expected = {{"c.cpp", 1}, {"a.cpp", 3}, {"b.cpp", 2}};
    EXPECT_EQ(seen, expected);
}

TEST(FindInsertionAfterLast, FollowsTheStringsFromTheLastFirstOne)
{
    const char* returnThenSemicolon[] = {"return", ";"};
    const std::string twice = "int f() { return x; }\nint g() { return y; }";
    // The search starts at the last "return", the one in g, and takes the first ";" after it. The
    // result is the offset just past that semicolon.
    EXPECT_EQ(FindInsertionAfterLast(twice, returnThenSemicolon, 2), twice.rfind(';') + 1);
    // The text is 9 characters long, so the offset equals its size and an insertion there is an
    // append.
    EXPECT_EQ(FindInsertionAfterLast("return x;", returnThenSemicolon, 2), 9u);
    // The semicolon stands before the last "return". Later strings are looked for only after the
    // first one, so the sequence is not found.
    EXPECT_EQ(FindInsertionAfterLast("x; return", returnThenSemicolon, 2), std::string::npos);
    const char* one[] = {"b"};
    // The last "b" is at offset 4, so the insertion point is 5.
    EXPECT_EQ(FindInsertionAfterLast("abcabc", one, 1), 5u);
    const char* empty[] = {""};
    EXPECT_EQ(FindInsertionAfterLast("abc", empty, 1), 3u);
    const char* pastTheEnd[] = {"", "c"};
    EXPECT_EQ(FindInsertionAfterLast("abc", pastTheEnd, 2), std::string::npos);
    // With a count of 0 there is nothing to search for, and the result is npos although the array
    // holds a string.
    EXPECT_EQ(FindInsertionAfterLast("abc", one, 0), std::string::npos);
}

TEST_F(CodeToolFiles, AddStringLastInsertsAfterTheLastSequenceAndBacksUp)
{
    const char* strings[] = {"return", ";"};
    const std::string path = folder + "g.c";
    const std::string original = "int f() { return 1; }\nint g() { return 2; }\n";
    WriteFile(path, original);
    EXPECT_EQ(AddStringLast(path.c_str(), strings, 2, " /*here*/", Progress()), 1);
    // Only the return statement of g gets the text; the one in f also matches the sequence but is
    // not the last.
    EXPECT_EQ(ReadFile(path), "int f() { return 1; }\nint g() { return 2; /*here*/ }\n");
    // Each tool has its own backup folder name, so a run of one does not overwrite the copies made
    // by the other.
    EXPECT_EQ(ReadFile(folder + "Bak-AddStringLast/g.c"), original);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"g.c", 1}}));

    // The last byte of the file: the text is appended.
    const std::string tail = folder + "t.c";
    WriteFile(tail, "return x;");
    EXPECT_EQ(AddStringLast(tail.c_str(), strings, 2, "!", Progress()), 1);
    EXPECT_EQ(ReadFile(tail), "return x;!");

    // A missing string: no change and no backup.
    const std::string none = folder + "n.c";
    WriteFile(none, "void f(void) {}");
    EXPECT_EQ(AddStringLast(none.c_str(), strings, 2, "!", Progress()), 0);
    EXPECT_EQ(ReadFile(none), "void f(void) {}");
    EXPECT_FALSE(fs::exists(folder + "Bak-AddStringLast/n.c"));
    // An empty sequence changes nothing and counts as 0, matching the npos result of the search.
    EXPECT_EQ(AddStringLast(none.c_str(), strings, 0, "!", Progress()), 0);

    // Three files match the pattern, but n.c has no "return", so only g.c and t.c are changed and
    // counted.
    EXPECT_EQ(AddStringLastPath((folder + "*.c").c_str(), false, strings, 2, "?", Progress()), 2);
    // The sequence still ends at the semicolon, so the new text lands before the "!" appended
    // earlier.
    EXPECT_EQ(ReadFile(tail), "return x;?!");
}

} // namespace
