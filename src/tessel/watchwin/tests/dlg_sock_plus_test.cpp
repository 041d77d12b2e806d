// The screener in the real frame against the demo server's screens: the class headings in seq
// order, the screens offered, the two results, the group and the screener record sent on
// start, no common commodity, a catalogue change and the requests closed when screens change.
#include "watch_fixture.h"

#include "bus_recorder.h"
#include "basic/tests/caption_check.h"
#include "platform/bus_record.h"
#include "platform/quote_notice_record.h"
#include "rankingserver.h"
#include "tessel/classtree/class_node.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchwin/dlg_sock_plus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>


using namespace tessel;
using namespace Qt::StringLiterals;
using Side = Dlg_SockPlus::Side;

namespace {

// Fixture that opens the screener through the frame's own command and drives it by combo
// positions. Positions count places, not ids: heading 2 is the third class shown, ctype 5, because
// the headings run 1, 3, 5.
class SockPlusTest : public WatchWinTest {
protected:
    Dlg_SockPlus* open()
    {
        // The catalogue must be in before the command runs, since callers read the headings
        // straight after this returns, without pumping again. A failed start or a catalogue that
        // never comes gives null, so each test asserts the pointer first.
        if (!startWith({{u"Tech", {}}}) || !pump([this] { return watchLists()->watchTopReqKeys().GetCount() > 0; }))
            return nullptr;
        frame->OnCommand(ID_SCREENER);
        return dynamic_cast<Dlg_SockPlus*>(watchLists()->screener());
    }
    static QStringList texts(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Chooses a class and a screen on one side as the user does, by their places in the combos.
    static void choose(Dlg_SockPlus* dlg, Side side, int heading, int screen)
    {
        // Setting an index from code does not emit the activated signal of a user's pick, so the
        // handlers are called by hand. The class goes first, because the screen position counts
        // within the list of the chosen class.
        dlg->classCombo(side)->setCurrentIndex(heading);
        dlg->OnClassChange(side);
        dlg->screenCombo(side)->setCurrentIndex(screen);
        dlg->OnKeySelChange(side);
    }
    // The catalogue field of a screen combo's entry.
    std::u16string field(const QComboBox* screens, int entry, const char16_t* name)
    {
        // The entry's item data is its key into the catalogue, so a field is found by that number
        // and not by the translated text on show.
        return watchLists()->watchTopReqKeys().Field(screens->itemData(entry).toInt(), name);
    }
};

// Picks two screens, waits for both results and presses Start twice: the first run checks which
// records go out and in what order, the second reads what they carry.
TEST_F(SockPlusTest, StartSendsTheCommoditiesOfBothScreensToTheOwnersLists)
{
    Dlg_SockPlus* dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Stock Picks")) << "an English interface, an English title";
    // Headings by seq (classes 1, 3, 5), though the screens' class comes first in the answer.
    for (Side side : {Dlg_SockPlus::kLeft, Dlg_SockPlus::kRight}) {
        QList<int> ctypes;
        for (int i = 0; i < dlg->classCombo(side)->count(); ++i)
            ctypes << dlg->classCombo(side)->itemData(i).toInt();
        EXPECT_EQ(ctypes, QList<int>({1, 3, 5}));
        EXPECT_EQ(texts(dlg->classCombo(side)), QStringList({"Change Rankings", "Trading Rankings", "Stock Screens"}))
            << "the server's Chinese headings in English";
        EXPECT_EQ(dlg->screenCombo(side)->currentIndex(), -1) << "no screen chosen";
    }
    EXPECT_FALSE(dlg->startButton()->isEnabled());
    // The screen not offered (enable 0) and the class not shown (ctype 2) are in no combo.
    int screens = 0;
    // The inner loop counts screens across all three classes. The last class holds two, so the
    // total of 8 leaves six for the other two together.
    for (int c = 0; c < 3; ++c) {
        dlg->classCombo(Dlg_SockPlus::kRight)->setCurrentIndex(c);
        dlg->OnClassChange(Dlg_SockPlus::kRight);
        QComboBox* combo = dlg->screenCombo(Dlg_SockPlus::kRight);
        for (int i = 0; i < combo->count(); ++i, ++screens) {
            EXPECT_NE(field(combo, i, u"cid"), u"503");
            EXPECT_NE(field(combo, i, u"ctype"), u"2");
        }
        if (c == 2) {
            ASSERT_EQ(combo->count(), 2);
            EXPECT_EQ(field(combo, 0, u"cid"), u"501");
            EXPECT_EQ(field(combo, 1, u"cid"), u"502");
            EXPECT_EQ(texts(combo), QStringList({"Inst. Buying", "Up on Volume"}));
        }
    }
    EXPECT_EQ(screens, 8);

    // Positions 0 and 1 under heading 2 are the screens with cid 501 and 502 found above.
    choose(dlg, Dlg_SockPlus::kLeft, 2, 0);
    choose(dlg, Dlg_SockPlus::kRight, 2, 1);
    // The ids must differ because each side has its own request open at the same time; seven
    // digits means 1000000 to 9999999.
    const std::uint32_t left = dlg->requestId(Dlg_SockPlus::kLeft), right = dlg->requestId(Dlg_SockPlus::kRight);
    EXPECT_NE(left, right);
    EXPECT_EQ(QString::number(left).size(), 7);
    EXPECT_EQ(QString::number(right).size(), 7);
    // Both lists must be full before the common rows are worked out, or the intersection would
    // come from partial results.
    ASSERT_TRUE(pump([dlg] {
        return dlg->resultList(Dlg_SockPlus::kLeft)->topLevelItemCount() == quotesim::RankingServer::kListSize &&
               dlg->resultList(Dlg_SockPlus::kRight)->topLevelItemCount() == quotesim::RankingServer::kListSize;
    }));
    EXPECT_TRUE(dlg->startButton()->isEnabled());
    EXPECT_EQ(captioncheck::cutChoices(*dlg), std::vector<std::string>{}) << "the English names show whole";
    WatchWinTest::shoot(dlg, "screener_en.png");

    const std::vector<std::int64_t> common =
        CommonCommodities(dlg->rows(Dlg_SockPlus::kLeft), dlg->rows(Dlg_SockPlus::kRight));
    // The expected rows come from the same function the code offers, so their number is checked
    // against the server's own constant as an independent measure.
    ASSERT_EQ(common.size(), std::size_t(quotesim::RankingServer::kSharedScreenSymbols));
    BusRecorder bus;
    // The recorder is on the bus just for the length of OnStart, which keeps other traffic out of
    // the count of two.
    app->addHWnd(bus.handle());
    // A valid index is set first, so the -1 read afterwards can only come from the start.
    watchLists()->setWatchUserComIndex(0);
    dlg->OnStart();
    app->delHWnd(bus.handle());
    EXPECT_EQ(watchLists()->watchUserComIndex(), -1) << "no watch list is shown";
    ASSERT_EQ(bus.seen.size(), 2u);
    EXPECT_EQ(bus.seen[0].event.Type, platform::BUS_GROUP);
    EXPECT_EQ(bus.seen[0].wParam, static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow())))
        << "the owner's lists take it";
    EXPECT_EQ(bus.seen[1].event.Type, platform::BUS_SCREENER);
    EXPECT_EQ(bus.seen[1].wParam, static_cast<platform::WPARAM>(platform::handleToInt(dlg->busWindow())));
    // "Stock Picks" is 11 units of 2 bytes, 22 in all; a terminating null would make it 24.
    EXPECT_EQ(bus.seen[1].event.Size, 22) << "the bytes of its eleven UTF-16 units";

