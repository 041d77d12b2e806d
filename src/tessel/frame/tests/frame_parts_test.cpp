/*
 * Checks three parts of the frame apart from the main frame: the traffic text, the change of one
 * status pane, and the language tables. TrafficMeter turns byte totals into text and remembers the
 * last total between ticks, so the order of its calls matters. SetPane is tried on a bar with two
 * panes, where just the first starts with a colour record. The tables are loaded together and
 * checked at the end of their range, then by a few sample texts.
 */
#include "frame_fixture.h"

#include "tessel/frame/frame_texts.h"
#include "tessel/frame/pane_update.h"
#include "tessel/frame/traffic_meter.h"

#include <QFontMetrics>

#include <string>

using namespace tessel;

namespace {

// The scaled total, its unit and the speed fill the three places in that order.
const char16_t kFormat[] = u"Traffic:%0.2f%s Speed:(KB/S)%0.2f";

TEST(TrafficMeter, TotalsScaleToTheLargestUnitUpToGigabytes)
{
    // The total is in bytes. 2,000,000 / 1024 is 1953.1, which is above 1024, so it is divided
    // again and gives 1.91MB; 3,000,000,000 takes a third division and gives 2.79GB. The speed is
    // printed as it is given, in KB.
    const struct {
        std::uint64_t total;
        double speed;
        const char16_t* expected;
    } cases[] = {
        {512, 0.5, u"Traffic:0.50KB Speed:(KB/S)0.50"},
        {1024 * 1024, 0, u"Traffic:1024.00KB Speed:(KB/S)0.00"},   // not above 1024: stays in KB
        {2'000'000, 1.25, u"Traffic:1.91MB Speed:(KB/S)1.25"},
        {3'000'000'000ull, 0, u"Traffic:2.79GB Speed:(KB/S)0.00"},
        {5'000'000'000'000ull, 0, u"Traffic:4656.61GB Speed:(KB/S)0.00"},   // GB is the largest unit
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrafficMeter::format(kFormat, c.total, c.speed), c.expected) << c.total;
}

TEST(TrafficMeter, SpeedIsTheGrowthAndTheIdleTextComesOnce)
{
    // Speed is the growth since the last tick in KB: from 4096 to 6144 is 2048 bytes, so 2.00. The
    // first tick without growth still gives a text, since the pane would otherwise go on showing
    // the last speed; further ones give none until the total grows again, as it does at 7168.
    TrafficMeter meter;
    EXPECT_EQ(meter.tick(0, kFormat), std::u16string(u"Traffic:0.00KB Speed:(KB/S)0.00"));   // idle, once
    EXPECT_FALSE(meter.tick(0, kFormat));
    EXPECT_EQ(meter.tick(4096, kFormat), std::u16string(u"Traffic:4.00KB Speed:(KB/S)4.00"));
    EXPECT_EQ(meter.tick(6144, kFormat), std::u16string(u"Traffic:6.00KB Speed:(KB/S)2.00"));
    EXPECT_EQ(meter.tick(6144, kFormat), std::u16string(u"Traffic:6.00KB Speed:(KB/S)0.00"));
    EXPECT_FALSE(meter.tick(6144, kFormat));
    EXPECT_FALSE(meter.tick(6144, kFormat));
    EXPECT_TRUE(meter.tick(7168, kFormat));
}

class PaneUpdateTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        bar.SetIndicators({PANE_QUOTE_LINK, PANE_TRAFFIC});
        // Pane 0 gets a colour record and pane 1 does not, so the tests can tell changing a record
        // from adding one. The three colours differ, so a mix-up would show.
        bar.AddPaneColor(0, 1, 2, 3);
        bar.SetPaneText(0, QStringLiteral("before"));
    }
    basic::KT_StatusBar bar;
};

TEST_F(PaneUpdateTest, ColoursAndTextChangeAndNoTextKeepsTheText)
{
    SetPane(bar, PANE_QUOTE_LINK, u"Quote: Login", 0xFFFFFF, 0x00FF00, 0);
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("Quote: Login"));
    const basic::_KT_PANEITEM* colours = bar.FindPaneColor(0);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->bottomColor, 0x00FF00u);

    // A null text changes the colours alone, so a caller can recolour a pane without knowing what
    // it says.
    SetPane(bar, PANE_QUOTE_LINK, nullptr, 0xFFFFFF, 0x0000FF, 0);
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("Quote: Login"));
    EXPECT_EQ(bar.FindPaneColor(0)->bottomColor, 0x0000FFu);

    // A pane without a colour record gets one.
    SetPane(bar, PANE_TRAFFIC, u"x", 7, 8, 9);
    ASSERT_NE(bar.FindPaneColor(1), nullptr);
    EXPECT_EQ(bar.FindPaneColor(1)->textColor, 9u);
}

