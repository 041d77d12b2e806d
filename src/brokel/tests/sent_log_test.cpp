// Traffic logs and the sent-log package: lines and files per channel and start, pack and unpack
// back to the same bytes, the streams as any zlib reader sees them, and damaged packages.
#include "brokel/brokel.h"
#include "brokel/clock.h"
#include "brokel/profile_file.h"
#include "brokel/sent_log_pack.h"
#include "brokel/traffic_log.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::string text;
    brokel::readWholeFile(path.string(), text);
    return text;
}

// A bare name such as "Sent.pak" has no parent, and there would be no folder to make. The stream
// is a temporary, so the file is closed and complete when the function returns. Binary mode keeps
// the line ends as given.
void writeFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs each test inside its own folder as the working directory. MV_PackSentLog and
// MV_UnPackSentLog take no paths and work on "Order/Log/Routine/Sent", "Sent.pak" and "Sent"
// relative to it.
class SentLog : public ::testing::Test {
protected:
    void SetUp() override {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        root = fs::path(scratch ? scratch : "/tmp/brokel-sentlog") / "sentlog" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        // The folder must exist before it can become the working directory.
        fs::create_directories(root);
        previous = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override {
        // Leaves the test folder again, so that the next test does not start from inside it.
        fs::current_path(previous);
        brokel::resetClock();
    }

    // A day of sent logs with a sub-folder, a stored ".mp3" and a stored "photo.JPEG".
    void makeSentFolder() {
        std::string day;
        // 2000 nearly equal lines, which compress far below the quarter that the size check asks
        // for.
        for (int i = 0; i < 2000; ++i) day += "<09:30:" + std::to_string(i % 60) + ">8=FIX4.3,9=00080,35=B,34=1,49=MVRA\r\r\n";
        writeFile("Order/Log/Routine/Sent/20240102-093005.log", day);
        // The length 7 is given because the text contains a zero byte; without it the string would
        // end after four characters.
        writeFile("Order/Log/Routine/Sent/sub/tune.mp3", std::string("ID3\x03\x00\xff\xfe", 7) + std::string(300, 'x'));
        writeFile("Order/Log/Routine/Sent/sub/notes.txt", "notes\n");
        // A hundred equal bytes would compress very well, so finding this file stored shows that
        // the name decides and not the gain.
        writeFile("Order/Log/Routine/Sent/photo.JPEG", std::string(100, '\x7f'));
        // A file without contents has to survive the round trip as well.
        writeFile("Order/Log/Routine/Sent/empty.log", "");
    }

    // Every file below a folder with its bytes, by relative path.
    static std::map<std::string, std::string> contents(const fs::path& folder) {
        std::map<std::string, std::string> out;
        // Folders are listed too, with a fixed mark as their contents, so a lost folder shows as a
        // difference even when it is empty. The map sorts the paths, because the iterator promises
        // no order.
        for (const auto& e : fs::recursive_directory_iterator(folder))
            out[fs::relative(e.path(), folder).string()] = e.is_directory() ? "<folder>" : readFile(e.path());
        return out;
    }

    // Reads a package's directory without the unpacking code: the header lies at the start, and at
    // directoryOffset follows one zlib stream with entryCount records. It does no checks of its
    // own, so the package must be whole.
    static std::vector<brokel::PackEntry> directory(const std::string& package) {
        const std::string bytes = readFile(package);
        brokel::PackHeader h{};
        std::memcpy(&h, bytes.data(), sizeof h);
        std::vector<brokel::PackEntry> entries(h.entryCount);
        // For uncompress this is the room available on the way in and the length written on the
        // way out.
        uLongf size = static_cast<uLongf>(entries.size() * sizeof(brokel::PackEntry));
        uncompress(reinterpret_cast<Bytef*>(entries.data()), &size,
                   reinterpret_cast<const Bytef*>(bytes.data() + h.directoryOffset), h.directoryLength);
        return entries;
    }

    fs::path root;
    fs::path previous;
};

} // namespace

