// The watch-list windows of a Chinese interface in the real frame: captions, headings and
// names in the user's script, photographed for a look at the glyphs and the layout.
#include "watch_fixture.h"

#include "rankingserver.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchwin/add_user_com.h"
#include "tessel/watchwin/dlg_sock_plus.h"
#include "tessel/watchwin/dlg_user_com.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace tessel;

namespace {

// The parameter is the interface language as a Windows language number in text: 2052 is simplified
// Chinese, 1028 traditional. The whole test runs once for each, and traditional() picks the
// expected texts.
class ChineseWindowsTest : public WatchWinTest, public ::testing::WithParamInterface<const char*> {
protected:
    QByteArray language() const override { return GetParam(); }
    bool traditional() const { return language() == "1028"; }
};

TEST_P(ChineseWindowsTest, TheEditorAndTheScreenerSpeakTheUsersScript)
{
    // The group name is user data, not an interface text, so it is given in the matching script
    // and must come back unchanged in the editor's group box.
    ASSERT_TRUE(startWith({{traditional() ? u"電子" : u"电子", codes(1101, 4)}}));
    // The keys arrive some time after the start, so the test waits for them before it opens the
    // windows.
    ASSERT_TRUE(pump([this] { return watchLists()->watchTopReqKeys().GetCount() > 0; }));
    // Keeps the pictures of the two runs apart, for example "screener_2052.png".
    const QString suffix = "_" + QString::fromLatin1(language()) + ".png";

    Dlg_UserCom editor(*app, frame);
    editor.show();
    EXPECT_EQ(editor.windowTitle(), traditional() ? QStringLiteral("自選設定") : QStringLiteral("自选设定"));
    EXPECT_EQ(editor.commodityList()->headerItem()->text(0), traditional() ? QStringLiteral("代碼") : QStringLiteral("代码"));
    editor.searchEdit()->setText("120");
    ASSERT_GT(editor.commodityList()->topLevelItemCount(), 0);
    EXPECT_EQ(editor.groupCombo()->itemText(0), traditional() ? QStringLiteral("電子") : QStringLiteral("电子"));
    WatchWinTest::shoot(&editor, "watch_list_editor" + suffix);
    editor.close();

    frame->OnCommand(ID_SCREENER);
    auto* screener = dynamic_cast<Dlg_SockPlus*>(watchLists()->screener());
    ASSERT_NE(screener, nullptr);
    EXPECT_EQ(screener->windowTitle(), traditional() ? QStringLiteral("指定選股") : QStringLiteral("指定选股"));
    // Both sides take the same class but different screens, 0 and 1. Each handler is called by
    // hand once its box is set, class before screen.
    for (const auto& [side, screen] : {std::pair{Dlg_SockPlus::kLeft, 0}, std::pair{Dlg_SockPlus::kRight, 1}}) {
        screener->classCombo(side)->setCurrentIndex(2);
        screener->OnClassChange(side);
        screener->screenCombo(side)->setCurrentIndex(screen);
        screener->OnKeySelChange(side);
    }
    // The rankings come from the server one by one; waiting until both lists are full keeps a
    // half-filled screener out of the picture.
    ASSERT_TRUE(pump([screener] {
        return screener->resultList(Dlg_SockPlus::kLeft)->topLevelItemCount() == quotesim::RankingServer::kListSize &&
               screener->resultList(Dlg_SockPlus::kRight)->topLevelItemCount() == quotesim::RankingServer::kListSize;
    }));
    WatchWinTest::shoot(screener, "screener" + suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, ChineseWindowsTest, ::testing::Values("2052", "1028"));

} // namespace
