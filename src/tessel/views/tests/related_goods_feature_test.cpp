// The related-goods feature through a stand-in host, with no main frame.
#include "frame_fixture.h"
#include "stand_in_feature_host.h"

#include "quonda/drivers/cdquonda.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/related_goods.h"

#include <QWidget>

using namespace tessel;

namespace {

// Takes one feature object through the four combinations of its two preconditions, switched in
// place between cases, and checks that what it offers and what its command does agree.
class RelatedGoodsFeatureTest : public FrameTest {};

TEST_F(RelatedGoodsFeatureTest, TheWindowIsOfferedOnlyWithTheDataCentreAndTheWindowPluggedIn)
{
    TesselApp app;
    StandInFeatureHost host(app);
    RelatedGoods feature(host);
    int shown = 0;
    QWidget parent;
    quonda::CDQuonda centre(&parent);
    const struct {
        bool plugged, centre, offered;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        // An empty std::function stands for the window not being plugged in; a set one only counts
        // its calls.
        app.showRelatedGoods = c.plugged ? std::function<void(TesselApp&)>([&](TesselApp&) { ++shown; }) : nullptr;
        host.quoteDriver = c.centre ? &centre : nullptr;
        shown = 0;
        EXPECT_EQ(feature.available(ID_RELATED_GOODS), c.offered) << c.plugged << c.centre;
        // Run even when not offered: the command must then do nothing by itself, so shown stays 0.
        feature.run(ID_RELATED_GOODS);
        EXPECT_EQ(shown, c.offered ? 1 : 0) << c.plugged << c.centre;
    }
}

} // namespace
