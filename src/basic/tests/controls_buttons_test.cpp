/*
 * Checks the dialog controls by what they paint and by how they react to input, together with the
 * helpers that switch dialog items and keep windows on the screen. Painting tests draw a control
 * into an image prefilled with a sentinel colour, then probe single pixels or measure the bounds
 * of the ink. Input tests send events straight to the control, so neither focus nor a real pointer
 * is needed; messages posted to a dialog arrive only once the event loop has run. Tests on the
 * ButtonsTest fixture get the GUI application from its SetUp.
 */
#include "basic/controls/control_messages.h"
#include "basic/controls/dlg_items.h"
#include "basic/controls/draw_button.h"
#include "basic/controls/draw_edit_enter.h"
#include "basic/controls/draw_static.h"
#include "basic/controls/kt_combobox.h"
#include "basic/controls/wn_button.h"
#include "basic/controls/wn_static.h"
#include "controls_message_recorder.h"
#include "platform/dlg_item.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/colours.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace basic;
using basic::testing::RecordingDialog;
using platform::COLORREF;
using platform::rgb;
using platform::SysColor;
using platform::sysColor;
using platform::testing::colourBounds;
using platform::testing::inkBounds;
using platform::testing::near;

using namespace platform::testing::colours;

namespace {

constexpr COLORREF kButtonGreen = rgb(0, 200, 0);
constexpr COLORREF kSentinel = rgb(255, 0, 255);  // what no control paints

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(platform::toQColor(kSentinel));
    // Passing DrawChildren alone leaves out the window background that render() would otherwise
    // paint first. Pixels the control does not touch therefore keep the sentinel colour, which
    // lets a test tell where a box or a text ends.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void key(QWidget* target, int code)
{
    // Qt's letter codes equal the capital letters, so Key_A becomes "a", as if typed without
    // Shift. Other keys carry no text and are known by their code alone.
    const QString text = code >= Qt::Key_A && code <= Qt::Key_Z ? QString(QChar(code)).toLower() : QString();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureGuiApp(); }
};

} // namespace

