// The screen-layout editor: selecting cells, the one-type-per-screen rule, applying a change
// to the quote window, switching layouts and restoring the default copy.
#include "child_fixture.h"

#include "tessel/child/frm_view.h"
#include "tessel/child/seg_editor.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/text_files.h"

#include <QFile>
#include <QMouseEvent>
#include <QToolBar>

using namespace tessel;

namespace {

// Events go straight to the widget, so the dialog need not be shown. A right click sends the press
// alone, so whatever a test sees after it was done by the press.
void click(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
    if (button == Qt::LeftButton)
        QCoreApplication::sendEvent(w, &release);
}

using platform::testing::readAll;

// The action's data holds the command id. False also comes back when the bar has no such button,
// so a test should see true for the same id at some point too.
bool barEnabled(QToolBar* bar, int id)
{
    for (QAction* a : bar->actions())
        if (a->data().toInt() == id)
            return a->isEnabled();
    return false;
}

} // namespace

TEST_F(ChildTest, EditorClicksSelectGridCellsAndClicksOutsideChangeNothing)
{
    Dlg_SegMen editor(*app, docs->host(), window);
    // Cells are 160 pixels square from (10, 110). For (330, 270), (330 - 10) / 160 gives column 2
    // and (270 - 110) / 160 gives row 1. A shared edge belongs to the cell on its right or below:
    // x = 169 is column 0 and 170 is column 1.
    const struct {
        QPoint at;
        QPoint cell;
    } inside[] = {
        {{11, 111}, {0, 0}}, {{169, 269}, {0, 0}}, {{170, 111}, {1, 0}}, {{330, 270}, {2, 1}},
        {{489, 589}, {2, 2}}, {{250, 430}, {1, 2}},
    };
    for (const auto& c : inside) {
        click(&editor, c.at);
        EXPECT_EQ(editor.selected(), c.cell) << c.at.x() << "," << c.at.y();
    }
    // Starts from a cell other than the initial (0, 0), so a click that wrongly reset the
    // selection would show.
    click(&editor, {250, 430});
    // The outer border itself counts as outside: x = 10 and 490, y = 110 and 590 hit no cell,
    // though one pixel further in does.
    for (QPoint outside : {QPoint(10, 200), QPoint(490, 200), QPoint(200, 110), QPoint(200, 590), QPoint(5, 5)}) {
        click(&editor, outside);
        EXPECT_EQ(editor.selected(), QPoint(1, 2)) << outside.x() << "," << outside.y();
    }
    click(&editor, {100, 300}, Qt::RightButton);
    EXPECT_EQ(editor.selected(), QPoint(0, 1));
}

TEST_F(ChildTest, EditorGreysAChosenTypeForTheOtherPanesAndUnsetFreesIt)
{
    Dlg_SegMen editor(*app, docs->host(), window);
    click(&editor, Dlg_SegMen::cellRect(0, 0).center());
    editor.OnCommand(1537);   // quote list
    EXPECT_EQ(editor.cellType(0, 0), 1);
    EXPECT_FALSE(editor.commandEnabled(1537));
    EXPECT_FALSE(barEnabled(editor.toolBar(1), 1537));
    // Only the chosen type is taken; a different one stays available.
    EXPECT_TRUE(editor.commandEnabled(1545));

    click(&editor, Dlg_SegMen::cellRect(2, 1).center());
    // The command is run directly, past the greyed button, to show that OnCommand itself refuses a
    // type already on the screen.
    editor.OnCommand(1537);
    EXPECT_EQ(editor.cellType(2, 1), -2);

    // Unset acts on the selected pane, so the pane holding the type has to be selected again
    // first.
    click(&editor, Dlg_SegMen::cellRect(0, 0).center());
    editor.OnCommand(Dlg_SegMen::kUnsetCommand);
    EXPECT_EQ(editor.cellType(0, 0), -2);
    EXPECT_TRUE(editor.commandEnabled(1537));
    EXPECT_TRUE(barEnabled(editor.toolBar(1), 1537));
}

