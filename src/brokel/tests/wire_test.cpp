// The order protocol's wire format: scrambling, frame building, stream cutting and body splitting.
#include "brokel/wire/frame.h"
#include "brokel/wire/scrambler.h"
#include "brokel/wire/tag_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace brokel::wire;

namespace {

// Takes the body by value because buildFrame may append tag 94 to it; the caller's text stays as
// it was. The check is EXPECT, since ASSERT cannot be used in a function that returns a value.
std::string build(std::string body, int seconds = 0, const SignatureParts* signature = nullptr) {
    std::string frame;
    EXPECT_EQ(buildFrame(body, seconds, signature, frame), BuildError::None);
    return frame;
}

std::string field(const std::string& frame, const std::string& tag) {
    const auto at = frame.find("," + tag + "=");
    if (at == std::string::npos) return "<none>";
    const auto start = at + tag.size() + 2;
    return frame.substr(start, frame.find(',', start) - start);
}

struct Cut {
    std::vector<std::string> frames;
    std::vector<std::string> errors;
};

// Feeds the bytes in two pieces, the first of them split bytes long, and copies each frame inside
// the callback. With split at 0 or at the full size one of the two calls passes a count of 0,
// which drops whatever partial frame the cutter holds.
Cut cut(FrameCutter& cutter, const std::string& bytes, std::size_t split) {
    Cut out;
    const auto onFrame = [&](const char* f, std::size_t n) { out.frames.emplace_back(f, n); };
    const auto onError = [&](const char* why) { out.errors.emplace_back(why); };
    cutter.feed(bytes.data(), split, onFrame, onError);
    cutter.feed(bytes.data() + split, bytes.size() - split, onFrame, onError);
    return out;
}

} // namespace

// The text is 3 times 95 characters, 285 in all, so it runs through more than four rounds of the
// 67-position cycle.
TEST(Scrambler, RoundTripsEveryCharacterAtEveryPositionAndNeverAddsAComma) {
    std::string plain;
    for (int round = 0; round < 3; ++round)
        for (int c = 32; c < 127; ++c) plain.push_back(static_cast<char>(c));
    std::string text = plain;
    scramble(text.data(), text.size(), ScrambleDirection::Scramble);
    EXPECT_NE(text, plain);
    // A ',' ends a field in the frame, so one created by scrambling would cut the body short for
    // the reader.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), std::count(plain.begin(), plain.end(), ','));
    for (std::size_t i = 0; i < plain.size(); ++i)
        if (plain[i] == ',' || plain[i] == ' ') {
            EXPECT_EQ(text[i], plain[i]) << "outside the alphabet at " << i;
        }
    scramble(text.data(), text.size(), ScrambleDirection::Unscramble);
    EXPECT_EQ(text, plain);
}

// The substitution the peer undoes: a fixed body scrambles to the same bytes as ever.
TEST(Scrambler, KeepsTheSubstitutionThePeerExpects) {
    // Expected bytes are written out rather than computed: a round trip alone would still pass if
    // both directions changed together, but the peer could no longer read the body. The 36
    // characters doubled three times make 288, so the last 40 compared start at position 248,
    // within the fourth round of 67, and reach into the fifth.
    std::string body = "1=2;2=4;13=2330;44=595.5;9=A-01_x;Zz";
    for (int i = 0; i < 3; ++i) body += body; // past the 67 positions after which the shifts repeat
    scramble(body.data(), body.size(), ScrambleDirection::Scramble);
    EXPECT_EQ(body.substr(0, 40), "yMQtUUP;92ei8AxCjluD.HtLU75eTMr..mgz-RVy");
    EXPECT_EQ(body.substr(body.size() - 40), "RB5OSvzN--yVib8ChjRlDFOmWqNu-ge8.vLWWGAT");
}

