/*
 * Tests the list control for its data, its drawing, its mouse handling and the amount it repaints.
 * Rows hold texts, and style records are made when a cell is first styled; many tests watch
 * whether those records stay with their rows through sorting, deleting and refilling. One fixture
 * renders a small list into an image and inspects the pixels. The other shows a list with a probe
 * on its viewport and compares the repainted region with the change that caused it. Both use a
 * list that notes which rows it draws, and a recording window stands in for the owner that
 * receives commands.
 */
#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/paint_probe.h"
#include "platform/tests/colours.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace basic;
using platform::COLORREF;
using platform::rgb;
using platform::SysColor;
using platform::sysColor;
using platform::testing::colourBounds;
using platform::testing::near;

using namespace platform::testing::colours;

namespace {


// Records the commands a list sends to its owner.
class CommandSink : public platform::Wnd {
public:
    // One notification as it arrived: wParam holds the list's control id and lParam the handle of
    // the list that sent it.
    struct Command {
        platform::WPARAM wParam;
        platform::LPARAM lParam;
    };
    std::vector<Command> commands;

protected:
    // Keeps the command messages in order of arrival and answers 0 to everything, without passing
    // anything on to the base class.
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (msg == kWmCommand)
            commands.push_back({wParam, lParam});
        return 0;
    }
};

// Counts the rows the list draws.
class CountingList : public KtListCtrl {
public:
    // Row numbers in the order they were drawn. They pile up from paint to paint, so a test clears
    // them before the paint it wants to count.
    std::vector<int> drawn;
    // Notes the row and then draws it as usual, so the pictures are those of the real list.
    void DrawItem(const ListDrawItem& item) override
    {
        drawn.push_back(item.itemID);
        KtListCtrl::DrawItem(item);
    }
};

// Sends one mouse event straight to the widget, with the position in that widget's own
// coordinates. button is the one that changed and buttons the set held down, so a release passes
// Qt::NoButton for the latter.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Five rows and three columns with texts but no styles, so a test can tell when a record comes
// into being.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        list = std::make_unique<CountingList>();
        list->resize(400, 300);
        list->InsertColumn(0, "Symbol", hdf::Left, 100);
        list->InsertColumn(1, "Price", hdf::Right, 100);
        list->InsertColumn(2, "Volume", hdf::Right, 100);
        list->SetRowHeight(24);
        // The prices are picked for the sort test. Compared as text they would give another order
        // than as numbers, one has a thousands separator and one is no number at all.
        const char* rows[][3] = {{"2330", "10.5", "300"}, {"2317", "9", "1,200"}, {"2454", "1,200", "50"},
                                 {"0050", "88.25", "7"}, {"2603", "abc", "0"}};
        for (int r = 0; r < 5; ++r) {
            list->InsertItem(r, rows[r][0]);
            list->SetItemText(r, 1, rows[r][1]);
            list->SetItemText(r, 2, rows[r][2]);
        }
        list->show();
    }
    QImage render()
    {
        QImage image(list->size(), QImage::Format_RGB32);
        // A part that the list fails to paint stays black and shows up in the pixel checks.
        image.fill(Qt::black);
        // Afterwards drawn holds just the rows of this one render.
        list->drawn.clear();
        list->render(&image);
        return image;
    }
    // A cell's rectangle in the list's own coordinates.
    QRect cell(int row, int column) const
    {
        // The list gives cell rectangles relative to its viewport, while the image covers the
        // whole widget with the header on top. The viewport's position makes up the difference.
        return list->GetSubItemRect(row, column).translated(list->viewport()->pos());
    }
    // Left in viewport coordinates, since the mouse events are sent to the viewport.
    QPoint cellCentre(int row, int column) const { return list->GetSubItemRect(row, column).center(); }
    std::unique_ptr<CountingList> list;
};

} // namespace

