// The account's command permissions as the quote server sets them, through the frame's commands.
#include "main_frame_fixture.h"

#include "tessel/shell/purview.h"

using namespace tessel;

namespace {

// Runs the three guarded commands and tells which of them were refused.
std::vector<int> refused(CMainFrame& frame, platform::MessageBoxRecorder& boxes)
{
    std::vector<int> out;
    for (int id : {ID_QUOTE_INTERFACE, ID_ORDER_INTERFACE, ID_PROGRAM_ORDER}) {
        const std::size_t before = boxes.calls().size();
        frame.OnCommand(id);
        if (boxes.calls().size() > before)
            out.push_back(id);
    }
    return out;
}

TEST_F(MainFrameTest, GuardedCommandsFollowTheLevelTheServerTells)
{
    ASSERT_TRUE(startFrame());
    const std::vector<int> all = {ID_QUOTE_INTERFACE, ID_ORDER_INTERFACE, ID_PROGRAM_ORDER};
    EXPECT_EQ(refused(*frame, boxes), all) << "before the server has told the level";
    ASSERT_TRUE(login());
    // The demo server tells every login level 2: nothing is blocked.
    ASSERT_TRUE(pump([this] { return !app->purview().IsBlocked(ID_QUOTE_INTERFACE); }));
    EXPECT_TRUE(refused(*frame, boxes).empty());

    sim.command("frame 17 2 upgrd=1,bact=N,");
    ASSERT_TRUE(pump([this] { return app->purview().IsBlocked(ID_QUOTE_INTERFACE); }));
    EXPECT_EQ(refused(*frame, boxes), std::vector<int>{ID_QUOTE_INTERFACE});
    sim.command("frame 17 2 upgrd=2,bact=N,");
    ASSERT_TRUE(pump([this] { return !app->purview().IsBlocked(ID_QUOTE_INTERFACE); }));
    EXPECT_TRUE(refused(*frame, boxes).empty());

    // A lost link resets the quote login: closed again until the next level.
    advance(4500);
    sim.command("drop");
    ASSERT_TRUE(pump([this] { return frame->session().linkState() == 4; }));
    EXPECT_EQ(refused(*frame, boxes), all);
}

} // namespace
