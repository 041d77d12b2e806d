// The quote windows' document as a feature, through a stand-in host over the light main window.
#include "child_fixture.h"
#include "stand_in_feature_host.h"

#include "tessel/child/quote_documents_feature.h"

#include <QMenu>

#include <utility>
#include <vector>

using namespace tessel;

TEST_F(ChildTest, TheDocumentFeatureOffersItsCommandsWhileTheDocumentLivesAndLooksFirstAtEveryCommand)
{
    StandInFeatureHost host(*app);
    QuoteDocumentsFeature feature(host, *docs);
    for (int id : feature.commands())
        EXPECT_EQ(feature.available(id), id != ID_LAYOUT_MENU) << id << ": the Layout button needs items in its menu";
    host.layoutMenu.addAction(QStringLiteral("Layout 1"));
    EXPECT_TRUE(feature.available(ID_LAYOUT_MENU));
    feature.run(ID_LAYOUT_MENU);
    EXPECT_EQ(host.dropped, (std::vector<std::pair<int, QMenu*>>{{ID_LAYOUT_MENU, &host.layoutMenu}}));

    // The document takes its own commands and leaves the others' to their owners.
    writeLayout(1);
    EXPECT_TRUE(feature.firstLook(ID_FILE_NEW));
    settle();
    EXPECT_NE(active(), nullptr);
    EXPECT_FALSE(feature.firstLook(ID_RADAR));

    delete docs;
    docs = nullptr;
    for (int id : feature.commands())
        EXPECT_FALSE(feature.available(id)) << id;
    EXPECT_FALSE(feature.firstLook(ID_FILE_NEW));
}
