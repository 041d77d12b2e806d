// The basics cache as a whole: load order, discarded files and their update times, the
// shut-down commit and its registry statistics.
#include "quonda/basics/basicscommit.h"
#include "quonda/basics/basicstables.h"

#include "basic/ktregistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace basics;

// Gives each test an empty folder of its own; what an earlier run left there is removed first. The
// result ends in a slash because callers append file names directly.
std::string folder(const std::string& name)
{
    const char* root = std::getenv("TESSEL_TEST_SCRATCH");
    const fs::path dir = fs::path(root != nullptr ? root : "/tmp/quonda-basics-tests") / name / "Basics";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string() + "/";
}

// Adds an entry directly instead of through FindXTime, so several entries with equal keys are
// possible. AXTime is 60 seconds before the update time and Count is 3, values the commit test
// reads back.
_LXTIME* addXTime(BasicsTables& b, uint8_t mt, uint8_t st, int16_t key, int64_t time, const void* extra = nullptr,
                  size_t extraLength = 0)
{
    _LXTIME* e = b.xtime.Add();
    e->MainType = mt;
    e->SubType = st;
    e->Key = key;
    e->XTime = time;
    e->AXTime = time - 60;
    e->Count = 3;
    if (extra != nullptr)
        b.xtime.SetPart(-1, 0, extraLength, extra);
    // Add does not mark the table by itself, and an unmarked table is neither saved nor committed.
    b.xtime.SetChanged();
    return e;
}

// The state is a parameter so that the commit test can plant each mark; a cache written to disk
// uses the committed default.
void addSymbol(BasicsTables& b, const char* code, const char* name, uint8_t state = kCommitted)
{
    _SINFO* s = b.sinfo.Add();
    s->Exch = 1;
    s->sExch = kAnySubExchange;
    s->State = state;
    b.sinfo.SetPart(-1, 0, 0, code);
    b.sinfo.SetPart(-1, 1, 0, name);
    b.sinfo.SetChanged();
}

// A filled cache on disk: xtime entries, symbols, exchange names and contracts.
void writeCache(const std::string& dir)
{
    BasicsTables b;
    b.SetFolder(dir);
    const uint16_t four = 4;
    addXTime(b, 9, 16, 1, 1700000000);
    // Same types and key as the entry above; the extra bytes alone tell the two apart.
    addXTime(b, 9, 16, 1, 1700000100, &four, sizeof four);
    addXTime(b, 9, 15, 0, 1700000200);
    // Written in descending order on purpose, so that the order after loading shows that the load
    // sorts.
    addSymbol(b, "2330", "TSMC");
    addSymbol(b, "1101", "Cement");
    _EXCNAME* n = b.excName.Add();
    n->Exch = 1;
    b.excName.SetPart(-1, 0, 0, "TWSE");
    b.excName.SetChanged();
    b.SaveBasics();
}

std::u16string readString(const std::u16string& key, const char16_t* name)
{
    KtRegistry reg(key);
    char16_t buf[64] = {};
    return reg.ReadString(name, buf, 64) ? std::u16string(buf) : u"<none>";
}

TEST(BasicsTables, CacheRoundTripSortsSymbolsAndKeepsUpdateTimes)
{
    const std::string dir = folder("roundtrip");
    writeCache(dir);
    for (const char* f : {"UpDateLog.dat", "SInfo.dat", "ExcName.dat"})
        EXPECT_TRUE(fs::exists(dir + f)) << f;
    EXPECT_FALSE(fs::exists(dir + "Prctbl.dat")) << "unchanged tables are not written";

    BasicsTables b;
    b.SetFolder(dir);
    b.LoadBasics();
    ASSERT_EQ(b.sinfo.GetCount(), 2);
    EXPECT_STREQ(b.sinfo.GetAt(0)->Symbol.Text(), "1101") << "sorted by code after the load";
    EXPECT_NE(b.FindSymbolInfo("2330", 1, kAnySubExchange), nullptr);
    EXPECT_EQ(b.excName.GetCount(), 1);
    ASSERT_EQ(b.xtime.GetCount(), 3);
    // The update times keep the order in which they were saved, so index 1 is the entry with extra
    // bytes.
    EXPECT_EQ(b.xtime.GetAt(1)->XTime, 1700000100);
    EXPECT_EQ(b.xtime.GetAt(1)->Extra.Size(), 2u);
}

