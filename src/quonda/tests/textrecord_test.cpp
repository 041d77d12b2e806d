/*
 * Checks text records from the bottom up: splitting key=value bodies and delimited text, then
 * filing whole bodies in a store and finding them again. Small helpers unpack a parsed pair into
 * an Item and hand a literal body to the store with its two type numbers. The store builds each
 * key from those numbers and, for some types, from fields of the body, and the lookups spell out
 * the expected keys. The last test passes a store through a file into a second one.
 */
#include "quonda/orvaledatamanage.h"
#include "quonda/textrecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace quonda;

namespace {

struct Item {
    int32_t code;
    char stop;
    std::string value;
};

Item read(const char*& pos, const char* end, int set, char sep = ',')
{
    char out[300];
    // The low 32 bits are the key's code in the chosen set, 0 for an unknown key; the byte above
    // them is the character that ended the value. Code 11 ended by a comma comes back as
    // 0x2C0000000B.
    const int64_t r = NextKeyValue(out, sizeof out, &pos, end, sep, set);
    return {static_cast<int32_t>(r & 0xFFFFFFFF), static_cast<char>(r >> 32), out};
}

TEST(TextRecord, KeysAreLowerCasedAndMatchedInFull)
{
    const char body[] = "NAME=abc,names=x,e=7,abc,\xFE";
    const char* pos = body;
    const char* end = body + std::strlen(body) - 1; // the frame's last byte
    Item name = read(pos, end, 1);
    EXPECT_EQ(name.code, 11);
    EXPECT_EQ(name.value, "abc");
    EXPECT_EQ(name.stop, ',');
    EXPECT_EQ(read(pos, end, 1).code, 0); // names is not name
    // Kept so that the same e=7 can be read again under each set: its code is 7 in set 3, 33 in
    // set 4 and 0 in the others.
    const char* e = pos;
    EXPECT_EQ(read(pos, end, 3).code, 7);
    struct {
        int set;
        int32_t code;
    } sets[] = {{1, 0}, {2, 0}, {3, 7}, {4, 33}, {5, 0}};
    for (auto s : sets) {
        const char* p = e;
        EXPECT_EQ(read(p, end, s.set).code, s.code) << s.set;
    }
    // No equals sign: the rest up to the end is the key and the value is empty.
    Item tail = read(pos, end, 1);
    EXPECT_EQ(tail.value, "");
    // Where char is signed, 0xFE would compare as -2 without the cast.
    EXPECT_EQ(static_cast<uint8_t>(tail.stop), 0xFE);
    EXPECT_EQ(pos, end);
}

TEST(TextRecord, TokensNeedTheirDelimiter)
{
    char text[] = "a|b|";
    char* pos = text;
    EXPECT_STREQ(NextToken("|", &pos), "a");
    EXPECT_STREQ(NextToken("|", &pos), "b");
    EXPECT_EQ(NextToken("|", &pos), nullptr);
    char open[] = "a|b";
    pos = open;
    EXPECT_STREQ(NextToken("|", &pos), "a");
    // The unfinished b is not returned, yet pos moves past it to the terminator.
    EXPECT_EQ(NextToken("|", &pos), nullptr);
    EXPECT_EQ(*pos, '\0');
}

int64_t store(OrvaleDataManage& s, const char* body, int mainType, int subType)
{
    return s.StoreFrame(reinterpret_cast<const uint8_t*>(body), static_cast<int>(std::strlen(body)), mainType, subType);
}

TEST(KeyedStore, KeysByFrameKindAndResults)
{
    OrvaleDataManage s;
    EXPECT_EQ(store(s, "exc=1,ctype=2,cid=300,", 9, 13), 0);
    EXPECT_EQ(store(s, "xtime=20261212,", 9, 13), 1);
    EXPECT_EQ(store(s, "hid=7,cnt=3,", 12, 12), 0);
    EXPECT_EQ(store(s, "hid=7,xtime=1,", 12, 12), 7);
    EXPECT_EQ(store(s, "a=1,", 17, 2), 1);
    EXPECT_EQ(store(s, "a=2,", 17, 2), 1); // replaces
    // Not stored: other sub types, missing fields, bodies over 254 bytes.
    EXPECT_EQ(store(s, "xtime=1,", 9, 14), 0);
    EXPECT_EQ(store(s, "exc=1,", 9, 13), 0);
    EXPECT_EQ(store(s, "cnt=3,", 12, 12), 0);
    EXPECT_EQ(store(s, std::string(255, 'x').c_str(), 20, 1), 0);
    // Stored and refused bodies can both return 0, so the count tells them apart: the six accepted
    // ones make 5 keys, because a=2 replaced a=1.
    EXPECT_EQ(s.KeyCount(), 5);

    EXPECT_STREQ(s.FindKeys("012-012-"), "012-012-7-3\n012-012-end-7\n");
    EXPECT_STREQ(s.FindKeys("nothing"), "");
    int length = 0;
    EXPECT_EQ(std::memcmp(s.Get("017-002", &length), "a=2,", 4), 0);
    EXPECT_EQ(length, 4);
    EXPECT_STREQ(s.GetField("009-013-1-2-300", "cid"), "300");
    EXPECT_STREQ(s.GetField("009-013-1-2-300", "id"), "300"); // a substring finds cid=
    EXPECT_EQ(s.GetField("009-013-1-2-300", "zz"), nullptr);
    EXPECT_EQ(s.GetField("missing", "cid"), nullptr);
    EXPECT_STREQ(s.GetField("009-013-end", "xtime"), "20261212");
}

TEST(KeyedStore, SavesOnlyUpdateTimesAndFamily17)
{
    const std::filesystem::path dir = std::getenv("TESSEL_TEST_SCRATCH");
    std::filesystem::create_directories(dir);
    const std::u16string path = (dir / "DataInfo.dat").u16string();
    {
        OrvaleDataManage s;
        store(s, "exc=1,ctype=2,cid=300,", 9, 13);
        store(s, "xtime=5,", 9, 13);
        store(s, "hid=7,cnt=3,", 12, 12);
        store(s, "k=v,", 17, 4);
        ASSERT_TRUE(s.Save(path.c_str()));
    }
    OrvaleDataManage back;
    store(back, "q=1,", 20, 1); // a load starts from nothing
    ASSERT_TRUE(back.Load(path.c_str()));
    // An empty pattern lists all keys. Of the four bodies stored before the save, the 12/12 one
    // does not come back, and the q=1 that back held is gone.
    EXPECT_STREQ(back.FindKeys(""), "009-013-1-2-300\n009-013-end\n017-004\n");
    EXPECT_STREQ(back.GetField("017-004", "k"), "v");

    // Another class of file, or damage, leaves the store empty.
    {
        // Mode r+b changes one byte in place and keeps the rest. The failed load must also drop
        // the three keys read above.
        std::FILE* f = std::fopen((dir / "DataInfo.dat").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 60, SEEK_SET);
        std::fputc('!', f);
        std::fclose(f);
    }
    EXPECT_FALSE(back.Load(path.c_str()));
    EXPECT_EQ(back.KeyCount(), 0);
}

} // namespace
