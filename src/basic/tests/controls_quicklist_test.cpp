/*
 * Drives a five-column price list with direct calls and synthetic events, then checks recorded
 * messages, stored texts and rendered pixels. The fixture gives each of the twelve rows its centre
 * price before it fills the sides, because side texts are later routed by matching price and not
 * by row. Mode and hover switches are plain fields of the list that a test sets before it renders
 * or sends events. The last test compares cells painted one by one with a complete redraw.
 */
#include "basic/controls/control_messages.h"
#include "basic/controls/draw_helpers.h"
#include "basic/controls/quick_listctrl.h"
#include "controls_message_recorder.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/paint_probe.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace basic;
using basic::testing::RecordingDialog;
using platform::COLORREF;
using platform::rgb;
using platform::SysColor;
using platform::sysColor;
using platform::testing::inkBounds;
using platform::testing::near;

namespace {

constexpr int kRows = 12;

// Prices fall by 5 per row, so no two rows share one and a match is unambiguous: row 0 gives
// 17250, row 7 gives 17215.
QString priceOf(int row) { return QString::number(17250 - row * 5); }

class QuickListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        dialog = std::make_unique<RecordingDialog>();
        dialog->resize(420, 440);
        ladder = new QuickListCtrl(dialog.get());
        ladder->setGeometry(0, 0, 400, 420);
        // The widths add up to 380 of the list's 400 pixels, and twelve rows of 30 take 360 of its
        // 420, so the tests can reach each cell without scrolling.
        const int widths[5] = {90, 50, 100, 50, 90};
        for (int c = 0; c < 5; ++c)
            ladder->InsertColumn(c, QString("C%1").arg(c), c == 2 ? hdf::Center : hdf::Left, widths[c]);
        ladder->SetRowHeight(30);
        ladder->AddRows(kRows);
        // The owner's fill order: prices top down, then an empty text per side and row.
        for (int r = 0; r < kRows; ++r)
            ladder->DrawCell(r, 2, priceOf(r));
        // m_strMatch is still unset here, so this pass goes by row and leaves one entry per row on
        // each side. The tests index leftTexts() and rightTexts() by row and rely on that.
        for (int r = 0; r < kRows; ++r) {
            ladder->DrawCell(r, 0, QString());
            ladder->DrawCell(r, 4, QString());
        }
        dialog->show();
        platform::testing::PaintProbe::flush();
    }
    // Draws the viewport afresh into a new image, whatever the screen shows at the moment. That
    // makes the result usable as the reference for the probe's screen() in the last test.
    QImage render()
    {
        QImage image(ladder->viewport()->size(), QImage::Format_RGB32);
        ladder->viewport()->render(&image);
        return image;
    }
    // A cell as drawn: its rectangle less the one-pixel gap.
    QRect cell(int row, int col) const { return ladder->GetSubItemRect(row, col).adjusted(1, 1, -1, -1); }
    // Follows Qt's convention: a move names no changed button, a press names the left one and also
    // reports it as held, a release names it but holds none. The event is delivered synchronously,
    // so its effect can be checked on the next line.
    void mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), ladder->viewport()->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ladder->viewport(), &event);
    }
    COLORREF sys(SysColor which) const { return sysColor(which, ladder->palette()); }
    std::unique_ptr<RecordingDialog> dialog;
    // Not deleted by the tests: the dialog is passed as its parent and takes it down with itself.
    QuickListCtrl* ladder = nullptr;
};

} // namespace

TEST_F(QuickListTest, TheWheelAndTheArrowKeysAskForLinesWithoutMovingTheSelection)
{
    // Selected beforehand so that a wheel turn or arrow key that moved the selection would show in
    // the last check.
    ladder->SetItemSelected(4, true);
    // A vertical angle delta of 120 is one wheel notch in Qt, positive for up. Wheel events go to
    // the viewport, key events to the list itself.
    QWheelEvent up(QPointF(20, 20), ladder->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ladder->viewport(), &up);
    QWheelEvent down(QPointF(20, 20), ladder->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ladder->viewport(), &down);
    // Page Down and Home must send nothing: two wheel turns and four keys have to give exactly
    // four messages.
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Home}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(ladder, &press);
    }
    EXPECT_EQ(dialog->window->codes(),
              (std::vector<platform::UINT>{WM_QL_LINEUP, WM_QL_LINEDOWN, WM_QL_LINEUP, WM_QL_LINEDOWN}))
        << "sent at once, in order";
    // The comparison above uses the same constants on both sides and would survive a change of
    // their values, so the numbers are pinned separately.
    EXPECT_EQ(WM_QL_LINEUP, 1330u);
    EXPECT_EQ(WM_QL_LINEDOWN, 1329u);
    EXPECT_EQ(ladder->GetSelectedRow(), 4);
}

