// The distinct quote and intensity views inside a real main frame logged in to the demo quote
// server: the commodity and the class they follow, what they keep per position, the double-click
// order and the class choice.
#include "quote_view_test.h"
#include "bus_recorder.h"
#include "recording_com_order.h"

#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/auxobjects/auxobject.h"
#include "quonda/quondactrl.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/intensity_view.h"
#include "tessel/views/register_views.h"
#include "universe.h"

#include <QCoreApplication>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tessel;

namespace {

// A small market: a class of a few dozen members.
constexpr int kStocks2 = 40;
constexpr std::uint32_t kSeed2 = 19;

} // namespace

class QuoteBoardViewsTest : public QuoteViewTest {
protected:
    QuoteBoardViewsTest() : QuoteViewTest(kStocks2, kSeed2) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        frame->resize(1280, 900);
        frame->show();
        ASSERT_TRUE(pump([this] { return member(0, true) != 0; }));
    }

    // The handle of the n-th listed (or over-the-counter) stock of the demo market.
    std::int64_t member(int n, bool listed)
    {
        for (const quotesim::USymbol& u : market.symbols()) {
            if (u.kind != quotesim::SymbolKind::Stock || u.deleted || u.exch != 1 || (u.sexc == 4) == listed)
                continue;
            if (n-- == 0)
                return handleOf(u);
        }
        return 0;
    }
    // The members of the index set the view shows, listed ("TWTIDX|") or over the counter
    // ("TWOIDX|"): the board's stocks (the second board's gold is no index member).
    int memberCount(bool listed)
    {
        for (const quotesim::UGroup& g : market.groups())
            if (g.sset == (listed ? "TWTIDX|" : "TWOIDX|") && g.grpid != -1)
                return static_cast<int>(g.members.size());
        return 0;
    }
    static plotrix::CPlotrixCtrl& control(ChartView* view)
    {
        return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control());
    }
};

TEST_F(QuoteBoardViewsTest, TheDistinctViewFollowsItsOwnWindowsCommodityAndKeepsItPerPosition)
{
    auto* view = open<DisTinctQuoteView>();
    plotrix::DistinctQuoteEngine& board = *control(view).distinctQuote();
    const std::int64_t first = member(0, true), second = member(1, true);
    sendSymbol(first, frame->busWindow());
    EXPECT_EQ(view->commodity(), first);
    ASSERT_NE(board.registration, 0);
    EXPECT_FALSE(board.futures()) << "a stock shows the securities layout";
    platform::Wnd other;
    sendSymbol(second, other.handle());
    EXPECT_EQ(view->commodity(), first) << "another window's commodity is not followed";

    // A zoom-out record zooms only; the board's type and the commodity come back next time.
    const std::int32_t height = board.fonts()[0].lfHeight;
    platform::BusEvent zoom{platform::BUS_ZOOMOUT, 0, nullptr};
    app->sendBusEvent(&zoom, 0, nullptr);
    EXPECT_EQ(board.fonts()[0].lfHeight, height - 1);
    view->aux()->put(4, platform::Variant(std::uint16_t(7)));
    sim.command("quotes start");
    ASSERT_TRUE(pump([&] { return std::isfinite(board.item(48).value.price) && board.item(48).value.price > 0; }));
    advance(200);
    view->grab().toImage().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/distinct_view.png");
    delete view;

    auto* again = open<DisTinctQuoteView>();
    EXPECT_EQ(again->commodity(), first);
    EXPECT_EQ(again->aux()->get(4).toInt64(), 7);
    EXPECT_EQ(control(again).distinctQuote()->fonts()[0].lfHeight, height - 1) << "the skin per position";
    delete again;
}

