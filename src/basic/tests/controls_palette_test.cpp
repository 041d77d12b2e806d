// A palette set on an owner window, as a skin sets one, reaches the owner-drawn controls
// inside it.

#include "basic/controls/fmenu.h"
#include "basic/controls/kt_headerctrl.h"
#include "basic/controls/kt_splitter.h"
#include "basic/controls/kt_statusbar.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::rgb;
using platform::testing::near;

// Each case sets one palette role on an owner, creates the control under it and renders the
// control without showing it. The role in the table must be the one that control paints its
// background with.
TEST(ControlPalette, BackgroundsComeFromTheOwnersPalette)
{
    platform::testing::ensureGuiApp();
    const QColor skin(12, 34, 56);
    const struct {
        const char* control;
        QPalette::ColorRole role;
        std::function<QWidget*(QWidget* owner)> make;
        QPoint probe;
    } cases[] = {
        {"header", QPalette::Base, [](QWidget* o) { return new basic::KtHeaderCtrl(o); }, {100, 10}},
        {"status bar", QPalette::Button, [](QWidget* o) { return new basic::KT_StatusBar(o); }, {1, 1}},
        {"splitter bar", QPalette::Window,
         [](QWidget* o) {
             auto* splitter = new basic::KtSplitter(o);
             splitter->CreateStatic(nullptr, 1, 2);
             return splitter;
         },
         {1, 1}},
        {"menu", QPalette::Window, [](QWidget* o) { return new basic::FMenu(o); }, {1, 1}},
    };
    for (const auto& c : cases) {
        // A fresh owner for each case keeps one role's colour from leaking into the next, and as
        // the parent it deletes the control when the iteration ends.
        QWidget owner;
        QPalette palette = owner.palette();
        palette.setColor(c.role, skin);
        owner.setPalette(palette);
        QWidget* control = c.make(&owner);
        // By default Qt does not pass a parent's palette on to a child that is a separate window.
        control->setWindowFlags(Qt::Widget);  // a menu is a window of its own otherwise
        control->resize(200, 24);
        QImage image(control->size(), QImage::Format_RGB32);
        // Magenta is far from the skin colour, so an unpainted probe point fails the exact
        // comparison below.
        image.fill(Qt::magenta);
        control->render(&image);
        EXPECT_TRUE(near(image.pixel(c.probe), rgb(12, 34, 56), 0))
            << c.control << ": " << std::hex << image.pixel(c.probe);
    }
}