// A byte's substitution depends on its position only: every prefix of a body, copied or in place,
// scrambles to the prefix of the whole, whatever its length (within and across the 67-byte blocks).
TEST(Scrambler, EveryPrefixScramblesToThePrefixOfTheWhole) {
    std::string plain;
    // The alphabet here has 23 characters and 7 shares no factor with 23, so each one turns up
    // once in every 23 positions. The 300 bytes make four whole blocks of 67 and a rest of 32.
    for (int i = 0; i < 300; ++i) plain.push_back("0123456789ABCxyz=;.-_ ,"[i * 7 % 23]);
    std::string whole = plain;
    scramble(whole.data(), whole.size(), ScrambleDirection::Scramble);
    for (std::size_t length = 0; length <= plain.size(); ++length) {
        // The filler makes a byte that scrambleCopy failed to write show up in the comparison.
        std::string copied(length, '?');
        scrambleCopy(plain.data(), copied.data(), length, ScrambleDirection::Scramble);
        ASSERT_EQ(copied, whole.substr(0, length)) << length;
        std::string back = copied;
        scramble(back.data(), length, ScrambleDirection::Unscramble);
        ASSERT_EQ(back, plain.substr(0, length)) << length;
    }
}

TEST(FrameBuilder, HeartbeatEchoHasTheExactHeader) {
    std::string body = "1=8;2=8;19=20160519;20=93000;";
    std::string frame;
    // 9 * 3600 + 30 * 60 + 5 is 34205 seconds, which tag 52 shows as 093005.
    ASSERT_EQ(buildFrame(body, 9 * 3600 + 30 * 60 + 5, nullptr, frame), BuildError::None);
    // buildFrame changes the caller's body: it adds the order source when no ";94=" is found. That
    // takes the 29 bytes to 37, and with 79 bytes of header and trailer the frame is 116 long.
    EXPECT_EQ(body, "1=8;2=8;19=20160519;20=93000;94=AMVR;");
    EXPECT_EQ(body.size(), 37u);
    EXPECT_EQ(frame.size(), 116u);
    EXPECT_EQ(frame.substr(0, 24), "8=FIX4.3,9=00116,35=H,34");
    EXPECT_EQ(field(frame, "35"), "H");
    EXPECT_EQ(field(frame, "354"), "00037");
    EXPECT_EQ(field(frame, "52"), "093005");
    EXPECT_EQ(field(frame, "347"), "MVR0002");
    EXPECT_EQ(field(frame, "49"), "MVRA");
    // The body travels scrambled; the checksum covers everything before "10=".
    EXPECT_EQ(frame.find("19=20160519"), std::string::npos);
    // The last seven bytes, "10=ddd,", are left out of the sum; the ',' in front of them is part
    // of it.
    EXPECT_EQ(std::stoul(field(frame, "10")), checksum(frame.data(), frame.size() - 7));
    EXPECT_EQ(frame.substr(frame.size() - 8), ",10=" + field(frame, "10") + ",");
}

TEST(FrameBuilder, OrderSourceTimeAndSignatureBlock) {
    // The body already names a source, so nothing is appended. The search is for ";94=", with the
    // ';', so a tag that merely ends in 94 does not count.
    std::string withSource = "1=2;2=8;94=XX;";
    std::string frame;
    // -5 becomes 86395 after adding a day, that is 23:59:55.
    ASSERT_EQ(buildFrame(withSource, -5, nullptr, frame), BuildError::None);
    EXPECT_EQ(withSource, "1=2;2=8;94=XX;");
    EXPECT_EQ(field(frame, "35"), "B");
    EXPECT_EQ(field(frame, "52"), "235955"); // the day wraps

    // The empty serial and field names leave tags 88 and 6004 out altogether. Tag 93 is the length
    // of the signature, 3 for "SIG".
    SignatureParts sig{"SIG", "", "LT", "", "signed"};
    const std::string signedFrame = build("1=2;2=8;", 0, &sig);
    EXPECT_NE(signedFrame.find(",93=3,89=SIG,6001=LT,6002=signed,10="), std::string::npos);
    EXPECT_EQ(std::stoul(field(signedFrame, "9")), signedFrame.size());
    ReceivedFrame back;
    // The signature block stands between body and trailer, so the reader has to end the body by
    // tag 354 and not by the last ",10=".
    EXPECT_EQ(readFrame(signedFrame.data(), signedFrame.size(), back), "");
    EXPECT_EQ(back.body, "1=2;2=8;94=AMVR;");
}

