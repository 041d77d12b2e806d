// The ZIP writer: entries as named, read back by an outside reader (Python's zipfile), and no
// half-written archive when a file cannot be packed.
#include "platform/zip_writer.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Empties the folder left by an earlier run, so old archives cannot satisfy a check. Each test
// passes a name of its own, since the whole tree below it is removed.
fs::path scratchDir(const char* name)
{
    const char* root = std::getenv("TESSEL_TEST_SCRATCH");
    const fs::path dir = fs::path(root ? root : "/tmp") / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// "name size" per entry, from Python's zipfile, which also checks every entry's CRC.
QString outsideListing(const fs::path& archive)
{
    QProcess python;
    python.start("python3", {"-c", "import sys, zipfile\n"
                                   "z = zipfile.ZipFile(sys.argv[1])\n"
                                   "assert z.testzip() is None\n"
                                   "print('\\n'.join('%s %d' % (i.filename, len(z.read(i))) for i in z.infolist()))",
                             QString::fromStdString(archive.string())});
    // A failed assert in the script ends Python with a non-zero exit code, so a bad CRC shows up
    // in the check below.
    python.waitForFinished(20000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Trimming drops the newline that print adds at the end.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

TEST(ZipWriterTest, WritesFolderAndFileEntriesUnderTheirNames)
{
    const fs::path dir = scratchDir("zip_writer_entries");
    // 100000 + 3 bytes, nearly all the same letter: the listing must show 100003, while the packed
    // archive stays under 5000.
    std::ofstream(dir / "a.log", std::ios::binary) << std::string(100000, 'x') << "end";
    // An empty file with a name outside ASCII covers both the zero-length entry and the UTF-8
    // name.
    std::ofstream(dir / "日誌.txt", std::ios::binary) << "";

    platform::ZipWriter writer;
    ASSERT_TRUE(writer.create((dir / "out.zip").string()));
    EXPECT_TRUE(writer.addFolder("Order/Log"));
    EXPECT_TRUE(writer.addFile("Order/Log/a.log", (dir / "a.log").string()));
    EXPECT_TRUE(writer.addFile("Order/日誌.txt", (dir / "日誌.txt").string()));
    ASSERT_TRUE(writer.close()) << writer.error();

    // Entries are listed in the order they were added, and a folder's name ends in a slash.
    EXPECT_EQ(outsideListing(dir / "out.zip"), "Order/Log/ 0\nOrder/Log/a.log 100003\nOrder/日誌.txt 0");
    EXPECT_LT(fs::file_size(dir / "out.zip"), 5000u) << "entries are compressed";
}

TEST(ZipWriterTest, AFileThatCannotBeReadLeavesNoArchiveAndKeepsAnOldOne)
{
    const fs::path dir = scratchDir("zip_writer_failure");
    std::ofstream(dir / "old.zip", std::ios::binary) << "previous archive";

    platform::ZipWriter writer;
    ASSERT_TRUE(writer.create((dir / "old.zip").string()));
    const bool added = writer.addFile("gone.log", (dir / "gone.log").string());
    // The failure may be reported by addFile or only by close; either one will do.
    EXPECT_FALSE(added && writer.close());
    EXPECT_FALSE(writer.error().empty());
    EXPECT_EQ(slurp(dir / "old.zip"), "previous archive");

    platform::ZipWriter nowhere;
    EXPECT_FALSE(nowhere.addFolder("a")) << "nothing before create";
    // The result is not checked here: what counts is that close reports the failure and that the
    // missing folder is not created.
    nowhere.create((dir / "no-such-folder" / "x.zip").string());
    nowhere.addFolder("a");
    EXPECT_FALSE(nowhere.close());
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

} // namespace
