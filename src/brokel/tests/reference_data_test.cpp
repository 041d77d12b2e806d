// Reference tables in memory and on disk: first start, save and reload, serials and layout
// stamps, damaged files, lookups and the names of option symbols.
#include "brokel/profile_file.h"
#include "brokel/reference_data.h"
#include "brokel/session_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using brokel::ReferenceData;

namespace {

// Checks how ReferenceData behaves across starts of the client, using real files in a scratch
// folder emptied for each test. The fixture's load() reads whatever the folder holds, and
// downloadEverything() plays a finished server download into the tables and saves them. A typical
// test runs these two, drops the object, changes or damages a file, and loads again. It then looks
// at the rows that came back and at the query texts, whose dates and serials show what the next
// start would request. Versions.ini ties the steps together, since it carries the serials and the
// layout stamps between starts.
std::string readFile(const std::string& path) {
    std::string text;
    brokel::readWholeFile(path, text);
    return text;
}

class Reference : public ::testing::Test {
protected:
    void SetUp() override {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        // The running test's name is part of the path, so each test has its own folder and sees no
        // files of its neighbours.
        folder = std::string(scratch ? scratch : "/tmp/brokel-reference") + "/reference/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Files left by an earlier run would turn a first start into a reload, so the folder is
        // emptied before its two subfolders are made. Some tests write into those directly, and an
        // ofstream creates no folders.
        fs::remove_all(folder);
        fs::create_directories(folder + "Order/Config");
        fs::create_directories(folder + "Order/Symbols");
    }

    // Loads as the client does at initialisation, with both symbol switches on.
    std::unique_ptr<ReferenceData> load(std::vector<std::string>* problems = nullptr) {
        auto data = std::make_unique<ReferenceData>();
        data->setFolder(folder);
        std::vector<std::string> found;
        // Versions come first: the layout stamps in them decide whether the class and symbol files
        // below are taken at all.
        data->loadVersions(true);
        data->loadFieldRef();
        data->loadExchCate();
        data->loadRelation(found);
        data->loadSymbolFiles(found);
        // Linking needs both tables in memory, because it points symbol rows at their class rows.
        data->linkClassRows(ReferenceData::kAny, true);
        if (problems) *problems = found;
        return data;
    }

    // Finds a row or adds it. A failed find leaves in position the place that keeps the table in
    // key order, and the add uses it. The exchange must be one the tables know: for 31 the add
    // returns null, which this helper would dereference.
    static brokel::SymbolRow& symbol(ReferenceData& data, uint16_t m, uint16_t s, const char* code, uint32_t date = 20240102) {
        int position = -1;
        if (auto* row = data.findSymbolRow(m, s, code, &position)) return *row;
        return *data.addSymbolRow(position, m, s, code, date);
    }

    // Appends without looking for an existing row, so two calls with the same code give two class
    // rows. The date equals the default date of symbol().
    static brokel::ClassRow& classRow(ReferenceData& data, uint16_t m, uint16_t s, const char* code, const char* name,
                                      uint8_t op = 0) {
        auto& row = data.appendClassRow();
        row.rec.mExch = m;
        row.rec.sExch = s;
        brokel::setField(row.rec.Symbol, code);
        brokel::setField(row.rec.Name, name);
        row.rec.op = op;
        row.rec.Type = 1;
        row.rec.Date = 20240102;
        return row;
    }