TEST_F(SentLog, ChannelsWriteTheirOwnFilesOfThisStart) {
    // Set before open, because the file names take the time of the start: 93005 becomes "093005".
    brokel::clock().localNow = [] { return brokel::LocalDateTime{20240102, 93005}; };
    brokel::RoutineLog log;
    log.open(root.string() + "/");
    for (const char* folder : {"Send", "Sent", "Parser", "Error", "Recv"})
        EXPECT_TRUE(fs::is_directory(root / "Order/Log/Routine" / folder)) << folder;
    EXPECT_EQ(log.path(brokel::RoutineLog::kRecv), root.string() + "/Order/Log/Routine/Recv/20240102-093005.log");

    log.write(brokel::RoutineLog::kRecv, "1=8;2=1;");
    // Later lines carry the new second, but they still go to the file named after the start.
    brokel::clock().localNow = [] { return brokel::LocalDateTime{20240102, 93006}; };
    log.write(brokel::RoutineLog::kRecv, "1=8;2=2;");
    log.write(brokel::RoutineLog::kSent, "8=FIX4.3,");
    log.write(brokel::RoutineLog::kParser, "parsed");
    // These two channels have folders but write no file, and 7 is no channel at all. All three
    // calls must pass without effect.
    log.write(brokel::RoutineLog::kSend, "nowhere");
    log.write(brokel::RoutineLog::kError, "nowhere");
    log.write(7, "nowhere");

    EXPECT_EQ(readFile(log.path(brokel::RoutineLog::kRecv)), "<09:30:05>1=8;2=1;\r\r\n<09:30:06>1=8;2=2;\r\r\n");
    EXPECT_EQ(readFile(log.path(brokel::RoutineLog::kSent)), "<09:30:06>8=FIX4.3,\r\r\n");
    EXPECT_EQ(readFile(log.path(brokel::RoutineLog::kParser)), "<09:30:06>parsed\r\r\n");
    EXPECT_TRUE(fs::is_empty(root / "Order/Log/Routine/Send"));
    EXPECT_TRUE(fs::is_empty(root / "Order/Log/Routine/Error"));

    // An over-long text is cut so that the whole line stays within its limit.
    log.write(brokel::RoutineLog::kParser, std::string(50000, 'a'));
    const std::string parser = readFile(log.path(brokel::RoutineLog::kParser));
    // The 19 bytes are the first line: 10 for "<09:30:06>", 6 for "parsed" and 3 for the line end.
    // Of the long line, time and text together fill kLineSize - 1 bytes, and the 3 bytes of the
    // line end come on top.
    EXPECT_EQ(parser.size() - 19, brokel::RoutineLog::kLineSize - 1 + 3);

    // The next start has files of its own.
    brokel::clock().localNow = [] { return brokel::LocalDateTime{20240103, 80000}; };
    brokel::RoutineLog next;
    next.open(root.string() + "/");
    EXPECT_NE(next.path(brokel::RoutineLog::kRecv), log.path(brokel::RoutineLog::kRecv));
}

TEST_F(SentLog, OldDatedFilesGoByTheirAgeInDays) {
    // The last three names have no valid date in front: no digits, six digits instead of eight,
    // and a month 13. Such files are never deleted, whatever day is given.
    for (const char* name : {"20200229.txt", "20200224-090000.log", "20200223.txt", "20200131.log", "notes.txt",
                             "202002.txt", "20201399.txt"})
        writeFile(root / "logs" / name, "x");
    // 20200302 less 20200229 is 73 as numbers but 2 days; 20200224 is 7 days old.
    EXPECT_EQ(brokel::deleteOldDatedFiles((root / "logs").string(), 20200302), 3);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(root / "logs")) left.insert(e.path().filename().string());
    // Compared as a set, as the order of a folder listing is not fixed.
    EXPECT_EQ(left, (std::set<std::string>{"20200229.txt", "notes.txt", "202002.txt", "20201399.txt"}));
    EXPECT_EQ(brokel::deleteOldDatedFiles((root / "logs").string(), 20200306), 0) << "6 days stay";
    // From 29 February to 7 March 2020 is 7 days, the age at which a file goes; one day earlier it
    // stayed.
    EXPECT_EQ(brokel::deleteOldDatedFiles((root / "logs").string(), 20200307), 1);
}

