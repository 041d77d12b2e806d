// The control's smaller parts: server time, paths and folders, the last link in the registry,
// the frame log, file transfers and the request frames.
#include "quonda/filetransfer.h"
#include "quonda/quondaconfig.h"
#include "quonda/requests.h"
#include "quonda/servercmdlog.h"
#include "quonda/servertime.h"

#include "basic/ktregistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

using namespace quonda;

namespace {

// Calls each part directly, without a control or an event loop, and checks results by value or
// byte by byte. Tests that touch the disk begin with scratch(), which empties and recreates a
// named folder under TESSEL_TEST_SCRATCH, so that variable must be set and no run sees another's
// leftovers. The registry tests go through a fixture that points the registry at a file in such a
// folder before each test. Expected times come from local(), so they follow the machine's time
// zone.
std::filesystem::path scratch(const char* name)
{
    const std::filesystem::path p = std::filesystem::path(std::getenv("TESSEL_TEST_SCRATCH")) / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

int64_t local(int y, int mo, int d, int h, int mi, int s)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // A negative value makes mktime work out daylight saving itself; zero would shift summer dates
    // by an hour in some zones.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

TEST(ServerTime, OutOfRangePartsAreClamped)
{
    // The text is a six-digit time and an eight-digit date, each ended by byte 1. The literals are
    // split after \x01 because a hex escape would otherwise swallow the digits that follow. Hour
    // 24 is kept and rolls over, so 240000 on 31 December gives midnight of 1 January. A year out
    // of range replaces the whole date: 19690505 becomes 1 January 1971, not 5 May.
    struct Case {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"093015\x01" "20261212\x01", local(2026, 12, 12, 9, 30, 15)},
        {"240000\x01" "20261231\x01", local(2027, 1, 1, 0, 0, 0)},
        {"250000\x01" "20261212\x01", local(2026, 12, 13, 0, 0, 0)},   // hour above 24 is 24
        {"106070\x01" "20261212\x01", local(2026, 12, 12, 10, 59, 59)},
        {"000000\x01" "19690505\x01", local(1971, 1, 1, 0, 0, 0)},
        {"000000\x01" "30010505\x01", local(3000, 1, 1, 0, 0, 0)},
        {"000000\x01" "20260031\x01", local(2026, 1, 31, 0, 0, 0)},    // month 0 is 1
        {"000000\x01" "20261300\x01", local(2026, 12, 1, 0, 0, 0)},    // month 13 is 12, day 0 is 1
        {"000000\x01" "20240231\x01", local(2024, 2, 29, 0, 0, 0)},    // the month's last day
    };
    for (const Case& c : cases) {
        const auto t = parseServerTime(reinterpret_cast<const uint8_t*>(c.text), static_cast<int>(std::strlen(c.text)));
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.expected) << c.text;
    }
    // Clamping applies to numbers only: text that is too short or holds a non-digit yields no
    // value.
    EXPECT_FALSE(parseServerTime(reinterpret_cast<const uint8_t*>("0930"), 4));
    EXPECT_FALSE(parseServerTime(reinterpret_cast<const uint8_t*>("09x015\x01" "20261212\x01"), 16));
}

TEST(QuondaPaths, DataRootAndFolders)
{
    EXPECT_EQ(dataRootOf("/home/u/.local/share", u"", "tessel"), "/home/u/.local/share/Haldmere/tessel/");
    EXPECT_EQ(dataRootOf("/d/", u"Trial\\", "tessel"), "/d/Haldmere/Trial/tessel/");
    EXPECT_EQ(dataRootOf("/d/", u"Trial", "tessel"), "/d/Haldmere/Trialtessel/"); // joined as it stands
    EXPECT_EQ(baseNameOf("/opt/t/tessel.exe.bak"), "tessel");

    const std::filesystem::path root = scratch("dataroot");
    EXPECT_EQ(CreateDataDirs(root.string() + "/"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "Quote/HistData/D_Qqtebs"));
    EXPECT_EQ(CreateDataDirs(root.string() + "/"), 0); // present counts as made
    // The temporary stream closes at the end of this statement, so a plain file already stands
    // where the next call needs a folder.
    std::ofstream(root / "file") << "x";
    EXPECT_EQ(CreateDataDirs((root / "file").string() + "/"), 2);
}