    // A full download of every table, finished and saved.
    void downloadEverything(ReferenceData& data) {
        // The merges stand between begin and finish: rows not merged in between are dropped at the
        // finish, which also takes the new serial.
        data.beginExchCate();
        brokel::ExchCateRow cate;
        cate.Number = 1;
        cate.SubNumber = -1;
        cate.MainExch = 1;
        cate.SubExch = 65535;
        cate.OType = "ROD|IOC:x";
        cate.Fordt = "ROD|FOK";
        cate.Valid = true;
        data.mergeExchCate(cate);
        // The same object is merged again as the row of sub exchange 5, so Fordt and Valid carry
        // over from the default row. Just the order types are emptied, which gives the lookup test
        // a row that must fall back.
        cate.SubNumber = 5;
        cate.SubExch = 5;
        cate.OType.clear();
        data.mergeExchCate(cate);
        data.finishExchCate("20240102090000");

        brokel::FieldRefRow ref;
        ref.Group = 101;
        ref.Code = "ROD";
        ref.Name = "Rest of day";
        // RefGroup 7 points at the rows of group 7 added next, so a lookup of ROD lists Alpha and
        // Beta. Those two have -1 and refer to nothing further.
        ref.RefGroup = 7;
        ref.Valid = 1;
        data.mergeFieldRef(ref);
        ref.Group = 7;
        ref.Code = "A";
        ref.Name = "Alpha";
        ref.RefGroup = -1;
        data.mergeFieldRef(ref);
        ref.Code = "B";
        ref.Name = "Beta";
        data.mergeFieldRef(ref);
        data.finishFieldRef("20240102090100");
        // A failed ASSERT leaves this helper but not the test that called it; the test would go on
        // with tables that are partly saved.
        ASSERT_TRUE(data.saveExchCate());
        ASSERT_TRUE(data.saveFieldRef());

        auto& txo = classRow(data, 2, 3, "TXO", "TXO");
        txo.legs.push_back({1, 2, "LEG", 1.5});
        // The date the next start sends in field 58 of its class query; without it that field is
        // 0.
        data.futTable = 20240102;
        ASSERT_TRUE(data.saveRelation());

        // Added out of order on purpose: the reload test expects 1101 first.
        for (const char* code : {"2330", "1101", "2317"}) {
            auto& row = symbol(data, 1, 0, code);
            brokel::setField(row.rec.Delivery, "999901");
            row.rec.Prices[0] = 10.5f;
        }
        // The delivery month is set before the linking because the display name is made from it:
        // 201606 supplies the 06 in TXO06-8000Call.
        brokel::setField(symbol(data, 2, 3, "TXO08000C6").rec.Delivery, "201606");
        data.linkClassRows(ReferenceData::kAny, true);
        for (int e : {1, 2}) {
            // Called for its effect on the serials entry, which it marks as requested; the texts
            // are dropped. The low 16 bits hold the exchange, the high 16 the sub exchange, and
            // 0xFFFF there stands for any.
            data.symbolTableQueries(static_cast<uint32_t>(e) | 0xFFFF0000u);
            data.serials[static_cast<std::size_t>(e)].Serial = "20240102080000";
            // Complete and Dirty together stand in for a download that has ended with new rows,
            // which is what the save below is to write.
            data.serials[static_cast<std::size_t>(e)].Complete = true;
            data.serials[static_cast<std::size_t>(e)].Dirty = true;
        }
        std::vector<std::string> problems;
        ASSERT_TRUE(data.saveSymbolFiles(problems));
        // Versions are saved last, since they may name a serial only after the table it belongs to
        // is on disk.
        ASSERT_TRUE(data.saveVersions(true));
    }

    std::string folder;
};

} // namespace

// With no files in the folder each serial starts from a fixed early date, and field 62 of the
// queries carries it to the server.
TEST_F(Reference, FirstStartAsksForEverything) {
    auto data = load();
    EXPECT_EQ(data->exchCateSN, "20080101000000");
    EXPECT_EQ(data->fieldRefSN, "20080101000000");
    EXPECT_EQ(data->exchCateQuery(), "1=2;2=25;62=20080101000000;");
    EXPECT_EQ(data->fieldRefQuery(), "1=2;2=26;62=20080101000000;");
    EXPECT_EQ(data->classTableQueries().front(), "1=2;2=4;51=2;58=0;123=GZ;");
    EXPECT_EQ(data->symbolTableQueries(1 | 0xFFFF0000u),
              (std::vector<std::string>{"1=2;2=5;51=1;123=GZ;21=20030101;62=20030101000000;",
                                        "1=2;2=5;51=1;52=4;123=GZ;21=20030101;62=20030101000000;",
                                        "1=2;2=27;51=1;52=4;62=;"}));
    EXPECT_TRUE(data->serials[1].Requested);
    // Exchange 2 is asked with sub exchange 3 in the high bits. The four texts run from 52=3 to
    // 52=7.
    const auto futures = data->symbolTableQueries(2 | (3u << 16));
    ASSERT_EQ(futures.size(), 4u);
    EXPECT_EQ(futures[0], "1=2;2=5;51=2;52=3;123=GZ;21=20030101;62=20030101000000;");
    EXPECT_EQ(futures[3], "1=2;2=5;51=2;52=7;123=GZ;21=20030101;62=20030101000000;");
    // Exchange 31 is outside the tables and gives an empty list, not a malformed query.
    EXPECT_TRUE(data->symbolTableQueries(31).empty());
}

