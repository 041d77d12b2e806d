// The shared caption check: what a drop-down list's field shows is read for fit, and a
// control is read as cut when its parent's or its window's edge cuts its caption.
#include "caption_check.h"

#include "platform/tests/gui_test_app.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case builds a fresh window holding one list, changes it through set, and expects exactly
// one finding or none. What decides is the chosen item's text against the room the field has, so
// the hidden, unchosen and typed-over cases keep the same 60 pixel width as the failing ones and
// must still yield nothing.
TEST(CaptionCheck, AListWhoseChosenItemItsFieldCutsIsFoundAndOneThatFitsOrShowsWhatWasTypedIsNot)
{
    // Qt needs its application object before the first widget is constructed.
    platform::testing::ensureGuiApp();
    const QString account = QStringLiteral("Stocks9A95-0012345");
    struct Case {
        const char* what;
        // Runs once the item is in the list and before the window is shown.
        std::function<void(QComboBox&)> set;
        bool found;
    };
    // In the editable cases the order inside the lambda counts: sizeHint() is asked after
    // setEditable(true), so the width is the one an editable list asks for. setEditText() replaces
    // the shown text but leaves the current index alone, so the field then no longer shows its
    // chosen item.
    const Case cases[] = {
        {"narrower than its item", [](QComboBox& box) { box.setFixedWidth(60); }, true},
        {"as wide as it asks", [](QComboBox& box) { box.setFixedWidth(box.sizeHint().width()); }, false},
        {"typed into, showing the entry chosen into it", [](QComboBox& box) { box.setFixedWidth(60), box.setEditable(true); }, true},
        {"typed into, as wide as it asks", [](QComboBox& box) { box.setEditable(true), box.setFixedWidth(box.sizeHint().width()); }, false},
        {"typed into, showing what was typed",
         [](QComboBox& box) { box.setFixedWidth(60), box.setEditable(true), box.setEditText(QStringLiteral("Stocks9A95-0012345 typed")); }, false},
        {"hidden", [](QComboBox& box) { box.setFixedWidth(60), box.hide(); }, false},
        {"nothing chosen", [](QComboBox& box) { box.setFixedWidth(60), box.setCurrentIndex(-1); }, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new QComboBox(&window);
        // Adding the first item to an empty list also selects it. That is why the cases need not
        // choose anything, and why "nothing chosen" has to set the index back to -1.
        box->addItem(account);
        c.set(*box);
        // Wider than the list in the 60 pixel cases, so there it is the field and not the window
        // that cuts the text.
        window.resize(400, 100);
        window.show();
        const std::vector<std::string> cut = captioncheck::cutChoices(window);
        EXPECT_EQ(cut.size(), c.found ? 1u : 0u) << c.what;
        // EXPECT_EQ does not end the test, so front() is guarded against an empty result.
        if (c.found && !cut.empty()) {
            EXPECT_NE(cut.front().find(account.toStdString()), std::string::npos) << cut.front();
        }
    }
}

// The content of a scroll area filling the dialog, twice as wide as its viewport.
QWidget* scrolledContent(QDialog& d)
{
    auto* area = new QScrollArea(&d);
    area->setGeometry(0, 0, 200, 100);
    // Made without a parent because setWidget() hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    // A scroll area does not resize its widget by default, so the content stays 400 wide behind a
    // 200 wide area.
    content->resize(400, 80);
    area->setWidget(content);
    return content;
}

// A label whose baseline lies on the last row of the dialog: what runs under the edge is only
// what a glyph draws below its baseline.
QLabel* onBaseline(QDialog& d, const QString& text)
{
    auto* l = new QLabel(text, &d);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With an ascent of 12 the top is 100 - 1 - 12 = 87, and the baseline falls on row 87 + 12 =
    // 99 of the 100 rows. Twice the font's height leaves room for descenders in the label itself,
    // so only the dialog's edge can cut them. This relies on the top alignment set above.
    l->setGeometry(10, 100 - 1 - l->fontMetrics().ascent(), 150, 2 * l->fontMetrics().height());
    return l;
}

TEST(CaptionCheck, AControlWhoseCaptionAnEdgeCutsIsFoundAndOneShownWholeOrScrolledToIsNot)
{
    platform::testing::ensureGuiApp();
    struct Case {
        const char* what;
        // Puts one control on a 200x100 dialog and returns it.
        std::function<QWidget*(QDialog&)> put;
        bool found;
    };
    // Positions are relative to the control's parent. A button at x 160 that is 80 wide ends at
    // 240, past the dialog's 200; one at 110 ends at 190 and fits.
    const Case cases[] = {
        {"a button half past the dialog's right edge",
         [](QDialog& d) { auto* b = new QPushButton(QStringLiteral("Confirm"), &d); b->setGeometry(160, 10, 80, 24); return b; }, true},
        {"a button under the dialog's bottom edge",
         [](QDialog& d) { auto* b = new QPushButton(QStringLiteral("Cancel"), &d); b->setGeometry(10, 90, 80, 24); return b; }, true},
        {"a button inside the dialog",
         [](QDialog& d) { auto* b = new QPushButton(QStringLiteral("Confirm"), &d); b->setGeometry(110, 10, 80, 24); return b; }, false},
        {"a hidden button past the edge",
         [](QDialog& d) { auto* b = new QPushButton(QStringLiteral("Confirm"), &d); b->setGeometry(160, 10, 80, 24); b->hide(); return b; }, false},
        {"a label whose text runs under a panel's edge",
         [](QDialog& d) {
             auto* panel = new QWidget(&d);
             panel->setGeometry(0, 0, 100, 100);
             auto* l = new QLabel(QStringLiteral("Principal and interest"), panel);
             // Ends at 190, inside the dialog but past the panel's 100, so only the parent's edge
             // can be what cuts it.
             l->setGeometry(40, 10, 150, 20);
             return l;
         }, true},
        {"a label whose line's blank foot, not its glyphs, runs under the edge",
         [](QDialog& d) { return onBaseline(d, QStringLiteral("TRADE UNIT")); }, false},
        {"a label whose descenders run under the edge",
         [](QDialog& d) { return onBaseline(d, QStringLiteral("Typing")); }, true},
        {"a wide label whose short text ends well inside",
         [](QDialog& d) { auto* l = new QLabel(QStringLiteral("Qty"), &d); l->setGeometry(10, 10, 400, 20); return l; }, false},
        {"a group box whose title the edge cuts",
         [](QDialog& d) { auto* g = new QGroupBox(QStringLiteral("Order Conditions"), &d); g->setGeometry(150, 10, 200, 60); return g; }, true},
        {"a drop-down list half past the edge",
         [](QDialog& d) { auto* c = new QComboBox(&d); c->addItem(QStringLiteral("ROD")); c->setGeometry(150, 10, 80, 24); return c; }, true},
        {"a button past a scroll area's viewport, scrolled to by the user",
         [](QDialog& d) {
             auto* b = new QPushButton(QStringLiteral("Confirm"), scrolledContent(d));
             // Ends at 380: outside the 200 wide viewport, yet within the 400 wide content, so
             // scrolling brings all of it into view.
             b->setGeometry(300, 10, 80, 24);
             return b;
         }, false},
        {"a button past the edge of a pane inside a scroll area, which no scrolling reaches",
         [](QDialog& d) {
             auto* pane = new QWidget(scrolledContent(d));
             pane->setGeometry(100, 0, 150, 80);
             auto* b = new QPushButton(QStringLiteral("Select DEL"), pane);
             // The pane is 150 wide and the button ends at 180, so 30 pixels stay hidden wherever
             // the content is scrolled to.
             b->setGeometry(100, 10, 80, 24);
             return b;
         }, true},
        {"a button past the edge of a sub-window in a multi-document area",
         [](QDialog& d) {
             auto* area = new QMdiArea(&d);
             area->setGeometry(0, 0, 200, 100);
             auto* pane = new QWidget;
             pane->setMinimumSize(1, 1);
             auto* b = new QPushButton(QStringLiteral("Confirm"), pane);
             b->setGeometry(60, 10, 80, 24);
             // addSubWindow() wraps the pane in a sub-window and returns that. The button ends at
             // 140 in the pane, beyond the sub-window's whole width of 120, while the sub-window
             // itself lies well inside the area.
             area->addSubWindow(pane)->setGeometry(0, 0, 120, 80);
             return b;
         }, true},
    };
    for (const Case& c : cases) {
        QDialog dialog;
        dialog.resize(200, 100);
        QWidget* control = c.put(dialog);
        dialog.show();
        const std::vector<std::string> cut = captioncheck::cutCaptions(dialog);
        // Exactly one finding: neither the control's ancestors nor the helper widgets of the
        // scroll and multi-document areas may be reported beside it.
        EXPECT_EQ(cut.size(), c.found ? 1u : 0u) << c.what;
        if (c.found && !cut.empty()) {
            EXPECT_NE(cut.front().find(control->metaObject()->className()), std::string::npos) << cut.front();
        }
    }
}

} // namespace
