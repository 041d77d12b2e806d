// The export of the profit-estimate page, read back with an independent reader (xlrd): the
// header and totals rows with their merges, alignments, fills and borders, one row per position,
// and a save that keeps an existing file when the folder refuses it.
#include "position_fixture.h"

#include "platform/filedialog.h"
#include "platform/tests/read_only_folder.h"
#include "platform/tests/xls_read_back.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <set>

namespace positiontest {
namespace {

using ordaxis::COrderReportDlg;

// Shows the profit page for one stock account, answers the file dialog by itself and reads the
// saved workbook back. Symbols, dialog hook and prices are set in that order, before the export
// button is clicked.
class ProfitExport : public PositionTest {
protected:
    void SetUp() override
    {
        PositionTest::SetUp();
        account('T', "9A95", "0012345");
        // The four symbols cover the cases of the rows: two without a currency, one in TWD, and
        // one with a unit of 0, which gets no row.
        market().add({1, 0, u"2330", u"Demo Electronics", u"", 1000, 2});
        market().add({1, 0, u"1101", u"Demo Cement", u"TWD", 1000, 2});
        market().add({1, 0, u"2002", u"Demo Steel", u"", 1000, 2});
        market().add({1, 0, u"9999", u"Demo Unitless", u"", 0, 2});
        // The hook returns the value that chosen has at the time of the call. A test therefore
        // sets it just before exporting, and an empty value acts as the Cancel button.
        previous = platform::setFileDialogHook([this](const platform::FileDialogCall& call) {
            dialogs.push_back(call);
            return chosen;
        });
    }
    void TearDown() override
    {
        // The hook refers to this fixture and is set for the whole process, so the previous one
        // goes back before the fixture is torn down.
        platform::setFileDialogHook(previous);
        PositionTest::TearDown();
    }
    // One position of each sort: 2000 cash shares at 580, 300 odd shares at 40 and 3000 financed
    // shares at 30. The fourth belongs to another account and must stay out of the rows and the
    // totals. The order of adding matters, since the newest stands on top.
    void threePositions()
    {
        auto& a = stock("2330");
        a.BuyStockBalanceToday = 2000;
        a.StockMatchPrice = 580;
        auto& b = stock("1101");
        b.BitsBalanceToday = 300;
        b.BitsMatchPrice = 40;
        auto& c = stock("2002");
        c.FinaBalanceToday = 3000;
        c.FinaMatchPrice = 30;
        stock("2330", "9A95", "0099999").BuyStockBalanceToday = 1000;   // another account
    }
    // The first showing registers the symbols, the prices go to those registrations, and the
    // second showing computes with them.
    void showProfits()
    {
        open();
        page(COrderReportDlg::IDC_PAGE_PROFIT);
        market().price(u"2330", 4, 590);
        market().price(u"1101", 4, 41);
        market().price(u"2002", 4, 29.5);
        page(COrderReportDlg::IDC_PAGE_PROFIT);
    }
    void exportPage() { static_cast<QAbstractButton*>(window->control(COrderReportDlg::IDC_EXPORT))->click(); }
    QString at(const QJsonObject& book, int row, int column)
    {
        const auto c = xlstest::cellAt(book, row, column);
        return c ? c->text : QStringLiteral("<none>");
    }

    platform::FileDialogHook previous;
    std::vector<platform::FileDialogCall> dialogs;
    std::optional<std::string> chosen;
};

TEST_F(ProfitExport, ThreePositionsGiveTheirRowsTheTotalsInRowsSixAndSevenAndTheDoubleBorderAroundAll)
{
    threePositions();
    showProfits();
    ASSERT_EQ(list().GetItemCount(), 3);
    const QString path = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/profit.xls";
    // A workbook left by an earlier run could pass for this one's result, so it goes first.
    QFile::remove(path);
    chosen = path.toStdString();
    exportPage();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].filter, u"Excel 檔案(*.xls)|*.xls||");
    EXPECT_EQ(dialogs[0].defaultExt, u"xls");
    // The proposed name joins the page's title with the branch and number of the chosen account.
    EXPECT_EQ(dialogs[0].defaultName, u"試算損益-證券9A95-0012345");
    EXPECT_TRUE(boxes.calls().empty());

