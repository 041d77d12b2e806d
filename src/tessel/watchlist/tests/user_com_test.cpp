/*
 * Exercises the portfolio of commodity groups in memory and through its binary file. The in-memory
 * tests cover the limits on groups, names and commodities, the order in which an add is checked,
 * and what swaps and deletes carry along. The file tests build bytes by hand with small helpers,
 * or save and load through the class, and check what loading keeps, cuts or refuses. The language
 * test sets an environment variable that it must remove again, since later tests may run in the
 * same process.
 */
#include "tessel/watchlist/user_com.h"
#include "tessel/watchlist/tests/commodity.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using watchtest::commodity;

std::u16string scratchFile(const char* name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    return (dir + u'/' + QString::fromLatin1(name)).toStdU16String();
}

QByteArray int32le(std::int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

// The field is 42 bytes, 21 units of which the last stays NUL for names of up to 20. The copy is
// not bounded by the field, so callers pass short names.
QByteArray nameField(std::u16string_view name)
{
    char16_t field[21] = {};
    std::copy(name.begin(), name.end(), field);
    return QByteArray(reinterpret_cast<const char*>(field), sizeof field);
}

void writeBytes(const std::u16string& path, const QByteArray& bytes)
{
    QFile f(QString::fromStdU16String(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Adding and renaming treat length differently: an add cuts 25 characters to 20, while a rename to
// 21 characters is refused and leaves the old name. Group 1 does not exist yet when it is renamed,
// so that fails too.
TEST(UserComTest, GroupsAreLimitedToFourAndLongNamesAreCutButNeverRenamedLong)
{
    UserCom com;
    EXPECT_TRUE(com.AddGroup(u"abcdefghijklmnopqrstuvwxy"));   // 25 characters
    EXPECT_EQ(com.GroupName(0), u"abcdefghijklmnopqrst");
    EXPECT_FALSE(com.RenameGroup(0, u"abcdefghijklmnopqrstu"));   // 21 characters
    EXPECT_EQ(com.GroupName(0), u"abcdefghijklmnopqrst");
    EXPECT_TRUE(com.RenameGroup(0, u"Tech"));
    EXPECT_FALSE(com.RenameGroup(1, u"x"));
    EXPECT_TRUE(com.AddGroup(nullptr));
    EXPECT_TRUE(com.AddGroup(nullptr));
    EXPECT_TRUE(com.AddGroup(nullptr));
    EXPECT_FALSE(com.AddGroup(u"fifth"));
    EXPECT_EQ(com.GroupCount(), 4);
    // The default word is the interface language's; the number is the group's.
    EXPECT_TRUE(QString::fromStdU16String(com.GroupName(1)).endsWith(u'2'));
    char16_t untouched[21] = u"keep";
    // With four groups there is no further group to name, so the buffer must come back as it was.
    com.MakeDefaultGroupName(untouched);
    EXPECT_EQ(std::u16string(untouched), u"keep");
}

TEST(UserComTest, AddSymbolChecksGroupThenFullnessThenDuplicates)
{
    UserCom com;
    com.AddGroup(u"A");
    for (int i = 0; i < 50; ++i) {
        const quonda::SymBaseW s = commodity(QString::number(1000 + i).toStdU16String());
        ASSERT_EQ(com.AddSymbol(&s, 0, true), UserCom::kAdded);
    }
    // 1000 is already in the group, which holds 50, so the answer shows which check comes first.
    // Group 5 does not exist, and that is reported ahead of the other two.
    const quonda::SymBaseW first = commodity(u"1000");
    EXPECT_EQ(com.AddSymbol(&first, 0, true), UserCom::kGroupFull) << "full wins over duplicate";
    EXPECT_EQ(com.AddSymbol(&first, 5, true), UserCom::kNoGroup);

    com.AddGroup(u"B");
    const struct {
        quonda::SymBaseW symbol;
        int expected;
    } cases[] = {
        {commodity(u"2330", 1, 0), UserCom::kAdded},
        {commodity(u"2330", 1, 0), UserCom::kDuplicate},
        {commodity(u"2330", 1, 4), UserCom::kAdded},   // another sub exchange
        {commodity(u"2330", 2, 0), UserCom::kAdded},   // another main exchange
        {commodity(u"abc"), UserCom::kAdded},
        {commodity(u"ABC"), UserCom::kAdded},          // letter case counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(com.AddSymbol(&c.symbol, 1, true), c.expected) << QString::fromStdU16String(c.symbol.symbol()).toStdString();
    const quonda::SymBaseW front = commodity(u"0050");
    EXPECT_EQ(com.AddSymbol(&front, 1, false), UserCom::kAdded);
    EXPECT_EQ(com.Symbols(1).front().symbol(), u"0050");
    // Five of the six cases were added, and the one put in front makes six.
    EXPECT_EQ(com.Symbols(1).size(), 6u);
}

// SwapSymbols takes the group first, DeleteSymbol the item first and the group second. After the
// group swap, group 1 is A with X and Y; exchanging them gives Y and X, deleting item 0 leaves X,
// and deleting group 0 moves A down to index 0.
TEST(UserComTest, SwapsAndDeletesKeepNamesListsAndSlotsInStep)
{
    UserCom com;
    com.AddGroup(u"A");
    com.AddGroup(u"B");
    const quonda::SymBaseW x = commodity(u"X"), y = commodity(u"Y");
    com.AddSymbol(&x, 0, true);
    com.AddSymbol(&y, 0, true);
    com.Slot(0) = 11;
    EXPECT_TRUE(com.SwapGroups(0, 1));
    EXPECT_EQ(com.GroupName(0), u"B");
    EXPECT_TRUE(com.Symbols(0).empty());
    EXPECT_EQ(com.Slot(0), 11) << "slots stay in place";
    EXPECT_FALSE(com.SwapGroups(0, 2));
    EXPECT_TRUE(com.SwapSymbols(1, 0, 1));
    EXPECT_EQ(com.Symbols(1)[0].symbol(), u"Y");
    EXPECT_FALSE(com.SwapSymbols(1, 0, 2));
    EXPECT_FALSE(com.DeleteSymbol(2, 1));
    EXPECT_TRUE(com.DeleteSymbol(0, 1));
    EXPECT_EQ(com.Symbols(1)[0].symbol(), u"X");
    EXPECT_TRUE(com.DeleteGroup(0));
    EXPECT_EQ(com.GroupName(0), u"A");
    EXPECT_TRUE(com.DeleteGroup(UserCom::kAllGroups));
    EXPECT_EQ(com.GroupCount(), 0);
}

TEST(UserComTest, SavedFourGroupsLoadAsThreeAndTheFrameCompletesThePositionsGroup)
{
    const std::u16string path = scratchFile("four.ucd");
    {
        UserCom com;
        for (const char16_t* name : {u"One", u"Two", u"Three", u"Four"})
            com.AddGroup(name);
        const quonda::SymBaseW a = commodity(u"2330"), b = commodity(u"TXF202401", 2, 0);
        com.AddSymbol(&a, 0, true);
        com.AddSymbol(&b, 2, true);
        ASSERT_TRUE(com.SaveFile(path));
        EXPECT_FALSE(com.Changed());
    }
    QFile raw(QString::fromStdU16String(path));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The group count takes 4 bytes, four names 168, four commodity counts 16 and two commodities
    // 168: 356 bytes. The file thus holds all four groups even though a load keeps three.
    EXPECT_EQ(raw.size(), 4 + 4 * 42 + 4 * 4 + 2 * 84) << "byte-exact layout";
    raw.close();

    UserCom loaded;
    loaded.AddGroup(u"stale");
    ASSERT_TRUE(loaded.LoadFile(path));
    ASSERT_EQ(loaded.GroupCount(), 3);
    EXPECT_EQ(loaded.GroupName(2), u"Three");
    EXPECT_EQ(loaded.Symbols(2)[0].symbol(), u"TXF202401");
    EXPECT_EQ(loaded.Symbols(2)[0].mExch, 2);
    EXPECT_FALSE(loaded.Changed());
    // Complete fills the fourth place without marking the portfolio as changed, so this addition
    // alone does not call for a save.
    loaded.Complete(u"Position");
    ASSERT_EQ(loaded.GroupCount(), 4);
    EXPECT_EQ(loaded.GroupName(3), u"Position");
    EXPECT_FALSE(loaded.Changed());
}

// A count that asks for more than the file holds rejects the whole file, even when the first group
// was complete, and the groups held before are gone as well. Bytes after the last list are
// ignored, and a count of -1 is taken as an empty list.
TEST(UserComTest, DamagedFilesAreRejectedAndLeaveNoGroups)
{
    const QByteArray sym(84, '\0');
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
        int groups;
        std::size_t symbols;
    } cases[] = {
        {"empty", QByteArray(), false, 0, 0},
        {"names cut", int32le(2) + nameField(u"A"), false, 0, 0},
        {"second count too large", int32le(2) + nameField(u"A") + nameField(u"B") + int32le(1) + sym + int32le(3) + sym,
         false, 0, 0},
        {"trailing bytes", int32le(1) + nameField(u"A") + int32le(1) + sym + "junk", true, 1, 1},
        {"negative item count", int32le(1) + nameField(u"A") + int32le(-1) + sym, true, 1, 0},
    };
    for (const auto& c : cases) {
        const std::u16string path = scratchFile("damaged.ucd");
        writeBytes(path, c.bytes);
        UserCom com;
        com.AddGroup(u"before");
        EXPECT_EQ(com.LoadFile(path), c.loads) << c.name;
        EXPECT_EQ(com.GroupCount(), c.groups) << c.name;
        if (c.groups) {
            EXPECT_EQ(com.Symbols(0).size(), c.symbols) << c.name;
        }
    }
    UserCom missing;
    missing.AddGroup(u"before");
    EXPECT_FALSE(missing.LoadFile(scratchFile("no-such.ucd")));
    EXPECT_EQ(missing.GroupCount(), 0);
}

TEST(UserComTest, AnUnterminatedNameIsReadOnlyWithinItsFieldAndKeptBySaving)
{
    // A name that fills its 21-unit field (no terminator) loads as the 20 units a save writes,
    // so that a load, save and load gives the same name and the same file.
    QByteArray field;
    // The size of 2 is passed because the text would otherwise end at its zero byte; Z and that
    // zero form one UTF-16 unit.
    for (int i = 0; i < 21; ++i)
        field += QByteArray("Z\0", 2);
    const std::u16string path = scratchFile("unterminated.ucd");
    writeBytes(path, int32le(1) + field + int32le(0));
    UserCom com;
    ASSERT_TRUE(com.LoadFile(path));
    EXPECT_EQ(com.GroupName(0), std::u16string(20, u'Z'));

    const std::u16string saved = scratchFile("unterminated-saved.ucd");
    ASSERT_TRUE(com.SaveFile(saved));
    UserCom again;
    ASSERT_TRUE(again.LoadFile(saved));
    EXPECT_EQ(again.GroupName(0), com.GroupName(0));
}

// The name is stored once in simplified characters, and each reader is created after the variable
// is set. Languages 1028 and 3076 get traditional characters; 2052 and 1033 get the name as
// stored.
TEST(UserComTest, NamesFollowTheReadersScript)
{
    const std::u16string path = scratchFile("script.ucd");
    writeBytes(path, int32le(1) + nameField(u"自选股") + int32le(0));
    const struct {
        const char* language;
        std::u16string expected;
    } cases[] = {{"1028", u"自選股"}, {"3076", u"自選股"}, {"2052", u"自选股"}, {"1033", u"自选股"}};
    for (const auto& c : cases) {
        qputenv("TESSEL_UI_LANGUAGE", c.language);
        UserCom com;
        ASSERT_TRUE(com.LoadFile(path));
        EXPECT_EQ(com.GroupName(0), c.expected) << c.language;
    }
    qunsetenv("TESSEL_UI_LANGUAGE");
}

} // namespace
} // namespace tessel
