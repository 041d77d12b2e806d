// The column editor: which columns it offers, how it moves them, and what it writes.
#include "plotrix/quotelist/column_catalogue.h"
#include "plotrix/quotelist/field_edit_dlg.h"

#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstring>

using namespace plotrix;

namespace {

// The same number gives the same column each time, which lets the tests build a shown column that
// matches its database entry. The width follows the number too, so changing it alone makes the two
// differ.
_FIELDN numbered(int n)
{
    _FIELDN c;
    copyText(c.title, (u"Col" + QString::number(n).toStdU16String()));
    c.fieldId = n;
    c.width = int16_t(40 + n);
    return c;
}

std::vector<_FIELDN> columns(std::initializer_list<int> ns)
{
    std::vector<_FIELDN> out;
    for (int n : ns)
        out.push_back(numbered(n));
    return out;
}

std::vector<int> fieldsOf(const std::vector<_FIELDN>& list)
{
    std::vector<int> out;
    for (const _FIELDN& c : list)
        out.push_back(c.fieldId);
    return out;
}

class FieldEditTest : public ::testing::Test {
protected:
    // Each test works in a directory of its own, emptied first so that files from an earlier run
    // cannot stand in for missing ones. The database always holds columns 1 to 20, and the counts
    // in the tests are worked out from that.
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/fieldedit/" + info->name() + "/";
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        std::vector<_FIELDN> all;
        for (int n = 1; n <= 20; ++n)
            all.push_back(numbered(n));
        ASSERT_TRUE(WriteColumnFile(path("FieldDB.dat"), all, nullptr, nullptr));
    }
    std::u16string path(const char* name) const { return (dir + name).toStdU16String(); }
    // The editor takes its files by position: database, current columns, defaults. The defaults
    // file is not written here, so a test that restores has to create it.
    std::vector<std::u16string> paths(const char* current, const char* def = "FieldDef.dat") const
    {
        return {path("FieldDB.dat"), path(current), path(def)};
    }
    // Rows are positions in the list as it stands now and not field numbers, so they shift after
    // each move.
    static void select(QListWidget* view, std::initializer_list<int> rows)
    {
        view->clearSelection();
        for (int r : rows)
            view->item(r)->setSelected(true);
    }
    std::vector<std::u16string> texts() const
    {
        std::vector<std::u16string> out;
        for (const platform::MessageBoxCall& c : boxes.calls())
            out.push_back(c.text);
        return out;
    }

    QString dir;
    const _FIELDN centre = StrikeColumn(1033);
    // Answers every message box with Yes and records it, so the dialogs run without a user and the
    // tests can read what was said.
    platform::MessageBoxRecorder boxes{platform::IDYES};
};

TEST_F(FieldEditTest, ColumnsShownAreNotOfferedAgainUnlessTheyDifferInAnyByte)
{
    std::vector<_FIELDN> current = columns({3, 5, 7, 11, 13});
    // A shown column whose width differs from its database entry: the entry stays offered.
    current.push_back(numbered(17));
    current.back().width = 99;
    ASSERT_TRUE(WriteColumnFile(path("Field.dat"), current, &centre, nullptr));
    FieldEditDlg dlg(paths("Field.dat"));
    // Five of the six shown columns match their entries and drop out, so 20 - 5 = 15 stay on
    // offer. Column 17 is counted in both lists.
    EXPECT_EQ(dlg.allColumns()->count(), 15);
    EXPECT_EQ(dlg.currentColumns()->count(), 6);
    EXPECT_EQ(dlg.currentColumns()->item(0)->text(), QStringLiteral("Col3"));
    const std::vector<int> offered = fieldsOf(dlg.available());
    EXPECT_NE(std::find(offered.begin(), offered.end(), 17), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), 3), offered.end());
}