TEST_F(ListCtrlTest, SettersReachEveryRowOrColumnForMinusOneAndMakeRecordsOnDemand)
{
    // The last argument says whether a missing record may be made. With false this is a pure
    // question and gives null for an unstyled cell.
    EXPECT_EQ(list->GetCellInfo(0, 0, false), nullptr);
    EXPECT_EQ(list->GetItemData(0), 0u) << "no record before a style is set";
    // Row -1 applies the colour to each row, and a record appears for precisely those cells.
    list->SetCellTextColor(-1, 2, kRed);
    for (int r = 0; r < list->GetItemCount(); ++r) {
        const _KTLCITEMTYPE* info = list->GetCellInfo(r, 2, false);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->textColor, kRed);
        EXPECT_EQ(list->GetCellInfo(r, 1, false), nullptr) << "no other cell gets a record";
    }
    // Creating is allowed here, yet a row or column outside the list still gives null.
    EXPECT_EQ(list->GetCellInfo(0, -1, true), nullptr);
    EXPECT_EQ(list->GetCellInfo(0, 3, true), nullptr);
    EXPECT_EQ(list->GetCellInfo(5, 0, true), nullptr);

    list->SetCellStyle(1, -1, cellflag::HeaderLook);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(list->GetCellInfo(1, c, false)->flags, cellflag::HeaderLook);
    EXPECT_EQ(list->GetCellInfo(0, 0, false), nullptr);

    // A new record has to look like no style at all. Its background is CLR_NONE, meaning no colour
    // of its own, and the bands start from the system's window and highlight colours.
    const _KTLCITEMTYPE* fresh = list->GetCellInfo(3, 0, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->column, 0);
    EXPECT_EQ(fresh->backTop, platform::CLR_NONE);
    EXPECT_EQ(fresh->lowBandFrom, sysColor(SysColor::Window));
    EXPECT_EQ(fresh->highBandTo, sysColor(SysColor::Highlight));
    EXPECT_EQ(fresh->backMode, 255);
    EXPECT_EQ(fresh->pressState, -1);
    EXPECT_EQ(fresh->bandHeight, 6);
    // A second request returns the same pointer, so changes made through it are not lost in a
    // copy.
    EXPECT_EQ(list->GetCellInfo(3, 0, true), fresh) << "one record per cell";
}

TEST_F(ListCtrlTest, GetCellAddsTheMissingCellOfARowThatHasARecordOnly)
{
    // Row 2 has no record of any kind yet, and with false none is made.
    EXPECT_EQ(list->GetCell(2, 1, false), nullptr);
    EXPECT_EQ(list->GetRowData(2), nullptr) << "no record was made";
    EXPECT_TRUE(list->SetCellTextColor(2, 0, kRed));
    // False again, but now the row has a record through cell 0, so cell 1 is added with default
    // values. The argument thus decides about the row's record and not about the single cell.
    _KTLCITEMTYPE* added = list->GetCell(2, 1, false);
    ASSERT_NE(added, nullptr) << "the row has a record: its missing cell is added";
    EXPECT_EQ(added->column, 1);
    EXPECT_EQ(added->flags, 0);
    EXPECT_EQ(added->textColor, platform::CLR_NONE);
    EXPECT_EQ(added->bandHeight, 6);
    EXPECT_EQ(list->GetCell(2, 1, false), added);
    EXPECT_EQ(list->GetCell(2, 3, true), nullptr) << "no such column";
    EXPECT_EQ(list->GetCell(5, 0, true), nullptr) << "no such row";
    EXPECT_FALSE(list->SetCellColors(7, 0, kRed, kRed, 0));
    list->verticalScrollBar()->setValue(0);
    // Leaves at most 30 pixels for the rows. Row 4 starts 4 * 24 = 96 pixels down and is out of
    // sight.
    list->resize(400, list->header().preferredHeight() + 30);
    // The result tells whether the cell is in view. The colour is stored all the same, as the next
    // line shows.
    EXPECT_FALSE(list->SetCellTextColor(4, 0, kBlue)) << "styled, but out of view";
    EXPECT_EQ(list->GetCellInfo(4, 0, false)->textColor, kBlue);
}

TEST_F(ListCtrlTest, RowRecordsCarryTheCallersPointerAndGoWithTheirRow)
{
    int a = 1, b = 2;
    EXPECT_EQ(list->GetRowData(0), nullptr);
    // The list hands back the caller's pointer as it was given.
    list->SetRowData(0, &a);
    list->SetRowData(1, &b);
    list->SetCellTextColor(1, 0, kBlue);
    EXPECT_EQ(list->GetRowData(0), &a);
    ASSERT_TRUE(list->DeleteItem(0));
    EXPECT_EQ(list->GetRowData(0), &b) << "the next row moved up with its record";
    EXPECT_EQ(list->GetCellInfo(0, 0, false)->textColor, kBlue);
    EXPECT_EQ(list->GetItemText(0, 0), "2317");
    // Four rows are left after the deletion, so index 4 is now one past the end.
    EXPECT_FALSE(list->DeleteItem(4));
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetRowData(0), nullptr);
}

