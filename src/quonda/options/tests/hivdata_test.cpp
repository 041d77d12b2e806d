// Volatility records and their file.
#include "quonda/options/hivdata.h"

#include "basic/formatfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::u16string ScratchFile(const char* name)
{
    // The environment variable must be set, since a std::string cannot be built from null. The
    // widening below goes byte by byte, so the path has to be ASCII.
    const std::string dir = std::getenv("TESSEL_TEST_SCRATCH");
    std::filesystem::create_directories(dir);
    const std::string p = dir + "/" + name;
    return std::u16string(p.begin(), p.end());
}

TEST(HivData, SetFindsTheSameRecordWhateverFollowedTheCodesNul)
{
    KtHivData hiv;
    _HIVDATA r = KtHivData::KeyOf("2330", 1, -1);
    // The NUL is at index 4, so these seven bytes fill indexes 5 to 11. If Set kept them, the
    // lookup with a clean key would miss.
    std::memcpy(r.Symbol + 5, "garbage", 7); // after the NUL
    r.Hiv = 0.25;
    ASSERT_TRUE(hiv.Set(&r));
    EXPECT_FALSE(hiv.Set(nullptr));

    _HIVDATA key = KtHivData::KeyOf("2330", 1, -1);
    ASSERT_TRUE(hiv.Get(&key));
    EXPECT_EQ(key.Hiv, 0.25);
    r.Hiv = 0.3;
    hiv.Set(&r); // replaces
    EXPECT_EQ(hiv.Count(), 1);
    // The same code on another main exchange is a different key.
    _HIVDATA other = KtHivData::KeyOf("2330", 2, -1);
    EXPECT_FALSE(hiv.Get(&other));
}

TEST(HivData, RoundTripsThroughItsFileAndRefusesOtherFiles)
{
    KtHivData hiv;
    for (const char* code : {"2330", "1101", "TXO"}) {
        _HIVDATA r = KtHivData::KeyOf(code, 1, 0);
        r.Time = 1765500000;
        // One record carries NaN, so that a missing volatility makes the round trip too.
        r.Hiv = code[0] == 'T' ? NAN : 0.2;
        r.hRegHis = 77;
        hiv.Set(&r);
    }
    const std::u16string path = ScratchFile("Hiv.dat");
    ASSERT_TRUE(hiv.Save(path));
    KtHivData back;
    ASSERT_TRUE(back.Load(path));
    ASSERT_EQ(back.Count(), 3);
    // Compared as bytes because NaN is not equal to itself. The 40 bytes end just before hRegHis,
    // which is checked on its own below.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&back.At(i), &hiv.At(i), 40), 0) << i;
    EXPECT_EQ(back.At(0).hRegHis, 77);

    // A file of another class, or with an item of another size, loads nothing.
    KtFormatFile other;
    const _HIVDATA r = KtHivData::KeyOf("9999", 1, 0);
    other.AddItem(&r, sizeof r);
    const std::u16string otherPath = ScratchFile("Other.dat");
    ASSERT_TRUE(other.SaveToFile(otherPath.c_str()));
    EXPECT_FALSE(back.Load(otherPath));
    KtFormatFile shortItem;
    // Ten bytes, NUL included, match the class key, so only the 40-byte item can make this load
    // fail.
    shortItem.SetKey("KtHivData", 10);
    shortItem.AddItem(&r, 40);
    ASSERT_TRUE(shortItem.SaveToFile(otherPath.c_str()));
    EXPECT_FALSE(back.Load(otherPath));
    // The refused loads left the three earlier records in place.
    EXPECT_EQ(back.Count(), 3);
    EXPECT_FALSE(back.Load(ScratchFile("missing.dat")));
}

} // namespace