TEST_F(ChildTest, EveryEditorChangeWritesTheFileAndRebuildsTheQuoteWindow)
{
    writeLayout(1);
    window->show();
    // The QPointer turns null when the first frame is destroyed, which tells a real rebuild from a
    // frame updated in place.
    QPointer<CChildFrame> before = openNew();
    ASSERT_TRUE(before);
    {
        Dlg_SegMen editor(*app, docs->host(), window);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Custom Layout")) << "an English title in English";
        // Pane ids run 5 to 7, 9 to 11 and 13 to 15 by band, so a cell's id is 5 + 4 * row +
        // column: here 5 + 4 + 1 = 10.
        click(&editor, Dlg_SegMen::cellRect(1, 1).center());   // segment 10
        // Command offsets are not view types: 1537 sets type 1, but 1542, five further on, sets 8.
        editor.OnCommand(1542);                                 // simple order, type 8
        settle();
        EXPECT_TRUE(editor.dirty());
        EXPECT_TRUE(app->layoutSaveArmed);
        editor.show();
        settle();
        screenshot(&editor, QStringLiteral("layout_editor.png"));
    }
    EXPECT_FALSE(before);
    SegLayout saved;
    ASSERT_TRUE(saved.Load(layoutPath(1)));
    EXPECT_EQ(saved.find(10)->viewType, 8);
    CChildFrame* after = active();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(dynamic_cast<FrmView*>(after->layout().GetSplitter(10)), nullptr);
    // The rebuilt window replaces the old one instead of joining it.
    EXPECT_EQ(mdi->subWindowList().size(), 1);
}

// A layout may hold the distinct quote board, which no editor command sets: its box still
// shows a picture and a name, in the interface's language.
TEST_F(ChildTest, EditorNamesAndPicturesTheDistinctQuoteBoard)
{
    writeLayout(1, {{10, 17}});
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        ::setenv("TESSEL_UI_LANGUAGE", language, 1);
        // A new editor is made for each language, after the variable is set, so none carries over
        // texts from the previous round.
        Dlg_SegMen editor(*app, docs->host(), window);
        ASSERT_EQ(editor.cellType(1, 1), 17);
        editor.show();
        settle();
        const QImage shot = editor.grab().toImage();
        const QRect cell = Dlg_SegMen::cellRect(1, 1);
        // A pixel 20 above the cell's bottom edge, clear of picture and name, gives the button's
        // face colour; whatever differs from it counts as ink.
        const QRgb face = shot.pixel(cell.center().x(), cell.bottom() - 20);
        const platform::COLORREF background = platform::rgb(qRed(face), qGreen(face), qBlue(face));
        // The picture is looked for 40 to 11 pixels above the centre and the name from 8 above to
        // 8 below, so neither probe can pick up the other's ink.
        const QRect picture(cell.center().x() - 9, cell.center().y() - 40, 19, 30);
        EXPECT_FALSE(platform::testing::inkBounds(shot, picture, background).isEmpty()) << "the board's picture";
        const QRect name(cell.left() + 4, cell.center().y() - 8, cell.width() - 8, 17);
        const QRect ink = platform::testing::inkBounds(shot, name, background);
        EXPECT_GT(ink.width(), 20) << "the board's name";
        EXPECT_TRUE(platform::testing::colourBounds(shot, name, platform::rgb(255, 0, 0), 30).isEmpty())
            << "not the red mark of an unset pane";
        screenshot(&editor, QStringLiteral("layout_editor_board_%1.png").arg(QString::fromLatin1(language)));
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
}

TEST_F(ChildTest, EditorSwitchWhileDirtyAndCancelKeepsTheLayoutAndTheChange)
{
    // Gives layout 2 a type on pane 5 that layout 1 lacks, so cell (0, 0) shows which of the two
    // is loaded.
    writeLayout(2, {{5, 11}});
    Dlg_SegMen editor(*app, docs->host(), window);
    click(&editor, Dlg_SegMen::cellRect(2, 2).center());
    editor.OnCommand(1548);   // sector strength, type 14
    ASSERT_TRUE(editor.dirty());
    // Read after the edit, which has already reached the file; the dirty flag does not mean that
    // the file is behind.
    const QByteArray written = readAll(layoutPath(1));

    boxes.setAnswer(platform::IDCANCEL);
    editor.OnCommand(Dlg_SegMen::kSwitch2);
    EXPECT_EQ(QString::fromStdString(app->settings().layoutFile), layoutPath(1));
    EXPECT_TRUE(editor.dirty());
    EXPECT_EQ(editor.cellType(2, 2), 14);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"Save the change?");

    // No lets the switch go ahead, where Cancel stopped it with path, flag and cell untouched.
    boxes.setAnswer(platform::IDNO);
    editor.OnCommand(Dlg_SegMen::kSwitch2);
    EXPECT_EQ(QString::fromStdString(app->settings().layoutFile), layoutPath(2));
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(editor.cellType(0, 0), 11);
    EXPECT_EQ(editor.cellType(2, 2), -2);
    // Answering No does not roll the edit back: layout 1's file still has the bytes written when
    // the command ran.
    EXPECT_EQ(readAll(layoutPath(1)), written);
}