TEST(BasicsTables, RefusedSymbolFileIsDiscardedWithALogLineAndFetchedWhole)
{
    const std::string dir = folder("damaged");
    writeCache(dir);
    {
        // Opened for reading and writing, which keeps the content; the extra byte goes behind the
        // last one.
        std::fstream f(dir + "SInfo.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0, std::ios::end);
        f.write("x", 1); // the stored size no longer matches
    }
    BasicsTables b;
    b.SetFolder(dir);
    std::vector<std::string> lines;
    b.SetLog([&](std::string_view l) { lines.emplace_back(l); });
    b.LoadBasics();
    // A file that fails its check leaves the table empty instead of half filled, and loading goes
    // on with the next one.
    EXPECT_EQ(b.sinfo.GetCount(), 0);
    EXPECT_EQ(b.excName.GetCount(), 1) << "the other tables load";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SInfo.dat"), std::string::npos);
    for (int i = 0; i < b.xtime.GetCount(); ++i) {
        const _LXTIME* e = b.xtime.GetAt(i);
        // The times have to go together with the symbols: with the old times kept, the server
        // would send later changes to a table that is empty. The (9, 15) entry belongs to another
        // table and keeps its time.
        if (e->SubType == 16)
            EXPECT_EQ(e->XTime, 0) << "both (9, 16) entries are fetched again";
        else
            EXPECT_EQ(e->XTime, 1700000200);
    }
}

TEST(BasicsTables, WithoutUpdateLogNothingElseIsRead)
{
    const std::string dir = folder("nolog");
    writeCache(dir);
    // The symbol and exchange name files are still there; without their update times they are not
    // used.
    fs::remove(dir + "UpDateLog.dat");
    BasicsTables b;
    b.SetFolder(dir);
    bool dataInfoRead = false;
    // The callback notes that it was called and reports success, so a call would show in the flag.
    b.AttachDataInfo({[&](const std::string&) { return dataInfoRead = true; }, {}, {}});
    b.LoadBasics();
    EXPECT_EQ(b.sinfo.GetCount(), 0);
    EXPECT_EQ(b.excName.GetCount(), 0);
    EXPECT_FALSE(dataInfoRead);
}

TEST(BasicsCommit, MarksAreSettledAndCountedInTheRegistry)
{
    // A registry of its own: other tests of this program commit tables too.
    const std::string registry = folder("commit-registry") + "registry.dat";
    // Has to be set before the commit writes its statistics; the last argument replaces a value
    // that is already set.
    setenv("TESSEL_REGISTRY_FILE", registry.c_str(), 1);
    BasicsTables b;
    b.SetFolder(folder("commit"));
    // Of the five records, A, B and E survive the commit; C and D are marked for deletion.
    const uint8_t states[] = {kCommitted, kAdded, kToDelete, kToDelete, kUpdated};
    const char* codes[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i)
        addSymbol(b, codes[i], codes[i], states[i]);
    // Without SetChanged the commit passes this table by: the marked record stays and no
    // statistics are written for it.
    _PRCTBL* p = b.prctbl.Add(); // marked, but its table did not change
    p->State = kToDelete;
    const uint16_t four = 4;
    addXTime(b, 9, 16, 1, 1700000000);
    addXTime(b, 9, 16, 1, 1700000100, &four, sizeof four);
    addXTime(b, 9, 15, 0, 0);

    b.CommitBasics();
    ASSERT_EQ(b.sinfo.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.sinfo.GetAt(i)->State, kCommitted);
    EXPECT_STREQ(b.sinfo.GetAt(2)->Symbol.Text(), "E");
    EXPECT_TRUE(b.sinfo.IsChanged()) << "the flag stays so the table is saved";
    EXPECT_EQ(b.prctbl.GetCount(), 1);

    const std::u16string key = u"QuondaOCX\\Config\\SInfo";
    // Counted from the marks before they are cleared: B was added, E updated, C and D deleted.
    // Count is what is left, 5 - 2 = 3.
    EXPECT_EQ(readString(key, u"AddNew"), u"1");
    EXPECT_EQ(readString(key, u"UpDate"), u"1");
    EXPECT_EQ(readString(key, u"Delete"), u"2");
    EXPECT_EQ(readString(key, u"Count"), u"3");
    EXPECT_EQ(readString(u"QuondaOCX\\Config\\Prctbl", u"Count"), u"<none>");

    const std::u16string x = u"QuondaOCX\\Config\\XTime";
    // Items are numbered from 1 in table order, so Item[1] is the entry at index 0.
    EXPECT_EQ(readString(x, u"Item[1]"), u"mt:9 st:16 exc:1");
    EXPECT_EQ(readString(x, u"Item[3]"), u"mt:9 st:15 exc:0");
    EXPECT_EQ(readString(x, u"Count[2]"), u"3");
    EXPECT_EQ(readString(x, u"Xtime[2]").size(), 19u);
    KtRegistry reg(x);
    uint16_t extra = 0;
    EXPECT_TRUE(reg.ReadBinary(u"AuxData[2]", &extra, sizeof extra));
    EXPECT_EQ(extra, 4);
    // The first entry has no extra bytes, so no AuxData value is written for it.
    EXPECT_FALSE(reg.ReadBinary(u"AuxData[1]", &extra, sizeof extra));
}

} // namespace