TEST(FrameBuilder, RefusesWhatCouldNotBeReadBack) {
    // Starts with a text in it to show that a refusal empties the output instead of leaving an old
    // frame there.
    std::string frame = "x";
    std::string comma = "1=2;2=8;101=a,b;";
    EXPECT_EQ(buildFrame(comma, 0, nullptr, frame), BuildError::CommaInBody);
    EXPECT_TRUE(frame.empty());
    SignatureParts sig{"S,IG", "", "", "", ""};
    std::string body = "1=2;";
    EXPECT_EQ(buildFrame(body, 0, &sig, frame), BuildError::CommaInSignature);

    // The largest body that fits, and one byte more.
    const std::string exact = "1=" + std::string(kMaxFrame - kFrameOverhead - 8, 'a') + ";94=A;";
    std::string copy = exact;
    EXPECT_EQ(buildFrame(copy, 0, nullptr, frame), BuildError::None);
    EXPECT_EQ(frame.size(), kMaxFrame);
    copy = "1=a" + exact.substr(2);
    EXPECT_EQ(buildFrame(copy, 0, nullptr, frame), BuildError::TooLong);
}

TEST(FrameReader, RefusesDamagedFrames) {
    const std::string good = build("1=8;2=8;19=20160519;20=93000;");
    ReceivedFrame out;
    ASSERT_EQ(readFrame(good.data(), good.size(), out), "");
    EXPECT_EQ(out.body, "1=8;2=8;19=20160519;20=93000;94=AMVR;");

    // Writes a correct checksum over a frame that was damaged on purpose. readFrame compares the
    // checksum first, so without this each such case would stop there and never reach the check it
    // is meant for. The index is that of the ',' before "10=", and the digits start 4 bytes after
    // it.
    const auto withChecksum = [](std::string f) {
        const std::size_t at = f.size() - 8;
        checksumText(f.data(), at + 1, f.data() + at + 4);
        return f;
    };
    // Offset 11 is where the frame length's five digits start, right after "8=FIX4.3,9=". A body
    // length of 99 runs past the 37 bytes present; one of 10 ends inside the body, where no ','
    // follows.
    struct Case {
        const char* name;
        std::string frame;
    } cases[] = {
        {"checksum", [&] { std::string f = good; f[f.size() - 2] = f[f.size() - 2] == '0' ? '1' : '0'; return f; }()},
        {"frame length", withChecksum([&] { std::string f = good; f.replace(11, 5, "00117"); return f; }())},
        {"body length past the frame", withChecksum([&] { std::string f = good; f.replace(f.find("354=") + 4, 5, "00099"); return f; }())},
        {"body length short", withChecksum([&] { std::string f = good; f.replace(f.find("354=") + 4, 5, "00010"); return f; }())},
        {"no tag 355", withChecksum([&] { std::string f = good; f.replace(f.find(",355=") + 1, 3, "356"); return f; }())},
        {"no checksum", good.substr(0, good.size() - 8) + ","},
    };
    for (const auto& c : cases) EXPECT_NE(readFrame(c.frame.data(), c.frame.size(), out), "") << c.name;
}