TEST_F(ButtonsTest, DialogItemsAreEnabledAndShownByIdCountingTheOnesThatExist)
{
    QWidget dialog;
    auto* a = new QWidget(&dialog);
    // A grandchild of the dialog, so the lookup by id has to go deeper than the direct children.
    auto* nested = new QWidget(new QWidget(&dialog));
    platform::setDlgCtrlId(a, 1001);
    platform::setDlgCtrlId(nested, 1002);
    // No item has the id 4711: it is passed over without stopping the rest, and the count is 2 of
    // 3.
    EXPECT_EQ(EnableDlgItems(&dialog, false, {1001, 4711, 1002}), 2);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(nested->isEnabled());
    EXPECT_EQ(EnableDlgItems(&dialog, true, {}), 0);
    EXPECT_EQ(EnableDlgItems(&dialog, true, {1002}), 1);
    EXPECT_TRUE(nested->isEnabled());
    EXPECT_FALSE(a->isEnabled());

    // isVisible() is true only when the ancestors are shown as well. Without this the check on the
    // hidden item would pass for the wrong reason and the one on the nested item would fail.
    dialog.show();
    EXPECT_EQ(ShowDlgItems(&dialog, false, {1001, 0}), 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(nested->isVisible());
}

TEST(KeptInside, AWindowMovesAsLittleAsItTakesToStayInsideTheArea)
{
    // For a 300x150 window the furthest top left is 1920 - 300 = 1620 and 1040 - 150 = 890, which
    // is where the second case ends up. A 2000 wide window would need 1920 - 2000 = -80 to keep
    // its right edge inside; there the left edge wins and it goes to 0.
    const QRect area(0, 0, 1920, 1040);
    const struct {
        QRect placed;
        QPoint expected;
    } cases[] = {
        {{100, 200, 300, 150}, {100, 200}},       // inside: stays
        {{1800, 1000, 300, 150}, {1620, 890}},    // past the right and bottom edges
        {{-50, -20, 300, 150}, {0, 0}},           // past the left and top edges
        {{500, 10, 2000, 1200}, {0, 0}},          // larger than the area: its top left
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptInside(c.placed, area), c.expected) << c.placed.x() << "," << c.placed.y();
    EXPECT_EQ(KeptInside({-50, 5000, 300, 150}, QRect()), QPoint(-50, 5000));  // no area: kept
}

TEST(FitOnScreen, AWindowTooLargeOrPartlyOffTheScreenIsFittedIntoItsWorkAreaFrameIncluded)
{
    // The available geometry leaves out what the desktop reserves, such as a task bar. The cases
    // are derived from it so that they hold on a screen of another size: a 300 wide window placed
    // at right() - 100 ends 199 pixels past the last column.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QRect placed;      // the window's own rectangle, its frame not included
        QSize least;       // its least size
        bool keepsPlace;   // whether it stays where it was, at its size
    } cases[] = {
        {{100, 100, 300, 200}, {0, 0}, true},
        {{area.right() - 100, area.bottom() - 100, 300, 200}, {0, 0}, false},        // past the right and bottom
        {{area.left() + 20, area.top() - 40, 300, 200}, {0, 0}, false},              // its title bar above the top
        {{30, 30, area.width() + 300, area.height() + 100}, {0, 0}, false},         // larger than the screen
        {{60, 0, area.width(), area.height()}, area.size() + QSize(20, 20), false},  // its least size is larger too
    };
    for (const auto& c : cases) {
        QWidget window;
        // The least size bounds setGeometry(), so in the last case the window really becomes 20
        // pixels larger than the area both ways.
        window.setMinimumSize(c.least);
        window.setGeometry(c.placed);
        window.show();
        // Read after show(), so that a change made by showing the window is not put down to
        // FitOnScreen.
        const QRect before = window.geometry();
        FitOnScreen(window);
        const std::string at = std::to_string(c.placed.x()) + "," + std::to_string(c.placed.y());
        // frameGeometry() includes the title bar and borders, whereas geometry() is the inner
        // rectangle alone. A window whose inner part fits can still fail here.
        EXPECT_TRUE(area.contains(window.frameGeometry())) << at;
        EXPECT_EQ(window.geometry() == before, c.keepsPlace) << at;
        // A least size beyond the area would force the window back to being too large, so it has
        // to come down too.
        EXPECT_LE(window.minimumWidth(), area.width()) << at;
        EXPECT_LE(window.minimumHeight(), area.height()) << at;
    }
    // A child and a maximised window are left as they are.
    QWidget parent;
    QWidget child(&parent);
    child.setGeometry(-50, -50, 5000, 5000);
    FitOnScreen(child);
    EXPECT_EQ(child.geometry(), QRect(-50, -50, 5000, 5000));
    QWidget maximised;
    maximised.showMaximized();
    const QRect zoomed = maximised.geometry();
    FitOnScreen(maximised);
    EXPECT_EQ(maximised.geometry(), zoomed);
}

