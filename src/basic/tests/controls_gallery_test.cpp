// Every owner-drawn control in its states on one page, kept as a screenshot for review.

#include "basic/controls/draw_button.h"
#include "basic/controls/draw_edit_enter.h"
#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_combobox.h"
#include "basic/controls/kt_listctrl.h"
#include "basic/controls/quick_listctrl.h"
#include "basic/controls/wn_button.h"
#include "basic/controls/wn_static.h"
#include "controls_header_record.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace basic;
using platform::rgb;

namespace {

// Makes a header record with a white to light grey gradient. key becomes the record's column,
// raise its row offset and span the number of further columns it covers. headerRecord zeroes the
// remaining fields, so extend has to be stored in spanRows afterwards.
_WNHITEM band(int key, int column, int rows, int raise, int span, int extend, const char16_t* text = u"")
{
    _WNHITEM item = basic::testing::headerRecord(key, column, rows, raise, span, rgb(255, 255, 255), rgb(238, 238, 238), text);
    item.spanRows = extend;
    return item;
}

// Draws the button picture and returns its path, because SetBitmap is given a file name. The file
// lies in the temporary folder and is deleted along with it, so the folder must outlast the use of
// the path.
QString stripFile(const QTemporaryDir& folder)
{
    // Three frames: blue (normal), dark blue (pressed), grey (disabled), each with a light rim.
    QImage strip(96, 32, QImage::Format_RGB32);
    // In the order of the frames, which stand side by side at 32 pixels each. Pixel (40, 5) of the
    // strip falls in frame 1, at x 8 of that frame.
    const QColor faces[3] = {QColor(70, 130, 220), QColor(30, 70, 150), QColor(170, 170, 170)};
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The outermost pixel on all four sides of a frame, which makes it visible if a
                // frame is cut or stretched.
                const bool rim = x == 0 || y == 0 || x == 31 || y == 31;
                strip.setPixel(f * 32 + x, y, rim ? qRgb(230, 240, 255) : faces[f].rgb());
            }
    const QString file = folder.filePath("strip.png");
    strip.save(file);
    return file;
}

// Fills the list with one example of each cell look. Columns come first, because the header
// refuses a record whose first column does not exist; then the rows, and the cell styles last,
// since they are applied to rows that are there.
void buildReportList(KtListCtrl* list)
{
    list->header().headerHeight = 44;
    // The header ignores the records set below unless custom drawing is on.
    list->header().customDraw = true;
    const char* titles[] = {"Order", "Symbol", "Price", "Qty", "Cancel", "Pick"};
    for (int c = 0; c < 6; ++c)
        list->InsertColumn(c, titles[c], c == 2 || c == 3 ? hdf::Right : hdf::Center, c == 1 ? 90 : 70);
    // Two levels, raised by one and extended by one: the item takes the full height of the header,
    // as do columns 1, 4 and 5.
    list->header().SetItem(band(0, 0, 2, 1, 0, 1));
    list->header().SetItem(band(1, 1, 2, 1, 0, 1));
    // No raise keeps Price and Qty in the lower level, which leaves room above them for the
    // caption.
    list->header().SetItem(band(2, 2, 2, 0, 0, 0));
    list->header().SetItem(band(3, 3, 2, 0, 0, 0));
    // The caption starts at column 2 and spans one more, so it lies over Price and Qty in the
    // upper level. Its key of -1 belongs to no column.
    list->header().SetItem(band(-1, 2, 2, 1, 1, 0, u"Working"));
    list->header().SetItem(band(4, 4, 2, 1, 0, 1));
    list->header().SetItem(band(5, 5, 2, 1, 0, 1));
    list->SetRowHeight(24);
    const char* rows[][4] = {{"A0012", "TXF", "17250", "2"}, {"A0013", "MXF", "17245", "5"},
                             {"A0014", "TE", "905.5", "1"},  {"A0015", "TF", "712.0", "3"},
                             {"A0016", "TXO", "155", "10"}};
    // InsertItem sets the text of column 0, so the inner loop fills columns 1 to 3. The last two
    // columns hold the same words in each row.
    for (int r = 0; r < 5; ++r) {
        list->InsertItem(r, rows[r][0]);
        for (int c = 1; c < 4; ++c)
            list->SetItemText(r, c, rows[r][c]);
        list->SetItemText(r, 4, "Cancel");
        list->SetItemText(r, 5, "Keep");
    }
    // Row -1 stands for each row. This gives the cells of both columns a record.
    list->SetCellStyle(-1, 4, cellflag::Button);
    list->SetCellStyle(-1, 5, cellflag::CheckBox);
    // With false no record is made and the result may be null. The pointer can be used here
    // because the style calls above have created the record.
    list->GetCellInfo(1, 5, false)->flags |= cellflag::Checked;
    // Set directly, so that the pressed look shows without any mouse event.
    list->GetCellInfo(2, 4, false)->pressState = kPressDown;
    list->SetCellColors(0, 2, rgb(255, 230, 230), rgb(255, 190, 190), 1);
    list->SetCellTextColor(0, 2, rgb(200, 0, 0));
    // Mode 0 runs the gradient sideways, from the first colour at the left to the second at the
    // right. The cell above uses mode 1 for comparison.
    list->SetCellColors(1, 2, rgb(220, 255, 220), rgb(170, 230, 170), 0);
    list->SetCellTextColor(1, 2, rgb(0, 130, 0));
    // The fill colours set next belong to a low band along the bottom of the cell, not to its
    // whole background.
    list->SetCellStyle(3, 3, cellflag::LowBand);
    list->SetCellFillColors(3, 3, rgb(255, 255, 255), rgb(255, 140, 0), 0);
    list->SetItemSelected(4, true);
}