// A header laid out as the builder writes it is read in one go, any other field by field: both
// come to the same outcome.
TEST(FrameReader, ReadsEveryHeaderLayoutAlike) {
    const std::string plain = "1=8;2=8;19=20160519;20=93000;94=AMVR;";
    std::string body = plain;
    const std::string good = build(body);
    // What the reader hands over when it has not seen the known encoding id: the body is then
    // copied as it travelled.
    const std::string scrambled = field(good, "355");
    // The frame with one header field replaced, its length and checksum made right again.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string f = good;
        f.replace(f.find(from), from.size(), to);
        // Adding 100000 and dropping the first digit pads to five digits: 117 gives 100117, then
        // "00117". The width stays the same, so the length does not change again, and the checksum
        // has to come last because it covers these digits.
        f.replace(f.find(",9=") + 3, 5, std::to_string(100000 + f.size()).substr(1));
        checksumText(f.data(), f.size() - 7, f.data() + f.size() - 4);
        return f;
    };
    // A ',' inside the send time breaks the field walk: after "52=00" the next tag reads as
    // "000,347", so the encoding id is never taken and the body stays scrambled. With ',' as the
    // message type only tag 34 is misread, as ",34", which nothing needs. The six-digit body
    // length shifts the header by one byte, so it is read field by field and still gives 37.
    const struct {
        const char* name;
        std::string frame;
        std::string error;
        std::string body;
    } cases[] = {
        {"as built", good, "", plain},
        {"another sender", with(",49=MVRA,", ",49=MVRB,"), "", plain},
        {"a longer sender", with(",49=MVRA,", ",49=MVRAB,"), "", plain},
        {"fields in another order", with(",34=1,49=MVRA,", ",49=MVRA,34=1,"), "", plain},
        {"another encoding", with(",347=MVR0002,", ",347=MVR0003,"), "", scrambled},
        {"a ',' in the send time", with(",52=000000,", ",52=00,000,"), "", scrambled},
        {"a ',' as the message type", with(",35=H,", ",35=,,"), "", plain},
        {"letters in the body length", with(",354=00037,", ",354=0003a,"), "body length is not a number", ""},
        {"a six-digit body length", with(",354=00037,", ",354=000037,"), "", plain},
        {"letters in the frame length", [&] { std::string f = good; f[15] = 'x'; checksumText(f.data(), f.size() - 7, f.data() + f.size() - 4); return f; }(),
         "frame length mismatch", ""},
        {"letters in the checksum", [&] { std::string f = good; f[f.size() - 3] = 'x'; return f; }(), "checksum is not a number", ""},
    };
    for (const auto& c : cases) {
        ReceivedFrame out;
        EXPECT_EQ(readFrame(c.frame.data(), c.frame.size(), out), c.error) << c.name << ": " << c.frame;
        // For the refused frames this also checks that no body is left in the output.
        EXPECT_EQ(out.body, c.body) << c.name;
    }
}

TEST(FrameCutter, TwoFramesSplitAtEveryByte) {
    const std::string a = build("1=8;2=8;19=20160519;20=93000;");
    const std::string b = build("1=9;2=1;59=1;");
    const std::string stream = a + b;
    // One cutter serves all rounds, so a byte left over from one split would spoil the next; that
    // is why pending() must be 0 each time.
    FrameCutter cutter;
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        const Cut out = cut(cutter, stream, split);
        ASSERT_EQ(out.frames.size(), 2u) << "split at " << split;
        EXPECT_EQ(out.frames[0], a);
        EXPECT_EQ(out.frames[1], b);
        EXPECT_TRUE(out.errors.empty());
        EXPECT_EQ(cutter.pending(), 0u);
    }
}

TEST(FrameCutter, ResynchronisesAfterNoiseWrongBeginAndOverLongFrames) {
    const std::string good = build("1=9;2=1;59=1;");
    FrameCutter cutter;
    std::string wrongBegin = good;
    // Both begin strings are 8 bytes long, and the cutter judges a start once it holds 8 bytes, so
    // this one is refused there.
    wrongBegin.replace(0, 8, "8=FIX4.4");
    // The 'a' filler alone is longer than the cutter's buffer, and it holds no '8' that could be
    // taken for a new start.
    const std::string overLong = "8=FIX4.3,9=99999,355=" + std::string(kMaxFrame + 100, 'a') + ",10=000,";
    // The '8' of the noise is followed directly by the '8' of the next frame: the cutter must take
    // the second as the start and not drop both.
    const std::string stream = "xx8" + wrongBegin + overLong + good;
    const Cut out = cut(cutter, stream, 0);
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0], good);
    EXPECT_EQ(out.errors.size(), 2u); // the wrong begin string and the over-long frame

    // A count of 0 drops a partial frame.
    cutter.feed(good.data(), 20, [](const char*, std::size_t) {}, [](const char*) {});
    EXPECT_EQ(cutter.pending(), 20u);
    cutter.feed(good.data(), 0, [](const char*, std::size_t) {}, [](const char*) {});
    EXPECT_EQ(cutter.pending(), 0u);
}