TEST_F(ButtonsTest, ARadioClickUnchecksItsGroupOnlyAndAnotherClickKeepsItChecked)
{
    QWidget dialog;
    std::vector<WnButton*> radios;
    for (int i = 0; i < 5; ++i)
        radios.push_back(new WnButton(WnButton::RadioButton, &dialog));
    auto* box = new WnButton(WnButton::CheckBox, &dialog);  // inside the second group
    // Group starts split the siblings in creation order: radios 0 to 2 form the first group;
    // radios 3 and 4 and the check box after them form the second.
    platform::setGroupStart(radios[0]);
    platform::setGroupStart(radios[3]);
    // The first group gets a check on either side of radios[1], so the click below has to clear
    // both backwards and forwards.
    radios[0]->SetCheck(1);
    radios[2]->SetCheck(1);
    radios[4]->SetCheck(1);
    box->SetCheck(1);

    radios[1]->click();
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    EXPECT_EQ(radios[2]->GetCheck(), 0);
    EXPECT_EQ(radios[4]->GetCheck(), 1) << "the next group is left alone";
    // A radio button stays checked on a second click, unlike the check box further down, which
    // toggles each time.
    radios[1]->click();
    EXPECT_EQ(radios[1]->GetCheck(), 1);

    radios[3]->click();  // a group start clears the controls after it
    EXPECT_EQ(radios[3]->GetCheck(), 1);
    EXPECT_EQ(radios[4]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    EXPECT_EQ(box->GetCheck(), 1) << "a check box is no radio button";

    box->click();
    EXPECT_EQ(box->GetCheck(), 0);
    box->click();
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(radios[0]->GetDlgCode(), 0x2040u);
    EXPECT_EQ(box->GetDlgCode(), 0x2000u);
}

TEST_F(ButtonsTest, APictureShowsItsFrameForNormalPressedAndDisabled)
{
    QTemporaryDir folder;
    // Three 10x10 frames side by side: frame f covers the columns f * 10 to f * 10 + 9, so the
    // green one lies in 10 to 19.
    QImage strip(30, 10, QImage::Format_RGB32);
    const COLORREF frames[3] = {kRed, kButtonGreen, kBlue};
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                strip.setPixel(f * 10 + x, y, platform::toQColor(frames[f]).rgb());
    const QString file = folder.filePath("strip.png");
    ASSERT_TRUE(strip.save(file));

    WnButton push(WnButton::PushButton);
    push.resize(60, 24);
    ASSERT_TRUE(push.SetBitmap(file));
    const QPoint probe(4, 4);  // clear of the centred text
    EXPECT_TRUE(near(render(push).pixel(probe), kRed, 0));
    push.setDown(true);
    EXPECT_TRUE(near(render(push).pixel(probe), kButtonGreen, 0));
    // Released before it is disabled, so the third frame is shown for the disabled state alone.
    push.setDown(false);
    push.setEnabled(false);
    EXPECT_TRUE(near(render(push).pixel(probe), kBlue, 0));

    WnButton check(WnButton::CheckBox);
    check.resize(60, 24);
    ASSERT_TRUE(check.SetBitmap(file));
    check.SetCheck(1);
    EXPECT_TRUE(near(render(check).pixel(probe), kButtonGreen, 0)) << "checked shows frame 1";

    // A failed load also drops the picture set earlier; the button does not go on showing the old
    // one.
    EXPECT_FALSE(push.SetBitmap(folder.filePath("missing.png")));
    EXPECT_FALSE(push.hasBitmap());
    // Still disabled, the button would have shown the blue frame had the picture been kept, and
    // the check for red would have proved nothing.
    push.setEnabled(true);
    EXPECT_FALSE(near(render(push).pixel(probe), kRed, 40)) << "without a picture the button is drawn plain";
}

TEST_F(ButtonsTest, ACustomBoxWidthDrawsTheBoxClassicAtThatWidthUnderAnActiveStyle)
{
    QWidget dialog;
    auto* check = new WnButton(WnButton::CheckBox, &dialog);
    check->setText("Keep");
    check->setGeometry(0, 0, 120, 24);
    // Were the style classic already, the box would be drawn classic anyway and the custom width
    // would not be what is tested.
    ASSERT_TRUE(platform::visualStylesActive(check));
    // A width of 16 puts the box in columns 0 to 15, which gives the probes at 0, 15 and 16 below.
    check->SetStyle(16);
    check->SetCheck(1);
    const QImage image = render(*check);
    // The classic box is a sunken edge: shadow on its left, highlight on its right column.
    const int mid = 12;
    EXPECT_TRUE(near(image.pixel(0, mid), sysColor(SysColor::ButtonShadow, check->palette()), 0));
    EXPECT_TRUE(near(image.pixel(15, mid), sysColor(SysColor::ButtonHighlight, check->palette()), 0));
    EXPECT_TRUE(near(image.pixel(16, mid), kSentinel, 0)) << "the box ends after 16 pixels";
    const QRect text = inkBounds(image, QRect(17, 0, 103, 24), kSentinel);
    EXPECT_GE(text.left(), 16 + 3) << "the text starts three pixels after the box";

    // -1 takes the custom width back: the box is 13 wide again and drawn by the active style.
    check->SetStyle(-1);
    EXPECT_EQ(check->boxWidth(), 13);
    EXPECT_FALSE(check->customBox());
    EXPECT_NE(render(*check), image) << "back to the themed box";

    // With the classic style every kind is drawn classic.
    std::unique_ptr<QStyle> classic(QStyleFactory::create("Windows"));
    // The factory returns null for a style it does not know.
    ASSERT_NE(classic, nullptr);
    check->setStyle(classic.get());
    EXPECT_FALSE(platform::visualStylesActive(check));
    const QImage plain = render(*check);
    EXPECT_TRUE(near(plain.pixel(0, mid), sysColor(SysColor::ButtonShadow, check->palette()), 0));
    // The default box fills columns 0 to 12, so column 13 is the first one left unpainted.
    EXPECT_TRUE(near(plain.pixel(13, mid), kSentinel, 0));
    // setStyle() does not take ownership. The style object is declared after the dialog and so is
    // destroyed before it, while the check box still lives; it must not be left pointing at it.
    check->setStyle(nullptr);
}

TEST_F(ButtonsTest, ADisabledButtonIsGreyAndNeverInItsOwnColour)
{
    // Runs all six pairs of kind and box drawing, since each may colour its text on a path of its
    // own.
    for (const WnButton::Kind kind : {WnButton::PushButton, WnButton::CheckBox, WnButton::RadioButton}) {
        for (const bool classicBox : {false, true}) {
            WnButton button(kind);
            button.setText("WWWW");
            button.resize(120, 28);
            button.m_crText = kRed;
            if (classicBox)
                button.SetStyle(13);
            // Shows first that the enabled button does draw in red; otherwise the check after
            // disabling would also pass for a button that drew no text. That later check uses the
            // wider tolerance of 60, so even reddish pixels count against it.
            EXPECT_FALSE(colourBounds(render(button), button.rect(), kRed, 30).isEmpty()) << kind;
            button.setEnabled(false);
            const QImage image = render(button);
            EXPECT_TRUE(colourBounds(image, button.rect(), kRed, 60).isEmpty()) << kind;
            if (classicBox && kind != WnButton::PushButton) {
                // Starts at column 16, past the 13 pixel box and the 3 pixel gap, so that grey
                // found here belongs to the text and not to the box. The remaining 104 pixels
                // reach the button's right end at 120.
                EXPECT_FALSE(colourBounds(image, QRect(16, 0, 104, 28), sysColor(SysColor::GrayText), 30).isEmpty());
            }
        }
    }
}

TEST_F(ButtonsTest, DrawButtonFramesAGradientFaceAndSinksWhilePressed)
{
    DrawButton button;
    button.resize(100, 40);
    button.topColor = kRed;
    button.bottomColor = kBlue;
    button.edgeStyle = platform::edge::Raised;
    const QPalette& pal = button.palette();
    QImage image = render(button);
    EXPECT_TRUE(near(image.pixel(0, 0), sysColor(SysColor::Light3d, pal), 0));
    EXPECT_TRUE(near(image.pixel(99, 39), sysColor(SysColor::DarkShadow3d, pal), 0));
    // Behind the two pixel edge the face covers rows 2 to 37 of 40. Red turns into blue over these
    // 36 rows, about 7 of 255 per row, so a tolerance of 12 accepts the end rows and little more.
    EXPECT_TRUE(near(image.pixel(5, 2), kRed, 12)) << "the face starts two pixels in";
    EXPECT_TRUE(near(image.pixel(5, 37), kBlue, 12));
    button.setDown(true);
    image = render(button);
    // Pressed, the edge turns from raised to sunken: the dark tone moves to the top left and the
    // bright one to the bottom right.
    EXPECT_TRUE(near(image.pixel(0, 0), sysColor(SysColor::ButtonShadow, pal), 0));
    EXPECT_TRUE(near(image.pixel(99, 39), sysColor(SysColor::ButtonHighlight, pal), 0));
}

TEST_F(ButtonsTest, ADrawButtonsCaptionIsDrawnWholeAtTheLargestSizeThatFits)
{
    DrawButton button;
    // Equal colours make the gradient a flat white, so whatever differs from white inside the
    // button is caption.
    button.topColor = button.bottomColor = rgb(255, 255, 255);
    button.edgeStyle = 0;
    const struct {
        const char* caption;
        int width;
        bool full;   // drawn at the button font's own size
    } cases[] = {{"Send", 160, true}, {"A  Choice Trade(OCO)", 160, false}, {"A  Choice Trade(OCO)", 320, true}};
    for (const auto& c : cases) {
        button.setText(QString::fromLatin1(c.caption));
        button.resize(c.width, 42);
        const QImage image = render(button);
        // At width 160 this searches columns 2 to 157. Ink touching either outermost column is
        // taken as cut, so the caption has to stay within 3 to 156.
        const QRect ink = inkBounds(image, QRect(2, 2, c.width - 4, 38), rgb(255, 255, 255), 60);
        ASSERT_FALSE(ink.isEmpty()) << c.caption;
        EXPECT_GT(ink.left(), 2) << c.caption << " is cut on the left";
        EXPECT_LT(ink.right(), c.width - 3) << c.caption << " is cut on the right";
        // The caption may use the width less 8 pixels, 152 of 160. The same long caption is shrunk
        // there and keeps the full size at 320, so the font follows the room and not the text's
        // length alone.
        const QFont font = DrawButton::fittingFont(button.text(), c.width - 8);
        EXPECT_EQ(font.pixelSize() == DrawButton::buttonFont().pixelSize(), c.full) << c.caption;
    }
}

TEST_F(ButtonsTest, TheGradientLabelRunsFromWhiteToPaleGreyWithItsTextOnTheRight)
{
    CWnStatic label;
    label.setText("Balance");
    label.resize(200, 30);
    const QImage image = render(label);
    // Column 4 is clear of the text on the right; rows 1 and 28 are the first and last inside the
    // one pixel frame of the 30 rows.
    EXPECT_TRUE(near(image.pixel(4, 1), rgb(255, 255, 255), 3));
    EXPECT_TRUE(near(image.pixel(4, 28), rgb(238, 238, 238), 3));
    // 246 lies midway between the gradient's ends, 255 and 238. No background row is more than 9
    // away from it, far below the tolerance of 60, so the gradient is not taken for text.
    const QRect text = inkBounds(image, QRect(1, 1, 198, 28), rgb(246, 246, 246), 60);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.right(), 190);
    EXPECT_LE(text.right(), 199 - CWnStatic::kTextInset) << "clear of the frame's right line";
    EXPECT_GT(text.left(), 100);
}

