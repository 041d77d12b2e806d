/*
 * Exercises the registry store through its public calls while an environment variable points it at
 * a private file for each test. Some tests look past the calls at the file itself, by its inode,
 * its modification time or its decoded bytes, to learn when and whether it was written. Others put
 * foreign or damaged bytes in its place, or kill a writing process, and then read through the
 * store again. The path comparison at the end needs no file.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each test keeps its registry in a file of its own below the scratch folder.
class RegistryStore : public ::testing::Test {
protected:
    // Runs before the test's first registry call, so no test reaches a store outside its own
    // folder. The folder is only removed here, not made: the store has to create it on its first
    // write, and a test that writes the file itself must create it first.
    void SetUp() override
    {
        const char *scratch = std::getenv("TESSEL_TEST_SCRATCH");
        dir_ = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "registry" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        file_ = (dir_ / "reg.dat").string();
        setenv("TESSEL_REGISTRY_FILE", file_.c_str(), 1);
    }
    void TearDown() override { unsetenv("TESSEL_REGISTRY_FILE"); }

    fs::path dir_;
    std::string file_;
};

} // namespace

TEST_F(RegistryStore, KeysValuesAndTheirBytesPersistInTheFile)
{
    EXPECT_EQ(registry::storeFile(), file_);
    EXPECT_FALSE(registry::setValue(u"Software\\A", u"x", REG_BINARY, "ab", 2)); // no key yet
    // Creates the missing parents too, and one trailing backslash is accepted.
    ASSERT_TRUE(registry::createKey(u"Software\\A\\B\\"));
    EXPECT_TRUE(registry::keyExists(u"software\\a")); // any case
    const uint8_t three[3] = {1, 2, 3};
    ASSERT_TRUE(registry::setValue(u"Software\\A\\B", u"Three", REG_BINARY, three, 3));
    // A null pointer with size 0 stores a value that exists with no data.
    ASSERT_TRUE(registry::setValue(u"Software\\A\\B", u"Empty", REG_SZ, nullptr, 0));
    // The name matches in any case, so this overwrites type and data but keeps the first spelling
    // and place: "Three" then holds REG_DWORD with the bytes 1, 2.
    ASSERT_TRUE(registry::setValue(u"Software\\A\\B", u"three", REG_DWORD, three, 2)); // replaces

    auto v = registry::getValue(u"SOFTWARE\\A\\B", u"THREE");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, u"Three");
    EXPECT_EQ(v->type, REG_DWORD);
    EXPECT_EQ(v->data, (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(fs::exists(file_));

    // Another location reads as empty; coming back reads the file again.
    setenv("TESSEL_REGISTRY_FILE", (dir_ / "other.dat").c_str(), 1);
    EXPECT_FALSE(registry::keyExists(u"Software\\A"));
    setenv("TESSEL_REGISTRY_FILE", file_.c_str(), 1);
    auto all = registry::values(u"Software\\A\\B");
    ASSERT_EQ(all.size(), 2u);
    // Values come in the order they were first set, not by name, and the replacement did not move
    // "Three" to the end.
    EXPECT_EQ(all[0].name, u"Three");
    EXPECT_EQ(all[1].name, u"Empty");
    EXPECT_TRUE(all[1].data.empty());
}

TEST_F(RegistryStore, SubKeysEnumerateByNameAndDeleteOnlyWhenLeaves)
{
    // Created out of order on purpose, and "beta" comes into being only as the parent of "inner".
    for (auto p : {u"S\\zeta", u"S\\Alpha", u"S\\beta\\inner"})
        ASSERT_TRUE(registry::createKey(p));
    EXPECT_EQ(registry::subKeys(u"S"), (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta"}));
    EXPECT_FALSE(registry::deleteKey(u"S\\beta")); // has a sub-key
    EXPECT_TRUE(registry::deleteKey(u"S\\beta\\inner"));
    // With "inner" gone the key is a leaf and can be deleted, under any case. A second delete of
    // it then reports failure, as does the empty path, which names no key.
    EXPECT_TRUE(registry::deleteKey(u"s\\BETA"));
    EXPECT_FALSE(registry::deleteKey(u"S\\beta"));
    EXPECT_FALSE(registry::deleteKey(u""));
    EXPECT_EQ(registry::subKeys(u"S").size(), 2u);
}

TEST_F(RegistryStore, MalformedPathsAreRefused)
{
    // A leading backslash, a doubled one inside, a lone one and a doubled one at the end each
    // leave an empty name in the path.
    for (auto p : {u"\\Software", u"A\\\\B", u"\\", u"A\\B\\\\"})
        EXPECT_FALSE(registry::createKey(p)) << std::string(p, p + std::char_traits<char16_t>::length(p));
    // A refused path must not even bring the file into being.
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(RegistryStore, ChangesFromAnotherWriterAreSeen)
{
    ASSERT_TRUE(registry::createKey(u"K"));
    // Another process replaces the file: build its bytes with the file codec.
    RegFileKey k{kHkeyCurrentUser, u"K", {{u"v", REG_BINARY, {7}}}};
    auto bytes = encodeRegFile({k});
    // The bytes are written beside the file and renamed over it, so the store meets either the old
    // file or the whole new one. The temporary stream closes at the end of its statement, before
    // the rename.
    std::string tmp = file_ + ".other";
    std::ofstream(tmp, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                std::streamsize(bytes.size()));
    fs::rename(tmp, file_);
    auto v = registry::getValue(u"K", u"v");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->data, std::vector<uint8_t>{7});
}

TEST_F(RegistryStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
    fs::create_directories(dir_);
    // At 43 characters this is longer than the 32-byte header, so it is not refused merely for
    // being short.
    std::ofstream(file_, std::ios::binary) << "not a registry file at all, but long enough";
    // The first read is what discovers the damage and moves the file; the query itself just
    // answers that the key is missing.
    EXPECT_FALSE(registry::keyExists(u"Software"));
    EXPECT_TRUE(fs::exists(file_ + ".damaged"));
    ASSERT_TRUE(registry::createKey(u"Software\\New"));
    EXPECT_TRUE(registry::keyExists(u"Software\\New"));
}

TEST_F(RegistryStore, AppliedKeysGoInWholeOrNotAtAll)
{
    std::vector<RegFileKey> keys{{kHkeyCurrentUser, u"T\\One", {{u"a", REG_SZ, {'x', 0}}}},
                                 {kHkeyCurrentUser, u"T\\\\Bad", {}}};
    // The first key is well formed and the second has an empty name in its path, so the first must
    // not be stored either.
    EXPECT_FALSE(registry::applyKeys(keys));
    EXPECT_FALSE(registry::keyExists(u"T\\One"));
    keys[1] = {0x80000002u, u"T\\Two", {}}; // another hive
    EXPECT_FALSE(registry::applyKeys(keys));
    keys[1] = {kHkeyCurrentUser, u"T\\Two", {}};
    EXPECT_TRUE(registry::applyKeys(keys));
    EXPECT_TRUE(registry::keyExists(u"T\\Two"));
    EXPECT_EQ(registry::getValue(u"T\\One", u"a")->data, (std::vector<uint8_t>{'x', 0}));
}

TEST_F(RegistryStore, WritingWhatIsStoredAlreadyLeavesTheFileAlone)
{
    // Every stored change replaces the file, so a new inode tells whether it was written.
    const auto inode = [this] {
        // Gives 0 when the file cannot be examined.
        struct stat st{};
        return ::stat(file_.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    ASSERT_TRUE(registry::createKey(u"Software\\A"));
    const uint8_t one[4] = {1, 0, 0, 0};
    const uint8_t two[4] = {2, 0, 0, 0};
    ASSERT_TRUE(registry::setValue(u"Software\\A", u"Save", REG_BINARY, one, 4));
    // Each row is judged against what the rows before it left behind, so their order matters. For
    // example, the fourth is a change only because the third stored the bytes of "one" as
    // REG_DWORD.
    const struct {
        const char16_t *name;
        uint32_t type;
        const uint8_t *data;
        size_t size;
        bool rewritten;
    } writes[] = {{u"Save", REG_BINARY, one, 4, false},
                  {u"SAVE", REG_BINARY, one, 4, false},  // names in any case
                  {u"Save", REG_DWORD, one, 4, true},    // same bytes, another type
                  {u"Save", REG_DWORD, two, 4, true},
                  {u"Save", REG_DWORD, two, 3, true},    // shorter
                  {u"Other", REG_DWORD, two, 3, true}};  // a new value
    for (const auto &w : writes) {
        // Taken anew for each write, because a number freed by one replacement may be used again
        // by a later one; only neighbouring states can be compared.
        const ino_t before = inode();
        ASSERT_TRUE(registry::setValue(u"Software\\A", w.name, w.type, w.data, w.size));
        EXPECT_EQ(inode() != before, w.rewritten) << w.type << " " << w.size;
        const auto v = registry::getValue(u"Software\\A", w.name);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, w.type);
        EXPECT_EQ(v->data, std::vector<uint8_t>(w.data, w.data + w.size));
    }
    EXPECT_FALSE(registry::setValue(u"Software\\B", u"Save", REG_BINARY, one, 4)); // still no key

    // Applied keys: skipped only when every key and value is stored as given.
    std::vector<RegFileKey> keys{{kHkeyCurrentUser, u"Software\\A", {{u"Other", REG_DWORD, {2, 0, 0}}}}};
    ino_t before = inode();
    EXPECT_TRUE(registry::applyKeys(keys));
    EXPECT_EQ(inode(), before);
    // One missing key is enough to have the list written, although the first entry is still stored
    // as given.
    keys.push_back({kHkeyCurrentUser, u"Software\\A\\New", {}});
    EXPECT_TRUE(registry::applyKeys(keys));
    EXPECT_NE(inode(), before);
    EXPECT_TRUE(registry::keyExists(u"Software\\A\\New"));
}

TEST_F(RegistryStore, ABatchWritesItsChangesOnceWhenTheOutermostBatchEnds)
{
    ASSERT_TRUE(registry::createKey(u"B"));
    // Decodes the file directly instead of asking the store, which would also show changes still
    // held in memory. An unreadable file counts as not holding the name.
    const auto stored = [this](std::u16string_view name) {
        std::ifstream in(file_, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        auto keys = decodeRegFile(bytes, nullptr);
        if (!keys)
            return false;
        for (const RegFileKey &k : *keys)
            for (const RegValue &v : k.values)
                if (v.name == name)
                    return true;
        return false;
    };
    {
        registry::Batch outer;
        const uint8_t one = 1;
        ASSERT_TRUE(registry::setValue(u"B", u"first", REG_BINARY, &one, 1));
        {
            registry::Batch inner;
            ASSERT_TRUE(registry::createKey(u"B\\Sub"));
            ASSERT_TRUE(registry::setValue(u"B\\Sub", u"second", REG_BINARY, &one, 1));
            // A call that fails inside a batch does not undo the changes around it, as the checks
            // after the batch show.
            EXPECT_FALSE(registry::setValue(u"B\\Missing", u"x", REG_BINARY, &one, 1));
        }
        // Seen here at once, not yet in the file: another process sees none of it.
        EXPECT_TRUE(registry::getValue(u"B\\Sub", u"second"));
        // The inner batch has already ended here, so its end alone must not write anything.
        EXPECT_FALSE(stored(u"first"));
        EXPECT_FALSE(stored(u"second"));
    }
    EXPECT_TRUE(stored(u"first"));
    EXPECT_TRUE(stored(u"second"));
    EXPECT_TRUE(registry::keyExists(u"B\\Sub"));
}

TEST_F(RegistryStore, CollectTreeNamesSubKeysBelowThePathAsGiven)
{
    ASSERT_TRUE(registry::createKey(u"R\\Top\\Sub\\Leaf"));
    ASSERT_TRUE(registry::setValue(u"R\\Top", u"n", REG_BINARY, "\x01", 1));
    // The top key keeps its trailing backslash as passed, while the paths below it are joined with
    // a single one.
    auto keys = registry::collectTree(u"R\\Top\\");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].path, u"R\\Top\\");
    EXPECT_EQ(keys[0].values.size(), 1u);
    EXPECT_EQ(keys[1].path, u"R\\Top\\Sub");
    EXPECT_EQ(keys[2].path, u"R\\Top\\Sub\\Leaf");
    EXPECT_TRUE(registry::collectTree(u"R\\Missing").empty());
}

TEST_F(RegistryStore, AWriterKilledAtAnyMomentLeavesAReadableTree)
{
    ASSERT_TRUE(registry::createKey(u"Crash"));
    const uint32_t first = 0;
    ASSERT_TRUE(registry::setValue(u"Crash", u"n", REG_BINARY, &first, sizeof first));
    // Taken before the fork, so a later time on the file can only come from the child.
    const fs::file_time_type written = fs::last_write_time(file_);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never ends by itself, so the child cannot return into the test runner; only the kill
        // stops it.
        for (uint32_t i = 1;; ++i)
            registry::setValue(u"Crash", u"n", REG_BINARY, &i, sizeof i);
    }
    // Killed while it writes on and on: once its first write is in, and a little later.
    std::error_code ec;
    // Waits at most about 30 seconds, in steps of a millisecond, for the child's first write.
    for (int i = 0; i < 30000 && fs::last_write_time(file_, ec) == written; ++i)
        usleep(1000);
    usleep(20000);
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped nothing writes any more, so the reads below see a settled file.
    waitpid(child, &status, 0);
    auto v = registry::getValue(u"Crash", u"n");
    ASSERT_TRUE(v);
    // How far the child counted is unknown, but every number it stored has four bytes. Any other
    // size would mean a torn value.
    EXPECT_EQ(v->data.size(), 4u);
    EXPECT_FALSE(fs::exists(file_ + ".damaged"));
}

TEST(RegistryPath, SameOrBelowComparesWholeNames)
{
    EXPECT_TRUE(registry::isSameOrBelow(u"Software\\M\\Abc\\", u"software\\m\\abc"));
    EXPECT_TRUE(registry::isSameOrBelow(u"Software\\M\\Abc\\X\\Y", u"Software\\M\\Abc\\"));
    // "Abcd" begins with the text "Abc" but is a different name, so a plain prefix comparison
    // would be wrong here.
    EXPECT_FALSE(registry::isSameOrBelow(u"Software\\M\\Abcd", u"Software\\M\\Abc"));
    EXPECT_FALSE(registry::isSameOrBelow(u"Software\\M", u"Software\\M\\Abc"));
    EXPECT_FALSE(registry::isSameOrBelow(u"\\Software\\M\\Abc", u"Software\\M\\Abc"));
}