TEST(TagTable, SplitsValuesGroupsAndBinaryTexts) {
    TagTable t;
    // Type 1=2 with 2=5 is a group message: everything after tag 60 is kept as one text and not
    // split, so tags 13 and 59 are not set. Only tags 1, 2 and 60 enter the order list, which ends
    // in -1.
    std::string group = "1=2;2=5;60=2;13=A;14=x;13=B;14=y;59=2;";
    ASSERT_TRUE(t.parse(group.data(), group.size())) << t.error();
    EXPECT_STREQ(t.text(1), "2");
    EXPECT_STREQ(t.text(60), "2");
    EXPECT_FALSE(t.has(13));
    EXPECT_FALSE(t.has(59));
    EXPECT_EQ(t.groupText(), "13=A;14=x;13=B;14=y;59=2;");
    ASSERT_EQ(t.orderCount(), 3u);
    EXPECT_EQ(t.order()[3], -1);

    // The same table is parsed into again and again, so each step also shows that nothing of the
    // body before it remains.
    std::string other = "1=9;2=5;60=2;13=A;13=B;";
    ASSERT_TRUE(t.parse(other.data(), other.size()));
    EXPECT_STREQ(t.text(13), "B"); // not a group message: the later value wins
    EXPECT_TRUE(t.groupText().empty());
    std::string fewer = "1=9;2=5;";
    ASSERT_TRUE(t.parse(fewer.data(), fewer.size()));
    EXPECT_FALSE(t.has(13)) << "a tag of the previous body is gone";
    EXPECT_FALSE(t.has(60));

    // Tag 261 gives the length of the text in tag 26, so the ';' inside "a;b;c" do not end it. In
    // the next body the 6 bytes are "a=1;b=", after which splitting goes on; in "19=x=y" only the
    // first '=' separates.
    std::string binary = "1=2;2=29;261=5;26=a;b;c;";
    ASSERT_TRUE(t.parse(binary.data(), binary.size()));
    EXPECT_EQ(t.binaryText(), "a;b;c");
    EXPECT_EQ(t.binaryLength(), 5);
    std::string binaryThenMore = "1=2;2=29;261=6;26=a=1;b=;19=x=y;20=7;";
    ASSERT_TRUE(t.parse(binaryThenMore.data(), binaryThenMore.size())) << t.error();
    EXPECT_EQ(t.binaryText(), "a=1;b=");
    EXPECT_STREQ(t.text(19), "x=y");
    EXPECT_STREQ(t.text(20), "7");

    std::string noLastSemicolon = "1=8;2=8;19=2016";
    ASSERT_TRUE(t.parse(noLastSemicolon.data(), noLastSemicolon.size()));
    EXPECT_EQ(t.number(19), 2016);
}

// Separators are looked for 64 bytes at a time and the last bytes of a body from a copy: every
// value length around those steps, at every place in the body (tags and values across the steps),
// with and without the last ';'.
TEST(TagTable, SplitsValuesOfEveryLengthWhereverTheyLie) {
    TagTable t;
    // A lead of 0 gives "7=;", an empty value that is accepted. The length below starts at 1
    // because a body that ends right after '=' is refused. Both run to 69, past one 64-byte step.
    for (std::size_t lead = 0; lead < 70; ++lead) {
        for (std::size_t length = 1; length < 70; ++length) {
            const std::string value(length, 'v');
            for (const bool lastSeparator : {true, false}) {
                // 881 is the highest tag the table takes; 882 is refused in a test further down.
                std::string body = "1=1;2=1;7=" + std::string(lead, 'p') + ";881=q;13=" + value + (lastSeparator ? ";" : "");
                ASSERT_TRUE(t.parse(body.data(), body.size())) << lead << " " << length;
                EXPECT_EQ(std::string(t.text(7)), std::string(lead, 'p'));
                EXPECT_STREQ(t.text(881), "q");
                EXPECT_EQ(std::string(t.text(13)), value) << lead << " " << length << " " << lastSeparator;
            }
        }
    }
}

// Numbers read as atoi reads them: the plain digits here, the rest by the C library.
TEST(TagTable, NumbersReadAsTheLeadingDecimal) {
    // The 19-digit value still fits a 64-bit long, while twenty nines do not and come out as
    // LONG_MAX. Reading stops at the first character that is no digit, so "12ab" is 12 and "abc"
    // is 0.
    const struct {
        const char* value;
        long expected;
    } cases[] = {
        {"0", 0}, {"7", 7}, {"20240102", 20240102}, {"123456789012345678", 123456789012345678},
        {"1234567890123456789", 1234567890123456789}, {"99999999999999999999", LONG_MAX}, {"-42", -42},
        {"+5", 5}, {" 12", 12}, {"12ab", 12}, {"abc", 0}, {"000123", 123},
    };
    TagTable t;
    for (const auto& c : cases) {
        std::string body = std::string("1=1;19=") + c.value + ";";
        ASSERT_TRUE(t.parse(body.data(), body.size())) << c.value;
        EXPECT_EQ(t.number(19), c.expected) << c.value;
    }
}

