// The watch-list feature through a stand-in host, with no data centre and no cloud-sync server:
// the editor is always offered and the screener waits for the data centre, the windows find the
// lists on the application only while the feature lives, the lists follow the quote login (the
// user's file, else the default one; saved under the user who leaves and emptied), the current
// group outlives the program, and the cloud sync's answers: a download not taken puts the upload
// off, a bad one empties the lists and tells the class tree, a failure is said.
#include "stand_in_feature_host.h"
#include "watch_list_files.h"

#include "basic/ktregistry.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/watch_lists.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace {

class WatchListsFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        platform::testing::ensureGuiApp();
        app.settings().link.soft = u"TESSEL";
        app.settings().link.comp = u"DEMO";
        for (const char* user : {"ann", "bob", "default"})
            QFile::remove(QStringLiteral("Quote/Config/%1.ucd").arg(user));
        KtRegistry(u"Tessel\\CloSyn\\").WriteByte(u"ann_AutoSyn", 0);
    }
    void TearDown() override { qunsetenv("TESSEL_UI_LANGUAGE"); }

    static void notice(WatchLists& lists, std::int32_t mainType, std::int32_t subType)
    {
        QuoteNoticeRecord r{mainType, subType, 0, 0};
        const platform::BusEvent event{platform::BUS_QUOTENOTICE, sizeof r, &r};
        lists.onBusEvent(0, event);
    }
    static void cloud(WatchLists& lists, std::uint16_t msg, std::int64_t data = 0)
    {
        CloudSynRecord r{msg, data, 0};
        const platform::BusEvent event{platform::BUS_CLOUDSYN, sizeof r, &r};
        lists.onBusEvent(0, event);
    }
    static std::u16string text(int number)
    {
        KtLangText texts;
        loadFrameMsgTexts(texts);
        return texts.GetText(number);
    }

    TesselApp app;
    StandInFeatureHost host{app};
};

TEST_F(WatchListsFeatureTest, TheEditorIsAlwaysOfferedTheScreenerWaitsForTheDataCentreAndTheListsLiveWithTheFeature)
{
    {
        WatchLists lists(host);
        EXPECT_EQ(app.watchHost, &lists);
        EXPECT_TRUE(lists.available(ID_USERCOM_EDIT));
        EXPECT_FALSE(lists.available(ID_SCREENER)) << "no data centre";
        lists.run(ID_SCREENER);
        EXPECT_EQ(lists.screener(), nullptr);
        lists.close();
        EXPECT_EQ(app.watchHost, nullptr) << "the frame went";
    }
    {
        WatchLists again(host);
        EXPECT_EQ(app.watchHost, &again);
    }
    EXPECT_EQ(app.watchHost, nullptr) << "a feature destroyed without close leaves the application too";
}

TEST_F(WatchListsFeatureTest, TheListsAreTheUsersFromTheLoginOnAndAreSavedUnderHimAndEmptiedWhenTheLinkGoes)
{
    writeWatchLists("", "ann", {{u"Tech", {watchCommodity(u"1101")}}});
    writeWatchLists("", "default", {{u"Default", {}}, {u"Second", {}}});
    WatchLists lists(host);
    const struct {
        std::u16string user;
        std::u16string firstGroup;
    } cases[] = {{u"ann", u"Tech"}, {u"bob", u"Default"}};
    for (const auto& c : cases) {
        host.user = c.user;
        notice(lists, 14, 25);
        const UserCom& com = lists.watchUserCom();
        EXPECT_EQ(lists.watchQuoteUser(), c.user);
        ASSERT_GT(com.GroupCount(), 2);
        EXPECT_EQ(com.GroupName(0), c.firstGroup);
        EXPECT_EQ(com.GroupName(com.GroupCount() - 1), text(MSG_POSITION)) << "the positions come last";
        notice(lists, 4097, 4);
        EXPECT_EQ(lists.watchUserCom().GroupCount(), 0) << "emptied until the next login";
        EXPECT_TRUE(lists.watchQuoteUser().empty());
    }

    host.user = u"ann";
    notice(lists, 14, 25);
    const quonda::SymBaseW added = watchCommodity(u"1102");
    lists.watchUserCom().AddSymbol(&added, 0, true);
    notice(lists, 4097, 4);
    UserCom saved;
    ASSERT_TRUE(saved.LoadFile(u"Quote/Config/ann.ucd"));
    EXPECT_EQ(saved.Symbols(0).size(), 2u) << "saved under the user who left";
    EXPECT_FALSE(QFile::exists(QStringLiteral("Quote/Config/bob.ucd"))) << "unchanged lists are not written";
}

TEST_F(WatchListsFeatureTest, TheCurrentGroupIsKeptWhenTheFrameClosesAndReadWhenTheNextOneIsBuilt)
{
    {
        WatchLists lists(host);
        lists.setWatchUserComIndex(2);
        lists.save();
    }
    WatchLists next(host);
    EXPECT_EQ(next.watchUserComIndex(), 2);
    next.setWatchUserComIndex(-1);
    next.save();
}

TEST_F(WatchListsFeatureTest, ADownloadNotTakenPutsTheUploadOffABadOneEmptiesTheListsShownAndAFailureIsSaid)
{
    writeWatchLists("", "ann", {{u"Tech", {watchCommodity(u"1101")}}});
    WatchLists lists(host);
    std::vector<bool> replaced;
    lists.setListsReplaced([&replaced](bool groupsChanged) { replaced.push_back(groupsChanged); });
    host.user = u"ann";
    notice(lists, 14, 25);

    cloud(lists, 11, 0);   // the server's copy is not to be applied
    cloud(lists, 3);
    EXPECT_TRUE(lists.uploadWaiting()) << "the user's own lists go up a little later";
    EXPECT_TRUE(replaced.empty());
    EXPECT_EQ(lists.watchUserCom().GroupName(0), u"Tech");

    cloud(lists, 11, 1);   // to be applied, but nothing usable arrived
    cloud(lists, 3);
    EXPECT_EQ(replaced, std::vector<bool>{false}) << "shown anew, the tree's groups left as they were";
    EXPECT_NE(lists.watchUserCom().GroupName(0), u"Tech") << "the lists start afresh";
    EXPECT_TRUE(lists.watchUserCom().Symbols(0).empty());
    UserCom kept;
    ASSERT_TRUE(kept.LoadFile(u"Quote/Config/ann.ucd"));
    EXPECT_EQ(kept.GroupName(0), u"Tech") << "the portfolio file stays as it was";

    cloud(lists, 27);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, text(29));
    EXPECT_EQ(host.boxes[0].type, unsigned(platform::MB_OK | platform::MB_ICONERROR));
    EXPECT_FALSE(lists.syncBusy());
}

} // namespace