    QString error;
    const auto book = xlstest::readBack(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ((*book)["sheets"].toArray()[0].toObject()["name"].toString(), "sheet1");

    // The rows in the page's order (the newest on top), from row 3.
    EXPECT_EQ(at(*book, 3, 0), "2002 Demo Steel");
    // (29.5 - 30) * 3000 = -1,500, in the column for financed stock.
    EXPECT_EQ(at(*book, 3, 10), "-1,500");
    EXPECT_EQ(at(*book, 4, 1), "300");
    EXPECT_EQ(at(*book, 4, 14), "TWD");
    // (590 - 580) * 2000 = 20,000. This symbol has no currency, so its last column shows "--"
    // where the row above shows TWD.
    EXPECT_EQ(at(*book, 5, 7), "20,000");
    EXPECT_EQ(at(*book, 5, 14), "--");
    // Subtotals in row 6, the grand total in row 7.
    EXPECT_EQ(at(*book, 6, 1), u"小計"_qs);
    // With one position of each sort, a subtotal equals that position's own profit, 300 being (41
    // - 40) * 300. Columns 11 to 13 have no position at all, and their subtotal is "--" and not 0.
    EXPECT_EQ(at(*book, 6, 3), "300");
    EXPECT_EQ(at(*book, 6, 7), "20,000");
    EXPECT_EQ(at(*book, 6, 10), "-1,500");
    EXPECT_EQ(at(*book, 6, 13), "--");
    EXPECT_EQ(at(*book, 7, 1), u"總計試算損益"_qs);
    // 300 + 20,000 - 1,500 = 18,800.
    EXPECT_EQ(at(*book, 7, 8), "18,800");
    EXPECT_EQ(at(*book, 0, 0), u"商品"_qs);
    EXPECT_EQ(at(*book, 1, 4), u"今餘"_qs);
    EXPECT_EQ(at(*book, 2, 5), u" 賣 "_qs);
    EXPECT_EQ(at(*book, 0, 14), u"幣別"_qs);

    // The merges, exactly.
    std::set<std::vector<int>> merges;
    // Both ends of a range are inclusive: {0, 0, 1, 3} is row 0, columns 1 to 3. Comparing as sets
    // ignores the order of the merges but still fails on one too many or too few.
    for (const QJsonValue& m : (*book)["sheets"].toArray()[0].toObject()["merged"].toArray()) {
        const QJsonArray a = m.toArray();
        merges.insert({a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()});   // rows, then columns
    }
    std::set<std::vector<int>> expected = {
        {0, 0, 1, 3}, {0, 0, 4, 7}, {0, 0, 8, 10}, {0, 0, 11, 13}, {0, 2, 0, 0}, {0, 2, 14, 14}, {1, 1, 4, 5},
        {6, 6, 1, 2}, {6, 6, 4, 6}, {6, 6, 8, 9}, {6, 6, 11, 12}, {7, 7, 1, 7}, {7, 7, 8, 13},
    };
    // Most titles span rows 1 and 2. Columns 4 and 5 are left out, because they share one title in
    // row 1 and have a title each in row 2.
    for (int c : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13})
        expected.insert({1, 2, c, c});
    EXPECT_EQ(merges, expected);

    // Alignments, fills, borders.
    auto format = [&](int row, int column) {
        // A missing cell gives an empty object, in which a number reads as 0. The alignments
        // expected below are all nonzero, so a missing cell fails there.
        const auto c = xlstest::cellAt(*book, row, column);
        return c ? c->format : QJsonObject();
    };
    EXPECT_EQ(format(0, 1)["h"].toInt(), 2);
    EXPECT_EQ(format(0, 1)["v"].toInt(), 1);
    EXPECT_EQ(format(3, 0)["h"].toInt(), 1);
    EXPECT_EQ(format(3, 10)["h"].toInt(), 3);
    EXPECT_EQ(format(3, 10)["v"].toInt(), 1);
    EXPECT_EQ(format(6, 1)["h"].toInt(), 1);
    EXPECT_EQ(format(6, 3)["h"].toInt(), 3);
    EXPECT_EQ(xlstest::pairOf(format(1, 7), "fill"), std::make_pair(1, 40)) << "the header";
    // The rows alternate: the page's shading flag goes on from where the page left it.
    const int first = xlstest::pairOf(format(3, 5), "fill").second;
    EXPECT_TRUE(first == 43 || first == 9);
    EXPECT_EQ(xlstest::pairOf(format(4, 5), "fill").second, first == 43 ? 9 : 43);
    EXPECT_EQ(xlstest::pairOf(format(5, 5), "fill").second, first);
    EXPECT_EQ(xlstest::pairOf(format(4, 5), "bottom"), std::make_pair(1, 8)) << "thin, black";
    // Rows 0 to 7 are the three header rows, the three positions and the two totals rows. The
    // frame is checked on each edge cell, also on those that a merge covers, since a cell keeps a
    // format of its own.
    for (int row = 0; row <= 7; ++row) {
        EXPECT_EQ(xlstest::pairOf(format(row, 0), "left"), std::make_pair(6, 8)) << row;
        EXPECT_EQ(xlstest::pairOf(format(row, 14), "right"), std::make_pair(6, 8)) << row;
    }
    for (int column = 0; column <= 14; ++column) {
        EXPECT_EQ(xlstest::pairOf(format(0, column), "top"), std::make_pair(6, 8)) << column;
        EXPECT_EQ(xlstest::pairOf(format(7, column), "bottom"), std::make_pair(6, 8)) << column;
    }
    EXPECT_EQ(xlstest::pairOf(format(7, 3), "fill"), std::make_pair(1, 9)) << "the totals rows are white";

