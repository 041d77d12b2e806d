// The .xls writer, read back by an independent reader (xlrd): texts through the shared strings
// (also across record boundaries), alignments, box styles, merged ranges, several sheets, and a
// save that keeps an existing file when it cannot complete.
#include "platform/xls_writer.h"

#include "platform/tests/read_only_folder.h"
#include "platform/tests/xls_read_back.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>


namespace {

using namespace platform::xls;

// The folder comes from the environment or else the system's temporary one, and is made if needed.
// Nothing here deletes the files, so a later run saves over those of an earlier one.
QString scratchFile(const char* name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/xls";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

TEST(XlsWriter, LabelsAlignmentsBoxesAndMergesReadBackAsWritten)
{
    Workbook book;
    Sheet& sheet = book.AddSheet(QStringLiteral("sheet1"));
    // Arguments run first row, first column, last row, last column: the merge covers columns 1 to
    // 3 of row 0, and its text goes into the first of these cells.
    sheet.Merge(0, 1, 0, 3);
    Sheet::Cell& head = sheet.Label(0, 1, QStringLiteral("零股"));
    head.hAlign = kCentre;
    head.vAlign = kVCentre;
    sheet.Label(1, 0, QStringLiteral("2330Demo")).hAlign = kLeft;
    sheet.Label(1, 3, QStringLiteral("-12,346")).hAlign = kRight;
    sheet.Label(2, 3, QStringLiteral("-12,346"));   // the same text once in the shared strings
    ASSERT_TRUE(sheet.Box(0, 0, 0, 3, kThin, 1, Black, Turquoise));
    ASSERT_TRUE(sheet.Box(1, 0, 2, 3, kThin, 1, Black, LightYellow));
    // Drawn after the two boxes, so its double line replaces their thin one on the outer edges
    // only; the edges between the boxes stay thin.
    ASSERT_TRUE(sheet.Outline(0, 0, 2, 3, kDouble, Black));
    // A refused box must also leave the cells as they were: the checks below read the header row's
    // fill and borders as set before this call.
    EXPECT_FALSE(sheet.Box(0, 0, 0, 0, kThin, 1, Black, 99)) << "an unknown colour number";
    Sheet& second = book.AddSheet(QStringLiteral("second"));
    second.Label(5, 7, QStringLiteral("other"));

    const QString path = scratchFile("writer.xls");
    QString error;
    ASSERT_TRUE(book.Save(path, &error)) << error.toStdString();
    const auto seen = xlstest::readBack(path, &error);
    ASSERT_TRUE(seen) << error.toStdString();

    const QJsonArray sheets = (*seen)["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), "sheet1");
    EXPECT_EQ(sheets[1].toObject()["name"].toString(), "second");
    // The dump lists first row, last row, first column, last column, so Merge(0, 1, 0, 3) comes
    // back as 0, 0, 1, 3.
    EXPECT_EQ(sheets[0].toObject()["merged"].toArray(), (QJsonArray{QJsonArray{0, 0, 1, 3}}));

    const auto h = xlstest::cellAt(*seen, 0, 1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text, QStringLiteral("零股"));
    // Alignments come back as the file's numbers: 1 left, 2 centred, 3 right for the horizontal
    // one, and 1 for the vertical centre.
    EXPECT_EQ(h->format["h"].toInt(), 2);
    EXPECT_EQ(h->format["v"].toInt(), 1);
    EXPECT_EQ(xlstest::pairOf(h->format, "fill"), std::make_pair(1, 40));
    // Style 6 is the double line and 1 the thin one, each in colour 8, Black. Row 0 is the top of
    // the outline, but its lower edge lies inside.
    EXPECT_EQ(xlstest::pairOf(h->format, "top"), std::make_pair(6, 8)) << "the double outline";
    EXPECT_EQ(xlstest::pairOf(h->format, "bottom"), std::make_pair(1, 8)) << "the header box";

    const auto name = xlstest::cellAt(*seen, 1, 0);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "2330Demo");
    EXPECT_EQ(name->format["h"].toInt(), 1);
    EXPECT_EQ(xlstest::pairOf(name->format, "left"), std::make_pair(6, 8));
    EXPECT_EQ(xlstest::pairOf(name->format, "fill"), std::make_pair(1, 43));
    const auto value = xlstest::cellAt(*seen, 1, 3);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, "-12,346");
    EXPECT_EQ(value->format["h"].toInt(), 3);
    EXPECT_EQ(xlstest::pairOf(value->format, "right"), std::make_pair(6, 8));

    // A box reaches cells without text too.
    const auto blank = xlstest::cellAt(*seen, 2, 1);
    // This cell never got a label, yet it must be in the file, with the second box's fill and the
    // outline's bottom edge, as row 2 is the last one.
    ASSERT_TRUE(blank);
    EXPECT_EQ(xlstest::pairOf(blank->format, "bottom"), std::make_pair(6, 8));
    EXPECT_EQ(xlstest::pairOf(blank->format, "fill"), std::make_pair(1, 43));
}

// A BIFF record holds at most 8224 bytes. The shortest text has four 16-bit characters, so 3000 of
// them take at least 24000 bytes and must run over several records.
TEST(XlsWriter, ManyLongTextsGoOnAcrossSharedStringRecords)
{
    Workbook book;
    Sheet& sheet = book.AddSheet(QStringLiteral("sheet1"));
    std::vector<QString> texts;
    for (int i = 0; i < 3000; ++i) {
        // Lengths vary so that record ends fall at different places within a text. Row 555, for
        // example, gets 1 + 555 % 7 = 3 copies, 18 characters, in column 0.
        texts.push_back(QStringLiteral("商品%1-").arg(i).repeated(1 + i % 7));
        sheet.Label(i, i % 3, texts.back());
    }
    const QString path = scratchFile("many.xls");
    ASSERT_TRUE(book.Save(path));
    QString error;
    const auto seen = xlstest::readBack(path, &error);
    ASSERT_TRUE(seen) << error.toStdString();
    // A string split wrongly would shift those after it, so the samples reach from the first row
    // to the last.
    for (int i : {0, 1, 555, 1234, 2999}) {
        const auto c = xlstest::cellAt(*seen, i, i % 3);
        ASSERT_TRUE(c) << i;
        EXPECT_EQ(c->text, texts[std::size_t(i)]) << i;
    }
}

TEST(XlsWriter, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/kept.xls";
    {
        // The inner scope closes the file, so its contents are on disk before the save is tried.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    Workbook book;
    book.AddSheet(QStringLiteral("sheet1")).Label(0, 0, QStringLiteral("new"));
    QString error;
    {
        platformtest::ReadOnlyFolder refusing(dir.path());
        // Root may write despite the permission bits; the save would then succeed and the test
        // would prove nothing.
        if (!refusing.refuses())
            GTEST_SKIP() << "no way here to make a folder refuse root's writes";
        EXPECT_FALSE(book.Save(path, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old contents");
    // The folder started out empty, so a second name here would have come from the failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.xls"});
}

} // namespace
