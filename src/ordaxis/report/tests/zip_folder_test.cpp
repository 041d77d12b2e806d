// Packing the order data folder: entry names from the folder's own name on, read back by
// Python's zipfile, and the multi-account file with its passwords never packed.
#include "ordaxis/report/zip_folder.h"

#include "ordaxis/report/tests/zip_read_back.h"


#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Checks ZipFolder against real folders by reading the archives back with an outside reader. SetUp
// builds a fresh tree with a log, a description, an empty folder and an account file holding the
// password constant. The read-back searches the packed contents for that constant, so a leak shows
// up even under another entry name.
const char kPassword[] = "Demo#Pass-7731";

class ZipFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        // Works without the scratch variable too, falling back to /tmp.
        root = fs::path(scratch ? scratch : "/tmp") / "zip_folder";
        fs::remove_all(root);
        write("Order/Log/Routine/Sent/20160519-093000.log", "09:30:00 sent 2330 B 1 @ 101.5\n");
        write("Order/SendData/Question Report.txt", "Name:\r\nPhone:\r\n");
        write("Order/MAccountData.dat", std::string("9800 A000777 ") + kPassword);
        // An empty folder, to show that it still gets an entry.
        fs::create_directories(root / "Order/Record");
    }
    void write(const std::string& name, const std::string& bytes)
    {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    QStringList readBack(const fs::path& archive) { return ordaxistest::zipReadBack(archive, kPassword); }
    fs::path root;
};

TEST_F(ZipFolderTest, PacksTheOrderFolderUnderItsOwnNameWithoutTheAccountFile)
{
    // The archive lies beside Order, not in it, so it cannot be packed into itself.
    const fs::path archive = root / "20160519-93000-9800-tessel-A000777-aplog.zip";
    ASSERT_EQ(ordaxis::ZipFolder(archive.string(), (root / "Order/").string()), 1);
    // Order itself has no entry; its name appears as the prefix of the others. The last element is
    // the search result.
    EXPECT_EQ(readBack(archive), (QStringList{"Order/Log/", "Order/Log/Routine/", "Order/Log/Routine/Sent/",
                                              "Order/Log/Routine/Sent/20160519-093000.log", "Order/Record/",
                                              "Order/SendData/", "Order/SendData/Question Report.txt", "False"}));
    // A folder path without its trailing separator packs the same.
    ASSERT_EQ(ordaxis::ZipFolder(archive.string(), (root / "Order").string()), 1);
    // Seven entries and the search result make eight.
    EXPECT_EQ(readBack(archive).size(), 8);
}

TEST_F(ZipFolderTest, GivesZeroAndLeavesNoArchiveWhenItCannotPack)
{
    // Two empty paths, a folder that does not exist, and an archive whose parent folder is
    // missing.
    struct Case {
        std::string archive, folder;
    } cases[] = {
        {"", (root / "Order").string()},
        {(root / "a.zip").string(), ""},
        {(root / "a.zip").string(), (root / "NoSuchFolder").string()},
        {(root / "missing-dir/a.zip").string(), (root / "Order").string()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ordaxis::ZipFolder(c.archive, c.folder), 0) << c.archive << " " << c.folder;
        EXPECT_FALSE(!c.archive.empty() && fs::exists(c.archive)) << c.archive;
    }
}

TEST(SecretFileTest, TheMultiAccountFileIsSecretInAnyCase)
{
    EXPECT_TRUE(ordaxis::isSecretFile("MAccountData.dat"));
    // Both halves of the name differ in case from the line above.
    EXPECT_TRUE(ordaxis::isSecretFile("maccountdata.DAT"));
    EXPECT_FALSE(ordaxis::isSecretFile("YesList.dat"));
}

} // namespace
