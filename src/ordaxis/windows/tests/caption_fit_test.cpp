// The order windows' caption fitter: a caption its template place cuts grows to its text, the
// controls after it keep their gap and their column, and the form widens by as much.
#include "ordaxis/windows/caption_fit.h"

#include "basic/controls/wn_button.h"
#include "basic/tests/caption_check.h"
#include "platform/tests/gui_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A form of fixed width: the caption control narrow at the left of the first row, a field right
// of it, and a field in the row below in the same column as that one.
struct Form {
    QWidget window;
    QWidget* caption = nullptr;
    QLineEdit* neighbour = new QLineEdit(&window);
    QLineEdit* below = new QLineEdit(&window);

    explicit Form(const std::function<QWidget*(QWidget*)>& make)
    {
        window.setFixedSize(200, 60);
        caption = make(&window);
        caption->setGeometry(10, 0, 20, 24);
        neighbour->setGeometry(34, 0, 40, 24);
        below->setGeometry(34, 30, 40, 24);
    }
};

// A kind of control and how to make one on a form.
struct Case {
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
};

QComboBox* closedList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems({QStringLiteral("Auto"), QStringLiteral("Price Spread")});
    return list;   // the short item chosen: the long one must fit when chosen later
}

} // namespace

TEST(CaptionFit, ACutCaptionGrowsToItsTextAndTheControlsAfterItKeepTheirGapColumnAndTheFormWidens)
{
    platform::testing::ensureGuiApp();
    const Case cases[] = {
        {"label", [](QWidget* p) { return new QLabel(QStringLiteral("Lots1~200"), p); }},
        {"push button", [](QWidget* p) { return new QPushButton(QStringLiteral("Confirm"), p); }},
        {"check box", [](QWidget* p) { return new QCheckBox(QStringLiteral("Day-Trade Sell"), p); }},
        {"drawn radio",
         [](QWidget* p) {
             auto* radio = new basic::WnButton(basic::WnButton::RadioButton, p);
             radio->setText(QStringLiteral("Day-Trade Sell"));
             return radio;
         }},
        {"drawn push button",
         [](QWidget* p) {
             auto* button = new basic::WnButton(basic::WnButton::PushButton, p);
             button->setText(QStringLiteral("Limit +"));
             return button;
         }},
        {"closed list with a long item", closedList},
        {"typed-into list with a long entry chosen into it",
         [](QWidget* p) {
             QComboBox* list = closedList(p);
             list->setEditable(true);
             return list;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Form form(c.make);
        ordaxis::FitCaptions(form.window);
        const int moved = form.neighbour->x() - 34;
        EXPECT_GT(moved, 0);
        EXPECT_EQ(form.caption->x(), 10);
        EXPECT_EQ(form.neighbour->x() - (form.caption->x() + form.caption->width()), 4);
        EXPECT_EQ(form.neighbour->width(), 40);
        EXPECT_EQ(form.below->x(), form.neighbour->x());
        EXPECT_EQ(form.window.width(), 200 + moved);
        EXPECT_EQ(form.window.minimumWidth(), form.window.maximumWidth());
        EXPECT_EQ(captioncheck::cutCaptions(form.window), std::vector<std::string>{});
        if (auto* label = qobject_cast<QLabel*>(form.caption)) {   // its text does not run on into the next caption
            EXPECT_GE(form.neighbour->x() - (label->x() + label->fontMetrics().horizontalAdvance(label->text())), 8);
        }
        if (auto* list = qobject_cast<QComboBox*>(form.caption)) {
            list->setCurrentIndex(1);
            EXPECT_EQ(captioncheck::cutChoices(form.window), std::vector<std::string>{});
        }
    }
}

TEST(CaptionFit, CaptionsThatFitAndControlsWithoutACaptionKeepTheirPlaces)
{
    platform::testing::ensureGuiApp();
    const Case cases[] = {
        {"short label", [](QWidget* p) { return new QLabel(QStringLiteral("B"), p); }},
        {"empty button", [](QWidget* p) { return new QPushButton(p); }},
        {"edit holding data", [](QWidget* p) { return new QLineEdit(QStringLiteral("TXF202401 long name"), p); }},
        {"typed-into list without entries, a long text typed",
         [](QWidget* p) {
             auto* list = new QComboBox(p);
             list->setEditable(true);
             list->setEditText(QStringLiteral("TXF202401 long name"));
             return list;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Form form(c.make);
        ordaxis::FitCaptions(form.window);
        EXPECT_EQ(form.caption->geometry(), QRect(10, 0, 20, 24));
        EXPECT_EQ(form.neighbour->x(), 34);
        EXPECT_EQ(form.window.width(), 200);
    }
}

TEST(CaptionFit, AHiddenListWithoutAPlaceMovesNothing)
{
    platform::testing::ensureGuiApp();
    QWidget window;
    window.resize(200, 30);
    QComboBox* unplaced = closedList(&window);
    unplaced->setGeometry(QRect());
    unplaced->hide();
    auto* field = new QLineEdit(&window);
    field->setGeometry(4, 0, 40, 24);
    ordaxis::FitCaptions(window);
    EXPECT_EQ(field->geometry(), QRect(4, 0, 40, 24));
    EXPECT_EQ(window.width(), 200);
}

TEST(CaptionFit, AControlReachingAPixelOrTwoIntoItsNeighbourOrALabelRunningUnderItEndsWhereTheNeighbourBegins)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        int reach;      // how far it runs into the neighbour
        int endsAt;     // its right edge after the fit (one past)
    } cases[] = {
        {"edit two pixels in", [](QWidget* p) { return new QLineEdit(p); }, 2, 34},
        {"label under two columns", [](QWidget* p) { return new QLabel(QStringLiteral("B/S"), p); }, 30, 34},
        {"edit holding the next one", [](QWidget* p) { return new QLineEdit(p); }, 30, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        window.resize(200, 30);
        QWidget* left = c.make(&window);
        auto* right = new QLineEdit(&window);
        left->setGeometry(10, 0, 24 + c.reach, 24);
        right->setGeometry(34, 0, 40, 24);
        ordaxis::FitCaptions(window);
        EXPECT_EQ(left->geometry(), QRect(10, 0, c.endsAt - 10, 24));
        EXPECT_EQ(right->geometry(), QRect(34, 0, 40, 24));
        EXPECT_EQ(window.width(), 200);
    }
}