TEST_F(Reference, DownloadedTablesReloadIdenticallyAndTheNextStartAsksForNewerOnly) {
    {
        // The first object ends with this block, so whatever the checks below find has come from
        // the files.
        auto data = load();
        downloadEverything(*data);
    }
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().string()] = readFile(e.path().string());
    ASSERT_EQ(files.size(), 6u); // Versions, ExchCate, FieldRef, Relation, Exchange01, Exchange02

    std::vector<std::string> problems;
    auto data = load(&problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(data->fieldRefQuery(), "1=2;2=26;62=20240102090100;");
    EXPECT_EQ(data->classTableQueries().front(), "1=2;2=4;51=2;58=20240102;123=GZ;");
    // Field 62 is the saved serial and field 21 its first eight digits: 20240102080000 gives
    // 20240102. Exchange 3 was not downloaded and still asks from the early date.
    EXPECT_EQ(data->symbolTableQueries(1 | 0xFFFF0000u).front(), "1=2;2=5;51=1;123=GZ;21=20240102;62=20240102080000;");
    EXPECT_EQ(data->symbolTableQueries(3 | 0xFFFF0000u).front(), "1=2;2=5;51=3;123=GZ;21=20030101;62=20030101000000;");
    ASSERT_EQ(data->symbols(1).size(), 3u);
    EXPECT_STREQ(data->symbols(1)[0]->rec.Symbol, "1101") << "kept in key order";
    EXPECT_FLOAT_EQ(static_cast<float>(data->symbols(1)[2]->rec.Prices[0]), 10.5f);
    ASSERT_EQ(data->classRows().size(), 1u);
    ASSERT_EQ(data->classRows()[0]->legs.size(), 1u);
    EXPECT_DOUBLE_EQ(data->classRows()[0]->legs[0].Factor, 1.5);
    // The link is a plain pointer to the row the class table owns, so identity is compared, not
    // content.
    EXPECT_EQ(data->symbols(2)[0]->classRow, data->classRows()[0].get());
    EXPECT_STREQ(data->symbols(2)[0]->rec.Name, "TXO06-8000Call");

    // Saving the reloaded tables writes the same bytes.
    for (int e : {1, 2}) data->serials[static_cast<std::size_t>(e)].Complete = data->serials[static_cast<std::size_t>(e)].Dirty = true;
    ASSERT_TRUE(data->saveExchCate());
    ASSERT_TRUE(data->saveFieldRef());
    ASSERT_TRUE(data->saveRelation());
    ASSERT_TRUE(data->saveSymbolFiles(problems));
    ASSERT_TRUE(data->saveVersions(true));
    for (const auto& [path, bytes] : files) EXPECT_EQ(readFile(path), bytes) << path;
}

TEST_F(Reference, LookupsOfTheExports) {
    auto data = load();
    downloadEverything(*data);
    // (1, 5) has an empty order-type text: the exchange's default row answers.
    ASSERT_NE(data->oTypeString(1, 5), nullptr);
    EXPECT_STREQ(data->oTypeString(1, 5), "ROD|IOC:x");
    EXPECT_STREQ(data->fordtString(1, 5), "ROD|FOK");
    // No row for the exchange gives a null pointer, whereas the field reference lookups below
    // answer an unknown code with an empty text.
    EXPECT_EQ(data->oTypeString(3, 0), nullptr);
    EXPECT_EQ(data->fordtFieldRef("ROD"), "Fordt@ROD;Name@Rest of day;FieldRef@Alpha:A|Beta:B|");
    EXPECT_EQ(data->fordtFieldRef("A"), "Fordt@A;Name@Alpha;");
    EXPECT_EQ(data->fordtFieldRef("ZZZ"), "");
    // An exchange of -1 searches every market. With exchange 1 the same symbol is not found, as
    // its class row belongs to exchange 2.
    EXPECT_EQ(data->snorInfo(-1, "TXO"),
              "mExch@2;sExch@3;Symbol@TXO;Name@TXO;Carry@0;op@0;dp@0;np@0;Type@1;Ratio@0;ExchName@;Currency@;");
    EXPECT_EQ(data->snorInfo(1, "TXO"), "");

    int position = -1;
    EXPECT_EQ(data->findSymbolRow(1, 65535, "2317", &position), data->symbols(1)[1].get()) << "any sub exchange";
    EXPECT_EQ(data->findSymbolRow(1, 4, "2317", &position), nullptr) << "another sub exchange";
    // A miss still reports where the row would go: 2000 sorts after 1101 and before 2317, hence
    // position 1. For exchange 31 there is no table to search, and an add there returns null.
    EXPECT_EQ(data->findSymbolRow(1, 0, "2000", &position), nullptr);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(data->findSymbolRow(31, 0, "2000", &position), nullptr);
    EXPECT_EQ(data->addSymbolRow(-1, 31, 0, "2000", 1), nullptr);
}

