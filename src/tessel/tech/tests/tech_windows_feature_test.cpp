// The technical-analysis windows' feature through a stand-in host, with no main frame.
#include "frame_fixture.h"
#include "stand_in_feature_host.h"

#include "tessel/shell/tessel_app.h"
#include "tessel/tech/tech_windows.h"

#include <QWidget>

#include <vector>

using namespace tessel;

namespace {

// Checks that the window commands are unavailable, and running one harmless, until a frame maker
// is plugged in, after which each command passes its slot index to the maker.
class TechWindowsFeatureTest : public FrameTest {};

TEST_F(TechWindowsFeatureTest, TheItemsAreOfferedWhileAMakerIsPluggedAndEachOpensItsSlot)
{
    TesselApp app;
    StandInFeatureHost host(app);
    TechWindows feature(host);
    ASSERT_EQ(feature.commands().size(), 5u);
    for (int id : feature.commands())
        EXPECT_FALSE(feature.available(id)) << id;
    feature.run(ID_TECH_WINDOW_1);   // nothing to open with

    std::vector<int> made;
    QWidget owner;
    app.techFrames().createFrame = [&](TesselApp&, int index) -> QWidget* {
        made.push_back(index);
        return new QWidget(&owner);
    };
    for (int id : feature.commands())
        EXPECT_TRUE(feature.available(id)) << id;
    feature.run(ID_TECH_WINDOW_1 + 2);
    feature.run(ID_TECH_WINDOW_5);
    // The third and fifth window commands give the zero-based slots 2 and 4, in the order run.
    EXPECT_EQ(made, (std::vector<int>{2, 4}));
    // The maker refers to locals declared after the application, which are destroyed before it, so
    // it is unplugged first.
    app.techFrames().createFrame = nullptr;
}

} // namespace