    // A second export goes the same way.
    exportPage();
    // The file from the first export is still there, so this one has to replace it.
    EXPECT_TRUE(xlstest::readBack(path));
}

// An English workbook names every header cell as the page does.
TEST_F(ProfitExport, TheEnglishHeaderNamesEveryColumn)
{
    // In force before showProfits makes the window, over the fixture's own language, and dropped
    // again at the end of the test.
    const ordaxistest::ScopedUiLanguage english("1033");
    threePositions();
    showProfits();
    const QString path = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/profit-1033.xls";
    chosen = path.toStdString();
    exportPage();
    const auto book = xlstest::readBack(path);
    ASSERT_TRUE(book);
    // The cell that carries each caption: group captions in row 0, titles in rows 1 and 2.
    const std::pair<int, int> captions[] = {{0, 0},  {0, 1},  {0, 4},  {0, 8},  {0, 11}, {0, 14}, {1, 1},
                                            {1, 2},  {1, 3},  {1, 4},  {1, 6},  {1, 7},  {1, 8},  {1, 9},
                                            {1, 10}, {1, 11}, {1, 12}, {1, 13}, {2, 4},  {2, 5}};
    for (const auto& [row, column] : captions)
        EXPECT_FALSE(at(*book, row, column).trimmed().isEmpty() || at(*book, row, column) == "<none>")
            << row << "," << column;
    EXPECT_EQ(at(*book, 0, 0), "Symbol");
    EXPECT_EQ(at(*book, 0, 8), "Margin");
    EXPECT_EQ(at(*book, 1, 6), "Avg Cost");
    EXPECT_EQ(at(*book, 1, 7), "Floating P/L");
}

TEST_F(ProfitExport, AUnitOfZeroLeavesItsRowEmptyAndTheTotalsStayAfterEveryRecord)
{
    threePositions();
    stock("9999").BuyStockBalanceToday = 1000;   // the newest: the first row on the page, had it one
    showProfits();
    const QString path = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/unitless.xls";
    chosen = path.toStdString();
    exportPage();
    const auto book = xlstest::readBack(path);
    ASSERT_TRUE(book);
    // The subtotal stands at row 3 + n. The position without a row still counts, so it moves from
    // row 6 to row 7 and the grand total to row 8. Which of the rows 3 to 6 stays empty is left
    // open.
    EXPECT_EQ(at(*book, 7, 1), u"小計"_qs) << "n = 4: the subtotal in row 7";
    EXPECT_EQ(at(*book, 8, 1), u"總計試算損益"_qs);
    for (int row = 3; row <= 6; ++row)
        EXPECT_NE(at(*book, row, 0), "9999 Demo Unitless");
}

TEST_F(ProfitExport, AFolderThatRefusesTheFileOrNoAccountLeavesTheOldFileAsItWasAndSaysSo)
{
    threePositions();
    showProfits();
    QTemporaryDir dir;
    const QString path = dir.path() + "/profit.xls";
    {
        // The inner block closes the file, so its bytes are on disk before the export tries to
        // write there.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's old workbook");
    }
    chosen = path.toStdString();
    // Checks the bytes and the folder's listing, so that a half-written or temporary file left
    // beside the workbook fails too.
    auto oldKept = [&] {
        QFile old(path);
        return old.open(QIODevice::ReadOnly) && old.readAll() == "the user's old workbook" &&
               QDir(dir.path()).entryList(QDir::Files) == QStringList{"profit.xls"};
    };
    {
        platformtest::ReadOnlyFolder refusing(dir.path());
        // Where the folder cannot be made to refuse, the export would succeed and replace the old
        // workbook, so the test ends here.
        if (!refusing.refuses())
            GTEST_SKIP() << "no way here to make a folder refuse root's writes";
        exportPage();
    }
    EXPECT_TRUE(oldKept());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(QString::fromStdU16String(boxes.calls()[0].text).indexOf(path), -1) << "the message names the file";

    // Index -1 clears the combo box's selection. The path is still chosen, so this export fails
    // for want of an account, with a message box of its own.
    window->accountCombo().setCurrentIndex(-1);
    exportPage();
    EXPECT_TRUE(oldKept());
    EXPECT_EQ(boxes.calls().size(), 2u);

    // Cancel in the dialog: nothing at all.
    chosen.reset();
    exportPage();
    EXPECT_EQ(boxes.calls().size(), 2u);
}

} // namespace
} // namespace positiontest
