/*
 * Checks the reading, writing and damage check of INI settings files, and where the program's
 * folder is taken to be. The profile tests put exact bytes into a scratch folder through
 * writeFile, call the profile functions on the returned path, and compare the value read or the
 * bytes left in the file. Files persist between calls, so a name used twice is simply overwritten.
 * The program folder test works on an environment variable of the whole process instead, and
 * clears it before and after.
 */
#include "platform/codepage.h"
#include "platform/profile.h"
#include "platform/programdir.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Creates or replaces the file and returns its path. Binary mode keeps line ends and NUL bytes as
// given, and the temporary stream is closed at the end of its statement, so the file is complete
// when the caller reads it.
std::string writeFile(const std::string &name, const std::string &bytes)
{
    const char *scratch = std::getenv("TESSEL_TEST_SCRATCH");
    fs::path dir = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "profile";
    fs::create_directories(dir);
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(Profile, ReadsKeysOfSectionsWithFallbacks)
{
    // The same key stands in another section first, and the wanted section and key are written
    // with other case and extra spaces, so a match by plain text or by key alone gives the wrong
    // value.
    const std::string ini = writeFile("a.ini", "; comment\r\n"
                                               "[Other]\r\nDefPath=Wrong\\\r\n"
                                               " [ registry ] \r\n"
                                               "  defpath =  Abc\\  \r\n"
                                               "DefPath=Second\\\r\n"
                                               "Quoted=\"  spaced  \"\r\n"
                                               "Empty=\r\n"
                                               "Big5=\xA5\x78\xC6\x57\r\n");
    struct Case {
        const char16_t *section, *key, *fallback;
        size_t buffer;
        std::u16string want;
    };
    // The buffer counts the terminator, as the size 3 case shows: two characters fit. A key that
    // is present but empty gives an empty text, not the fallback, and a fallback loses its
    // trailing spaces. Quotes are taken off but keep the spaces inside them.
    const Case cases[] = {
        {u"Registry", u"DefPath", u"", 260, u"Abc\\"}, // first occurrence, any case, trimmed
        {u"Registry", u"Quoted", u"", 260, u"  spaced  "},
        {u"Registry", u"Empty", u"dflt", 260, u""},
        {u"Registry", u"Missing", u"dflt  ", 260, u"dflt"},
        {u"Nowhere", u"DefPath", u"x", 260, u"x"},
        {u"Registry", u"DefPath", u"", 3, u"Ab"}, // cut to the buffer
        {u"Registry", u"DefPath", u"", 0, u""},
        {u"Registry", u"Big5", u"", 260, u"\u53F0\u7063"}, // ANSI (Big5) text
    };
    for (const Case &c : cases)
        EXPECT_EQ(profile::readString(ini, c.section, c.key, c.fallback, c.buffer), c.want)
            << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
    // A file that does not exist reads like a missing key.
    EXPECT_EQ(profile::readString(ini + ".missing", u"Registry", u"DefPath", u"d", 10), u"d");
}

TEST(Profile, ByteOrderMarksChooseTheEncoding)
{
    const std::string utf8 = writeFile("u8.ini", "\xEF\xBB\xBF[S]\nK=台灣\n");
    EXPECT_EQ(profile::readString(utf8, u"S", u"K", u"", 260), u"\u53F0\u7063");
    std::u16string text = u"[S]\r\nK=\u53F0\r\n";
    std::string bytes = "\xFF\xFE";
    // The text goes in as it lies in memory, two bytes a character, which agrees with the FF FE
    // mark only on a little-endian machine.
    bytes.append(reinterpret_cast<const char *>(text.data()), text.size() * 2);
    const std::string utf16 = writeFile("u16.ini", bytes);
    EXPECT_EQ(profile::readString(utf16, u"S", u"K", u"", 260), u"\u53F0");
}

TEST(Profile, StructsNeedTheirSizeAndChecksum)
{
    // Bytes 01 02 FF, checksum (1 + 2 + 255) % 256 = 02.
    const std::string ini =
        writeFile("s.ini", "[S]\nGood=0102FF02\nlower=0102ff02\nBadSum=0102FF03\nShort=0102\n");
    // Filled with 9, a value the record does not hold, so that bytes really read can be told from
    // bytes left alone.
    uint8_t out[3] = {9, 9, 9};
    EXPECT_TRUE(profile::readStruct(ini, u"S", u"Good", out, 3));
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_TRUE(profile::readStruct(ini, u"S", u"lower", out, 3));
    uint8_t keep[3] = {9, 9, 9};
    EXPECT_FALSE(profile::readStruct(ini, u"S", u"BadSum", keep, 3));
    // The value holds three bytes and a checksum, so asking for two must fail rather than give the
    // first two.
    EXPECT_FALSE(profile::readStruct(ini, u"S", u"Good", keep, 2)); // another size
    EXPECT_FALSE(profile::readStruct(ini, u"S", u"Short", keep, 3));
    EXPECT_FALSE(profile::readStruct(ini, u"S", u"Missing", keep, 3));
    // The failed reads above all shared this buffer, and its first byte is still the 9 it began
    // with.
    EXPECT_EQ(keep[0], 9);
}

TEST(Profile, WrittenStructsReadBackAndShowTheirChecksum)
{
    const std::string ini = writeFile("w.ini", "[S]\r\nOther=1\r\n");
    const uint8_t bytes[3] = {0x01, 0x02, 0xFF};
    ASSERT_TRUE(profile::writeStruct(ini, u"S", u"Key", bytes, 3));
    // Read back as plain text, the record is upper-case hex digits with the checksum as the last
    // pair.
    EXPECT_EQ(profile::readString(ini, u"S", u"Key", u"", 260), u"0102FF02");
    EXPECT_EQ(profile::readString(ini, u"S", u"Other", u"", 260), u"1");
    // 8 x 254 = 2032, and 2032 % 256 = 240, the F0 at the end of the text below. With all bytes
    // equal, the text does not depend on the machine's byte order.
    const uint64_t when = 0xFEFEFEFEFEFEFEFEull; // 8 x 0xFE: the checksum wraps
    ASSERT_TRUE(profile::writeStruct(ini, u"T", u"When", &when, sizeof when));
    uint64_t back = 0;
    EXPECT_TRUE(profile::readStruct(ini, u"T", u"When", &back, sizeof back));
    EXPECT_EQ(back, when);
    EXPECT_EQ(profile::readString(ini, u"T", u"When", u"", 260), u"FEFEFEFEFEFEFEFEF0");
}

TEST(ProgramDir, IsTheExecutablesFolderUnlessMoved)
{
    // The variable may be set in the environment the tests were started from.
    unsetenv("TESSEL_PROGRAM_DIR");
    const std::string exe = programFilePath();
    EXPECT_NE(exe.find("platform_tests"), std::string::npos);
    EXPECT_EQ(programFolder(), fs::path(exe).parent_path().string() + "/");
    setenv("TESSEL_PROGRAM_DIR", "/tmp/x", 1);
    // The folder follows the variable although it was already asked for above, so it is not
    // remembered from the first call, and the closing slash is added.
    EXPECT_EQ(programFolder(), "/tmp/x/");
    unsetenv("TESSEL_PROGRAM_DIR");
}

TEST(Profile, DamageNamesWhatMakesAFileNoSettingsFile)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::string want;   // "" for a sound file
    };
    // Lines count from 1 and the NUL's offset from 0: 10 characters of section, 2 of line end and
    // 3 of key put it at 15. That case gives its length of 24 because a string made from a bare
    // literal would stop at the NUL. The control character's literal is split so that the b after
    // it is not read as part of the hex escape.
    const Case cases[] = {
        {"sound.ini", "; c\r\n# c\r\n[Registry]\r\nDefPath=Demo\\\r\n\r\n [ MenuInfo ] \r\nType=\r\n", ""},
        {"binary.ini", std::string("[Registry]\r\nDef\0Path=x\r\n", 24), "it holds binary data (a NUL byte at offset 15)"},
        {"stray.ini", "[Registry]\r\nDefPath=Demo\\\r\ngarbage\r\n", "line 3 is neither a [section], a key=value line nor a comment"},
        {"open.ini", "[Registry\r\n", "line 1 is neither a [section], a key=value line nor a comment"},
        {"noname.ini", "[S]\r\n=value\r\n", "line 2 is neither a [section], a key=value line nor a comment"},
        {"control.ini", "[S]\r\nK=a\x01" "b\r\n", "line 2 is neither a [section], a key=value line nor a comment"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(profile::damage(writeFile(c.name, c.bytes)), c.want) << c.name;
    EXPECT_EQ(profile::damage(writeFile("sound.ini", "") + ".missing"), "");   // absent is not damaged

    // A folder in the file's place cannot be read, even by root.
    const std::string folder = writeFile("sound.ini", "") + ".folder";
    fs::create_directories(folder);
    // Only the start is compared, since the reason in the brackets comes from the system.
    EXPECT_EQ(profile::damage(folder).rfind("it cannot be read (", 0), 0u) << profile::damage(folder);
}

TEST(Profile, WritingAKeyKeepsTheRestOfTheFile)
{
    // A null before means that the file does not exist yet when the key is written.
    struct Case {
        const char *name, *before, *section, *key, *value, *after;
    };
    // A replaced line takes the new spelling of the key while the section keeps its own, and a key
    // that merely ends in the same letters stays. An added key goes before the blank line that
    // closes its section, and new lines take the file's line ending, or CR LF in a new file.
    const Case cases[] = {
        {"new.ini", nullptr, "Type", "CycelType", "16", "[Type]\r\nCycelType=16\r\n"},
        {"replace.ini", "[type]\r\ncycelType=15\r\nsCycelType=5\r\n", "Type", "CycelType", "16",
         "[type]\r\nCycelType=16\r\nsCycelType=5\r\n"},
        {"append.ini", "[Type]\nA=1\n\n[Next]\nB=2\n", "Type", "IndType", "7", "[Type]\nA=1\nIndType=7\n\n[Next]\nB=2\n"},
        {"section.ini", "[Other]\nA=1\n", "Type", "K", "v", "[Other]\nA=1\n[Type]\nK=v\n"},
        // A commented-out key is not the key, and a key of another section is left alone.
        {"comment.ini", "[A]\nK=1\n[Type]\n;K=2\n", "Type", "K", "3", "[A]\nK=1\n[Type]\n;K=2\nK=3\n"},
    };
    for (const Case &c : cases) {
        const std::string ini = writeFile(c.name, c.before ? c.before : "");
        // writeFile leaves an empty file even for no bytes, so it is removed to test creation.
        if (!c.before)
            fs::remove(ini);
        EXPECT_TRUE(profile::writeString(ini, QString(c.section).toStdU16String(), QString(c.key).toStdU16String(),
                                         QString(c.value).toStdU16String()))
            << c.name;
        // The raw bytes are compared, because reading values back would not show a changed line
        // end or a lost comment.
        std::ifstream in(ini, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.after) << c.name;
        EXPECT_EQ(profile::readString(ini, QString(c.section).toStdU16String(), QString(c.key).toStdU16String(), u"",
                                      260),
                  QString(c.value).toStdU16String())
            << c.name;
    }
}

TEST(Profile, WritingKeepsAUtf16FileUtf16AndFailsInAMissingFolder)
{
    std::u16string text = u"[S]\r\nName=\u53F0\r\n";
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char *>(text.data()), text.size() * 2);
    const std::string ini = writeFile("w16.ini", bytes);
    ASSERT_TRUE(profile::writeString(ini, u"S", u"K", u"\u7063"));
    std::ifstream in(ini, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    // The mark must survive the rewrite, and both the old and the new value must read back under
    // it.
    EXPECT_EQ(written.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(profile::readString(ini, u"S", u"Name", u"", 260), u"\u53F0");
    EXPECT_EQ(profile::readString(ini, u"S", u"K", u"", 260), u"\u7063");
    // The folder in this path does not exist, and writing reports failure instead of creating it.
    EXPECT_FALSE(profile::writeString(ini + ".none/x.ini", u"S", u"K", u"1"));
}