TEST_F(ListCtrlTest, RowsDeletedTogetherTakeTheirRecordsAndMoveTheSelection)
{
    int a = 1;
    list->SetRowData(3, &a);
    list->SetCellTextColor(3, 0, kBlue);
    list->SetItemSelected(4, true);
    // One flag per row. Rows 0 and 2 go, so old row 1 becomes 0, 3 becomes 1 and the selected 4
    // becomes 2.
    EXPECT_EQ(list->DeleteItems({true, false, true, false, false}), 2);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "2317");
    EXPECT_EQ(list->GetItemText(1, 0), "0050");
    EXPECT_EQ(list->GetRowData(1), &a);
    EXPECT_EQ(list->GetCellInfo(1, 0, false)->textColor, kBlue);
    EXPECT_EQ(list->GetSelectedRow(), 2) << "the selected row moved up by the two above it";
    // Counts in the new numbering, where row 2 is the last row and the selected one.
    EXPECT_EQ(list->DeleteItems({false, false, true}), 1);
    EXPECT_EQ(list->GetSelectedRow(), -1) << "the selected row was deleted";
    // An empty vector marks no row, so nothing is deleted.
    EXPECT_EQ(list->DeleteItems({}), 0);
    EXPECT_EQ(list->GetItemCount(), 2);
}