TEST_F(QuoteBoardViewsTest, ADoubleClickOnTheBookOrdersWithTheBookSide)
{
    RecordingComOrder order;
    ViewContext context = docs->viewContext();
    context.comOrder = &order;
    auto* view = open<DisTinctQuoteView>(context);
    const std::int64_t h = member(0, true);
    const struct {
        std::uint16_t field;
        double price;
        std::uint32_t side; // 0: no order
    } cases[] = {{256, 10.5, 2}, {306, 10.5, 2}, {266, 10.6, 1}, {308, 10.6, 1}, {4, 10.5, 0}, {256, std::nan(""), 0}};
    for (const auto& c : cases) {
        order.calls.clear();
        const std::vector<platform::Variant> args{platform::Variant(h), platform::Variant(c.price), platform::Variant(c.field)};
        view->chart()->events().invokeEvent(3, args);
        if (c.side == 0) {
            EXPECT_TRUE(order.calls.empty()) << c.field;
            continue;
        }
        ASSERT_EQ(order.calls.size(), 1u) << c.field;
        EXPECT_EQ(order.calls[0].hInfo, h);
        EXPECT_EQ(order.calls[0].price, c.price);
        EXPECT_EQ(order.calls[0].side, app->settings().fieldBs[c.field == 256 || c.field == 306 ? 7 : 8].side);
    }
    delete view;
}

TEST_F(QuoteBoardViewsTest, TheIntensityViewStreamsTheMembersOfTheChosenClass)
{
    auto* view = open<Intensity>();
    EXPECT_EQ(view->className(), u"TWTIDX");
    ASSERT_NE(view->currentClass(), 0);
    plotrix::IntensityEngine& bars = *control(view).intensity();
    ASSERT_TRUE(pump([&] { return bars.count() == memberCount(true); })) << bars.count();
    EXPECT_TRUE(view->radio(ID_INTENSITY_LISTED)->isChecked());

    // A notice about another class record is ignored; the current one's fills the panel again.
    advance(300);
    std::vector<std::int64_t> one = {member(0, true)};
    view->aux()->call(2, {platform::Variant(plotrix::addressOf(one.data())), platform::Variant(std::int32_t(1))});
    ASSERT_EQ(bars.count(), 1);
    sendNotice(12, 14, view->currentClass() + 8);
    EXPECT_EQ(bars.count(), 1);
    sendNotice(12, 14, view->currentClass());
    EXPECT_EQ(bars.count(), memberCount(true));
    // The class records reloaded, or the login taken again: the request is renewed.
    for (const auto& [main, sub] : {std::pair{9, 14}, std::pair{14, 25}}) {
        view->aux()->call(2, {platform::Variant(plotrix::addressOf(one.data())), platform::Variant(std::int32_t(1))});
        advance(200);
        sendNotice(main, sub, 0);
        EXPECT_TRUE(pump([&] { return bars.count() == memberCount(true); })) << main << "/" << sub;
        advance(200);
    }

    sim.command("quotes start");
    ASSERT_TRUE(pump([&] {
        for (int i = 0; i < bars.count(); ++i)
            if (std::isfinite(bars.value(i)) && bars.value(i) != 0)
                return true;
        return false;
    }));
    advance(300);
    view->grab().toImage().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/intensity_view.png");

    view->radio(ID_INTENSITY_OTC)->click();
    EXPECT_EQ(view->className(), u"TWOIDX");
    ASSERT_TRUE(pump([&] { return bars.count() == memberCount(false); })) << bars.count();
    QMenu* menu = view->PrepareContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->data().toInt() == ID_INTENSITY_OTC || a->data().toInt() == ID_INTENSITY_LISTED) {
            EXPECT_EQ(a->isChecked(), a->data().toInt() == ID_INTENSITY_OTC);
        }
    }
    delete view;

    auto* again = open<Intensity>();
    EXPECT_EQ(again->className(), u"TWOIDX") << "the saved class set name";
    EXPECT_TRUE(again->radio(ID_INTENSITY_OTC)->isChecked());
    EXPECT_FALSE(again->radio(ID_INTENSITY_LISTED)->isChecked());
    delete again;
}