TEST(Checksum, IsTheByteSumModulo256AtEveryLength) {
    std::string bytes;
    // 151 is odd, so any 256 consecutive steps give all 256 byte values. Bytes from 128 up would
    // be subtracted if they were summed as signed characters.
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>((i * 151 + 200) & 0xFF)); // high bytes too
    // Running through each length covers every remainder that 16-byte summing leaves for the
    // single-byte loop, including no bytes at all.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < length; ++i) sum += static_cast<unsigned char>(bytes[i]);
        ASSERT_EQ(checksum(bytes.data(), length), sum % 256) << length;
    }
}

TEST(TagTable, RefusesBodiesThatDoNotFit) {
    std::string manyTags;
    // Tags 100 to 199, each written as six characters such as "100=x;".
    for (int i = 0; i < 100; ++i) manyTags += std::to_string(100 + i) + "=x;";
    std::string longGroup = "1=2;2=5;60=200;";
    // Each entry is 24 bytes, so the group text comes to 2400.
    for (int i = 0; i < 100; ++i) longGroup += "13=ABCDEFGHIJKLMNOPQRST;";
    // Several faults come twice, once close to the end of the body and once with 30 more bytes
    // behind them, so a refusal cannot depend on how much follows the bad tag.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"empty", ""},
        {"missing last value", "1=2;2=8;19="},
        {"tag past the table", "1=8;2=8;882=1;"},
        {"tag past the table, a long body after it", "1=8;2=8;999=1;13=ABCDEFGHIJKLMNOPQRSTUVWXYZ;"},
        {"four-digit tag, a long body after it", "1=8;2=8;1000=1;13=ABCDEFGHIJKLMNOPQRSTUVWXYZ;"},
        {"no tag, a long body after it", "1=8;=1;13=ABCDEFGHIJKLMNOPQRSTUVWXYZ;"},
        {"letters in the tag, a long body after it", "1=8;1a=1;13=ABCDEFGHIJKLMNOPQRSTUVWXYZ;"},
        {"huge tag", "1=8;2=8;99999999999999999999=1;"},
        {"no tag", "1=8;=1;"},
        {"no '='", "1=8;abc;"},
        {"binary length past the data", "1=2;2=29;261=500;26=abc;"},
        {"binary text past its buffer", "1=2;2=29;26=" + std::string(TagTable::kTextSize, 'b') + ";"},
        {"more tags than the order list", manyTags},
        {"group text past its buffer", longGroup},
    };
    TagTable t;
    for (const auto& c : cases) {
        std::string before = "1=1;2=1;13=X;150=y;199=z;"; // values a refusal must not leave behind
        ASSERT_TRUE(t.parse(before.data(), before.size()));
        // parse takes a pointer to writable text, so it gets a copy of the constant case.
        std::string body = c.body;
        EXPECT_FALSE(t.parse(body.data(), body.size())) << c.name;
        EXPECT_FALSE(t.error().empty()) << c.name;
        // Goes through the whole table and not just the tags of the first body: a refused body
        // must not leave its own leading tags, such as 1 and 2, readable either.
        for (int tag = 0; tag < TagTable::kTagCount; ++tag) EXPECT_FALSE(t.has(tag)) << c.name << ": tag " << tag;
    }
    // The refusal names the whole tag, however many bytes follow it.
    std::string pastTable = "1=8;2=8;934=1;13=ABCDEFGHIJKLMNOPQRSTUVWXYZ;";
    EXPECT_FALSE(t.parse(pastTable.data(), pastTable.size()));
    EXPECT_EQ(t.error(), "tag 934... outside the tag table");
    // Cutting six characters removes exactly the last tag, 199, and leaves 99.
    std::string almost = manyTags.substr(0, manyTags.size() - 6);
    EXPECT_TRUE(t.parse(almost.data(), almost.size())) << "99 tags fit";
}
