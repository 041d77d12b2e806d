/*
 * Runs Purview through a table of server levels and checks which commands it refuses and how many
 * message boxes that raises. Level "1" blocks one command and "2" none; the other levels listed
 * block all three, "12" included, so the first character does not decide.
 */
#include "shell_fixture.h"

#include "platform/messagebox.h"
#include "tessel/shell/purview.h"

using namespace tessel;

TEST(Purview, TheServersLevelDecidesWhichOfTheThreeCommandsAreBlocked)
{
    const struct {
        std::optional<std::u16string> level;
        bool quote, order, program;
    } cases[] = {
        {std::nullopt, true, true, true},   // before the server has told the level
        {u"1", true, false, false},
        {u"2", false, false, false},
        {u"0", true, true, true},
        {u"", true, true, true},
        {u"12", true, true, true},
    };
    // One object takes the levels in turn, so each SetLevel must fully replace the last.
    Purview purview;
    for (const auto& c : cases) {
        purview.SetLevel(c.level);
        platform::MessageBoxRecorder boxes;
        EXPECT_EQ(purview.CheckCommand(ID_QUOTE_INTERFACE), c.quote);
        EXPECT_EQ(purview.CheckCommand(ID_ORDER_INTERFACE), c.order);
        EXPECT_EQ(purview.CheckCommand(ID_PROGRAM_ORDER), c.program);
        EXPECT_FALSE(purview.CheckCommand(32773));   // other commands never
        // One message per refused command, the service-staff text.
        const auto calls = boxes.calls();
        // The flags add up as 0 or 1: level "1" gives 1 + 0 + 0 = 1 box.
        EXPECT_EQ(calls.size(), std::size_t(c.quote + c.order + c.program));
        for (const auto& call : calls)
            EXPECT_EQ(call.type, platform::MB_OK);
    }
}