TEST_F(PaneUpdateTest, UnknownPaneChangesNothingAndLongTextsAreCut)
{
    // An id the bar does not have is ignored: no other pane takes its text or colours.
    SetPane(bar, 999, u"other", 1, 1, 1);
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("before"));
    EXPECT_EQ(bar.FindPaneColor(0)->topColor, 1u);

    // 300 characters are cut to 199 without any error, so a caller cannot count on a longer text
    // arriving whole.
    const std::u16string longText(300, u'a');
    SetPane(bar, PANE_QUOTE_LINK, longText.c_str(), 1, 2, 3);
    EXPECT_EQ(bar.GetPaneText(0).size(), 199);
}

TEST_F(PaneUpdateTest, AFixedPaneWidensToHoldItsTextAndTheStretchingOneDoesNot)
{
    // Replaces the fixture's two panes with a fixed one and one that has the Stretch style, both
    // 40 wide, so that just the style explains the difference.
    bar.SetIndicators({PANE_TRADE_LINK, PANE_SUPPLIER});
    bar.SetPaneInfo(0, PANE_TRADE_LINK, basic::sbps::OwnerDraw, 40);
    bar.SetPaneInfo(1, PANE_SUPPLIER, basic::sbps::OwnerDraw | basic::sbps::Stretch, 40);
    const QString link = QStringLiteral("order-sim  connected");
    SetPane(bar, PANE_TRADE_LINK, link.toStdU16String().c_str(), 0xFFFFFF, 0x00FF00, 0);
    unsigned id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(0, id, style, width);
    // Measured in the bar's own font, so the check holds whatever font the machine has. The 2 is
    // the least room needed beyond the text.
    EXPECT_GE(width, QFontMetrics(bar.font()).horizontalAdvance(link) + 2);
    SetPane(bar, PANE_TRADE_LINK, u"short", 0xFFFFFF, 0x00FF00, 0);
    int after = 0;
    bar.GetPaneInfo(0, id, style, after);
    EXPECT_EQ(after, width) << "a pane does not shrink and twitch with each text";
    SetPane(bar, PANE_SUPPLIER, u"Supplier: a long name that the stretching pane elides", 0, 0, 0);
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(width, 40);

    // The long text goes back in first, because "short" replaced it and the picture is to show the
    // widened pane. grab renders the bar without its being shown.
    SetPane(bar, PANE_TRADE_LINK, link.toStdU16String().c_str(), 0xFFFFFF, 0x00FF00, 0);
    bar.resize(600, bar.sizeHint().height());
    EXPECT_TRUE(bar.grab().save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/status_trade_link.png"));
}

// Every text table of the frame, loaded.
struct TextTables {
    KtLangText msg, func, url, login, menu, dialog;
    TextTables()
    {
        loadFrameMsgTexts(msg);
        loadFrameFuncTexts(func);
        loadFrameUrlLangTexts(url);
        loadLoginTexts(login);
        loadFrameMenuTexts(menu);
        loadDialogTexts(dialog);
    }
};

TEST(FrameTexts, EveryTableHasItsTextsInAllFourLanguages)
{
    TextTables t;
    // Each count is one more than the table's last index. The checks below want a text at count -
    // 1 and null at count, so a text added at the end of a table has to move its count here as
    // well.
    const struct {
        KtLangText* table;
        int count;
    } tables[] = {{&t.msg, MSG_LOGIN_REFUSED + 1}, {&t.func, 37}, {&t.url, 1}, {&t.login, 9}, {&t.menu, MENU_DDE_LOAD + 1}, {&t.dialog, 9}};
    for (const auto& c : tables) {
        for (std::uint16_t lang : {1033, 2052, 1028, 3076}) {
            EXPECT_NE(c.table->GetTextOf(lang, c.count - 1), nullptr) << lang;
            EXPECT_EQ(c.table->GetTextOf(lang, c.count), nullptr) << lang;
        }
    }
    EXPECT_EQ(std::u16string(t.msg.GetTextOf(1033, MSG_EXIT_ASK)), u"Do you want to exit?");
    EXPECT_EQ(std::u16string(t.msg.GetTextOf(1028, MSG_QUOTE_DISCONNECT)), u"報價:已斷線");
    EXPECT_EQ(std::u16string(t.url.GetTextOf(2052, 0)), u"&lang=cn");
    EXPECT_EQ(std::u16string(t.url.GetTextOf(3076, 0)), u"&lang=tw");
}

} // namespace