    // What a receiver reads during the send: the group kind and the common commodities.
    std::vector<std::int64_t> received;
    std::uint8_t kind = 0;
    std::u16string name;
    // The values are copied into locals while the record is being delivered, so the checks after
    // the send do not depend on the record's lifetime.
    bus.onRecord = [&](const platform::BusEvent& e) {
        if (e.Type == platform::BUS_GROUP) {
            const auto* group = platform::busRecord<_CLASSTREE>(e);
            // A fatal assertion leaves just this lambda, not the test; the received list then
            // stays empty and the comparison below reports it.
            ASSERT_TRUE(group);
            kind = group->kind;
            received = group->handles;
        } else if (e.Type == platform::BUS_SCREENER) {
            name = platform::busText(e);
        }
    };
    app->addHWnd(bus.handle());
    dlg->OnStart();
    app->delHWnd(bus.handle());
    EXPECT_EQ(kind, kRanking);
    EXPECT_EQ(received, common);
    EXPECT_EQ(name, u"Stock Picks") << "the list's title in the interface's language";
}

// Covers a start refused for want of common rows, then the closing of a replaced request, then a
// catalogue notice that resets both sides.
TEST_F(SockPlusTest, NoCommonCommodityWarnsAndSendsNothingAndACatalogueChangeEmptiesTheResults)
{
    Dlg_SockPlus* dlg = open();
    ASSERT_NE(dlg, nullptr);
    choose(dlg, Dlg_SockPlus::kLeft, 2, 0);
    choose(dlg, Dlg_SockPlus::kRight, 0, 0);
    ASSERT_TRUE(pump([dlg] { return dlg->startButton()->isEnabled(); }));
    // Confirms that this pair of screens really shares nothing, so the empty bus below has the
    // intended cause.
    ASSERT_TRUE(CommonCommodities(dlg->rows(Dlg_SockPlus::kLeft), dlg->rows(Dlg_SockPlus::kRight)).empty());
    BusRecorder bus;
    app->addHWnd(bus.handle());
    dlg->OnStart();
    app->delHWnd(bus.handle());
    EXPECT_TRUE(bus.seen.empty());
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"No commodity meets both screens");
    // The mask keeps the icon bits of the message box type and drops the button bits below them,
    // so the check holds whichever buttons are shown.
    EXPECT_EQ(boxes.calls().back().type & 0xF0u, platform::MB_ICONWARNING);

    // Replacing a screen closes its request first (the server hears reg=0 for the old id).
    const std::uint32_t old = dlg->requestId(Dlg_SockPlus::kLeft);
    choose(dlg, Dlg_SockPlus::kLeft, 2, 1);
    EXPECT_NE(dlg->requestId(Dlg_SockPlus::kLeft), old);
    // The trailing comma ends the number, so the id cannot match as the start of a longer one.
    const QByteArray hid = "hid=" + QByteArray::number(old) + ",";
    // The request travels to the server asynchronously, so its log is polled. The text after the
    // eight characters of "ranking " is hex, and the id and reg=0 must stand in the same line.
    EXPECT_TRUE(pump([&] {
        for (const QByteArray& line : sim.currentLines())
            if (line.startsWith("ranking ") && QByteArray::fromHex(line.mid(8)).contains(hid) &&
                QByteArray::fromHex(line.mid(8)).contains("reg=0"))
                return true;
        return false;
    }));

    // The catalogue changed: both result lists empty, no screen chosen.
    platform::QuoteNoticeRecord notice{9, 13, 0, 0};
    // The event points at the local notice, which therefore has to outlive the send. The results
    // are checked without pumping, so delivery must finish before the call returns.
    platform::BusEvent event{platform::BUS_QUOTENOTICE, sizeof notice, &notice};
    app->sendBusEvent(&event, 0, nullptr);
    for (Side side : {Dlg_SockPlus::kLeft, Dlg_SockPlus::kRight}) {
        EXPECT_EQ(dlg->resultList(side)->topLevelItemCount(), 0);
        EXPECT_EQ(dlg->screenCombo(side)->currentIndex(), -1);
    }
    EXPECT_FALSE(dlg->startButton()->isEnabled());
}

