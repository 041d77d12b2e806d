/*
 * Exercises the indicator parameter store, first on its own and then through the overlay and
 * sub-chart calculators that each hold one. The early tests add, select and update records in
 * memory; the later ones save a store, look at its raw bytes and load it back. Damaged, short,
 * empty, missing and oversized files go through the same load call, after which a test checks both
 * the result and what the store then holds. Every file test starts from a scratch folder that has
 * just been emptied, so its counts of folder entries are exact.
 */
#include "plotrix/indicators/ind_param.h"
#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace plotrix;

namespace {

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::filesystem::path& p, const void* data, size_t n)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}

// The arguments run value, lower, upper, default, while the record itself is laid out default,
// upper, lower, value, so the initializer must keep its different order.
_INDPARAM param(int16_t id, int16_t no, float value, float lower = 2, float upper = 100, float def = 10)
{
    return _INDPARAM{id, no, {u'N'}, {}, def, upper, lower, value};
}

} // namespace

TEST(IndParamSet, AddKeepsTheFirstOfAPairAndSelectCopiesInStoreOrder)
{
    IndParamSet s;
    s.Add(param(5, 1, 7));
    s.Add(param(3, 0, 1));
    s.Add(param(5, 0, 8));
    s.Add(param(5, 1, 99)); // same pair: ignored
    EXPECT_EQ(s.allCount(), 3);

    // The store now holds (5,1), (3,0), (5,0). Selecting 5 skips the middle record and gives
    // number 1 before number 0: nothing is sorted by parameter number.
    const _INDPARAM* sel = s.Select(5);
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(s.selCount(), 2);
    EXPECT_EQ(sel[0].ParamNo, 1);
    EXPECT_EQ(sel[0].Value, 7);
    EXPECT_EQ(sel[1].ParamNo, 0);

    // A miss also clears the selection: the count drops from 2 to 0 and does not keep describing
    // the previous one.
    EXPECT_EQ(s.Select(42), nullptr);
    EXPECT_EQ(s.selCount(), 0);
}

TEST(IndParamSet, UpdateChecksPresenceAndBounds)
{
    IndParamSet s;
    s.Add(param(1, 0, 10, 2, 100, 10));
    struct Case {
        _INDPARAM rec;
        bool ok;
        const char* what;
    } cases[] = {
        {param(1, 0, 50, 2, 100, 10), true, "inside the bounds"},
        {param(1, 0, 100, 2, 100, 10), true, "value at the upper bound"},
        {param(1, 0, 101, 2, 100, 10), false, "value above the upper bound"},
        {param(1, 0, 1, 2, 100, 10), false, "value below the lower bound"},
        {param(1, 0, 10, 2, 100, 200), false, "default above the upper bound"},
        {param(1, 0, 10, 20, 100, 10), false, "default below the lower bound"},
        {param(1, 0, NAN, 2, 100, 10), false, "value not a number"},
        {param(2, 0, 10, 2, 100, 10), false, "no such record"},
    };
    // The cases share one store and build on each other: 50 and then 100 are accepted, so the six
    // refused updates must each leave 100 in place.
    for (const Case& c : cases) {
        const float before = s.all()[0].Value;
        EXPECT_EQ(s.Update(c.rec), c.ok) << c.what;
        EXPECT_EQ(s.all()[0].Value, c.ok ? c.rec.Value : before) << c.what;
    }
}