TEST_F(FieldEditTest, AtLeastTwoColumnsStayAndAddedColumnsGoToTheEnd)
{
    ASSERT_TRUE(WriteColumnFile(path("Field.dat"), columns({1, 2, 3, 4}), &centre, nullptr));
    FieldEditDlg dlg(paths("Field.dat"));
    const std::u16string tooFew = dlg.texts().GetText(2);
    // Removing three of four would leave one. The request is refused as a whole, and no column
    // goes.
    select(dlg.currentColumns(), {0, 1, 2});
    dlg.Remove();
    EXPECT_EQ(texts(), std::vector<std::u16string>{tooFew});
    EXPECT_EQ(fieldsOf(dlg.shown()), (std::vector<int>{1, 2, 3, 4}));
    // Positions 1 and 3 are columns 2 and 4. Exactly two remain, which is still allowed.
    select(dlg.currentColumns(), {1, 3});
    dlg.Remove();
    EXPECT_EQ(fieldsOf(dlg.shown()), (std::vector<int>{1, 3}));
    // The 16 columns offered before plus the two removed ones, which are put at the end and not
    // back in number order.
    EXPECT_EQ(dlg.available().size(), 18u);
    EXPECT_EQ(dlg.available().back().fieldId, 4);

    // The offered list now runs 5, 6, 7 and on, so positions 0 and 2 are columns 5 and 7.
    select(dlg.allColumns(), {0, 2});
    dlg.Add();
    EXPECT_EQ(fieldsOf(dlg.shown()), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(dlg.currentColumns()->selectedItems().size(), 2);
    EXPECT_TRUE(dlg.currentColumns()->item(3)->isSelected());

    // Nothing selected: the warnings say where to select.
    dlg.allColumns()->clearSelection();
    dlg.currentColumns()->clearSelection();
    dlg.Add();
    dlg.Up();
    // The refusal from the start of the test plus one warning each from Add and Up.
    EXPECT_EQ(texts().size(), 3u);
    EXPECT_EQ(texts()[1], dlg.texts().GetText(3));
    EXPECT_EQ(texts()[2], dlg.texts().GetText(4));
}

TEST_F(FieldEditTest, UpAndDownMoveTheSelectedColumnsButNotThosePackedAtTheEnd)
{
    ASSERT_TRUE(WriteColumnFile(path("Field.dat"), columns({1, 2, 3, 4, 5, 6}), &centre, nullptr));
    FieldEditDlg dlg(paths("Field.dat"));
    // The cases build on one another in the same dialog. In the third, position 0 is already at
    // the top and stays, while position 3, column 5, moves up past column 2. Selections packed
    // against the end they move towards, as in the second and fourth, leave the order alone.
    const struct {
        void (FieldEditDlg::*move)();
        std::initializer_list<int> selected;
        std::vector<int> order;
    } cases[] = {
        {&FieldEditDlg::Up, {2, 4}, {1, 3, 2, 5, 4, 6}},
        {&FieldEditDlg::Up, {0, 1}, {1, 3, 2, 5, 4, 6}},
        {&FieldEditDlg::Up, {0, 3}, {1, 3, 5, 2, 4, 6}},
        {&FieldEditDlg::Down, {4, 5}, {1, 3, 5, 2, 4, 6}},
        {&FieldEditDlg::Down, {0, 2}, {3, 1, 2, 5, 4, 6}},
    };
    for (const auto& c : cases) {
        select(dlg.currentColumns(), c.selected);
        (dlg.*c.move)();
        EXPECT_EQ(fieldsOf(dlg.shown()), c.order);
        // The selection travels with the moved columns, so a user can press the button again.
        EXPECT_EQ(dlg.currentColumns()->selectedItems().size(), int(c.selected.size()));
    }
}

TEST_F(FieldEditTest, ApplyWritesTheShownColumnsInTheShapeOfTheFile)
{
    const struct {
        const char* file;
        bool tLayout;
    } cases[] = {{"Field.dat", false}, {"FieldT.dat", true}};
    for (const auto& c : cases) {
        const std::vector<_FIELDN> start = columns({2, 4, 6});
        ASSERT_TRUE(WriteColumnFile(path(c.file), start, &centre, c.tLayout ? &start : nullptr));
        FieldEditDlg dlg(paths(c.file));
        select(dlg.allColumns(), {0});
        dlg.Add();
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        QFile f(QString::fromStdU16String(path(c.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A count of 4 bytes and four columns of 96 bytes make 388. The strike column adds 96,
        // giving 484 for the plain file, and the T file repeats the left part for 872.
        const qsizetype left = 4 + 4 * 96;
        ASSERT_EQ(bytes.size(), left + 96 + (c.tLayout ? left : 0)) << c.file;
        int32_t n = 0;
        std::memcpy(&n, bytes.constData(), 4);
        EXPECT_EQ(n, 4);
        _FIELDN last;
        // The added column is the fourth, so it starts after the count and three columns, at byte
        // 292. It is column 1, the first one on offer while 2, 4 and 6 are shown.
        std::memcpy(&last, bytes.constData() + 4 + 3 * 96, 96);
        EXPECT_EQ(last.fieldId, 1);
        if (c.tLayout) {
            EXPECT_EQ(bytes.mid(left + 96), bytes.left(left)) << "the right part repeats the left";
        }
    }
}

TEST_F(FieldEditTest, RestoreWithoutTheDefaultFileSaysSoAndCancels)
{
    ASSERT_TRUE(WriteColumnFile(path("Field.dat"), columns({1, 2, 3}), &centre, nullptr));
    FieldEditDlg dlg(paths("Field.dat", "Missing.dat"));
    dlg.Restore();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The first message comes before the defaults are read and is answered with Yes by the
    // recorder; the second reports the missing file.
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[1], dlg.texts().GetText(5));

    // With the default file the lists come back to it.
    ASSERT_TRUE(WriteColumnFile(path("FieldDef.dat"), columns({8, 9}), &centre, nullptr));
    FieldEditDlg restored(paths("Field.dat"));
    restored.Restore();
    EXPECT_EQ(fieldsOf(restored.shown()), (std::vector<int>{8, 9}));
    // Columns 8 and 9 are shown, so the other 18 of the 20 are on offer.
    EXPECT_EQ(restored.available().size(), 18u);
    EXPECT_EQ(texts().back(), restored.texts().GetText(7));
}

TEST_F(FieldEditTest, AnUnreadableCurrentFileLeavesBothListsEmptyAndWritesNothing)
{
    // The database is present and readable, yet nothing is offered either: without the current
    // columns the editor cannot tell which ones are already shown.
    FieldEditDlg dlg(paths("Nothing.dat"));
    EXPECT_EQ(dlg.allColumns()->count(), 0);
    EXPECT_EQ(dlg.currentColumns()->count(), 0);
    // Accepting must not create the file, as it would then hold an empty column list.
    dlg.accept();
    EXPECT_FALSE(QFile::exists(QString::fromStdU16String(path("Nothing.dat"))));
}

TEST_F(FieldEditTest, Screenshot)
{
    ASSERT_TRUE(WriteColumnFiles(dir.toStdU16String(), 1033));
    FieldEditDlg dlg(paths("Field.dat"));
    dlg.show();
    select(dlg.currentColumns(), {1});
    const QImage shot = dlg.grab().toImage();
    // Saved in the scratch directory itself and not in the test's own, which is emptied at each
    // start.
    EXPECT_TRUE(shot.save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/field_edit_dlg.png"));
}

} // namespace