TEST_F(ChildTest, EditorRestoresTheDefaultCopiesOrSaysWhyNot)
{
    writeLayout(1, {{6, 12}});
    const QByteArray current = readAll(layoutPath(1));
    Dlg_SegMen editor(*app, docs->host(), window);

    // The editor's button and F7 ask the same question, in words.
    boxes.setAnswer(platform::IDNO);
    editor.OnCommand(Dlg_SegMen::kRestore);
    command(ID_LAYOUT_RESTORE);
    ASSERT_EQ(boxes.calls().size(), 2u);
    for (const auto& call : boxes.calls())
        EXPECT_EQ(call.text, u"Restore the default layout?");
    EXPECT_EQ(readAll(layoutPath(1)), current);

    boxes.setAnswer(platform::IDYES);
    // Neither default copy exists yet, so even a Yes ends in the error box, with file and grid as
    // they were.
    editor.OnCommand(Dlg_SegMen::kRestore);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"Error!");
    EXPECT_EQ(readAll(layoutPath(1)), current);
    EXPECT_EQ(editor.cellType(1, 0), 12);

    // Only the layout's copy: still refused, nothing changes.
    writeLayout(3, {{13, 16}});
    // Layout 3 serves as the default copy because its type 16 on pane 13 differs from the current
    // type 12 on pane 6, so a restore is visible in the grid.
    QFile::copy(layoutPath(3), layoutPath(1) + QStringLiteral(".def"));
    editor.OnCommand(Dlg_SegMen::kRestore);
    EXPECT_EQ(boxes.calls().back().text, u"Error!");
    EXPECT_EQ(readAll(layoutPath(1)), current);

    QFile pt(layoutPath(1) + QStringLiteral(".pt.def"));
    ASSERT_TRUE(pt.open(QIODevice::WriteOnly));
    // The content does not matter here; the test checks only that these 24 bytes arrive unchanged
    // as the shares file.
    pt.write(QByteArray(24, '\0'));
    pt.close();
    editor.OnCommand(Dlg_SegMen::kRestore);
    EXPECT_EQ(readAll(layoutPath(1)), readAll(layoutPath(3)));
    EXPECT_EQ(readAll(layoutPath(1) + QStringLiteral(".pt")), QByteArray(24, '\0'));
    // Pane 13 is 5 + 4 * 2 + 0, which is column 0 of row 2.
    EXPECT_EQ(editor.cellType(0, 2), 16);
    EXPECT_FALSE(editor.dirty());
    // The test opens no quote window itself, so the active one comes from the editor's restore.
    CChildFrame* rebuilt = active();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->layout().find(13)->viewType, 16);
}

TEST_F(ChildTest, EditorEditsUserLayoutOneAndGivesTheEarlierPathBack)
{
    // A path that is none of the user layouts, so both the change to layout 1 and the return to
    // the old setting can be seen.
    const std::string other = app->paths().dataRoot + "Quote/Config/Mine.dat";
    app->settings().layoutFile = other;
    {
        Dlg_SegMen editor(*app, docs->host(), window);
        EXPECT_EQ(QString::fromStdString(app->settings().layoutFile), layoutPath(1));
        // The nine panes and the seven items that hold them make 16.
        EXPECT_EQ(editor.layout().items().size(), 16u);   // no file: the standard screen
    }
    // Checked outside the block because the earlier path comes back only when the editor is
    // destroyed.
    EXPECT_EQ(app->settings().layoutFile, other);
}