TEST(IndParamFile, OverlayStoreRoundTripsByteForByte)
{
    const auto dir = test::scratchDir("roundtrip");
    OverlayCalc a;
    ASSERT_EQ(a.m_Params.allCount(), 51);
    // Select hands out const records, so the change is made on a copy and Update carries it into
    // the store.
    _INDPARAM changed = a.m_Params.Select(OvXT)[0];
    changed.Value = 25;
    ASSERT_TRUE(a.m_Params.Update(changed));
    ASSERT_TRUE(a.SaveParams(dir / "ind.dat"));
    const std::string bytes = readAll(dir / "ind.dat");
    // 51 records of 80 bytes make 4080, so the file has no header or trailer.
    ASSERT_EQ(bytes.size(), 4080u);
    // Store order: MA first, BBIBOLL last.
    _INDPARAM first, last;
    // Copying the bytes into records avoids reading a char buffer through a pointer of another
    // type. The last of the 51 records starts at byte 50 * 80 = 4000.
    std::memcpy(&first, bytes.data(), 80);
    std::memcpy(&last, bytes.data() + 50 * 80, 80);
    EXPECT_EQ(first.IndId, OvMA);
    EXPECT_EQ(std::u16string(first.Name), u"M1");
    EXPECT_EQ(last.IndId, OvBBIBOLL);
    EXPECT_EQ(last.ParamNo, 1);

    // A second calculator loads the file and saves it again. Equal bytes show that the checks made
    // on loading leave records that are already within bounds untouched.
    OverlayCalc b;
    ASSERT_TRUE(b.LoadParams(dir / "ind.dat"));
    ASSERT_TRUE(b.SaveParams(dir / "again.dat"));
    EXPECT_TRUE(readAll(dir / "again.dat") == bytes);
    EXPECT_EQ(b.m_Params.values(OvXT), std::vector<int32_t>{25});
    // Nothing but the file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);

    SubChartCalc sc;
    EXPECT_EQ(sc.m_Params.allCount(), 55);
    ASSERT_TRUE(sc.SaveParams(dir / "sub.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir / "sub.dat"), 55u * 80);
}

TEST(IndParamFile, ShortAndEmptyFiles)
{
    const auto dir = test::scratchDir("short");
    OverlayCalc src;
    ASSERT_TRUE(src.SaveParams(dir / "full.dat"));
    const std::string bytes = readAll(dir / "full.dat");

    // 250 bytes hold three whole records, 3 * 80 = 240, and the start of a fourth.
    writeAll(dir / "250.dat", bytes.data(), 250);
    IndParamSet s;
    ASSERT_TRUE(s.LoadFile(dir / "250.dat"));
    EXPECT_EQ(s.allCount(), 3); // the trailing 10 bytes are ignored
    EXPECT_EQ(s.all()[2].ParamNo, 2);

    // An empty file counts as a successful load and replaces the defaults with nothing, so even
    // the pane's current line type then selects null.
    writeAll(dir / "empty.dat", "", 0);
    OverlayCalc pane;
    ASSERT_TRUE(pane.LoadParams(dir / "empty.dat"));
    EXPECT_EQ(pane.m_Params.allCount(), 0);
    EXPECT_EQ(pane.m_Params.Select(pane.m_LineType), nullptr);

    // A missing file or a folder is refused and the store stays as it was.
    OverlayCalc keep;
    EXPECT_FALSE(keep.LoadParams(dir / "missing.dat"));
    EXPECT_FALSE(keep.LoadParams(dir));
    // resize_file needs an existing file, so an empty one is made first and then stretched to 16
    // MiB plus 80 bytes, 16777296 in all.
    writeAll(dir / "huge.dat", "", 0);
    std::filesystem::resize_file(dir / "huge.dat", (16u << 20) + 80); // sparse: takes no disk
    EXPECT_FALSE(keep.LoadParams(dir / "huge.dat"));
    EXPECT_EQ(keep.m_Params.allCount(), 51);
}

TEST(IndParamFile, SaveFailureLeavesNoFile)
{
    const auto dir = test::scratchDir("savefail");
    OverlayCalc pane;
    EXPECT_FALSE(pane.SaveParams(dir / "no-such-folder" / "ind.dat"));
    EXPECT_FALSE(pane.SaveParams(dir)); // a folder cannot be replaced by the file
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // No entries at all means that neither failed save created the missing folder or left a partly
    // written file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0);
}

// A file edited or damaged outside the program: the records are brought back within the bounds of
// the pane's own table when loaded.
TEST(IndParamFile, LoadedRecordsAreCheckedAgainstTheDefaults)
{
    const auto dir = test::scratchDir("damaged");
    std::vector<_INDPARAM> recs;
    // The default is set to the same number as the value, so a record with a bad value brings a
    // bad default too and cannot be mended from its own fields.
    auto rec = [&](int16_t id, int16_t no, float value, float lower, float upper) {
        _INDPARAM p{};
        p.IndId = id, p.ParamNo = no, p.Value = value, p.Lower = lower, p.Upper = upper, p.Default = value;
        for (auto& ch : p.Name)
            ch = u'X'; // no terminator
        recs.push_back(p);
    };
    rec(OvXT, 0, 1e9f, 0, 1e10f);        // period far above its bound, bounds widened
    rec(OvMA, 0, -7, -100, 100);         // negative period
    rec(OvMA, 1, NAN, 2, 1000);          // not a number
    rec(OvMA, 2, 20.7f, 2, 1000);        // not whole
    rec(OvMA, 9, 3, 2, 1000);            // parameter the indicator does not have
    rec(OvMA, 3, 60, 2, 1000);
    rec(OvMA, 0, 33, 2, 1000);           // repeated pair
    rec(77, 0, 5, 0, 10);                // unknown indicator: kept, never selected
    rec(OvSAR, 3, 99, -5, 500);          // not adjustable: keeps its default
    writeAll(dir / "bad.dat", recs.data(), recs.size() * sizeof(_INDPARAM));

    OverlayCalc pane;
    ASSERT_TRUE(pane.LoadParams(dir / "bad.dat"));
    // 1e9 comes back as 30, the table's upper bound, although the file's own bound of 1e10 would
    // have let it pass.
    EXPECT_EQ(pane.m_Params.values(OvXT), std::vector<int32_t>{30});
    // In order: -7 is raised to 2, the NaN is replaced by 10, 20.7 becomes 20 and 60 passes. The
    // later 33 for number 0 is ignored because the first of a pair wins.
    EXPECT_EQ(pane.m_Params.values(OvMA), (std::vector<int32_t>{2, 10, 20, 60}));
    const _INDPARAM* xt = pane.m_Params.Select(OvXT);
    EXPECT_EQ(xt->Upper, 30);
    EXPECT_EQ(xt->Lower, 3);
    EXPECT_EQ(xt->Default, 10);
    EXPECT_EQ(xt->Name[14], 0);
    EXPECT_EQ(pane.m_Params.values(OvSAR), std::vector<int32_t>{20});
    // Nine records were written and two are dropped: number 9 of OvMA and the repeated pair.
    EXPECT_EQ(pane.m_Params.allCount(), 7);
    EXPECT_EQ(pane.m_Params.values(77), std::vector<int32_t>{5});

    // Every record of a loaded store now passes the dialog's own check.
    for (const _INDPARAM& p : pane.m_Params.all()) {
        if (p.Lower != p.Upper) {
            EXPECT_TRUE(pane.m_Params.Update(p)) << p.IndId << "/" << p.ParamNo;
        }
    }
}
