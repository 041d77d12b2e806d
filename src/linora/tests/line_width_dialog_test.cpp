// Dialog 102: the width field's values, the colour chooser's answers, and how it looks.
#include "linora/line_width_dialog.h"

#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <optional>

using namespace linora;

namespace {

// Stands in for the colour chooser while it lives, giving a fixed answer and noting the colour it
// was offered. The installed function holds this object's address, so the destructor must put the
// previous one back.
struct Chooser {
    explicit Chooser(std::optional<platform::COLORREF> answer)
    {
        previous = setColorChooser([this, answer](platform::COLORREF initial, QWidget*) {
            offered = initial;
            return answer;
        });
    }
    ~Chooser() { setColorChooser(previous); }
    ColorChooser previous;
    std::optional<platform::COLORREF> offered;
};

// A button name that does not exist gives a null pointer here. The dialog need not be shown for
// the click to work.
void click(QDialog& d, const char* button) { d.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

TEST(LineWidthDialog, TheWidthFieldGivesOneToFifty)
{
    platform::testing::ensureGuiApp();
    const struct {
        const char* typed;
        std::int32_t width;
    } cases[] = {{"0", 1}, {"", 1}, {"75", 50}, {"50", 50}, {"7", 7}, {"0000000012", 1}, {"999999999999", 50}};
    // Values are held to 1 to 50, and an empty field counts as 1. That 0000000012 gives 1 and not
    // 12 shows that not all the typed digits are taken.
    for (const auto& c : cases) {
        LineWidthDialog d(3, 0xFF0000);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("edit1001"))->text(), QStringLiteral("3"));
        d.findChild<QLineEdit*>(QStringLiteral("edit1001"))->setText(QString::fromLatin1(c.typed));
        click(d, "button1");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.width(), c.width) << c.typed;
    }
    LineWidthDialog cancelled(3, 0xFF0000);
    click(cancelled, "button2");
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(LineWidthDialog, ACancelledChooserKeepsTheColourAndAChosenOneReplacesIt)
{
    platform::testing::ensureGuiApp();
    {
        // The block removes this chooser before the next one is installed.
        Chooser chooser(std::nullopt);
        LineWidthDialog d(2, 0xFF0000);
        click(d, "button1002");
        click(d, "button1");
        // The chooser opens on the line's present colour.
        EXPECT_EQ(chooser.offered, 0xFF0000u);
        EXPECT_EQ(d.color(), 0xFF0000u);
    }
    Chooser chooser(0x00FF00u);
    LineWidthDialog d(2, 0xFF0000);
    click(d, "button1002");
    click(d, "button1");
    EXPECT_EQ(d.color(), 0x00FF00u);
    EXPECT_EQ(d.width(), 2);
}

TEST(LineWidthDialog, ScreenshotsInSimplifiedAndTraditionalChinese)
{
    platform::testing::ensureGuiApp();
    for (const char* language : {"2052", "1028"}) {
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        LineWidthDialog d(5, 0xFF0000);
        // The dialog takes its language while it is built, so the variable can go at once, before
        // any assertion could leave the test early.
        unsetenv("TESSEL_UI_LANGUAGE");
        d.show();
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        ASSERT_NE(scratch, nullptr);
        ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(scratch)));
        EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(scratch) + QStringLiteral("/dialog102_%1.png").arg(QLatin1String(language))));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf16(std::string(language) == "2052" ? u"线段设定" : u"線段設定"));
    }
}

} // namespace
