/*
 * Checks the login frame builder from the outside: records made by makeLogin go through
 * MakeLoginCommand, and the frame is either measured or handed to restore, which undoes the
 * scrambling with the stamp the frame itself carries. The clear text can thus be compared without
 * knowing the stamp beforehand. Refusals are checked by result code, and the scrambler is also run
 * alone with a fixed stamp.
 */
#include "wardex/loginscramble.h"
#include "wardex/wardex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The copies are unchecked, so each argument must fit its field together with its NUL: at most 23
// characters for user and password, 15 for branch.
_LOGININFO makeLogin(const char* user, const char* password, const char* branch = "")
{
    _LOGININFO login{};
    std::strcpy(login.Username, user);
    std::strcpy(login.Password, password);
    std::strcpy(login.Software, "TSL");
    std::strcpy(login.Ver, "1.0.3");
    std::strcpy(login.Company, "0001");
    std::strcpy(login.Branch, branch);
    return login;
}

// Restores the login text of a frame, as the quote server does.
std::string restore(const char* frame)
{
    const std::string f(frame);
    EXPECT_GE(f.size(), 13u);
    EXPECT_EQ(static_cast<uint8_t>(f[0]), 0xFF);
    EXPECT_EQ(f[1], 6);
    EXPECT_EQ(f[2], 7);
    EXPECT_EQ(static_cast<uint8_t>(f[f.size() - 2]), 0xEF);
    EXPECT_EQ(static_cast<uint8_t>(f[f.size() - 1]), 0xFE);
    // The digits fill offsets 3 to 10, so the text starts at 11; 3 leading bytes, 8 digits and 2
    // closing bytes are the 13 that are not text.
    const uint32_t stamp = static_cast<uint32_t>(std::stoul(f.substr(3, 8)));
    EXPECT_GE(stamp, 1000000u);
    EXPECT_LE(stamp, 1595999u);
    std::string text = f.substr(11, f.size() - 13);
    wardex::ScrambleLoginText(text.data(), wardex::kLoginRow, true, stamp);
    return text;
}

TEST(MakeLoginCommand, TextCarriesEveryFieldWithTheBranchOptional)
{
    char out[260];
    _LOGININFO plain = makeLogin("alice", "s3cret");
    ASSERT_EQ(MakeLoginCommand(&plain, nullptr, sizeof out, out), 0);
    EXPECT_EQ(restore(out), "alice,s3cret,1.0.3,TSL,0001,");

    _LOGININFO branch = makeLogin("alice", "s3cret", "77");
    ASSERT_EQ(MakeLoginCommand(&branch, "dupfut=1,otc4=Y,", sizeof out, out), 0);
    EXPECT_EQ(restore(out), "alice,s3cret,1.0.3,TSL,0001,77,dupfut=1,otc4=Y,");
}

TEST(MakeLoginCommand, PasswordIsNotSentInClearText)
{
    char out[260];
    _LOGININFO login = makeLogin("someuser", "passwordpassword");
    ASSERT_EQ(MakeLoginCommand(&login, nullptr, sizeof out, out), 0);
    EXPECT_EQ(std::string(out).find("passwordpassword"), std::string::npos);
}

TEST(MakeLoginCommand, ExtraTextMustKeepTheTextBelow240)
{
    _LOGININFO login = makeLogin("alice", "s3cret");
    const size_t textLength = std::strlen("alice,s3cret,1.0.3,TSL,0001,");
    char out[300];
    // The plain text has 28 characters, so 212 more make 240 and are refused, while 211 make 239
    // and pass. The 300-byte buffer keeps the too-small result out of play.
    const std::string tooLong(240 - textLength, 'x');
    const std::string fits(239 - textLength, 'x');
    std::memset(out, 'Q', sizeof out);
    EXPECT_EQ(MakeLoginCommand(&login, tooLong.c_str(), sizeof out, out), 3);
    EXPECT_EQ(out[0], 'Q');
    ASSERT_EQ(MakeLoginCommand(&login, fits.c_str(), sizeof out, out), 0);
    EXPECT_EQ(std::strlen(out), 13 + 239u);
}

TEST(MakeLoginCommand, OutputBufferMustHoldTheFrameAndItsNul)
{
    _LOGININFO login = makeLogin("alice", "s3cret");
    // 28 characters of text give a frame of 41 bytes: a length of 41 leaves no room for the NUL,
    // 42 is just enough.
    const size_t frameLength = 13 + std::strlen("alice,s3cret,1.0.3,TSL,0001,");
    char out[260];
    std::memset(out, 'Q', sizeof out);
    EXPECT_EQ(MakeLoginCommand(&login, nullptr, static_cast<uint32_t>(frameLength), out), 2);
    EXPECT_EQ(out[0], 'Q');
    EXPECT_EQ(MakeLoginCommand(&login, nullptr, static_cast<uint32_t>(frameLength + 1), out), 0);
    EXPECT_EQ(std::strlen(out), frameLength);
}

TEST(MakeLoginCommand, MandatoryFieldsAndOutputPointer)
{
    char out[260];
    _LOGININFO good = makeLogin("alice", "s3cret");
    EXPECT_EQ(MakeLoginCommand(&good, nullptr, sizeof out, nullptr), 1);
    EXPECT_EQ(MakeLoginCommand(nullptr, nullptr, sizeof out, out), 1);
    // Branch is left out because it may be empty. Each round starts from a fresh copy, so a single
    // field is empty at a time.
    for (size_t offset : {offsetof(_LOGININFO, Username), offsetof(_LOGININFO, Password),
                          offsetof(_LOGININFO, Software), offsetof(_LOGININFO, Ver), offsetof(_LOGININFO, Company)}) {
        _LOGININFO login = good;
        reinterpret_cast<char*>(&login)[offset] = '\0';
        EXPECT_EQ(MakeLoginCommand(&login, nullptr, sizeof out, out), 1) << offset;
    }
    // A field filling its whole width without a NUL is read only up to its width.
    _LOGININFO full = good;
    std::memset(full.Software, 'S', sizeof full.Software);
    ASSERT_EQ(MakeLoginCommand(&full, nullptr, sizeof out, out), 0);
    // Ver lies directly behind Software in the packed record, so reading past the width would show
    // up here as SSSSSSSS1.0.3.
    EXPECT_EQ(restore(out), "alice,s3cret,1.0.3,SSSSSSSS,0001,");
}

TEST(LoginScramble, RoundTripsAndKeepsCharactersOutsideTheRow)
{
    std::string text = "user,pw,1.0,sw,co,\xA4\xA4#";
    const std::string original = text;
    // The reverse call below must use the same row and stamp to get the original back.
    wardex::ScrambleLoginText(text.data(), 1, false, 1234567);
    EXPECT_NE(text, original);
    EXPECT_EQ(text.size(), original.size());
    EXPECT_EQ(text.substr(text.size() - 3), "\xA4\xA4#");
    wardex::ScrambleLoginText(text.data(), 1, true, 1234567);
    EXPECT_EQ(text, original);
}

} // namespace
