// A panel lent to a holder in another window and given back when the holder goes, while a third
// window is active: the window it left must not keep pointing at the panel's field as its focus.
#include "platform/leave_window.h"

#include "platform/tests/gui_test_app.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>

namespace {

// Gives the panel back (a window of its own) when it goes, as a view gives back a lent window.
class Holder : public QWidget {
public:
    Holder(QWidget* parent, QWidget& panel, bool forget) : QWidget(parent), panel_(panel), forget_(forget)
    {
        panel.setParent(this);
    }
    ~Holder() override
    {
        if (forget_)
            platform::forgetFocusWithin(panel_);
        panel_.setParent(nullptr, Qt::Window);
    }

private:
    QWidget& panel_;
    bool forget_;
};

struct LentPanel {
    explicit LentPanel(bool forget)
    {
        auto* holder = new Holder(&window, *panel, forget);
        field = new QLineEdit(panel.get());
        window.show();
        field->setFocus();
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        remembered = window.focusWidget();
        delete holder;
    }
    bool app = (platform::testing::ensureGuiApp(), true);
    QWidget window, other;
    std::unique_ptr<QWidget> panel = std::make_unique<QWidget>();
    QLineEdit* field = nullptr;
    QWidget* remembered = nullptr;
};

TEST(LeaveWindow, AWindowForgetsTheFocusOfAPanelGivenBackWhileAnotherWindowWasActive)
{
    LentPanel lent(true);
    ASSERT_EQ(lent.remembered, lent.field);
    ASSERT_NE(QApplication::focusWidget(), lent.field) << "the other window is active";
    EXPECT_EQ(lent.window.focusWidget(), nullptr);
}

} // namespace
