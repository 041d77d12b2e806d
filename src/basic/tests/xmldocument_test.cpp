/*
 * Checks that XML files become a tree of sheets and that such trees are written back as
 * well-formed files. Both directions go through real files: byte strings are saved and loaded, and
 * trees built by hand are saved and compared as bytes. A sheet stands for one or more sibling
 * elements of the same name, one column each, and its attributes hold a value per column, with the
 * attribute "=" holding an element's text. A load can return true and still leave a message in
 * LastError, so tests of damaged input check the return value, the message and the tree
 * separately.
 */
#include "basic/xmldocument.h"

#include "platform/codepage.h"
#include "basic/tests/utf8_text.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

using basic::testing::utf8;

namespace {

// The directory is emptied before a test and not after it, so the files of the last run stay
// available for a look.
class XmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *scratch = std::getenv("TESSEL_TEST_SCRATCH");
        // The test's name is part of the path, so tests cannot overwrite each other's files even
        // though many use the same file names.
        dir_ = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "xml" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    std::u16string path(const char *name) const
    {
        return QString::fromStdString((dir_ / name).string()).toStdU16String();
    }
    // Binary mode keeps byte-order marks, CR LF pairs and zero bytes exactly as given. The
    // temporary stream closes at the end of the statement, so the file is complete before anything
    // loads it.
    void write(const char *name, const std::string &bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so a failed save shows up in the comparisons that
    // follow.
    std::string read(const char *name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Loads the bytes into a fresh document.
    bool load(KtXmlDocument &doc, const std::string &bytes) const
    {
        // Every call overwrites the same file, which is fine because each document has finished
        // reading before the next one is written.
        write("in.xml", bytes);
        return doc.LoadFile(path("in.xml"));
    }
    // Needs xmllint on the path: without it the shell's exit status is not zero and the check
    // fails as it would for a malformed file.
    bool xmllintAccepts(const char *name) const
    {
        const std::string cmd = "xmllint --noout '" + (dir_ / name).string() + "' 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    fs::path dir_;
};

// A watch-list export: a root with a profile, the origin and groups of symbols.
void buildWatchList(KtXmlDocument &doc)
{
    KTXMLSheet *root = doc.AddElement(nullptr);
    root->name.SetValue(u"WatchList");
    // Column -1 asks for a new column, and the call returns its index.
    root->SetAttribute(u"version", -1, u"2");
    KTXMLSheet *profile = doc.AddElement(root);
    profile->name.SetValue(u"Profile");
    profile->SetAttribute(u"=", -1, u"Trader & \"friends\" <one>");
    KTXMLSheet *origin = doc.AddElement(root);
    origin->name.SetValue(u"Origin");
    origin->SetAttribute(u"host", -1, u"cloud");
    for (const char16_t *groupName : {u"\u81EA\u9078\u80A1", u"Futures"}) {
        KTXMLSheet *group = doc.AddElement(root);
        group->name.SetValue(u"Group");
        group->SetAttribute(u"name", -1, groupName);
        KTXMLSheet *item = doc.AddElement(group);
        item->name.SetValue(u"Symbol");
        for (const char16_t *code : {u"2330", u"TXF"}) {
            // The returned index puts exch beside its code: "2330" opens column 0 and "TXF" column
            // 1. Passing -1 for exch as well would ask for another column instead of completing
            // this one.
            const int col = item->SetAttribute(u"code", -1, code);
            item->SetAttribute(u"exch", col, u"1");
        }
    }
}

} // namespace

TEST_F(XmlTest, WrittenDocumentReadsBackEqualAndIsWellFormed)
{
    KtXmlDocument doc;
    buildWatchList(doc);
    ASSERT_TRUE(doc.SaveFile(path("list.xml"))) << doc.LastError();
    const std::string first = read("list.xml");
    EXPECT_EQ(first.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(first.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"), std::string::npos);
    // The text was set unescaped, so saving has to escape the ampersand, the quotes and both angle
    // brackets.
    EXPECT_NE(first.find("\t<Profile>Trader &amp; &quot;friends&quot; &lt;one&gt;</Profile>\r\n"),
              std::string::npos);
    // The second column of the Symbol sheet becomes an element of its own.
    EXPECT_NE(first.find("\t\t<Symbol code=\"TXF\" exch=\"1\"></Symbol>\r\n"), std::string::npos);
    EXPECT_TRUE(xmllintAccepts("list.xml"));

    KtXmlDocument back;
    ASSERT_TRUE(back.LoadFile(path("list.xml")));
    EXPECT_EQ(back.CodePage(), platform::CP_UTF8);
    EXPECT_EQ(utf8(back.Declaration().GetAttribute(0, u"version")), "1.0");
    KTXMLSheet *root = back.GetElement(nullptr, 0);
    ASSERT_NE(root, nullptr);
    // The declaration is reached through Declaration() and is not counted among the top elements.
    EXPECT_EQ(back.GetElement(nullptr, 1), nullptr);
    EXPECT_EQ(utf8(root->GetAttribute(0, u"version")), "2");
    EXPECT_EQ(utf8(back.GetElement(root, 0)->GetAttribute(0, u"=")), "Trader & \"friends\" <one>");
    // Profile and Origin take indexes 0 and 1, the two groups 2 and 3. The groups share a name but
    // have children, so they stay separate sheets.
    KTXMLSheet *group = back.GetElement(root, 2);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(utf8(group->GetAttribute(0, u"name")), "自選股");
    KTXMLSheet *symbols = back.GetElement(group, 0);
    ASSERT_EQ(symbols->GetColumnCount(), 2);
    EXPECT_EQ(utf8(symbols->GetAttribute(1, u"code")), "TXF");
    EXPECT_EQ(utf8(back.GetElement(root, 3)->GetAttribute(0, u"name")), "Futures");

    ASSERT_TRUE(back.SaveFile(path("again.xml")));
    // Saving what was loaded must give the same bytes, so neither step may lose or reorder
    // anything.
    EXPECT_EQ(read("again.xml"), first);
}

// The seven child elements become five sheets: both item elements share sheet 0, Group is 1,
// Groups is 2, and the two g elements are 3 and 4.
TEST_F(XmlTest, SiblingsShareColumnsUnlessTheyHaveChildren)
{
    KtXmlDocument doc;
    ASSERT_TRUE(load(doc, "<?xml version=\"1.0\"?><r><item a=\"1\"/><item a=\"2\" /><Group x=\"1\"/>"
                          "<Groups x=\"2\"/><g id=\"1\"><c/></g><g id=\"2\"><c/><d/></g></r>"));
    KTXMLSheet *r = doc.GetElement(nullptr, 0);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->children);
    KTXMLSheet *item = doc.GetElement(r, 0);
    EXPECT_EQ(utf8(item->name.GetText(false)), "item");
    EXPECT_EQ(item->GetColumnCount(), 2);
    EXPECT_EQ(utf8(item->GetAttribute(1, u"a")), "2");
    EXPECT_EQ(item->GetAttribute(2, u"a"), nullptr);
    EXPECT_EQ(item->GetAttribute(0, nullptr), nullptr);
    // "Group" is the beginning of "Groups", so this fails if names are compared only by their
    // first letters.
    EXPECT_EQ(utf8(doc.GetElement(r, 1)->name.GetText(false)), "Group");
    EXPECT_EQ(utf8(doc.GetElement(r, 2)->name.GetText(false)), "Groups");
    KTXMLSheet *g1 = doc.GetElement(r, 3);
    KTXMLSheet *g2 = doc.GetElement(r, 4);
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(utf8(g1->GetAttribute(0, u"id")), "1");
    EXPECT_EQ(utf8(g2->GetAttribute(0, u"id")), "2");
    EXPECT_EQ(g1->GetColumnCount(), 1);
    EXPECT_EQ(g2->GetColumnCount(), 1);
    // Children belong to a whole sheet and not to a column; merging the two g elements would mix c
    // with c and d.
    EXPECT_EQ(g1->children->GetCount(), 1);
    EXPECT_EQ(g2->children->GetCount(), 2);
    EXPECT_EQ(doc.GetElement(r, 5), nullptr);
}

TEST_F(XmlTest, ByteOrderMarkCrLfCommentsAndDeclarations)
{
    KtXmlDocument doc;
    ASSERT_TRUE(load(doc, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<!-- saved by hand -->\r\n"
                          "<root\r\n\tkind=\"x\">\r\n"
                          "\t<name>\xE5\x8F\xB0\xE7\x81\xA3</name>\r\n"
                          "</root>\r\n"));
    EXPECT_TRUE(doc.LastError().empty()) << doc.LastError();
    // A comment is kept as an element named "!--" with its text under "=", outer spaces included.
    // It takes index 0, so the root is at 1.
    KTXMLSheet *comment = doc.GetElement(nullptr, 0);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(utf8(comment->name.GetText(false)), "!--");
    EXPECT_EQ(utf8(comment->GetAttribute(0, u"=")), " saved by hand ");
    KTXMLSheet *root = doc.GetElement(nullptr, 1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(utf8(root->GetAttribute(0, u"kind")), "x");
    EXPECT_EQ(utf8(doc.GetElement(root, 0)->GetAttribute(0, u"=")), "台灣");

    ASSERT_TRUE(doc.SaveFile(path("out.xml")));
    // The line break and tab inside the root's tag come back as one space, while the comment is
    // written as it was read.
    EXPECT_NE(read("out.xml").find("?>\r\n<!-- saved by hand -->\r\n<root kind=\"x\">\r\n"),
              std::string::npos);

    // A byte-order mark without a declaration: nothing read, the tree as it was.
    KtXmlDocument empty;
    EXPECT_TRUE(load(empty, "\xEF\xBB\xBF<root/>"));
    EXPECT_EQ(empty.GetElement(nullptr, 0), nullptr);
    EXPECT_TRUE(load(empty, ""));
    // No byte-order mark and no utf-8 declaration: the system code page (Big5).
    KtXmlDocument big5;
    // The four bytes of the text are two characters of two bytes each. Their second bytes, 0x78
    // and 0x57, are also ASCII letters, so the bytes must be read in pairs.
    ASSERT_TRUE(load(big5, "<?xml version=\"1.0\" encoding=\"big5\"?><n>\xA5\x78\xC6\x57</n>"));
    EXPECT_EQ(big5.CodePage(), 950u);
    EXPECT_EQ(utf8(big5.GetElement(nullptr, 0)->GetAttribute(0, u"=")), "台灣");
}

TEST_F(XmlTest, EntitiesAreDecodedOnceAndEmptyElementsWrittenInFull)
{
    KTXMLDataItem item;
    // GetText(true) gives the escaped form for a file and GetText(false) the plain text. An
    // ampersand that starts no entity stands for itself.
    item.SetValue(u"a&b");
    EXPECT_EQ(utf8(item.GetText(true)), "a&amp;b");
    EXPECT_EQ(utf8(item.GetText(false)), "a&b");
    item.SetValue(u"a&amp;b");
    EXPECT_EQ(utf8(item.GetText(false)), "a&b");
    // One pass turns "&amp;lt;" into "&lt;"; a second pass would wrongly give "<". Unknown
    // entities stay as written.
    item.SetValue(u"&amp;lt;&unknown;");
    EXPECT_EQ(utf8(item.GetText(false)), "&lt;&unknown;");
    item.SetValue(u"");
    // An empty value reads as null and not as an empty string, so callers have to test the
    // pointer.
    EXPECT_EQ(item.GetText(false), nullptr);
    EXPECT_EQ(item.GetText(true), nullptr);

    KtXmlDocument doc;
    ASSERT_TRUE(load(doc, "<?xml version=\"1.0\"?><r v=\"&amp;lt;\"><p>&amp;lt;</p><q><x/></q></r>"));
    KTXMLSheet *r = doc.GetElement(nullptr, 0);
    EXPECT_EQ(utf8(r->GetAttribute(0, u"v")), "&lt;");
    EXPECT_EQ(utf8(doc.GetElement(r, 0)->GetAttribute(0, u"=")), "&lt;");

    KtXmlDocument built;
    KTXMLSheet *root = built.AddElement(nullptr);
    EXPECT_EQ(built.AddElement(nullptr), root); // one root
    root->name.SetValue(u"root");
    built.AddElement(root)->name.SetValue(u"empty");
    KTXMLSheet *letter = built.AddElement(root);
    letter->name.SetValue(u"one");
    letter->SetAttribute(u"=", -1, u"v");
    KTXMLSheet *blank = built.AddElement(root);
    blank->name.SetValue(u"blank");
    // An attribute with an empty value is left out on saving, so this element is expected below as
    // plain <blank></blank>.
    blank->SetAttribute(u"a", -1, u"");
    ASSERT_TRUE(built.SaveFile(path("e.xml")));
    const std::string text = read("e.xml");
    EXPECT_NE(text.find("\t<empty></empty>\r\n\t<one>v</one>\r\n\t<blank></blank>\r\n</root>"),
              std::string::npos);
    EXPECT_TRUE(xmllintAccepts("e.xml"));
}

TEST_F(XmlTest, SheetColumnsAndAttributes)
{
    KTXMLSheet s;
    EXPECT_EQ(s.GetColumnCount(), 0);
    EXPECT_FALSE(s.RemoveColumn(0));
    EXPECT_EQ(s.SetAttribute(u"a", -1, u"1"), 0);
    EXPECT_EQ(s.SetAttribute(u"a", -1, u"2"), 1);
    EXPECT_EQ(s.SetAttribute(u"b", 1, u"x"), 1); // new attribute gets both columns
    EXPECT_EQ(s.GetColumnCount(), 2);
    // Column 0 existed before b did, so b has a place there without a value.
    EXPECT_EQ(s.GetAttribute(0, u"b"), nullptr);
    EXPECT_EQ(utf8(s.GetAttribute(1, u"b")), "x");
    EXPECT_EQ(s.SetAttribute(u"c", 5, u"lost"), 0); // out of range: nothing set
    // The name c is added although its value was not stored: a, b and c make three.
    EXPECT_EQ(s.GetAttributeCount(), 3);
    EXPECT_EQ(s.GetAttribute(0, u"c"), nullptr);
    EXPECT_EQ(s.FindEncoding(), -1);
    EXPECT_TRUE(s.RemoveColumn(0));
    // Removing column 0 moves the later columns down, so the "2" from column 1 is now in column 0.
    // One column is left, which is why removing column 1 fails next.
    EXPECT_EQ(utf8(s.GetAttribute(0, u"a")), "2");
    EXPECT_FALSE(s.RemoveColumn(1));
    EXPECT_EQ(s.GetValue(7, 0, false), nullptr);
}

TEST_F(XmlTest, UnnamedElementsAreNotSaved)
{
    KtXmlDocument doc;
    KTXMLSheet *root = doc.AddElement(nullptr);
    root->name.SetValue(u"root");
    doc.AddElement(root); // never named
    EXPECT_FALSE(doc.SaveFile(path("bad.xml")));
    // A refused save must not leave a partial file behind.
    EXPECT_FALSE(fs::exists(dir_ / "bad.xml"));
    EXPECT_FALSE(doc.LastError().empty());
}

TEST_F(XmlTest, DamagedFilesGiveAnErrorNotACrash)
{
    KtXmlDocument missingGt;
    // The load counts as successful because the part read so far is kept, with the damage reported
    // in LastError and marked in the tree by an element named "<Error>".
    EXPECT_TRUE(load(missingGt, "<?xml version=\"1.0\"?><r><a x=\"1\"</r"));
    EXPECT_FALSE(missingGt.LastError().empty());
    bool marked = false;
    for (int i = 0; KTXMLSheet *el = missingGt.GetElement(nullptr, i); ++i)
        marked |= utf8(el->name.GetText(false)) == "<Error>";
    // The marker may sit at the top or one level down, so both are searched; r can be null when
    // nothing was kept.
    KTXMLSheet *r = missingGt.GetElement(nullptr, 0);
    for (int i = 0; r && r->children && i < r->children->GetCount(); ++i)
        marked |= utf8(r->children->GetAt(i)->name.GetText(false)) == "<Error>";
    EXPECT_TRUE(marked);

    KtXmlDocument mismatch;
    EXPECT_TRUE(load(mismatch, "<?xml version=\"1.0\"?><r><a></b></r>"));
    // A wrong closing tag leaves no tree at all, though the load still returns true.
    EXPECT_EQ(mismatch.GetElement(nullptr, 0), nullptr);
    EXPECT_FALSE(mismatch.LastError().empty());

    std::string deep = "<?xml version=\"1.0\"?>";
    // Five thousand open levels must be refused with false, and nothing of them may stay in the
    // tree.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    KtXmlDocument nested;
    EXPECT_FALSE(load(nested, deep));
    EXPECT_EQ(nested.GetElement(nullptr, 0), nullptr);

    EXPECT_FALSE(nested.LoadFile(path("missing.xml")));

    // Every cut of a good file, and a few bytes of noise in it, loads or fails cleanly.
    KtXmlDocument good;
    buildWatchList(good);
    ASSERT_TRUE(good.SaveFile(path("good.xml")));
    const std::string bytes = read("good.xml");
    // Starts with an empty file and goes up in steps of three bytes. The results are ignored,
    // since a cut may load or fail; the loop only has to finish.
    for (size_t n = 0; n <= bytes.size(); n += 3) {
        KtXmlDocument cut;
        load(cut, bytes.substr(0, n));
    }
    std::string noisy = bytes;
    // The mark and the declaration line fill the first 43 bytes, so the damage starts after them.
    // Because 17 leaves 1 when divided by 8, successive places take successive characters: byte 60
    // gets "/", 77 gets "&", 94 gets 0xA5 and 111 a zero byte.
    for (size_t i = 60; i < noisy.size(); i += 17)
        noisy[i] = "<>\"=/&\xA5\x00"[i % 8];
    KtXmlDocument noise;
    load(noise, noisy);
}