// Builds a price ladder of twelve rows with the price in the middle, order cells at the outer
// edges and quantities between them.
void buildLadder(QuickListCtrl* ladder)
{
    const int widths[] = {80, 44, 90, 44, 80};
    const char* titles[] = {"Buy orders", "B", "Price", "S", "Sell orders"};
    for (int c = 0; c < 5; ++c)
        ladder->InsertColumn(c, titles[c], c == 2 ? hdf::Center : hdf::Left, widths[c]);
    ladder->SetRowHeight(34);
    ladder->AddRows(12);
    // Prices fall by 5 a row, from 17280 in row 0 to 17225 in row 11. The formula comes back
    // below, where an order is matched to its row.
    for (int r = 0; r < 12; ++r)
        ladder->DrawCell(r, 2, QString::number(17280 - r * 5));
    // Both order columns start out blank. Four of these 24 cells get an order below.
    for (int r = 0; r < 12; ++r) {
        ladder->DrawCell(r, 0, QString());
        ladder->DrawCell(r, 4, QString());
    }
    // Giving the same colour twice makes the gradient a plain fill, here for the whole column.
    ladder->SetCellColors(-1, 1, rgb(255, 225, 225), rgb(255, 225, 225), 1);
    ladder->SetCellColors(-1, 3, rgb(220, 240, 220), rgb(220, 240, 220), 1);
    // The sell orders sit at 17265 and 17260, above the buy orders at 17245 and 17240. Two of the
    // texts hold two entries each, to show a cell with more than one line.
    const struct { int row; int col; const char* text; } sides[] = {
        {3, 4, "S 12"}, {4, 4, "S 3\t\nS 1"}, {7, 0, "B 8"}, {8, 0, "B 2\t\nB 15"}};
    for (const auto& s : sides) {
        // Set to the price of the row that is about to be drawn, so it has to change before each
        // DrawCell: row 3 gives 17280 - 15 = 17265.
        ladder->m_strMatch = QString::number(17280 - s.row * 5);
        ladder->DrawCell(s.row, s.col, s.text);
    }
    for (int r = 0; r < 12; ++r) {
        ladder->SetItemText(r, 1, QString::number(10 + r));
        ladder->SetItemText(r, 3, QString::number(30 - r));
    }
    // The same number as the price in row 5, between the sell and the buy orders.
    ladder->SetCaption("17255");
    ladder->m_crSelect = rgb(40, 90, 160);
    ladder->SetItemSelected(9, true);
}

} // namespace

