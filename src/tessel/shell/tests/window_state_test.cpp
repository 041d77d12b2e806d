/*
 * Checks how WindowState keeps window data in the registry: raw blobs, commodity references, lists
 * of references, and window placements. Tests save through the state object, then inspect the
 * stored value names and sizes as well as what loads back, so the storage layout is fixed along
 * with the round trip. Commodity handles pass through a lookup, which turns them into symbol
 * records on saving and back on loading; FakeLookup plays that part and must be set first. The
 * layout file name is fetched through a callback and becomes part of some keys.
 */
#include "shell_fixture.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "tessel/shell/window_state.h"

#include <QWidget>

#include <map>
#include <numeric>
#include <vector>

using namespace tessel;

namespace {

// Multiples of 31 repeat after 256 bytes, so the block number is added to tell pieces apart. Byte
// 0 is 0, while byte 262144, the first of the second piece, is 64; swapped pieces would not
// compare equal.
std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    return bytes;
}

// The full registry path of a key below the settings root.
std::u16string fullPath(const std::u16string& subKey)
{
    return KtRegistry(subKey).KeyPath();
}

// name -> stored size of every value of a key.
std::map<std::u16string, std::size_t> storedSizes(const std::u16string& subKey)
{
    // Stays empty when the key has no values, which tests use to show that nothing was stored.
    std::map<std::u16string, std::size_t> sizes;
    for (const auto& v : platform::registry::values(fullPath(subKey)))
        sizes[v.name] = v.data.size();
    return sizes;
}

// A data centre that knows a few commodities.
class FakeLookup : public quonda::CommodityLookup {
public:
    // The codes of 39 and 40 characters sit on either side of the limit: the record gives the code
    // 80 bytes, which is 39 characters and a terminator.
    std::map<std::int64_t, std::pair<std::u16string, std::uint16_t>> known = {
        {0x1000, {u"2330", 1}}, {0x2000, {u"TXFL6", 2}}, {0x3000, {std::u16string(39, u'A'), 3}}, {0x4000, {std::u16string(40, u'B'), 3}}};

    bool describe(std::int64_t handle, quonda::SymBaseW& out) override
    {
        auto it = known.find(handle);
        if (it == known.end())
            return false;
        out = quonda::SymBaseW{};
        out.mExch = it->second.second;
        out.sExch = 7;
        // False when the code does not fit, which makes saving handle 0x4000 fail.
        return out.setSymbol(it->second.first);
    }
    std::int64_t find(const quonda::SymBaseW& ref) override
    {
        for (const auto& [handle, entry] : known)
            if (entry.first == ref.symbol() && entry.second == ref.mExch && ref.sExch == 7)
                return handle;
        return 0;
    }
};

class WindowStateTest : public ShellTest {
protected:
    std::string layout_ = "/data/Quote/Config/UserSeg1.dat";
    // The callback reads layout_ when it is called, so a test switches layouts by assigning the
    // field.
    WindowState state_{[this] { return layout_; }};
};

} // namespace

TEST_F(WindowStateTest, BlobsFromTheChunkSizeOnAreSplitIntoPieces)
{
    // The limit is 262144 bytes: one byte less is stored whole, exactly that size already becomes
    // a single piece. For 600000 the last piece is 600000 - 2 * 262144 = 75712.
    const struct { std::uint32_t size; std::vector<std::size_t> pieces; } cases[] = {
        {100, {}},
        {262143, {}},
        {262144, {262144}},
        {600000, {262144, 262144, 75712}},
        {524288, {262144, 262144}},
    };
    for (const auto& c : cases) {
        // The cases share one key, so each name needs to differ: piece count plus odd or even size
        // gives Blob0e, Blob0o, Blob1e, Blob3e and Blob2e.
        const std::u16string name = u"Blob" + std::u16string(1, char16_t(u'0' + c.pieces.size())) + (c.size % 2 ? u"o" : u"e");
        const std::vector<std::uint8_t> blob = pattern(c.size);
        ASSERT_TRUE(state_.saveAuxData(c.size, name, 3, 4, blob.data())) << c.size;

        const std::u16string key = u"Tessel\\UserData\\AuxData:3:4";
        if (c.pieces.empty()) {
            // A small blob is a value inside the window's key; a split one gets a key of its own,
            // with the blob name appended and the pieces numbered from ptr:1.
            EXPECT_EQ(storedSizes(key)[name], c.size);
        } else {
            std::map<std::u16string, std::size_t> expected;
            for (std::size_t i = 0; i < c.pieces.size(); ++i)
                expected[u"ptr:" + std::u16string(1, char16_t(u'1' + i))] = c.pieces[i];
            EXPECT_EQ(storedSizes(key + name), expected) << c.size;
        }
        for (int round = 0; round < 2; ++round) {   // reading leaves the stored copy in place
            std::vector<std::uint8_t> back(c.size);
            ASSERT_TRUE(state_.loadAuxData(c.size, name, 3, 4, back.data())) << c.size;
            EXPECT_EQ(back, blob) << c.size;
        }
        // The size asked for must match the stored one exactly. For 262143 the extra byte also
        // crosses the limit, so pieces are expected that were never written.
        std::vector<std::uint8_t> wrong(c.size + 1);
        EXPECT_FALSE(state_.loadAuxData(c.size + 1, name, 3, 4, wrong.data())) << c.size;
    }
}