TEST_F(ButtonsTest, TheEditAndTheLabelPostEnterAndHoverToTheirDialog)
{
    RecordingDialog dialog;
    auto* edit = new DrawEditEnter(&dialog);
    auto* label = new DrawStatic(&dialog);
    int entered = 0;
    QObject::connect(edit, &DrawEditEnter::enterPressed, [&] { ++entered; });
    edit->setText("12");
    key(edit, Qt::Key_Return);
    // A plain letter must not count as Enter: the message list and the counter below both expect a
    // single one.
    key(edit, Qt::Key_A);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &move);
    QCoreApplication::sendEvent(label, &move);
    EXPECT_TRUE(dialog.window->messages.empty()) << "posted, not sent";
    // Delivers the posted messages, in the order they were posted: Enter, then the hover of the
    // edit, then that of the label.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.window->codes(), (std::vector<platform::UINT>{WM_EDIT_ENTER, WM_CTRL_HOVER, WM_CTRL_HOVER}));
    // The numbers themselves are pinned, so renumbering a message fails here even though the
    // comparison by name above would still pass.
    EXPECT_EQ(WM_EDIT_ENTER, 1321u);
    EXPECT_EQ(WM_CTRL_HOVER, 1331u);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(edit->text(), "12a") << "keys still reach the edit";
}

TEST_F(ButtonsTest, TheComboKeepsItsSelectionOnLeftAndRight)
{
    QWidget dialog;
    auto* combo = new KtComboBox(&dialog);
    combo->addItems({"ROD", "IOC", "FOK"});
    // Starts in the middle, so that a step in either direction would be possible and would show.
    combo->setCurrentIndex(1);
    // An odd number of keys: a combo that obeyed them would go 1, 0, 1, 0 and end elsewhere,
    // whereas Left and Right alone would cancel out and hide the move.
    for (int code : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Left})
        key(combo, code);
    EXPECT_EQ(combo->currentIndex(), 1);
    key(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2) << "other keys keep working";
}