// The class answer comes again and again at start-up (the kept answer and the server's, each
// reload of the class records, the login taken again): each member is registered with the server
// once and none is closed while the view shows it.
TEST_F(QuoteBoardViewsTest, TheIntensityViewRegistersEachMemberOnceWhateverRenewsItsClass)
{
    auto* dataCentre = dynamic_cast<quonda::CQuondaCtrl*>(frame->quote() ? frame->quote()->control() : nullptr);
    ASSERT_NE(dataCentre, nullptr);
    const quotes::QuoteRegistry& registry = dataCentre->quoteRegistry();
    const qsizetype mark = sim.currentLines().size();
    auto* view = open<Intensity>();
    plotrix::IntensityEngine& bars = *control(view).intensity();
    ASSERT_TRUE(pump([&] { return bars.count() == memberCount(true); })) << bars.count();
    // The frames of the members only: the frame's other windows register quotes of their own as
    // their answers come (the option bar's chain), on a loaded machine while the notices go.
    const auto memberFrames = [&] {
        int sent = 0;
        for (const quotesim::UGroup& g : market.groups())
            if (g.sset == "TWTIDX|" && g.grpid != -1)
                for (int member : g.members)
                    sent += registry.FramesSentOf(1, market.symbols()[member].code.toStdString());
        return sent;
    };
    const int sent = memberFrames();
    // The notices of the view's class, the server's answers among them.
    BusRecorder notices;
    int classNotices = 0;
    notices.onRecord = [&](const platform::BusEvent& e) {
        const auto* n = platform::busRecord<platform::QuoteNoticeRecord>(e);
        if (e.Type == platform::BUS_QUOTENOTICE && n && n->MainType == 12 && n->SubType == 14 && n->ObjHandle == view->currentClass())
            ++classNotices;
    };
    app->addHWnd(notices.handle());
    for (const auto& [main, sub] : {std::pair{12, 14}, std::pair{9, 14}, std::pair{14, 25}, std::pair{12, 14}}) {
        sendNotice(main, sub, main == 12 ? view->currentClass() : 0);
        if (main != 12) {
            // The class is asked for anew: the server's answer comes back as a notice of the class.
            const int before = classNotices;
            EXPECT_TRUE(pump([&] { return classNotices > before; })) << main << "/" << sub << ": the class's answer";
        }
        advance(200);
        EXPECT_EQ(memberFrames(), sent) << main << "/" << sub << ": no member closed and registered again";
    }
    app->delHWnd(notices.handle());
    EXPECT_EQ(bars.count(), memberCount(true));

    // An over-the-counter stock registered last marks the end of what the server was sent.
    const auto& symbols = market.symbols();
    const auto probe = std::find_if(symbols.begin(), symbols.end(), [](const quotesim::USymbol& u) {
        return u.kind == quotesim::SymbolKind::Stock && !u.deleted && u.exch == 1 && u.sexc == 4;
    });
    ASSERT_NE(probe, symbols.end());
    ASSERT_NE(frame->quote()->RegSymbol2(handleOf(*probe), 0), 0);
    const QByteArray probeLine = "quotes registered 1 " + probe->code + " 0";
    ASSERT_TRUE(pump([&] { return sim.currentLines().contains(probeLine); }));
    std::map<QByteArray, int> registered;
    int closed = 0;
    const QList<QByteArray> lines = sim.currentLines();
    for (qsizetype i = mark; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        if (lines[i].startsWith("quotes registered 1 ") && words.size() == 5)
            ++registered[words[3]];
        closed += lines[i].startsWith("quotes closed 1 ") ? 1 : 0;
    }
    for (const quotesim::USymbol& u : symbols) {
        if (u.kind == quotesim::SymbolKind::Stock && !u.deleted && u.exch == 1 && u.sexc != 4) {
            EXPECT_EQ(registered[u.code], 1) << u.code.constData();
        }
    }
    EXPECT_EQ(closed, 0);
    delete view;
}

TEST_F(QuoteBoardViewsTest, ASetWithoutAGroupRegistersNothingAndKeepsTheList)
{
    auto* view = open<Intensity>();
    const std::int64_t before = view->currentClass();
    view->ApplyClass(u"NOSUCHSET");
    EXPECT_EQ(view->currentClass(), before);
    EXPECT_EQ(view->className(), u"NOSUCHSET");
    view->ApplyClass(u"");
    EXPECT_EQ(view->className(), u"NOSUCHSET") << "an empty name changes nothing";
    delete view;
}