TEST_F(SentLog, PackAndUnpackGiveBackTheSameBytes) {
    makeSentFolder();
    // Taken now, because the source folder is removed before unpacking.
    const auto original = contents("Order/Log/Routine/Sent");
    ASSERT_EQ(MV_PackSentLog(), 0);
    ASSERT_TRUE(fs::exists("Sent.pak"));

    const auto entries = directory("Sent.pak");
    ASSERT_EQ(entries.size(), 7u); // Sent, 3 files, sub and its 2 files
    EXPECT_STREQ(entries[0].find.name, "Sent");
    // The parent is an index into this same directory, and -1 marks the top folder.
    EXPECT_EQ(entries[0].parent, -1);
    // Holds pointers into entries, which stays unchanged for the rest of the test. Names serve as
    // keys here because no two files of the sample share one.
    std::map<std::string, const brokel::PackEntry*> byName;
    for (const auto& e : entries) byName[e.find.name] = &e;
    EXPECT_EQ(byName["tune.mp3"]->compressed, 0u) << "already compressed formats are stored";
    EXPECT_EQ(byName["photo.JPEG"]->compressed, 0u) << "\"jpeg\" without the dot, case ignored";
    EXPECT_EQ(byName["notes.txt"]->compressed, 1u);
    EXPECT_EQ(byName["sub"]->find.attributes & brokel::kPackFolderAttribute, brokel::kPackFolderAttribute);
    EXPECT_EQ(entries[static_cast<std::size_t>(byName["notes.txt"]->parent)].find.name, std::string("sub"));
    // The whole package, with header, directory and stored files, is measured against the one
    // large log.
    EXPECT_LT(fs::file_size("Sent.pak"), original.at("20240102-093005.log").size() / 4) << "logs compress";

    // With the source gone, the contents can come from the package alone. They are unpacked to
    // "Sent" in the working directory, not back to their old place.
    fs::remove_all("Order");
    ASSERT_EQ(MV_UnPackSentLog(), 0);
    EXPECT_EQ(contents("Sent"), original);
}