TEST_F(QuickListTest, ASideTextGoesToTheRowOfTheMatchingPriceOnceEveryRowHasOne)
{
    ASSERT_EQ(ladder->leftTexts().size(), std::size_t(kRows));
    EXPECT_EQ(ladder->GetButtonText(3), priceOf(3));
    EXPECT_EQ(ladder->GetButtonText(kRows), QString());

    // The match decides, not the row argument: with 17215 to look for, the text given for row 5
    // lands in row 7.
    ladder->m_strMatch = priceOf(7);
    ladder->DrawCell(5, 0, "B 3");
    EXPECT_EQ(ladder->leftTexts()[7], "B 3");
    EXPECT_EQ(ladder->leftTexts()[5], "");
    EXPECT_EQ(ladder->rightTexts()[7], "") << "the other side keeps its own";

    // No row holds this price, so the text for row 7 is dropped; the row argument is no fallback.
    ladder->m_strMatch = "99999";
    ladder->DrawCell(7, 4, "S 1");
    ladder->DrawCell(kRows, 0, "x");  // outside the list
    ladder->DrawCell(2, 1, "x");      // a click column keeps nothing
    // The expected vector holds twelve null strings, which QString treats as equal to empty ones.
    EXPECT_EQ(ladder->rightTexts(), std::vector<QString>(kRows));
    EXPECT_EQ(ladder->leftTexts()[7], "B 3");
    EXPECT_EQ(ladder->leftTexts().size(), std::size_t(kRows));

    // The centre column goes by row. m_strMatch still holds 99999, yet row 3 changes from 17235 to
    // 17236 and the count stays at twelve.
    ladder->DrawCell(3, 2, "17236");  // a new price replaces the row's own
    EXPECT_EQ(ladder->GetButtonText(3), "17236");
    EXPECT_EQ(ladder->centerTexts().size(), std::size_t(kRows));
}

TEST_F(QuickListTest, TwoLineSideTextsStartAtTheTopAndOthersSitOnOneCentredLine)
{
    // Both texts begin with the same "B 12", so the difference in ink comes from the line break.
    // The match has to be set again before each DrawCell(), or the second text would go to row 2
    // as well.
    ladder->m_strMatch = priceOf(2);
    ladder->DrawCell(2, 0, "B 12\t\nS 3");
    ladder->m_strMatch = priceOf(3);
    ladder->DrawCell(3, 0, "B 12");
    const QImage image = render();
    const COLORREF window = sys(SysColor::Window);
    const QRect two = inkBounds(image, cell(2, 0), window);
    const QRect one = inkBounds(image, cell(3, 0), window);
    ASSERT_FALSE(two.isEmpty());
    ASSERT_FALSE(one.isEmpty());
    EXPECT_LE(two.top() - cell(2, 0).top(), 4) << "from the top of the cell";
    EXPECT_GT(two.height(), one.height() + 6) << "on two lines";
    EXPECT_LE(std::abs(one.center().y() - cell(3, 0).center().y()), 2) << "one line, vertically centred";
    EXPECT_GE(one.top() - cell(3, 0).top(), 5);
    // Glyph for glyph the small font is the lower one.
    EXPECT_LT(QFontMetrics(ladder->smallFont()).height(), QFontMetrics(ladder->mainFont()).height());
}