// Redirects the registry before a test body opens its KtRegistry. The login is zeroed first, so
// fields left unset are empty strings.
class LastLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path dir = scratch("lastlink");
        setenv("TESSEL_REGISTRY_FILE", (dir / "registry.dat").c_str(), 1);
        std::strcpy(login.Username, "ann");
        std::strcpy(login.Password, "secret");
        std::strcpy(login.Software, "TSL");
        std::strcpy(login.Ver, "1.0");
        std::strcpy(login.Company, "0001");
    }
    _LOGININFO login{};
};

TEST_F(LastLinkTest, StoresTheLinkWithoutThePasswordAndCountsDays)
{
    EXPECT_FALSE(SaveLastLink(u"quotes.example", "10.0.0.7", 1660, login));
    EXPECT_FALSE(SaveLastLink(u"quotes.example", "10.0.0.7", 1660, login));
    KtRegistry reg(u"QuondaOCX\\LastLink");
    uint8_t count = 0;
    ASSERT_TRUE(reg.ReadLinkCount(count));
    EXPECT_EQ(count, 1); // one day, however many logins

    _LOGININFO back{};
    // Filling with x shows that the empty password below is written by ReadLastLink and is not a
    // leftover zero.
    std::memset(&back, 'x', sizeof back);
    const LastLink link = ReadLastLink(back);
    EXPECT_EQ(link.host, u"quotes.example");
    EXPECT_EQ(link.port, 1660u);
    EXPECT_STREQ(back.Username, "ann");
    EXPECT_STREQ(back.Company, "0001");
    EXPECT_STREQ(back.Password, ""); // never stored
    char16_t aux[64] = {};
    ASSERT_TRUE(reg.ReadString(u"AuxAddress", aux, 64));
    EXPECT_EQ(std::u16string(aux), u"10.0.0.7");

    // A user name of the wrong size is not taken.
    const char shortName[23] = "ann";
    // The previous read left ann in back, so the empty name below shows that a rejected value
    // clears the field.
    reg.WriteBinary(u"Username", shortName, sizeof shortName);
    ReadLastLink(back);
    EXPECT_STREQ(back.Username, "");
}

TEST_F(LastLinkTest, AfterThirtyFiveDaysTheBasicsAreFetchedAnew)
{
    KtRegistry reg(u"QuondaOCX\\LastLink");
    // Laid out as a Windows SYSTEMTIME: year, month, weekday, day, here Wednesday 1 January 2020.
    const uint16_t old[8] = {2020, 1, 3, 1, 0, 0, 0, 0};
    reg.WriteBinary(u"LastLinkTime", old, sizeof old);
    // One more than 35, so the next save returns true and sets the count back to 0.
    reg.WriteByte(u"LinkCount", 36);
    EXPECT_TRUE(SaveLastLink(u"h", "1.2.3.4", 80, login));
    // Starts at 9 so that a failed read cannot pass for the expected 0.
    uint8_t count = 9;
    reg.ReadLinkCount(count);
    EXPECT_EQ(count, 0);
    uint16_t kept[8] = {};
    ASSERT_TRUE(reg.ReadBinary(u"LastLinkTime", kept, sizeof kept));
    EXPECT_EQ(kept[0], 2020); // not touched
    // The stored date is still the old one, so this save sees a different day and counts from 0 to
    // 1.
    EXPECT_FALSE(SaveLastLink(u"h", "1.2.3.4", 80, login));
    reg.ReadLinkCount(count);
    EXPECT_EQ(count, 1);
}