TEST_F(Reference, OptionAndSpreadNames) {
    ReferenceData data;
    auto& cls = classRow(data, 2, 3, "TXO", "TXO");
    // The month in a name comes from the delivery text, not from the code: TXO08000C6 with 201606
    // shows 06. The letter near the end picks call or put, C against O here, and the strike loses
    // its leading zero. A spread takes both months, so 201606-201609 becomes 06-09.
    const struct {
        uint16_t sub;
        const char* code;
        const char* delivery;
        uint8_t op;
        const char* name;
    } cases[] = {
        {3, "TXO08000C6", "201606", 0, "TXO06-8000Call"},
        {3, "TXO08000O6", "201606", 0, "TXO06-8000Put"},
        {3, "TXO08000C6", "201606", 1, "TXO06-80000.0Call"},
        {2, "TXOF6", "201606", 0, "TXO06"},
        {5, "TXO/F6", "201606-201609", 0, "TXO06-09"},
        {4, "TXO4", "201606", 0, "TXO4"}, // unchanged
        {3, "TX", "", 0, "TXO-0Put"},     // too short: no read past the texts
    };
    for (const auto& c : cases) {
        brokel::SymbolRow row;
        row.rec.mExch = 2;
        row.rec.sExch = c.sub;
        brokel::setField(row.rec.Symbol, c.code);
        // The name starts out as the code, so the row expected to stay unchanged shows that the
        // builder left it alone.
        brokel::setField(row.rec.Name, c.code);
        brokel::setField(row.rec.Delivery, c.delivery);
        cls.rec.op = c.op;
        ReferenceData::buildSymbolName(row, cls);
        EXPECT_STREQ(row.rec.Name, c.name) << c.code << " " << int(c.op);
    }
}

TEST_F(Reference, MarketCategoryRowsTheServerNoLongerSendsAreDropped) {
    auto data = load();
    downloadEverything(*data);
    // A second download that repeats just the default row: the row of sub exchange 5 from the
    // first one must be gone after the finish.
    data->beginExchCate();
    brokel::ExchCateRow cate;
    cate.Number = 1;
    cate.SubNumber = -1;
    cate.MainExch = 1;
    cate.Name = "Stocks\r\n[002:-01]\r\nmexc=2"; // a server text cannot add lines of its own
    cate.Valid = true;
    data->mergeExchCate(cate);
    data->finishExchCate("20240103090000");
    ASSERT_TRUE(data->saveExchCate());
    brokel::ProfileFile file;
    file.load(folder + "Order/Symbols/ExchCate.ini");
    // A single section proves two things at once: the old row was dropped, and the line breaks in
    // the name opened no section 002. Each carriage return and line feed became a space, hence the
    // double spaces.
    EXPECT_EQ(file.sectionNames(), (std::vector<std::string>{"001:-01"}));
    EXPECT_EQ(file.get("001:-01", "name"), "Stocks  [002:-01]  mexc=2");
}

TEST_F(Reference, OldLayoutsAndOutdatedRowsAreNotLoaded) {
    {
        auto data = load();
        downloadEverything(*data);
        auto& expired = symbol(*data, 1, 0, "9999");
        // The row date is 20240102, so an end date of 20240101 lies before it. The other extra row
        // is dated 20231231, before the 20240102 of the table's serial. Five rows go in and three
        // come back.
        expired.rec.EndDate = 20240101; // ended before its row date
        auto& old = symbol(*data, 1, 0, "8888", 20231231); // older than the table's serial
        (void)old;
        data->serials[1].Complete = data->serials[1].Dirty = true;
        std::vector<std::string> problems;
        ASSERT_TRUE(data->saveSymbolFiles(problems));
    }
    EXPECT_EQ(load()->symbols(1).size(), 3u);

    brokel::ProfileFile versions;
    versions.load(folder + "Order/Config/Versions.ini");
    // Stamps other than the current ones, 20110923 and 20080930, make the files on disk count as
    // another layout.
    versions.set("DataStructure", "Symbol", "0");
    versions.set("DataStructure", "FutSet", "1");
    ASSERT_TRUE(versions.save(folder + "Order/Config/Versions.ini"));
    auto data = load();
    EXPECT_TRUE(data->symbols(1).empty());
    EXPECT_TRUE(data->classRows().empty());
    // Empty serials matter as much as empty tables: a kept serial would ask the server for newer
    // rows on top of nothing.
    for (const auto& s : data->serials) EXPECT_TRUE(s.Serial.empty());

    // The first save under the new layout leaves no file of the old one behind.
    data->serials[2].Complete = data->serials[2].Dirty = true;
    std::vector<std::string> problems;
    ASSERT_TRUE(data->saveSymbolFiles(problems));
    EXPECT_FALSE(fs::exists(folder + "Order/Symbols/Exchange01.dat"));
    EXPECT_TRUE(fs::exists(folder + "Order/Symbols/Exchange02.dat"));
}