TEST_F(SentLog, PackageStreamsAreZlibStreamsThatPythonReads) {
    makeSentFolder();
    // packSentLog reports success as 1, while MV_PackSentLog gives 0 for it.
    ASSERT_EQ(brokel::packSentLog("Order/Log/Routine/Sent", "Sent.pak"), 1);
    const char* source = std::getenv("TESSEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Errors go to the same file as the output. A failed run can then show its reason, and any
    // extra line breaks the exact comparison with "7".
    const std::string command = std::string("python3 ") + source +
                                "/src/brokel/tests/read_sent_pak.py Sent.pak by-python > python.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile("python.out");
    EXPECT_EQ(readFile("python.out"), "7\n");
    EXPECT_EQ(contents("by-python/Sent"), contents("Order/Log/Routine/Sent"));
}

// A source folder that is missing is no failure: a package with no entries is written, and
// unpacking it succeeds.
TEST_F(SentLog, MissingFolderGivesAnEmptyPackageAndMissingPackageIsAFailure) {
    EXPECT_EQ(MV_UnPackSentLog(), -1) << "no Sent.pak";
    EXPECT_EQ(MV_PackSentLog(), 0);
    EXPECT_TRUE(directory("Sent.pak").empty());
    EXPECT_EQ(MV_UnPackSentLog(), 0);
    // A package that cannot be written is reported as a failure.
    fs::remove("Sent.pak");
    // A folder with something in it takes the package's name, so a file can neither be opened
    // there nor simply put in its place. The check at the end makes sure the failure did not clear
    // it away.
    fs::create_directories("Sent.pak/in-the-way");
    EXPECT_EQ(MV_PackSentLog(), -1);
    EXPECT_TRUE(fs::is_directory("Sent.pak/in-the-way"));
}

TEST_F(SentLog, DamagedPackagesAreRefusedBeforeAnythingIsWritten) {
    makeSentFolder();
    ASSERT_EQ(brokel::packSentLog("Order/Log/Routine/Sent", "good.pak"), 1);
    const std::string good = readFile("good.pak");
    brokel::PackHeader header{};
    std::memcpy(&header, good.data(), sizeof header);
    // Everything before the directory, header included. The directory can then be rebuilt behind
    // it at the same offset.
    const std::string data = good.substr(0, header.directoryOffset);
    const auto original = directory("good.pak");

    // Rebuilds the package around a changed directory.
    const auto withDirectory = [&](std::vector<brokel::PackEntry> entries) {
        // compress needs room for the worst case and returns the real length in size, to which the
        // buffer is cut afterwards.
        uLongf size = compressBound(static_cast<uLong>(entries.size() * sizeof(brokel::PackEntry)));
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(entries.data()),
                 static_cast<uLong>(entries.size() * sizeof(brokel::PackEntry)));
        packed.resize(size);
        brokel::PackHeader h = header;
        // Count and length are set to match the new directory, so a changed package is sound
        // except for the edited field. Otherwise the size check would refuse it first and hide the
        // check under test.
        h.entryCount = static_cast<uint32_t>(entries.size());
        h.directoryLength = static_cast<uint32_t>(size);
        std::string bytes = data + packed;
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    // Starts from a fresh copy of the good directory, so the edits do not add up from case to
    // case.
    const auto changed = [&](const std::function<void(std::vector<brokel::PackEntry>&)>& edit) {
        auto entries = original;
        edit(entries);
        return withDirectory(entries);
    };
    const auto setName = [](brokel::PackEntry& e, const char* name) {
        // Clears the whole field first, so that nothing of a longer old name is left behind the
        // new one.
        std::memset(e.find.name, 0, sizeof e.find.name);
        std::strcpy(e.find.name, name);
    };
    const std::size_t file = 1; // the first file under Sent
    // The edits below rely on entry 1 being a file. Should the packing order change, the test
    // stops here instead of testing something else.
    ASSERT_EQ(original[file].find.attributes & brokel::kPackFolderAttribute, 0u);

    // Each case breaks one rule of the format. Parents have to come before their entries and be
    // folders: entry 1 with parent 5 points forward, and entry 2 with parent 1 points at a file.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the header", good.substr(0, 20)},
        {"cut inside the directory", good.substr(0, good.size() - 3)},
        {"wrong marker", "xwr_pack" + good.substr(8)},
        {"directory of the wrong size", [&] { auto e = original; e.pop_back(); auto b = withDirectory(e);
             // The last record is dropped and the count raised again, so the header promises 7
             // records while the directory unpacks to 6.
             brokel::PackHeader h{}; std::memcpy(&h, b.data(), sizeof h); h.entryCount += 1; std::memcpy(b.data(), &h, sizeof h); return b; }()},
        {"parent folder name ..", changed([&](auto& e) { setName(e[0], ".."); })},
        {"name with a separator", changed([&](auto& e) { setName(e[file], "../../escape.log"); })},
        {"absolute name", changed([&](auto& e) { setName(e[file], "/tmp/escape.log"); })},
        {"backslash name", changed([&](auto& e) { setName(e[file], "..\\escape.log"); })},
        {"empty name", changed([&](auto& e) { setName(e[file], ""); })},
        {"name without its end", changed([&](auto& e) { std::memset(e[file].find.name, 'a', sizeof e[file].find.name); })},
        {"parent after the entry", changed([&](auto& e) { e[file].parent = 5; })},
        {"parent that is a file", changed([&](auto& e) { e[file + 1].parent = static_cast<int32_t>(file); })},
        {"contents past the data", changed([&](auto& e) { e[file].offset = header.directoryOffset; })},
        {"stream length past the data", changed([&](auto& e) { e[file].streamLength = 0x7fffffff; })},
        {"size past what the stream holds", changed([&](auto& e) { e[file].find.sizeLow = 0xfffffff0u; })},
        {"unknown compression", changed([&](auto& e) { e[file].compressed = 7; })},
    };
    for (const auto& c : cases) {
        fs::remove_all("Sent");
        writeFile("Sent.pak", c.bytes);
        std::string why;
        EXPECT_EQ(brokel::unpackSentLog("Sent.pak", ".", &why), -1) << c.what;
        EXPECT_NE(why.find("damaged"), std::string::npos) << c.what << ": " << why;
        // Not even the top folder may exist, although in most cases its own entry is in order. The
        // directory has to be checked as a whole before the first write.
        EXPECT_FALSE(fs::exists("Sent")) << c.what;
        // Looks where the bad names would lead from "Sent": "../../escape.log" to the folder above
        // the working directory, "..\escape.log" into the working directory if the backslash
        // counted as a separator, and the absolute name to /tmp.
        EXPECT_FALSE(fs::exists("escape.log") || fs::exists("../escape.log") || fs::exists("/tmp/escape.log")) << c.what;
        // A damaged package gives -2 here, as distinct from -1 for one that is missing.
        EXPECT_EQ(MV_UnPackSentLog(), -2) << c.what;
    }

    // A stream whose bytes are damaged: the files before it are whole, it is not written.
    std::string bytes = good;
    const auto& bad = original[file];
    // Must be a compressed file: a zlib stream ends in a checksum of its contents, so a changed
    // byte is noticed while unpacking.
    ASSERT_EQ(bad.compressed, 1u);
    // Entry offsets count from dataOffset, not from the start of the file. The XOR with a value
    // other than zero is certain to change the byte, here in the middle of the stream.
    bytes[header.dataOffset + bad.offset + bad.streamLength / 2] ^= 0x55;
    writeFile("Sent.pak", bytes);
    fs::remove_all("Sent");
    std::string why;
    EXPECT_EQ(brokel::unpackSentLog("Sent.pak", ".", &why), -1);
    // The directory is sound this time, so the fault shows up at the file itself, and the message
    // has to name it.
    EXPECT_NE(why.find(bad.find.name), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(fs::path("Sent") / bad.find.name));
    // The top folder was made before the failure, and the damaged file is the first one in it. An
    // empty folder therefore also shows that unpacking stopped there and did not go on to the
    // later files.
    EXPECT_TRUE(fs::is_empty("Sent")) << "no temporary file left";
}