// The frame makes the screener once and keeps it: each time it opens it reads the interface's
// language of that moment, not the one it was made in.
TEST_F(SockPlusTest, TheKeptScreenerOpensInTheInterfacesLanguageOfTheMoment)
{
    Dlg_SockPlus* dlg = open();
    ASSERT_NE(dlg, nullptr);
    // A class and screen are chosen once, before the loop, so each reopening must keep the choice
    // and show it in the new language.
    choose(dlg, Dlg_SockPlus::kLeft, 0, 0);
    const struct {
        const char* language;
        QString title, side, start, cancel, code, heading, screen;
    } cases[] = {
        {"2052", u"指定选股"_s, u"热门选股1"_s, u"开始选股"_s, u"取消"_s, u"代码"_s, u"涨跌排行"_s, u"涨幅前二十"_s},
        {"1028", u"指定選股"_s, u"熱門選股1"_s, u"開始選股"_s, u"取消"_s, u"代碼"_s, u"漲跌排行"_s, u"漲幅前二十"_s},
        {"1033", u"Stock Picks"_s, u"Popular Picks 1"_s, u"Start"_s, u"Cancel"_s, u"Code"_s, u"Change Rankings"_s,
         u"Top 20 Gainers"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        dlg->hide();
        qputenv("TESSEL_UI_LANGUAGE", c.language);
        frame->OnCommand(ID_SCREENER);
        ASSERT_EQ(watchLists()->screener(), dlg) << "the same window";
        EXPECT_EQ(dlg->windowTitle(), c.title);
        // Without a name findChild gives the first group box it meets, the one whose title ends in
        // 1.
        EXPECT_EQ(dlg->findChild<QGroupBox*>()->title(), c.side);
        EXPECT_EQ(dlg->startButton()->text(), c.start);
        EXPECT_EQ(dlg->findChild<QPushButton*>(u"2"_s)->text(), c.cancel);
        EXPECT_EQ(dlg->resultList(Dlg_SockPlus::kRight)->headerItem()->text(0), c.code);
        EXPECT_EQ(dlg->classCombo(Dlg_SockPlus::kLeft)->currentText(), c.heading);
        EXPECT_EQ(dlg->screenCombo(Dlg_SockPlus::kLeft)->currentText(), c.screen);
        WatchWinTest::shoot(dlg, QStringLiteral("screener_%1.png").arg(c.language));
    }
    // The variable belongs to the whole process, so the fixture's language is put back for the
    // tests that follow.
    qputenv("TESSEL_UI_LANGUAGE", language());
}

TEST(CommonCommodities, KeepTheLeftOrderAndTakeEachOnce)
{
    // In the first case 5 and 3 are missing on the right and drop out, and 9 stays before 1
    // although the right side has them the other way round. In the third the repeated 4 is taken
    // once, giving 4, 2. An empty side gives an empty result.
    const struct {
        std::vector<std::int64_t> left, right, common;
    } cases[] = {{{5, 3, 9, 1}, {1, 9, 7}, {9, 1}},
                 {{1, 2}, {3, 4}, {}},
                 {{4, 4, 2}, {2, 4}, {4, 2}},
                 {{}, {1}, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(CommonCommodities(c.left, c.right), c.common);
}

} // namespace