TEST_F(QuickListTest, TheLastPriceRowCarriesAMarkerBarOutsideCellMode)
{
    // The row is found by its price text: 17230 is the centre text of row 4.
    ladder->SetCaption(priceOf(4));
    QImage image = render();
    const QRect marked = cell(4, 2);
    const COLORREF ink = sys(SysColor::WindowText);
    // Covers bottom - 4 to bottom, five pixel rows in the exact text colour. The pixel above them
    // must differ from it by more than the tolerance of 40, so a blurred edge would fail too.
    for (int y = marked.bottom() - 4; y <= marked.bottom(); ++y)
        EXPECT_TRUE(near(image.pixel(marked.left() + 1, y), ink, 0)) << y;
    EXPECT_FALSE(near(image.pixel(marked.left() + 1, marked.bottom() - 5), ink, 40)) << "five pixels high";
    EXPECT_FALSE(near(image.pixel(cell(3, 2).left() + 1, cell(3, 2).bottom()), ink, 40));
    ladder->m_bCellMode = true;
    image = render();
    EXPECT_FALSE(near(image.pixel(marked.left() + 1, marked.bottom()), ink, 40));
}

TEST_F(QuickListTest, ASelectedRowTakesTheSideColoursUnlessInCellMode)
{
    ladder->m_crSelect = rgb(255, 240, 160);
    ladder->SetItemSelected(6, true);
    QImage image = render();
    // Samples near the upper right corner, one pixel in from either edge, so that the pixel shows
    // the cell's fill.
    const auto corner = [&](int col) { return image.pixel(cell(6, col).right() - 1, cell(6, col).top() + 1); };
    EXPECT_TRUE(near(corner(0), rgb(255, 240, 160), 0));
    // Columns 1 and 3 have fixed buy and sell colours for the selected row, while columns 0 and 2
    // follow m_crSelect.
    EXPECT_TRUE(near(corner(1), QuickListCtrl::kSelectedBuyCell, 0));
    EXPECT_TRUE(near(corner(3), QuickListCtrl::kSelectedSellCell, 0));
    EXPECT_TRUE(near(corner(2), rgb(255, 240, 160), 0));
    ladder->m_bCellMode = true;
    image = render();
    EXPECT_TRUE(near(corner(1), sys(SysColor::Window), 0));
}

TEST_F(QuickListTest, HoverPaintsTheCellUnderThePointerAndGivesTheChosenCellItsHighlightBack)
{
    // Cells without text are not filled, so each of the 60 gets one first. Cell (6, 0) is emptied
    // again further down to show that rule.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 5; ++c)
            ladder->SetItemText(r, c, "1");
    ladder->m_bCellMode = true;
    ladder->m_bHoverTrack = true;
    // The chosen cell of cell mode. Once the pointer leaves it, it goes back to the highlight
    // colour, whereas other cells go back to the window colour.
    ladder->m_nSelRow = 3;
    ladder->m_nSelCol = 1;
    const auto fill = [&](int row, int col) {
        const QImage image = render();
        return image.pixel(cell(row, col).right() - 1, cell(row, col).top() + 1);
    };
    mouse(QEvent::MouseMove, cell(3, 1).center());
    EXPECT_TRUE(near(fill(3, 1), sys(SysColor::GrayText), 0));
    mouse(QEvent::MouseMove, cell(4, 1).center());
    EXPECT_TRUE(near(fill(3, 1), sys(SysColor::Highlight), 0)) << "the chosen cell";
    EXPECT_TRUE(near(fill(4, 1), sys(SysColor::GrayText), 0));
    // A move within the same cell must not lose track of it: the release over (5, 3) still has to
    // restore (4, 1). It also shows that a release moves the hover cell just as a move does.
    mouse(QEvent::MouseMove, cell(4, 1).center() + QPoint(3, 0));
    mouse(QEvent::MouseButtonRelease, cell(5, 3).center());
    EXPECT_TRUE(near(fill(4, 1), sys(SysColor::Window), 0));
    EXPECT_TRUE(near(fill(5, 3), sys(SysColor::GrayText), 0));
    EXPECT_EQ(ladder->m_nHoverRow, 5);
    EXPECT_EQ(ladder->m_nHoverCol, 3);

    ladder->SetItemText(6, 0, "");
    ladder->FillCell(6, 0, rgb(0, 0, 255));  // a cell without text stays as it is
    EXPECT_TRUE(near(fill(6, 0), sys(SysColor::Window), 0));
    // Row 12 and column 5 lie one past the end. Both calls merely have to return, so no check
    // follows.
    ladder->FillCell(kRows, 0, rgb(0, 0, 255));
    ladder->FillCell(0, 5, rgb(0, 0, 255));

    ladder->m_bHoverTrack = false;
    mouse(QEvent::MouseMove, cell(7, 1).center());
    EXPECT_EQ(ladder->m_nHoverRow, 5) << "no tracking without the owner's switch";
}