TEST_F(Reference, DamagedFilesAreRefusedAndAskedForAgain) {
    {
        auto data = load();
        downloadEverything(*data);
    }
    const std::string symbols = folder + "Order/Symbols/Exchange01.dat";
    // A cut at the end leaves a file whose beginning still reads normally, so the damage shows
    // only when the whole content is accounted for.
    fs::resize_file(symbols, fs::file_size(symbols) - 100);
    const std::string relation = folder + "Order/Symbols/Relation.dat";
    std::string bytes = readFile(relation);
    bytes[108] = 100; // 100 legs that the file does not hold
    // The temporary stream empties the file on opening and closes at the end of the statement, so
    // the load below sees all the bytes.
    std::ofstream(relation, std::ios::binary) << bytes;

    std::vector<std::string> problems;
    auto data = load(&problems);
    // The order follows load(), which reads the relation file before the symbol files.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Relation.dat: damaged"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Exchange01.dat: damaged"), std::string::npos) << problems[1];
    EXPECT_TRUE(data->classRows().empty());
    EXPECT_TRUE(data->symbols(1).empty());
    // Damage stays within its own file: exchange 2 keeps its row, while the two refused tables
    // fall back to the queries of a first start.
    EXPECT_EQ(data->symbols(2).size(), 1u);
    EXPECT_EQ(data->classTableQueries().front(), "1=2;2=4;51=2;58=0;123=GZ;");
    EXPECT_EQ(data->symbolTableQueries(1 | 0xFFFF0000u).front(), "1=2;2=5;51=1;123=GZ;21=20030101;62=20030101000000;");
}

TEST_F(Reference, VersionsNameOnlySerialsWhoseTablesWereWritten) {
    auto data = load();
    downloadEverything(*data);
    // Exchange 1's file cannot be written: its serial stays the one its old file holds.
    const std::string blocked = folder + "Order/Symbols/Exchange01.dat";
    fs::remove(blocked);
    // A folder that is not empty now holds the file's name, so it can neither be opened for
    // writing nor be replaced by a rename.
    fs::create_directories(blocked + "/in-the-way");
    data->serials[1].Serial = "20240105080000";
    data->serials[2].Serial = "20240105080000";
    for (int e : {1, 2}) data->serials[static_cast<std::size_t>(e)].Complete = data->serials[static_cast<std::size_t>(e)].Dirty = true;
    std::vector<std::string> problems;
    EXPECT_FALSE(data->saveSymbolFiles(problems));
    ASSERT_EQ(problems.size(), 1u);
    // Saved in spite of the failed table. Exchange 1 keeps 20240102080000, so its missed rows are
    // requested again, and exchange 2 moves on to 20240105080000.
    ASSERT_TRUE(data->saveVersions(true));
    brokel::ProfileFile versions;
    versions.load(folder + "Order/Config/Versions.ini");
    EXPECT_EQ(versions.get("ExchInfoSerialNo", "1"), "20240102080000");
    EXPECT_EQ(versions.get("ExchInfoSerialNo", "2"), "20240105080000");
    EXPECT_EQ(versions.get("DataStructure", "Symbol"), "20110923");
    EXPECT_EQ(versions.get("DataStructure", "FutSet"), "20080930");
    EXPECT_EQ(versions.get("FeedSerialNo", "FieldRefSN"), "20240102090100");
}

TEST_F(Reference, TickRowsAreLinkedToSymbolRows) {
    std::ofstream(folder + "Order/Symbols/TickBeat.ini") << "[1.0.20200101]\nDecimalPoint=2\n";
    // Linked symbol rows point at rows this table owns. It is declared before the reference data
    // and so outlives it.
    brokel::TradeInfoTable table;
    table.load(folder + "Order/Symbols/");
    ReferenceData data;
    data.setFolder(folder);
    auto& linked = symbol(data, 1, 0, "2330", 20240102);
    auto& other = symbol(data, 1, 0, "2331", 20240102);
    // The file has one section, for class 0 of exchange 1. Class 9 finds nothing there and must
    // stay without a link.
    other.rec.ClassNo = 9;
    data.linkTickRows(table);
    ASSERT_NE(linked.tickRow, nullptr);
    EXPECT_EQ(linked.tickRow, table.ticks()[0].get());
    EXPECT_EQ(other.tickRow, nullptr) << "no matching row and no default row";
}
