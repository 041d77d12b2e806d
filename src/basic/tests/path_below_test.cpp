/*
 * Checks that stored relative paths and links cannot lead out of a root folder, and that files
 * written in a batch appear only when the batch is committed. pathBelow judges the text of a path
 * alone, while staysBelow looks at where existing folders really lead. StagedFiles takes new
 * contents through stage, puts them in place at commit, and drops what was not committed when it
 * is destroyed. The fixture gives each test its own folder tree on disk.
 */
#include "basic/path_below.h"
#include "basic/staged_files.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A root folder of files and, beside it, a folder outside that a planted link reaches.
class StagedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        // The test's name is part of the path, so tests do not share a tree.
        dir_ = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "staged" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing at the start also removes what an interrupted run left behind; the tree stays
        // on disk after the test.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "root/a");
        fs::create_directories(dir_ / "outside");
        // Ends in a slash because the tests append relative names to it directly.
        root_ = (dir_ / "root").string() + "/";
    }
    // A file that cannot be opened reads as an empty string, so the check on empty.dat asks for
    // its existence instead.
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Every file of the tree below dir_ whose name holds ".staged": what a run left behind.
    int leftovers() const
    {
        int n = 0;
        // The iterator does not follow folder links by default; the outside folder is still
        // searched because it lies under dir_ itself.
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            n += e.path().filename().string().find(".staged") != std::string::npos;
        return n;
    }
    fs::path dir_;
    std::string root_;
};

} // namespace

TEST(PathBelow, StoredRelativePathsStayBelowTheRoot)
{
    EXPECT_EQ(basic::pathBelow("/r/", u"Quote\\Config\\UserSeg2.dat"), "/r/Quote/Config/UserSeg2.dat");
    EXPECT_EQ(basic::pathBelow("/r/", u"Quote/Config/*.*"), "/r/Quote/Config/*.*");
    // Two dots matter only as a whole path component; inside a name they are ordinary characters.
    EXPECT_EQ(basic::pathBelow("/r/", u"a..b/x"), "/r/a..b/x");
    // Refused with an empty result: an empty path, a leading separator of either kind, a drive
    // letter, and paths that climb with a ".." component.
    for (const char16_t* bad : {u"", u"\\etc\\passwd", u"/etc/passwd", u"..\\..\\x", u"Quote\\..\\..\\x", u"..",
                                u"Quote/../../x", u"C:\\boot.ini", u"c:x"})
        EXPECT_EQ(basic::pathBelow("/r/", bad), "") << QString::fromUtf16(bad).toStdString();
}

TEST_F(StagedFilesTest, FoldersReachedThroughLinksMustStayBelowTheRoot)
{
    // One link leads out of the root and the other to a folder within it, so the answers below
    // depend on the destination and not on whether a link is involved.
    fs::create_symlink(dir_ / "outside", dir_ / "root/away");
    fs::create_symlink(dir_ / "root/a", dir_ / "root/near");
    EXPECT_TRUE(basic::staysBelow(root_, root_));
    EXPECT_TRUE(basic::staysBelow(root_, root_ + "a/"));
    EXPECT_TRUE(basic::staysBelow(root_, root_ + "near"));
    EXPECT_FALSE(basic::staysBelow(root_, root_ + "away/"));
    // A folder that does not exist is refused too.
    EXPECT_FALSE(basic::staysBelow(root_, root_ + "missing/"));
    EXPECT_FALSE(basic::staysBelow(root_, (dir_ / "outside").string()));
    // A sibling whose name starts like the root is not below it.
    fs::create_directories(dir_ / "rootx");
    // A bare prefix comparison would accept this one, since "rootx" begins with "root".
    EXPECT_FALSE(basic::staysBelow(root_, (dir_ / "rootx").string()));
}

TEST_F(StagedFilesTest, FilesAppearOnlyAtTheCommitAndLinksAreReplacedNotFollowed)
{
    write(dir_ / "root/a/old.dat", "old");
    write(dir_ / "outside/secret", "secret");
    fs::create_symlink(dir_ / "outside/secret", dir_ / "root/a/link.dat");
    fs::create_symlink(dir_ / "outside", dir_ / "root/away");
    {
        basic::StagedFiles files(root_);
        EXPECT_TRUE(files.stage(root_ + "a/old.dat", "new", 3));
        EXPECT_TRUE(files.stage(root_ + "a/link.dat", "mine", 4));
        EXPECT_TRUE(files.stage(root_ + "a/empty.dat", "", 0));
        // Refused at staging, since the folder is reached through the link that leads outside; the
        // missing folder below is refused as well and not created.
        EXPECT_FALSE(files.stage(root_ + "away/x.dat", "x", 1));
        EXPECT_FALSE(files.stage(root_ + "missing/x.dat", "x", 1));
        EXPECT_EQ(read(dir_ / "root/a/old.dat"), "old") << "nothing is in place before the commit";
        // commit returns the targets it could not put in place, so an empty list means that all
        // three landed.
        EXPECT_TRUE(files.commit().empty());
        EXPECT_EQ(files.size(), 0u);
    }
    EXPECT_EQ(read(dir_ / "root/a/old.dat"), "new");
    // The link itself gave way to a regular file, and the file it pointed to keeps its contents.
    EXPECT_FALSE(fs::is_symlink(dir_ / "root/a/link.dat"));
    EXPECT_EQ(read(dir_ / "root/a/link.dat"), "mine");
    EXPECT_EQ(read(dir_ / "outside/secret"), "secret");
    EXPECT_TRUE(fs::exists(dir_ / "root/a/empty.dat"));
    EXPECT_FALSE(fs::exists(dir_ / "outside/x.dat"));
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(StagedFilesTest, WhatIsNotCommittedLeavesTheOldFilesWholeAndNoTemporaries)
{
    write(dir_ / "root/a/keep.dat", "old");
    {
        basic::StagedFiles files(root_);
        EXPECT_TRUE(files.stage(root_ + "a/keep.dat", "new", 3));
        // The staged contents already exist on disk as one temporary file; leaving the block
        // without a commit removes it.
        EXPECT_EQ(leftovers(), 1);
    }
    EXPECT_EQ(read(dir_ / "root/a/keep.dat"), "old");
    EXPECT_EQ(leftovers(), 0);

    // A target that cannot be renamed into (a folder in its place) is named; the others land.
    fs::create_directories(dir_ / "root/a/taken/inner");
    basic::StagedFiles files(root_);
    // Staging succeeds because the folder in the way only matters at the rename, which cannot put
    // a file over a directory.
    EXPECT_TRUE(files.stage(root_ + "a/taken", "x", 1));
    EXPECT_TRUE(files.stage(root_ + "a/keep.dat", "new", 3));
    EXPECT_EQ(files.commit(), std::vector<std::string>{root_ + "a/taken"});
    EXPECT_EQ(read(dir_ / "root/a/keep.dat"), "new");
    // The StagedFiles object is still alive here, so commit itself has removed the temporary of
    // the target that failed.
    EXPECT_EQ(leftovers(), 0);
}