TEST_F(ListCtrlTest, ARefillSizedToItsRowsKeepsTheirTextsAndStylesAndDropsTheSelection)
{
    const int rows = list->GetItemCount();
    ASSERT_GE(rows, 3);
    // Column -1 styles the whole row at once.
    list->SetCellColors(1, -1, kBlue, kBlue, 0);
    list->SetCellStyle(1, 0, cellflag::CheckBox);
    list->SetItemSelected(1, true);
    const QString kept = list->GetItemText(1, 0);
    // Growing from 5 to 7 keeps the old rows with their texts and styles, but the selection is
    // cleared.
    list->SetItemCount(rows + 2);
    ASSERT_EQ(list->GetItemCount(), rows + 2);
    EXPECT_EQ(list->GetItemText(1, 0), kept);
    EXPECT_EQ(list->CellStyle(1, 0)->flags, cellflag::CheckBox);
    for (int c = 0; c < list->GetColumnCount(); ++c)
        EXPECT_EQ(list->CellStyle(1, c)->backTop, kBlue) << c;
    EXPECT_EQ(list->GetSelectedRow(), -1);
    EXPECT_FALSE(list->IsItemSelected(1));
    EXPECT_TRUE(list->GetItemText(rows + 1, 0).isEmpty()) << "a new row comes empty";
    // The new rows carry no styles. Asking for one gives null and creates nothing.
    EXPECT_EQ(list->CellStyle(rows + 1, 0), nullptr);
    // Colouring the row again styles each of its cells where it lies; a shorter list drops rows.
    list->SetCellColors(1, -1, kRed, kRed, 0);
    for (int c = 0; c < list->GetColumnCount(); ++c)
        EXPECT_EQ(list->CellStyle(1, c)->backTop, kRed) << c;
    // Recolouring touches the colours alone, so the check box set earlier is still there.
    EXPECT_EQ(list->CellStyle(1, 0)->flags, cellflag::CheckBox);
    list->SetItemCount(1);
    EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(ListCtrlTest, CellsAreDrawnInTheirOwnColoursBandsAndSelection)
{
    list->SetCellColors(1, 1, kDarkGreen, kDarkGreen, 1);
    list->SetCellTextColor(1, 0, kRed);
    list->SetCellStyle(2, 1, cellflag::LowBand);
    // The same colour at both ends gives a solid band whose edge can be found exactly.
    list->SetCellFillColors(2, 1, kBlue, kBlue, 0);
    list->SetCellColors(0, 2, kRed, kBlue, 0);  // horizontal gradient
    list->SetItemSelected(3, true);
    QImage image = render();

    const COLORREF window = sysColor(SysColor::Window);
    const QRect price = cell(1, 1);
    EXPECT_TRUE(near(image.pixel(price.left() + 3, price.top() + 2), kDarkGreen, 0));
    // Searches for pixels close to red, as smoothed letters are seldom purely the text colour. The
    // cell above must have none.
    EXPECT_FALSE(colourBounds(image, cell(1, 0), kRed, 60).isEmpty()) << "red text in its cell only";
    EXPECT_TRUE(colourBounds(image, cell(0, 0), kRed, 60).isEmpty());
    const QRect banded = cell(2, 1);
    // The band is 6 pixels high, from the bottom line up to bottom - 5. The line at bottom - 6
    // must show the window colour again.
    EXPECT_TRUE(near(image.pixel(banded.center().x(), banded.bottom()), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(banded.center().x(), banded.bottom() - 5), kBlue, 0));
    EXPECT_TRUE(near(image.pixel(banded.left() + 1, banded.bottom() - 6), window, 0)) << "band is 6 pixels high";
    const QRect gradient = cell(0, 2);
    // Left is red and right is blue, so the gradient of mode 0 runs sideways. The tolerance of 8
    // allows for rounding near its ends.
    EXPECT_TRUE(near(image.pixel(gradient.left(), gradient.bottom()), kRed, 8));
    EXPECT_TRUE(near(image.pixel(gradient.right(), gradient.top()), kBlue, 8));
    const QRect selected = cell(3, 0);
    EXPECT_TRUE(near(image.pixel(selected.left() + 1, selected.top() + 1), sysColor(SysColor::Highlight), 0));
    EXPECT_FALSE(colourBounds(image, selected, sysColor(SysColor::HighlightText), 60).isEmpty());

    // Row 3 stays selected throughout. The option changes only how a selected row is drawn.
    list->options = KtListCtrl::kNeverSelected;
    image = render();
    EXPECT_TRUE(near(image.pixel(selected.left() + 1, selected.top() + 1), window, 0))
        << "a selected row looks like any other";
    list->options = KtListCtrl::kSelectionFadesToWindow;
    image = render();
    // The fade runs downwards, from the highlight colour at the top to the window colour at the
    // bottom.
    EXPECT_TRUE(near(image.pixel(selected.left() + 1, selected.top()), sysColor(SysColor::Highlight), 10));
    EXPECT_TRUE(near(image.pixel(selected.left() + 1, selected.bottom()), window, 14));
}

TEST_F(ListCtrlTest, AColumnsStyleReachesLaterRowsAndACellStyledLaterStartsFromIt)
{
    list->SetCellColors(1, 1, kDarkGreen, kDarkGreen, 1);   // a cell with a style of its own
    // Applies to cells styled before as well: cell (1, 1) was green and must be blue afterwards.
    list->SetColumnColors(1, kBlue, kBlue, 1);
    list->SetColumnStyle(2, cellflag::Button);
    // Gives the index of the first new row, 5 here, so added + 1 is the last row.
    const int added = list->AddRows(2);
    // GetCellInfo looks at the cell's own record and finds none. CellStyle gives the style in
    // effect, which may be the column's.
    EXPECT_EQ(list->GetCellInfo(added, 1, false), nullptr) << "no record a row for a column's style";
    for (int row : {0, 1, added + 1})
        EXPECT_EQ(list->CellStyle(row, 1)->backTop, kBlue) << row;
    // The cell gets a record now. It must start from the column's style, or the blue would vanish
    // as soon as the flag is set.
    list->SetCellStyle(3, 1, cellflag::LowBand);
    EXPECT_EQ(list->CellStyle(3, 1)->backTop, kBlue) << "styled later, it keeps the column's colour";
    EXPECT_EQ(list->CellStyle(3, 1)->flags, cellflag::LowBand);
    EXPECT_EQ(list->CellStyle(3, 0), nullptr);
    QImage image = render();
    const QRect later = cell(added + 1, 1);
    EXPECT_TRUE(near(image.pixel(later.left() + 3, later.top() + 2), kBlue, 0));

    // Pressing a button of a column-styled column presses that cell only.
    mouse(list->viewport(), QEvent::MouseButtonPress, cellCentre(2, 2), Qt::LeftButton, Qt::LeftButton);
    // A press needs a state of its own, so this cell gets its own record. Stored in the column's
    // style, the press would show in each row, which the check of row 4 rules out.
    EXPECT_EQ(list->CellStyle(2, 2)->pressState, kPressDown);
    EXPECT_EQ(list->CellStyle(4, 2)->pressState, kPressNone);
    mouse(list->viewport(), QEvent::MouseButtonRelease, cellCentre(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list->CellStyle(2, 2)->pressState, kPressUp);
}

TEST_F(ListCtrlTest, TextsStayInTheirCellsInEveryFontTheyAreDrawnIn)
{
    list->SetItemText(0, 0, QString(40, QLatin1Char('W')));  // far wider than its column
    list->SetItemText(1, 0, "2317");
    const COLORREF window = sysColor(SysColor::Window);
    QImage image = render();
    const QRect next = cell(0, 1);
    // The next cell's text is short and aligned right, so ink in its first 30 pixels could only
    // have spilled over from the long text.
    EXPECT_TRUE(platform::testing::inkBounds(image, QRect(next.left(), next.top(), 30, next.height()), window)
                    .isEmpty())
        << "a long text is cut at its cell's edge";
    const QRect before = platform::testing::inkBounds(image, cell(1, 0), window);
    QFont large = list->font();
    large.setPixelSize(20);
    list->setFont(large);
    image = render();
    const QRect after = platform::testing::inkBounds(image, cell(1, 0), window);
    // The text is the same, only the font has changed. Taller ink shows that nothing laid out for
    // the old font was used again.
    EXPECT_GT(after.height(), before.height()) << "a kept text follows the font";
}

TEST_F(ListCtrlTest, CheckBoxCellsToggleAndNotifyOncePerClickReleasedOverThem)
{
    CommandSink owner;
    // Both are needed to recognise a notification: the window it goes to, and the id it carries in
    // wParam.
    list->notifyWindow = owner.handle();
    list->controlId = 1234;
    list->SetCellStyle(0, 2, cellflag::CheckBox);
    list->SetCellStyle(1, 2, cellflag::Button);
    QWidget* view = list->viewport();
    const QPoint box = cellCentre(0, 2);

    mouse(view, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list->GetCellInfo(0, 2, false)->pressState, kPressDown);
    // A move reports no button of its own, but the set says that the left one is still held.
    mouse(view, QEvent::MouseMove, box + QPoint(2, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(owner.commands.empty()) << "moving inside the cell with the button down changes nothing";
    mouse(view, QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton);
    // Only the release completes the click. It resets the press, toggles the check and sends one
    // command.
    EXPECT_EQ(list->GetCellInfo(0, 2, false)->pressState, kPressUp);
    EXPECT_TRUE(list->GetCellInfo(0, 2, false)->flags & cellflag::Checked);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0].wParam, 1234u);
    EXPECT_EQ(owner.commands[0].lParam, platform::handleToInt(list->handle()));

    mouse(view, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(list->GetCellInfo(0, 2, false)->flags & cellflag::Checked);
    EXPECT_EQ(owner.commands.size(), 2u);

    // Press, leave the cell, release elsewhere: nothing.
    mouse(view, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    // Moving off the cell gives up the press at once, before the button is released.
    mouse(view, QEvent::MouseMove, cellCentre(3, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(list->GetCellInfo(0, 2, false)->pressState, kPressUp);
    mouse(view, QEvent::MouseButtonRelease, cellCentre(3, 0), Qt::LeftButton, Qt::NoButton);
    // Coming back with no button held must not finish the click that was given up.
    mouse(view, QEvent::MouseMove, box, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(list->GetCellInfo(0, 2, false)->flags & cellflag::Checked);
    EXPECT_EQ(owner.commands.size(), 2u);

    // A push button notifies without a checked state.
    mouse(view, QEvent::MouseButtonPress, cellCentre(1, 2), Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, cellCentre(1, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(owner.commands.size(), 3u);
    // The flags are unchanged, with no Checked bit beside Button.
    EXPECT_EQ(list->GetCellInfo(1, 2, false)->flags, cellflag::Button);

    // Plain cells just select their row.
    mouse(view, QEvent::MouseButtonPress, cellCentre(4, 0), Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, cellCentre(4, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(owner.commands.size(), 3u);
    // The click has moved the selection to row 4 without sending a command.
    EXPECT_EQ(list->GetSelectedRow(), 4);
}

TEST_F(ListCtrlTest, ClickingAHeaderSortsByItsColumnWithTheSortMark)
{
    int tagged = 0;
    // One row is tagged and another selected before sorting, to show that both marks move along
    // with their rows.
    list->SetRowData(1, &tagged);  // the row of "9"
    list->SetItemSelected(2, true);  // the row of "1,200"
    list->SetSortable(true);
    std::vector<int> clicked;
    QObject::connect(list.get(), &KtListCtrl::columnClicked, [&](int c) { clicked.push_back(c); });
    KtHeaderCtrl& header = list->header();
    const QPoint price = header.GetItemRect(1).center();
    mouse(&header, QEvent::MouseButtonPress, price, Qt::LeftButton, Qt::LeftButton);
    mouse(&header, QEvent::MouseButtonRelease, price, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(clicked, std::vector<int>{1});

    // Numbers are ordered by value with the separator ignored, so 1,200 comes after 88.25. The
    // text that is no number follows them.
    const char* ascending[] = {"9", "10.5", "88.25", "1,200", "abc"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(list->GetItemText(r, 1), ascending[r]) << "row " << r;
    EXPECT_EQ(list->GetRowData(0), &tagged) << "records move with their rows";
    // The selected row "1,200" went from position 2 to position 3.
    EXPECT_EQ(list->GetSelectedRow(), 3);
    EXPECT_TRUE(header.GetItemFormat(1) & hdf::SortUp);

    mouse(&header, QEvent::MouseButtonPress, price, Qt::LeftButton, Qt::LeftButton);
    mouse(&header, QEvent::MouseButtonRelease, price, Qt::LeftButton, Qt::NoButton);
    // A second click on the same header turns the whole order round, so "abc" now comes first and
    // 9 last.
    EXPECT_EQ(list->GetItemText(0, 1), "abc");
    EXPECT_EQ(list->GetItemText(4, 1), "9");
    EXPECT_TRUE(header.GetItemFormat(1) & hdf::SortDown);
    EXPECT_FALSE(header.GetItemFormat(1) & hdf::SortUp);

    // The mark is drawn at the right edge of the sorted item, not on the others.
    QImage image(header.size(), QImage::Format_RGB32);
    header.render(&image);
    const QRect item = header.GetItemRect(1);
    const COLORREF mark = sysColor(SysColor::ButtonText);
    // Looks at a strip 12 pixels wide near the right edge, where the mark goes and the caption
    // does not reach.
    EXPECT_FALSE(colourBounds(image, QRect(item.right() - 14, item.top(), 12, item.height()), mark, 30).isEmpty());
    EXPECT_TRUE(colourBounds(image, QRect(header.GetItemRect(0).right() - 14, item.top(), 12, item.height()),
                             mark, 30).isEmpty());

    // Without sorting a click only reports the column.
    list->SetSortable(false);
    mouse(&header, QEvent::MouseButtonPress, header.GetItemRect(0).center(), Qt::LeftButton, Qt::LeftButton);
    mouse(&header, QEvent::MouseButtonRelease, header.GetItemRect(0).center(), Qt::LeftButton, Qt::NoButton);
    // The third click is still reported, while the rows keep the order of the second.
    EXPECT_EQ(clicked.size(), 3u);
    EXPECT_EQ(list->GetItemText(0, 1), "abc");
}

TEST_F(ListCtrlTest, AHundredThousandRowsDrawOnlyTheRowsInView)
{
    list->DeleteAllItems();
    list->AddRows(100000);
    // Just three rows get a text. They lie at the start, in the middle and at the end of the list.
    for (int r : {0, 50000, 99999})
        list->SetItemText(r, 0, QString::number(r));
    render();
    const int page = list->GetCountPerPage();
    ASSERT_GT(page, 3);
    // Loose limits, because the exact number depends on the height of the header. With rows of 24
    // pixels in a list of 300 it stays far below 20.
    ASSERT_LT(page, 20);
    EXPECT_EQ(int(list->drawn.size()), page);
    EXPECT_EQ(list->drawn.front(), 0);

    // The scroll bar counts rows and not pixels, so this value is also the index of the top row.
    list->verticalScrollBar()->setValue(50000);
    render();
    EXPECT_EQ(int(list->drawn.size()), page);
    EXPECT_EQ(list->drawn.front(), 50000);
    EXPECT_EQ(list->drawn.back(), 50000 + page - 1);

    // Keys move the selection and keep it in view.
    list->SetItemSelected(50000, true);
    // Sent to the list and not to its viewport. End selects the last row, drops the old selection
    // and scrolls the new one into view.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(list.get(), &end);
    EXPECT_EQ(list->GetSelectedRow(), 99999);
    EXPECT_FALSE(list->IsItemSelected(50000));
    render();
    EXPECT_EQ(list->drawn.back(), 99999);
    EXPECT_LE(int(list->drawn.size()), page);
}

namespace {

// A list whose view holds exactly `page` whole rows, shown on the offscreen screen with a probe
// on its viewport.
class ListPaintTest : public ::testing::Test {
protected:
    // The view holds this many whole rows, so rows 0 to 9 are visible at first and row 10 lies
    // just below.
    static constexpr int kPage = 10;
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        list = std::make_unique<CountingList>();
        list->setFrameShape(QFrame::NoFrame);
        // Frame and scroll bar would both take space from the viewport, which must be 360 pixels
        // wide and ten rows of 20 high.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int c = 0; c < 4; ++c)
            list->InsertColumn(c, QStringLiteral("C%1").arg(c), hdf::Right, 90);
        list->SetRowHeight(20);
        list->AddRows(100);
        // Each text names its own cell, as "5.2" for row 5 and column 2, so a row painted in the
        // wrong place differs from its neighbours.
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 4; ++c)
                list->SetItemText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        list->resize(360, list->header().preferredHeight() + kPage * 20);
        list->show();
        probe = std::make_unique<platform::testing::PaintProbe>(list->viewport());
        // Lets the paints caused by showing the list finish. Otherwise they would count as the
        // work of the first change in a test.
        probe->settle();
        list->drawn.clear();
    }
    QRegion cellRegion(int row, int column) const { return QRegion(list->GetSubItemRect(row, column)); }
    // The viewport as a full repaint draws it.
    QImage freshRender()
    {
        // Used as the reference: if the list repainted too little, the probe's screen differs from
        // this picture.
        QImage image(list->viewport()->size(), QImage::Format_RGB32);
        list->viewport()->render(&image);
        return image;
    }
    std::unique_ptr<CountingList> list;
    // Declared after the list, so it is destroyed first, while the viewport it watches still
    // exists.
    std::unique_ptr<platform::testing::PaintProbe> probe;
};

} // namespace

TEST_F(ListPaintTest, TwoCellsFarApartRepaintOnlyThoseCells)
{
    list->SetItemText(0, 1, "tick");
    list->SetItemText(kPage - 1, 3, "tock");
    // The cell holds this text already, so setting it must not add to the painted region.
    list->SetItemText(5, 2, "5.2");  // the same text: nothing to paint
    probe->flush();
    EXPECT_EQ(probe->painted(), cellRegion(0, 1) + cellRegion(kPage - 1, 3));
    // The order in which the two rows are painted does not matter, so it is evened out before
    // comparing.
    std::sort(list->drawn.begin(), list->drawn.end());
    EXPECT_EQ(list->drawn, (std::vector<int>{0, kPage - 1})) << "no row between them is drawn";
    // Compares the piecewise updated screen with a full paint, which would reveal any pixel left
    // stale.
    EXPECT_EQ(probe->screen(), freshRender()) << "the screen shows what a full paint would";

    // Style setters repaint what they style: one cell, one row, one column.
    const struct {
        // A -1 stands for a whole row or column. The column's region runs down the full height of
        // the viewport, not just over one cell.
        int row, column;
        QRegion expected;
    } cases[] = {
        {3, 2, cellRegion(3, 2)},
        {4, -1, QRegion(list->GetItemRect(4))},
        {-1, 0, QRegion(QRect(list->GetSubItemRect(0, 0).left(), 0, 90, list->viewport()->height()))},
    };
    for (const auto& c : cases) {
        // Clears what the case before has painted, so each region is compared alone.
        probe->settle();
        list->SetCellTextColor(c.row, c.column, kRed);
        probe->flush();
        EXPECT_EQ(probe->painted(), c.expected) << "row " << c.row << " column " << c.column;
    }
    EXPECT_EQ(probe->screen(), freshRender());
}

TEST_F(ListPaintTest, ScrollingByOneRowMovesThePixelsAndPaintsOneRow)
{
    // A coloured row among the plain ones makes it visible if the moved pixels end up in the wrong
    // place.
    list->SetCellColors(7, -1, kDarkGreen, kDarkGreen, 1);
    probe->settle();
    list->drawn.clear();
    platform::testing::PaintProbe header(&list->header());
    list->verticalScrollBar()->setValue(1);
    probe->flush();
    const int h = list->rowHeight();
    // The other nine rows are moved as pixels. What remains is the strip of the last row, y 180 to
    // 199.
    EXPECT_EQ(probe->painted(), QRegion(0, (kPage - 1) * h, list->viewport()->width(), h));
    EXPECT_TRUE(header.regions.empty()) << "a vertical scroll leaves the header alone";
    EXPECT_EQ(list->drawn, std::vector<int>{kPage}) << "only the row that came into view";
    EXPECT_EQ(probe->screen(), freshRender()) << "moved rows sit where a full paint puts them";

    probe->settle();
    list->drawn.clear();
    list->verticalScrollBar()->setValue(0);
    probe->flush();
    // Scrolling back brings in row 0 at the top, and again no other row is drawn.
    EXPECT_EQ(list->drawn, std::vector<int>{0});
    EXPECT_EQ(probe->screen(), freshRender());
}

TEST_F(ListPaintTest, PaintingChangesNoStateAndSchedulesNoFurtherPaint)
{
    list->SetItemSelected(2, true);
    // The second selection does not clear the first, so two rows are drawn selected.
    list->SetItemSelected(6, true);
    probe->flush();
    probe->settle();
    list->drawn.clear();
    freshRender();
    probe->regions.clear();  // the render's own paint
    // Runs any repaint that the drawing might have asked for. A list that changed its own state
    // while painting would show up here.
    probe->flush();
    EXPECT_TRUE(probe->regions.empty()) << "drawing two selected rows asks for no repaint";
    EXPECT_TRUE(list->IsItemSelected(2));
    EXPECT_TRUE(list->IsItemSelected(6));
}

TEST_F(ListPaintTest, ACallersItemDataIsItsOwnBesideTheRowsStyles)
{
    const quintptr mine = 0x5eed1234;
    // The item data is a number kept for the caller. It must neither create a style record nor
    // appear as the row's pointer.
    list->SetItemData(1, mine);
    EXPECT_EQ(list->GetCellInfo(1, 0, false), nullptr) << "the caller's value is not a style record";
    EXPECT_EQ(list->GetRowData(1), nullptr);
    int tag = 0;
    list->SetCellTextColor(1, 2, kBlue);
    list->SetRowData(1, &tag);
    EXPECT_EQ(list->GetItemData(1), mine);
    EXPECT_EQ(list->GetRowData(1), &tag);
    ASSERT_NE(list->GetCellInfo(1, 2, false), nullptr);
    EXPECT_EQ(list->GetCellInfo(1, 2, false)->textColor, kBlue);

    // Descending over 100 rows puts 99.0 at position 0, so the row with 1.0 lands at 98, next to
    // last.
    list->SortItems(0, false);  // "99.0" ... "1.0", "0.0": the row moves to 98
    EXPECT_EQ(list->GetItemText(98, 0), "1.0");
    EXPECT_EQ(list->GetItemData(98), mine);
    EXPECT_EQ(list->GetRowData(98), &tag);
    ASSERT_TRUE(list->DeleteItem(0));
    // Deleting the top row moves it up by one, and the number and the colour go with it.
    EXPECT_EQ(list->GetItemData(97), mine);
    EXPECT_EQ(list->GetCellInfo(97, 2, false)->textColor, kBlue);
}

TEST_F(ListPaintTest, ColoursComeFromTheListsOwnPalette)
{
    // A palette set on an owner window, as a skin does, reaches the cells inside it.
    QWidget owner;
    QPalette skin = owner.palette();
    skin.setColor(QPalette::Base, QColor(10, 20, 30));
    skin.setColor(QPalette::Text, QColor(240, 200, 0));
    owner.setPalette(skin);
    // As a child without a palette of its own the list takes over the owner's colours. They have
    // to be looked up when drawing, since the list was set up before.
    list->setParent(&owner);
    const QImage image = freshRender();
    const QRect cell = list->GetSubItemRect(2, 0);
    EXPECT_TRUE(near(image.pixel(cell.left() + 2, cell.top() + 2), rgb(10, 20, 30), 0));
    EXPECT_FALSE(colourBounds(image, cell, rgb(240, 200, 0), 40).isEmpty()) << "text in the skin's colour";
    // Must happen before the owner goes out of scope: a parent deletes its children, and the
    // fixture's pointer would delete the list a second time.
    list->setParent(nullptr);
}

TEST_F(ListPaintTest, ACellClickIsASignalAndOneCommandToTheOwner)
{
    CommandSink owner;
    list->notifyWindow = owner.handle();
    list->controlId = 77;
    list->SetCellStyle(3, 1, cellflag::Button);
    std::vector<std::pair<int, int>> clicks;
    // The signal tells row and column, while the command to the owner carries just the list's id
    // and handle. A click has to produce one of each.
    QObject::connect(list.get(), &KtListCtrl::cellCommand, [&](int r, int c) { clicks.emplace_back(r, c); });
    const QPoint at = list->GetSubItemRect(3, 1).center();
    mouse(list->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{3, 1}}));
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0].wParam, 77u);
}

TEST(ListCtrlLayout, AShownListResizedSoItsRowsJustFitSettles)
{
    platform::testing::ensureGuiApp();
    KtListCtrl list;
    for (int c = 0; c < 8; ++c)
        list.InsertColumn(c, QStringLiteral("C%1").arg(c), hdf::Right, 150);
    list.SetRowHeight(24);
    list.AddRows(37);
    // Roomy to begin with: the columns need 8 * 150 = 1200 pixels and the rows 37 * 24 = 888 plus
    // the header.
    list.resize(1280, 900);
    list.show();
    QCoreApplication::processEvents();
    // Fits without scroll bars, but only just: each bar's appearance would make room for the other.
    list.resize(8 * 150 + 4, 37 * 24 + list.header().preferredHeight() + 4);
    // If the two scroll bars kept switching each other on and off, the layout would not come to
    // rest here.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.GetTopIndex(), 0);
    // One row fewer than the 37 is accepted, since the view fits them with next to nothing to
    // spare.
    EXPECT_GE(list.GetCountPerPage(), 36);
}
