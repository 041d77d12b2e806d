/*
 * Tests the export of a portfolio file to XML and the import back into a portfolio file. Each test
 * writes its input in a directory of its own, through UserCom for portfolios and as plain text for
 * hand-made documents, runs the conversion and examines the result. Export asks a small in-memory
 * market which commodities are known and what they are called. xmllint has to be installed, as it
 * judges independently whether exported documents are well formed.
 */
#include "tessel/watchlist/user_com.h"
#include "tessel/watchlist/user_com_xml.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace tessel;

namespace {

quonda::SymBaseW ref(const char16_t* code, std::uint16_t mExch, std::uint16_t sExch = 0)
{
    quonda::SymBaseW r;
    r.setSymbol(code);
    r.mExch = mExch;
    r.sExch = sExch;
    return r;
}

// The data centre's commodities: known ones get a handle from 100 on, the rest 0.
class KnownCommodities : public WatchListCommodities {
public:
    void add(const quonda::SymBaseW& r, std::u16string name)
    {
        const std::int64_t handle = 100 + std::int64_t(known_.size());
        known_[handle] = {r, std::move(name)};
    }
    // Walks the map in handle order, so a commodity added twice is found under its first handle. 0
    // is free to mean unknown because handles start at 100.
    std::int64_t find(const quonda::SymBaseW& r) override
    {
        for (const auto& [handle, entry] : known_)
            if (UserCom::SameCommodity(entry.first, r))
                return handle;
        return 0;
    }
    bool describe(std::int64_t handle, quonda::SymBaseW& out) override
    {
        const auto it = known_.find(handle);
        if (it == known_.end())
            return false;
        out = it->second.first;
        return true;
    }
    // at() throws for an unknown handle, so a name may be asked for only with a handle that find
    // returned.
    std::u16string name(std::int64_t handle) override { return known_.at(handle).second; }

private:
    std::map<std::int64_t, std::pair<quonda::SymBaseW, std::u16string>> known_;
};

class UserComXmlTest : public ::testing::Test {
protected:
    // The directory carries the test's name and is emptied first, so files from an earlier run
    // cannot pass for new output, and a name such as missing.ucd is sure to be absent.
    // TESSEL_TEST_SCRATCH must be set, as there is no fallback here.
    void SetUp() override
    {
        dir_ = fs::path(std::getenv("TESSEL_TEST_SCRATCH")) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    std::u16string path(const char* name) const { return QString::fromStdString((dir_ / name).string()).toStdU16String(); }
    std::string read(const char* name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeLists(const char* name, const std::vector<std::pair<const char16_t*, std::vector<quonda::SymBaseW>>>& groups)
    {
        UserCom lists;
        for (const auto& [groupName, refs] : groups) {
            // A new group goes last, so the commodities that follow are added at index
            // GroupCount() - 1.
            lists.AddGroup(groupName);
            for (const quonda::SymBaseW& r : refs)
                lists.AddSymbol(&r, std::uint16_t(lists.GroupCount() - 1), true);
        }
        ASSERT_TRUE(lists.SaveFile(path(name)));
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // caller imports it.
    void write(const char* name, const std::string& text) const { std::ofstream(dir_ / name, std::ios::binary) << text; }
    // execute gives a negative value when the program cannot be started, so an absent xmllint also
    // counts as a refusal.
    bool xmllintAccepts(const char* name) const
    {
        return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QString::fromStdString((dir_ / name).string())}) == 0;
    }

    const UserComXmlOrigin origin{u"TS", u"Broker", u"U123", 2052};
    const QDateTime when{QDate(2026, 12, 13), QTime(9, 30, 5)};
    fs::path dir_;
};

TEST_F(UserComXmlTest, AnEmptyPortfolioExportsTheProfileAndTheSenderOnly)
{
    writeLists("empty.ucd", {});
    KnownCommodities none;
    ASSERT_TRUE(ExportUserComXml(path("empty.ucd"), path("empty.xml"), none, origin, when));
    const std::string xml = read("empty.xml");
    EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(xml.find("<Profile Version=\"20261213093005\" GroupCount=\"0\">\r\n"), std::string::npos) << xml;
    EXPECT_NE(xml.find("\t\t<UploadFrom Software=\"TS\" Company=\"Broker\" Account=\"U123\" LocaleID=\"2052\">Tessel</UploadFrom>\r\n"),
              std::string::npos) << xml;
    // The GroupCount attribute does not match here, as the search includes the opening bracket.
    EXPECT_EQ(xml.find("<Group"), std::string::npos);
    EXPECT_TRUE(xmllintAccepts("empty.xml"));
    EXPECT_FALSE(ExportUserComXml(path("missing.ucd"), path("x.xml"), none, origin, when));
}

// Three commodities go in and GONE has no handle, so the group's Count is 2, the number written
// and not the number held. The ampersand in the second name must be escaped for xmllint to accept
// the document. The import then restores codes, both exchange numbers and the empty group.
TEST_F(UserComXmlTest, ExportLeavesOutUnknownCommoditiesAndImportGivesTheSameLists)
{
    KnownCommodities market;
    market.add(ref(u"2330", 1), u"台積電");
    market.add(ref(u"TXF", 2, 3), u"台指 & 期");
    writeLists("mine.ucd", {{u"Tech", {ref(u"2330", 1), ref(u"GONE", 1), ref(u"TXF", 2, 3)}}, {u"Empty", {}}});
    ASSERT_TRUE(ExportUserComXml(path("mine.ucd"), path("mine.xml"), market, origin, when));
    const std::string xml = read("mine.xml");
    EXPECT_NE(xml.find("<Group ID=\"Group01\" Name=\"Tech\" Count=\"2\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Stock mExch=\"1\" sExch=\"0\" Symbol=\"2330\">台積電</Stock>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Group ID=\"Group02\" Name=\"Empty\" Count=\"0\">"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("GONE"), std::string::npos);
    EXPECT_TRUE(xmllintAccepts("mine.xml"));

    ASSERT_TRUE(ImportUserComXml(path("mine.xml"), path("back.ucd")));
    UserCom back;
    ASSERT_TRUE(back.LoadFile(path("back.ucd")));
    ASSERT_EQ(back.GroupCount(), 2);
    EXPECT_EQ(back.GroupName(0), u"Tech");
    EXPECT_EQ(back.GroupName(1), u"Empty");
    ASSERT_EQ(back.Symbols(0).size(), 2u);
    EXPECT_TRUE(UserCom::SameCommodity(back.Symbols(0)[0], ref(u"2330", 1)));
    EXPECT_TRUE(UserCom::SameCommodity(back.Symbols(0)[1], ref(u"TXF", 2, 3)));
    EXPECT_TRUE(back.Symbols(1).empty());
}

// Group02 comes first in the text and claims 9 stocks with one present; the import goes by the IDs
// and by the Stock elements it finds.
TEST_F(UserComXmlTest, ImportTakesTheListsInTheOrderOfTheirIds)
{
    write("order.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Morvanta><Profile Version=\"1\" GroupCount=\"3\">"
          "<UploadFrom>Tessel</UploadFrom>"
          "<Group ID=\"Group02\" Name=\"Second\" Count=\"9\"><Stock mExch=\"1\" sExch=\"0\" Symbol=\"B\">x</Stock></Group>"
          "<Group ID=\"Group03\" Name=\"Third\"/>"
          "<Group ID=\"Group01\" Name=\"First\"><Stock mExch=\"1\" sExch=\"0\" Symbol=\"A\"/>"
          "<Stock mExch=\"1\" sExch=\"0\" Symbol=\"A\"/><Stock mExch=\"4\" sExch=\"2\" Symbol=\"C\"/></Group>"
          "</Profile></Morvanta>\r\n");
    ASSERT_TRUE(ImportUserComXml(path("order.xml"), path("order.ucd")));
    UserCom lists;
    ASSERT_TRUE(lists.LoadFile(path("order.ucd")));
    ASSERT_EQ(lists.GroupCount(), 3);
    EXPECT_EQ(lists.GroupName(0), u"First");
    EXPECT_EQ(lists.GroupName(1), u"Second");
    EXPECT_EQ(lists.GroupName(2), u"Third");
    ASSERT_EQ(lists.Symbols(0).size(), 2u);   // the repeated entry is taken once
    EXPECT_EQ(lists.Symbols(0)[1].symbol(), u"C");
    EXPECT_EQ(lists.Symbols(0)[1].sExch, 2);
    EXPECT_EQ(lists.Symbols(1).size(), 1u);
    EXPECT_TRUE(lists.Symbols(2).empty()) << "a group without stocks after one with them takes none of theirs";
}

// The target already holds a list, so a write before the document is accepted would show in the
// byte comparison. The documents fail on the root name, on a missing profile, on text cut in the
// middle of an attribute and on a file that does not exist.
TEST_F(UserComXmlTest, ABadDocumentLeavesThePortfolioAsItWas)
{
    writeLists("keep.ucd", {{u"Mine", {ref(u"2330", 1)}}});
    const std::string before = read("keep.ucd");
    write("other-root.xml", "<?xml version=\"1.0\"?>\r\n<Other><Profile GroupCount=\"0\"/></Other>\r\n");
    write("no-profile.xml", "<?xml version=\"1.0\"?>\r\n<Morvanta><Group ID=\"Group01\"/></Morvanta>\r\n");
    write("broken.xml", "<?xml version=\"1.0\"?>\r\n<Morvanta><Profile GroupCount=\"1\"><Group ID=\"Gr");
    for (const char* bad : {"other-root.xml", "no-profile.xml", "broken.xml", "missing.xml"}) {
        EXPECT_FALSE(ImportUserComXml(path(bad), path("keep.ucd"))) << bad;
        EXPECT_EQ(read("keep.ucd"), before) << bad;
    }
}

} // namespace