TEST(ServerCmdLog, RecordsAndCompression)
{
    const std::filesystem::path dir = scratch("cmdlog");
    ServerCmdLog log;
    EXPECT_TRUE(log.close()); // nothing open
    const std::string path = (dir / "log").string();
    ASSERT_TRUE(log.open(path, false));
    EXPECT_TRUE(log.close()); // empty: nothing to compress
    ASSERT_TRUE(log.open(path, true));
    const uint8_t received[] = {0xFF, 0x06, 0x00, 0x11, 0x01, 0xFE};
    log.write(0, received, sizeof received, 1234);
    const uint8_t login[] = {0xFF, 0x06, 0x07, '1', '2', 'p', 'w', 0xEF, 0xFE};
    log.write(1, login, sizeof login, 1234);
    log.open(path + ".plain", false); // another open closes this one uncompressed
    log.close();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Each record adds 30 bytes to its frame: 36 and 39 here, 75 in all. The frame starts at
    // offset 11, after the direction byte and the length field at offset 9. For a frame of n
    // bytes, the record number lies at 12 + n and the server time at 20 + n.
    ASSERT_EQ(bytes.size(), 2 * 30u + sizeof received + sizeof login);
    EXPECT_EQ(bytes[0], 0);
    uint16_t lengthPlusOne = 0;
    std::memcpy(&lengthPlusOne, bytes.data() + 9, 2);
    EXPECT_EQ(lengthPlusOne, sizeof received + 1);
    EXPECT_EQ(bytes[11 + sizeof received], 2);
    int64_t serverTime = 0;
    std::memcpy(&serverTime, bytes.data() + 20 + sizeof received, 8);
    EXPECT_EQ(serverTime, 1234);
    const std::string second = bytes.substr(30 + sizeof received);
    uint64_t number = 0;
    std::memcpy(&number, second.data() + 12 + sizeof login, 8);
    EXPECT_EQ(number, 1u);
    // All four bytes between the three-byte head and the two-byte tail are masked, the 12 as well
    // as the pw. The length stays 9, so the offsets after the frame still hold.
    EXPECT_EQ(second.substr(11, sizeof login), std::string("\xFF\x06\x07****\xEF\xFE", 9)); // no password
}

TEST(FileTransfer, NamesSizesAndOverruns)
{
    FileTransfer t;
    const char begin[] = "quotes.gz\x01" "6\x01";
    EXPECT_EQ(t.begin(reinterpret_cast<const uint8_t*>(begin), sizeof begin - 1, 0x5F00AB, 0x1C), 6);
    // The local name is built from the two numbers in hexadecimal, not from the name the server
    // sent.
    EXPECT_EQ(t.fileName(), "5F00AB1C.ktd");
    EXPECT_EQ(t.append(reinterpret_cast<const uint8_t*>("abcd"), 4), 4);
    // The result is the running total received, not the bytes kept: only ef still fits. The total
    // of 8 differs from the announced 6, so the transfer is not complete although its buffer is
    // full.
    EXPECT_EQ(t.append(reinterpret_cast<const uint8_t*>("efgh"), 4), 8); // past the size: not written
    EXPECT_FALSE(t.complete());
    EXPECT_EQ(std::string(t.data().begin(), t.data().end()), "abcdef");

    const char huge[] = "x\x01" "999999999999\x01";
    // Starting again on the same object also drops the six bytes of the previous transfer.
    t.begin(reinterpret_cast<const uint8_t*>(huge), sizeof huge - 1, 1, 2);
    EXPECT_TRUE(t.data().empty());
    EXPECT_FALSE(t.complete() && t.announced() > 0);
}

TEST(Requests, BasicsAndXTimeFrames)
{
    uint8_t buffer[260];
    int n = BuildBasicsRequest(buffer, 0, 0, kNoSubExchange, 15, false);
    // The explicit length of 14 is needed because the third byte is zero and would end the string
    // early. The fourth byte is the 15 passed in, not a length.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n)),
              std::string("\xFF\x09\x00\x0Fxtime=0,\xEF\xFE", 14));
    n = BuildBasicsRequest(buffer, 3, local(2026, 12, 1, 8, 5, 9), 12, 16, false);
    // Skips the four head bytes and, with them, the two tail bytes: n - 6 leaves the text alone.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 4, static_cast<size_t>(n - 6)), "xtime=20261201080509,sexc=12,");
    n = BuildBasicsRequest(buffer, 3, local(2026, 12, 1, 8, 5, 9), kNoSubExchange, 16, true);
    // With the last argument true, the text is the bare date, without key or time of day.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 4, static_cast<size_t>(n - 6)), "20261201");
    n = BuildXTimeRequest(nullptr, buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n)),
              std::string("\xFF\x09\x01\x0Dxtime=0,\xEF\xFE", 14));
    // 300 digits exceed the buffer, so the text is cut and the frame fills exactly its 260 bytes.
    n = BuildXTimeRequest(std::string(300, '9').c_str(), buffer);
    EXPECT_EQ(n, 260);
}

} // namespace