TEST(ControlsGallery, EveryControlInItsStatesIsKeptAsAScreenshot)
{
    platform::testing::ensureGuiApp();
    // Declared before the page, so the buttons that use the picture are destroyed before the
    // folder and its file.
    QTemporaryDir folder;
    QWidget page;
    page.resize(980, 590);
    page.setAutoFillBackground(true);

    int y = 10;
    // Takes y by reference, so that raising y further down starts a new line of controls for each
    // later call.
    const auto place = [&](QWidget* w, int x, int width, int height) { w->setGeometry(x, y, width, height); };
    // The controls are made as children of the page, which deletes them. That is why none is
    // deleted here.
    auto* push = new WnButton(WnButton::PushButton, &page);
    push->setText("Buy");
    place(push, 10, 90, 28);
    auto* pressed = new WnButton(WnButton::PushButton, &page);
    pressed->setText("Pressed");
    pressed->setDown(true);
    place(pressed, 110, 90, 28);
    auto* off = new WnButton(WnButton::PushButton, &page);
    off->setText("Disabled");
    // A text colour of its own on a disabled button, to show how the two settings combine.
    off->m_crText = rgb(200, 0, 0);
    off->setEnabled(false);
    place(off, 210, 90, 28);
    auto* own = new WnButton(WnButton::PushButton, &page);
    own->setText("Sell");
    own->m_crText = rgb(0, 120, 0);
    QFont bold = own->font();
    bold.setBold(true);
    own->m_hFont = bold;
    place(own, 310, 90, 28);
    const QString strip = stripFile(folder);
    // One button per frame of the strip: normal, held down and disabled. They stand at x 410, 490
    // and 570, which leaves 8 pixels between them.
    for (int i = 0; i < 3; ++i) {
        auto* picture = new WnButton(WnButton::PushButton, &page);
        picture->setText(i == 0 ? "Pic" : (i == 1 ? "Down" : "Off"));
        picture->SetBitmap(strip);
        picture->setDown(i == 1);
        picture->setEnabled(i != 2);
        place(picture, 410 + i * 80, 72, 28);
    }
    auto* heavy = new DrawButton(&page);
    heavy->setText("BUY");
    heavy->topColor = rgb(255, 120, 120);
    heavy->bottomColor = rgb(190, 0, 0);
    heavy->textColor = rgb(255, 255, 255);
    place(heavy, 660, 110, 36);
    auto* heavyDown = new DrawButton(&page);
    heavyDown->setText("SELL");
    heavyDown->topColor = rgb(120, 210, 120);
    heavyDown->bottomColor = rgb(0, 130, 0);
    heavyDown->textColor = rgb(255, 255, 255);
    heavyDown->setDown(true);
    place(heavyDown, 780, 110, 36);

    y = 56;
    // Box goes to SetStyle: -1 for the ordinary look, 16 for the one labelled classic. Both kinds
    // appear with either value, checked as well as disabled.
    const struct { WnButton::Kind kind; const char* text; int check; bool enabled; short box; } boxes[] = {
        {WnButton::CheckBox, "Check", 0, true, -1},      {WnButton::CheckBox, "Checked", 1, true, -1},
        {WnButton::CheckBox, "Disabled", 1, false, -1},  {WnButton::CheckBox, "Classic 16", 1, true, 16},
        {WnButton::RadioButton, "Market", 1, true, -1},  {WnButton::RadioButton, "Limit", 0, true, -1},
        {WnButton::RadioButton, "Classic", 1, true, 16}, {WnButton::RadioButton, "Off", 0, false, 16},
    };
    // Eight boxes at steps of 118 run from x 10 to 836. With a width of 110 the last one ends at
    // 946, inside the page's 980.
    int x = 10;
    for (const auto& b : boxes) {
        auto* button = new WnButton(b.kind, &page);
        button->setText(b.text);
        button->SetCheck(b.check);
        button->setEnabled(b.enabled);
        button->SetStyle(b.box);
        place(button, x, 110, 24);
        x += 118;
    }

    y = 90;
    auto* label = new CWnStatic(&page);
    label->setText("Available margin 1,250,000");
    place(label, 10, 260, 26);
    auto* edit = new DrawEditEnter(&page);
    edit->setText("17250");
    place(edit, 280, 120, 26);
    auto* combo = new KtComboBox(&page);
    combo->addItems({"ROD", "IOC", "FOK"});
    place(combo, 410, 100, 26);

    y = 130;
    auto* list = new KtListCtrl(&page);
    buildReportList(list);
    place(list, 10, 450, 190);
    auto* ladder = new QuickListCtrl(&page);
    buildLadder(ladder);
    place(ladder, 480, 350, 440);

    page.show();
    // Lets the pending layout and first paint events run, so that the picture shows the controls
    // in their final places.
    QCoreApplication::processEvents();
    QImage image(page.size(), QImage::Format_RGB32);
    // Draws the page together with its children into the image, so nothing is read from the
    // screen.
    page.render(&image);
    // The page is drawn: each control left ink of its own.
    const platform::COLORREF back = platform::fromQColor(page.palette().color(QPalette::Window));
    // A control that drew nothing would leave its rectangle in the window colour and give empty
    // bounds. Five controls are checked this way, the rest are there to be looked at.
    for (QWidget* w : {static_cast<QWidget*>(push), static_cast<QWidget*>(heavy), static_cast<QWidget*>(label),
                       static_cast<QWidget*>(list), static_cast<QWidget*>(ladder)})
        EXPECT_FALSE(platform::testing::inkBounds(image, w->geometry(), back, 10).isEmpty());
    const QByteArray scratch = qgetenv("TESSEL_TEST_SCRATCH");
    // Without the variable the test still draws and checks the page but leaves no file behind.
    if (!scratch.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(scratch));
        EXPECT_TRUE(image.save(QDir(QString::fromLocal8Bit(scratch)).filePath("controls_gallery.png")));
    }
}