TEST_F(WindowStateTest, ASmallerSplitBlobReplacesTheOldPiecesWhole)
{
    const std::vector<std::uint8_t> big = pattern(600000), smaller(300000, 0x5A);
    ASSERT_TRUE(state_.saveAuxData(600000, u"State", 1, 2, big.data()));
    ASSERT_TRUE(state_.saveAuxData(300000, u"State", 1, 2, smaller.data()));
    // 300000 - 262144 = 37856. The old ptr:3 must be gone, or leftovers of the larger blob would
    // stay behind.
    EXPECT_EQ(storedSizes(u"Tessel\\UserData\\AuxData:1:2State"),
              (std::map<std::u16string, std::size_t>{{u"ptr:1", 262144}, {u"ptr:2", 37856}}));
    std::vector<std::uint8_t> back(300000);
    ASSERT_TRUE(state_.loadAuxData(300000, u"State", 1, 2, back.data()));
    EXPECT_EQ(back, smaller);
    // The longer size no longer reads: a piece is missing.
    std::vector<std::uint8_t> old(600000);
    EXPECT_FALSE(state_.loadAuxData(600000, u"State", 1, 2, old.data()));
}

TEST_F(WindowStateTest, KeysOfLayoutBoundWindowsFollowTheLayoutFile)
{
    // Only a first number of -1 ties the key to the layout; a second number of -1 does not. The
    // layout file contributes its name without the folder.
    EXPECT_EQ(state_.auxKey(5, -1), u"Tessel\\UserData\\AuxData:5:-1");
    EXPECT_EQ(state_.auxKey(-1, 12), u"Tessel\\UserData\\{UserSeg1.dat}AuxData:-1:12");

    const std::int32_t first = 11, second = 22;
    ASSERT_TRUE(state_.saveAuxData(4, u"Value", -1, 12, &first));
    layout_ = "/data/Quote/Config/UserSeg2.dat";
    std::int32_t read = 0;
    EXPECT_FALSE(state_.loadAuxData(4, u"Value", -1, 12, &read));
    ASSERT_TRUE(state_.saveAuxData(4, u"Value", -1, 12, &second));
    layout_ = "/data/Quote/Config/UserSeg1.dat";
    ASSERT_TRUE(state_.loadAuxData(4, u"Value", -1, 12, &read));
    EXPECT_EQ(read, first);
}

TEST_F(WindowStateTest, CommodityReferencesRoundTrip)
{
    FakeLookup lookup;
    EXPECT_FALSE(state_.saveHInfo(1, 2, u"", 0x1000));    // no data centre yet
    EXPECT_EQ(state_.loadHInfo(1, 2, u""), 0);
    state_.setCommodityLookup(&lookup);

    // Handle 0 means no commodity, and refusing it must not leave an entry behind.
    EXPECT_FALSE(state_.saveHInfo(1, 2, u"", 0));
    EXPECT_TRUE(storedSizes(u"Tessel\\UserData\\AuxData:1:2").empty());
    ASSERT_TRUE(state_.saveHInfo(1, 2, u"", 0x1000));
    ASSERT_TRUE(state_.saveHInfo(1, 2, u"Ref", 0x3000));   // 39 characters still fit
    EXPECT_FALSE(state_.saveHInfo(1, 2, u"Long", 0x4000)); // 40 do not
    EXPECT_EQ(storedSizes(u"Tessel\\UserData\\AuxData:1:2"),
              (std::map<std::u16string, std::size_t>{{u"hInfo", 84}, {u"hInfo:[Ref]", 84}}));
    EXPECT_EQ(state_.loadHInfo(1, 2, u""), 0x1000);
    EXPECT_EQ(state_.loadHInfo(1, 2, u"Ref"), 0x3000);
    EXPECT_EQ(state_.loadHInfo(1, 2, u"Long"), 0);

    // The stored bytes are the 84-byte record: code, then main and sub exchange.
    auto value = platform::registry::getValue(fullPath(u"Tessel\\UserData\\AuxData:1:2"), u"hInfo");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->data.size(), 84u);
    // The code is UTF-16 with the low byte first. Its 40 units fill bytes 0 to 79, so the two
    // exchange numbers start at 80 and 82.
    EXPECT_EQ(value->data[0], '2');
    EXPECT_EQ(value->data[1], 0);
    EXPECT_EQ(value->data[80], 1);
    EXPECT_EQ(value->data[82], 7);

    // The data centre forgot the commodity: the reference loads as 0.
    lookup.known.erase(0x1000);
    // The registry holds the symbol record, not the handle, so loading depends on what the lookup
    // knows now.
    EXPECT_EQ(state_.loadHInfo(1, 2, u""), 0);
}