TEST_F(QuickListTest, OnlyPlainButtonCellsPressAndTheirReleaseNotifiesTheOwnerOnce)
{
    basic::testing::MessageRecorder owner;
    ladder->notifyWindow = owner.handle();
    ladder->controlId = 77;
    // Row -1 applies the style to the whole column. Cell (2, 3) combines the button with a check
    // box, which keeps it from pressing or notifying.
    ladder->SetCellStyle(-1, 1, cellflag::Button);
    ladder->SetCellStyle(2, 3, cellflag::Button | cellflag::CheckBox);
    mouse(QEvent::MouseButtonPress, cell(5, 1).center());
    EXPECT_EQ(ladder->GetCellInfo(5, 1, false)->pressState, kPressDown);
    mouse(QEvent::MouseButtonRelease, cell(5, 1).center());
    ASSERT_EQ(owner.messages.size(), 1u);
    // The control id travels in wParam, so the owner can tell which control was clicked.
    EXPECT_EQ(owner.messages[0].wParam, 77u);
    mouse(QEvent::MouseButtonPress, cell(2, 3).center());
    EXPECT_EQ(ladder->GetCellInfo(2, 3, false)->pressState, kPressNone);
    mouse(QEvent::MouseButtonRelease, cell(2, 3).center());
    EXPECT_EQ(owner.messages.size(), 1u);
    EXPECT_EQ(ladder->GetCellInfo(2, 3, false)->flags, cellflag::Button | cellflag::CheckBox) << "nothing toggles";
}

TEST_F(QuickListTest, ACellPaintedAtOnceLooksAsAfterAFullRepaint)
{
    platform::testing::PaintProbe probe(ladder->viewport());
    ladder->SetCaption(priceOf(5));
    ladder->SetCellColors(-1, 1, rgb(200, 230, 255), rgb(200, 230, 255), 1);
    ladder->SetItemSelected(8, true);
    // Marker, column colours and selection are in place before this, so the region checked below
    // holds only the cells drawn afterwards.
    probe.settle();

    ladder->DrawCell(5, 2, priceOf(5));
    // The match is the row's own price here, so row argument and destination agree. Six calls
    // follow the settling but leave five rectangles, because SetItemText() and FillCell() share
    // cell (9, 3).
    ladder->m_strMatch = priceOf(5);
    ladder->DrawCell(5, 0, "B 40\t\nB 2");
    ladder->DrawCell(5, 4, "S 7");
    ladder->m_strMatch = priceOf(8);
    ladder->DrawCell(8, 4, "S 1");
    ladder->SetItemText(9, 3, "9");
    ladder->FillCell(9, 3, rgb(255, 200, 200));
    probe.flush();
    const QRegion expected = QRegion(ladder->GetSubItemRect(5, 0)) + ladder->GetSubItemRect(5, 2)
        + ladder->GetSubItemRect(5, 4) + ladder->GetSubItemRect(8, 4) + ladder->GetSubItemRect(9, 3);
    EXPECT_EQ(probe.painted(), expected) << "one price level repaints its own cells only";
    // Row 5 carries the marker and row 8 is selected, so a cell drawn without regard to either
    // would differ from the complete redraw.
    EXPECT_EQ(probe.screen(), render());

    // Old pixels have to go in row 5 and wherever a text was; a cell left out would differ from
    // the redraw.
    ladder->SetCaption(priceOf(2));  // the marker moves
    ladder->ClearTexts();
    probe.flush();
    EXPECT_EQ(probe.screen(), render());
}