TEST_F(WindowStateTest, CommodityListsKeepOrderAndTheArmFlag)
{
    FakeLookup lookup;
    state_.setCommodityLookup(&lookup);
    // The lookup does not know 0x9999. It keeps its place and loads as 0, so the entries after it
    // do not move up.
    const std::int64_t handles[] = {0x2000, 0x9999, 0x1000};
    state_.saveHInfoList(handles, 3, 7, 0);
    EXPECT_EQ(state_.loadHInfoList(7, 0), (std::vector<std::int64_t>{0x2000, 0, 0x1000}));

    // Disarmed: one save is skipped and re-arms.
    state_.setListSaveArmed(false);
    const std::int64_t other[] = {0x1000};
    state_.saveHInfoList(other, 1, 7, 0);
    EXPECT_TRUE(state_.listSaveArmed());
    EXPECT_EQ(state_.loadHInfoList(7, 0).size(), 3u);

    // An empty list is stored empty and loads as nothing.
    state_.saveHInfoList(other, 0, 7, 0);
    EXPECT_EQ(storedSizes(u"Tessel\\UserData\\AuxData:7:0"),
              (std::map<std::u16string, std::size_t>{{u"hInfoList", 0}, {u"hInfoListCount", 4}}));
    EXPECT_TRUE(state_.loadHInfoList(7, 0).empty());

    // A count that does not match the stored list, or an absurd one, loads nothing.
    const std::int32_t counts[] = {2, 1 << 30, -1};
    state_.saveHInfoList(handles, 3, 8, 0);
    for (std::int32_t count : counts) {
        KtRegistry(u"Tessel\\UserData\\AuxData:8:0").WriteInt(u"hInfoListCount", count);
        EXPECT_TRUE(state_.loadHInfoList(8, 0).empty()) << count;
    }
}

TEST_F(WindowStateTest, DialogAndFramePlacement)
{
    QWidget dialog;
    dialog.setGeometry(40, 50, 300, 200);
    dialog.show();
    state_.saveDlgSize(u"Alerts", &dialog, true);
    EXPECT_EQ(storedSizes(u"Tessel\\UserData\\DlgSize\\Alerts"),
              (std::map<std::u16string, std::size_t>{{u"Size", 16}, {u"Zoomed", 4}, {u"Iconic", 4}, {u"Visible", 4}}));

    QWidget restored;
    restored.setGeometry(0, 0, 100, 100);
    state_.loadDlgSize(&restored, u"Alerts");
    EXPECT_EQ(restored.geometry(), QRect(40, 50, 300, 200));
    EXPECT_TRUE(restored.isVisible());

    // A fixed-size dialog keeps its size and only moves.
    QWidget fixed;
    // Takes the position 40, 50 from the saved rectangle but not its size of 300 by 200.
    fixed.setFixedSize(120, 80);
    state_.loadDlgSize(&fixed, u"Alerts");
    EXPECT_EQ(fixed.geometry(), QRect(40, 50, 120, 80));

    // A rectangle on no screen is ignored; a saved maximised state is restored.
    const std::int32_t offScreen[4] = {-30000, -30000, -29000, -29500};
    KtRegistry key(u"Tessel\\UserData\\DlgSize\\Alerts");
    key.WriteBinary(u"Size", offScreen, sizeof offScreen);
    key.WriteInt(u"Zoomed", 1);
    QWidget zoomed;
    zoomed.setGeometry(10, 10, 100, 100);
    state_.loadDlgSize(&zoomed, u"Alerts");
    EXPECT_TRUE(zoomed.isMaximized());

    // Frames: no stored placement reports false (the caller then maximises).
    QWidget frame;
    EXPECT_FALSE(state_.loadFramePlacement(&frame, 2));
    frame.setGeometry(20, 30, 400, 300);
    // Saved under the same number 2 that reported no placement above, so the load below can only
    // succeed through this save.
    EXPECT_TRUE(state_.saveFramePlacement(&frame, 2));
    QWidget frame2;
    EXPECT_TRUE(state_.loadFramePlacement(&frame2, 2));
    EXPECT_EQ(frame2.geometry(), QRect(20, 30, 400, 300));
    EXPECT_FALSE(frame2.isMaximized());
}
