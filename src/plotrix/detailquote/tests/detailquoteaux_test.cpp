// The detail quote inside a chart control, driven through its Aux object against a small data
// centre: registrations made and closed, updates that repaint only changed cells, clicks on
// prices, paging events, the market board's registrations, run data and skins.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/detailquote/detailquoteaux.h"

#include "plotrix/common/address.h"
#include "plotrix/common/tests/scratch_files.h"
#include "plotrix/detailquote/tests/fake_market.h"
#include "plotrix/panes/tests/chart_fixture.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/paint_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using detailtest::market;
using detailtest::tick;
using platform::Variant;

namespace {

// Joins a real control and a real Aux object to a fake data centre. What the panel registers and
// closes ends up in `data`, what the data centre answers is set there, and the control's events
// are collected in `checks` and `commands`.
class DetailAux : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        detailtest::registerFakes();
        // The fake data centre works on the market this pointer names, so it is set before the
        // control or the Aux object can ask for anything.
        market = &data;
        ctrl = std::make_unique<CPlotrixCtrl>();
        ctrl->resize(360, 330);
        // Gives the control its detail quote engine, which engine() dereferences.
        ctrl->SetAppType(CPlotrixCtrl::kDetailQuote);
        ctrl->SetQuoteOcxHandle(dataCentre.address());
        // Single and double clicks share one list, told apart by the last field, so a test can
        // check their order as well as their contents.
        events.on(plotrixctrl::event::kItemCheck, [this](platform::Args a) {
            checks.push_back({a[0].toInt64(), a[1].toDouble(), int(a[2].toInt64()), false});
        });
        events.on(plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
            checks.push_back({a[0].toInt64(), a[1].toDouble(), int(a[2].toInt64()), true});
        });
        events.on(plotrixctrl::event::kOnCommand, [this](platform::Args a) {
            commands.push_back({int(a[1].toInt64()), a[2].toInt64()});
        });
        ctrl->advise(&events);
        // Comes last because it attaches through the handle of a control that is already set up.
        aux = std::make_unique<CDetailQuoteAux>();
        aux->put(plotrix::detailquoteaux::kOcxHandle, Variant(ctrl->GetHandle()));
    }
    // The order matters: the probe and the Aux object both refer to the control and go first, and
    // the market pointer is cleared only when nothing is left that could still close a
    // registration.
    void TearDown() override
    {
        probe.reset();
        aux.reset();
        ctrl.reset();
        market = nullptr;
    }
    DetailQuoteEngine& engine() { return *ctrl->detailQuote(); }
    // The Aux object receives an address, so the handle sits in a member that outlives the call.
    void name(int64_t hInfo)
    {
        symbols[0] = hInfo;
        aux->SetSymList(addressOf(symbols), 1);
    }
    // The book and statistics of a registration.
    void quote(int64_t reg)
    {
        // Keyed by field: 5 is the reference, 256 and 266 the best bid and ask, 261 and 271 their
        // sizes. Call it before name(), because the panel reads the values while registering. The
        // fake numbers its registrations from 101.
        data.values[reg] = {{5, 50.0}, {4, 49.5}, {43, 55.0}, {44, 45.0}, {256, 49.4}, {261, 120}, {266, 49.6}, {271, 80}};
    }
    // Settling gets the first paints out of the way, so that a later flush shows just what one
    // update repainted.
    void show()
    {
        ctrl->show();
        probe = std::make_unique<platform::testing::PaintProbe>(ctrl.get());
        probe->settle();
    }
    // Delivered straight to the control before the call returns. No release is sent, since the
    // panel reports on the press.
    void click(QPoint at, QEvent::Type type = QEvent::MouseButtonPress)
    {
        QMouseEvent e(type, QPointF(at), ctrl->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ctrl.get(), &e);
    }
    struct Check {
        int64_t hInfo;
        double price;
        // Holds the decimals after a single click but the field number after a double click.
        int symId;
        bool dbl;
    };
    struct Command {
        // 1 reports the page count and 0 the current page; `data` holds the number.
        int sType;
        int64_t data;
    };

    detailtest::Market data;
    detailtest::FakeDataCentre dataCentre;
    std::unique_ptr<CPlotrixCtrl> ctrl;
    std::unique_ptr<CDetailQuoteAux> aux;
    platform::EventSinkMap events;
    std::unique_ptr<platform::testing::PaintProbe> probe;
    std::vector<Check> checks;
    std::vector<Command> commands;
    int64_t symbols[1] = {0};
};

} // namespace

// Registration 101 is replaced by 102 and then still receives an update. The panel must go by the
// registration number, since the data centre can deliver an update for one already closed.
TEST_F(DetailAux, ASymbolIsRegisteredWholeAndLateUpdatesOfTheOldOneChangeNothing)
{
    quote(101);
    name(7);
    ASSERT_EQ(data.registered.size(), 1u);
    // 0xFFFF asks for the whole quote; the market board registers with 0 instead.
    EXPECT_EQ(data.registered[0], std::make_pair(int64_t(101), 0xFFFF));
    EXPECT_EQ(engine().symbol, u"2330");
    EXPECT_DOUBLE_EQ(engine().cells[12].value.price, 49.4);
    EXPECT_EQ(engine().cells[17].value.integer, 120);
    EXPECT_DOUBLE_EQ(engine().reference, 50.0);

    data.code = u"1101";
    quote(102);
    symbols[0] = 8;
    // The new handle is registered although the count is 0. Only the symbol text stays behind: the
    // data centre now answers 1101.
    aux->SetSymList(addressOf(symbols), 0);
    EXPECT_EQ(data.closed, (std::vector<std::pair<int64_t, int>>{{101, 0xFFFF}})) << "the previous registration closes";
    EXPECT_EQ(engine().regQuote, 102);
    EXPECT_EQ(engine().symbol, u"2330") << "a count of 0 keeps the symbol";

    show();
    // 10.0 is far from the 49.4 on show, so taking this update by mistake could not go unnoticed.
    data.values[101][256] = 10.0;
    aux->ItemChange(101);
    probe->flush();
    EXPECT_TRUE(probe->painted().isEmpty()) << "a late update of the previous symbol";
    EXPECT_DOUBLE_EQ(engine().cells[12].value.price, 49.4);

    // An update repaints the changed cells only: the best bid and, for a size, the bars and totals.
    data.values[102][256] = 49.3;
    aux->ItemChange(102);
    probe->flush();
    // Column 2, row 1 of the 60 by 30 grid, starting one pixel inside its lines at (120, 30).
    EXPECT_EQ(probe->painted().boundingRect(), QRect(121, 31, 59, 29)) << "the best bid's cell";
    data.values[102][262] = 40;
    aux->ItemChange(102);
    probe->flush();
    // One new size can change the scale that all bars share and the totals too, so the area is
    // larger than a cell. Row 6, the totals, ends at y = 210.
    const QRect bars = probe->painted().boundingRect();
    EXPECT_EQ(bars.top(), 31) << "not the header";
    EXPECT_LE(bars.bottom(), 210) << "the bars and the totals, not the statistics";

    // A handle of 0 and a list address of 0 are both ignored, so the running registration stays.
    int64_t none = 0;
    aux->SetSymList(addressOf(&none), 1);
    aux->SetSymList(0, 1);
    EXPECT_EQ(data.registered.size(), 2u) << "no symbol, no change";
}

// Five clicks give four reports, because sizes are not clickable. A price cell without a value
// still reports, with NaN as its price.
TEST_F(DetailAux, ClicksOnPricesReportThePriceOrTheMarketOrderMarker)
{
    quote(101);
    data.values[101][38] = 0x10; // the best bid is a market-price order
    name(7);
    engine().iType |= DetailQuoteEngine::kHover;
    show();
    click({150, 45}); // level 1 bid
    click({200, 75}); // level 2 ask: no value
    click({150, 45}, QEvent::MouseButtonDblClick);
    click({200, 45}, QEvent::MouseButtonDblClick);
    click({30, 45}); // a size: nothing
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0].hInfo, 101 + 5000) << "the registration's symbol";
    // The smallest normal double stands for a market-price order. It is a marker and not a price,
    // hence the exact comparison.
    EXPECT_EQ(checks[0].price, 2.2250738585072014e-308);
    EXPECT_EQ(checks[0].symId, 2) << "a single click carries the decimals";
    EXPECT_TRUE(std::isnan(checks[1].price));
    // A host can tell from the field which level was hit: 256 is the best bid and 266 the best
    // ask.
    EXPECT_EQ(checks[2].symId, 256) << "a double click carries the field";
    EXPECT_TRUE(checks[2].dbl);
    EXPECT_DOUBLE_EQ(checks[3].price, 49.6);
    EXPECT_EQ(checks[3].symId, 266);
    panetest::saveArtefact(ctrl->grab().toImage(), "detailquote_market_bid.png");
}

// The mode is set before the symbol, so naming it registers ticks and no quote. Field 5 is left
// out at first to start the reference timer.
TEST_F(DetailAux, ListModesRegisterTicksPageAndReportTheirPages)
{
    aux->PutIType(DetailQuoteEngine::kTickList);
    for (int i = 0; i < 60; ++i)
        data.ticks.push_back(tick(1700000000 + 60 * i, 100 + (i % 5) * 0.5, 10 + i, uint32_t(100 * (i + 1)), i % 3 == 0));
    name(7);
    ASSERT_EQ(data.tickRegistered.size(), 1u);
    const int64_t reg = data.tickRegistered[0];
    EXPECT_TRUE(data.registered.empty()) << "a list registers ticks only";
    EXPECT_TRUE(aux->retrying()) << "no reference price yet";
    show();
    DetailQuoteEngine& e = engine();
    ASSERT_GT(e.pageCount(), 1);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().sType, 1);
    EXPECT_EQ(commands.back().data, e.pageCount()) << "the page count after the paint";

    // The reference is looked up under the tick registration. The timer runs on this thread and
    // fires only while events are processed; 2 seconds leave room for about twenty tries before
    // the test gives up.
    data.values[reg][5] = 101.0;
    QElapsedTimer t;
    t.start();
    while (aux->retrying() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(aux->retrying());
    EXPECT_DOUBLE_EQ(e.reference, 101.0);

    // Drops the page counts reported so far, leaving three commands: the key moves to page 2, the
    // wheel to 3 and the click back to 2.
    commands.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(ctrl.get(), &down);
    QWheelEvent wheel(QPointF(50, 50), ctrl->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ctrl.get(), &wheel);
    probe->flush();
    // The middle of the last line, which is the footer.
    click({10, 330 - e.lineHeight() / 2}); // "Prev"
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].sType, 0);
    EXPECT_EQ(commands[0].data, 2);
    EXPECT_EQ(commands[1].data, 3);
    EXPECT_EQ(commands[2].data, 2);

    aux->put(plotrix::detailquoteaux::kPage, Variant(int32_t(e.pageCount() + 1)));
    EXPECT_EQ(aux->get(plotrix::detailquoteaux::kPage).toInt64(), 2) << "a page above the count is ignored";
    EXPECT_EQ(aux->LastDataTime(), data.ticks.back().Time);
    EXPECT_EQ(aux->FirstDataTime(), data.ticks[0].Time);
    // The oldest tick is on the last page, and finding it also moves the list there.
    EXPECT_TRUE(aux->FindInTime(data.ticks[0].Time));
    EXPECT_EQ(e.page(), e.pageCount());
    // Time 0 lies before every tick.
    EXPECT_FALSE(aux->FindInTime(0));

    // A new tick scrolls the list: only the rows repaint, not the header or the footer.
    aux->PutPage(1);
    // The jump to page 1 repaints the list, so this must be finished before the new tick's own
    // repaint is measured.
    probe->flush();
    probe->settle();
    _HISDATA next = tick(1800000000, 103, 7, 100000);
    // A tick of another registration must be dropped. The last running volume therefore stays at
    // 100 * 60 = 6000, not 100000.
    aux->AddTick(reg + 1, addressOf(&next));
    EXPECT_EQ(e.ticks().back().Volume, 6000u) << "another registration's tick";
    aux->AddTick(reg, addressOf(&next));
    probe->flush();
    const QRect painted = probe->painted().boundingRect();
    EXPECT_EQ(painted.top(), e.lineHeight());
    EXPECT_LE(painted.bottom(), 330 - e.lineHeight());
    panetest::saveArtefact(ctrl->grab().toImage(), "detailquote_tick_list.png");

    aux->PutIType(DetailQuoteEngine::kPriceList);
    name(7);
    EXPECT_EQ(data.tickClosed, (std::vector<int64_t>{reg}));
    ctrl->repaint();
    panetest::saveArtefact(ctrl->grab().toImage(), "detailquote_price_volume.png");
}

// Slots follow the order in which the board names its symbols: slot 0 is "999999" and slot 14
// "8999o3". Each slot keeps its registration number, by which an update finds its cells.
TEST_F(DetailAux, TheMarketBoardMakesItsSeventeenRegistrationsAndClosesThem)
{
    quote(101);
    name(7);
    aux->PutIType(DetailQuoteEngine::kMarketBoard | DetailQuoteEngine::kGroupBoard);
    EXPECT_EQ(data.closed, (std::vector<std::pair<int64_t, int>>{{101, 0xFFFF}}));
    ASSERT_EQ(data.named.size(), 17u);
    EXPECT_EQ(data.named[0], u"999999");
    EXPECT_EQ(data.named[14], u"8999o3");
    // Starts at 1 because entry 0 is the symbol's own registration from before the board.
    for (size_t i = 1; i < data.registered.size(); ++i)
        EXPECT_EQ(data.registered[i].second, 0);
    const int64_t first = engine().marketRegs[0];
    // The statistics of "8999o3" (slot 14) and the over-the-counter index feed group 7.
    data.values[engine().marketRegs[14]] = {{31, 3000}, {55, 600}, {32, 1000}, {56, 400}, {2, 321}, {3, 123}};
    data.values[engine().marketRegs[3]] = {{5, 100.0}, {4, 101.5}, {8, 12345678}};
    data.values[first] = {{5, 17000.0}, {4, 16900.25}, {8, 250000000}, {11, 5000}};
    aux->put(plotrix::detailquoteaux::kSubType, Variant(int32_t(7)));
    // Only slot 14 is announced, yet the cells of slot 3 are checked as well: the change of group
    // or this update has to read them too.
    aux->ItemChange(engine().marketRegs[14]);
    EXPECT_DOUBLE_EQ(engine().market[116].value.price, 3000);
    EXPECT_DOUBLE_EQ(engine().market[126].value.price, 600);
    EXPECT_DOUBLE_EQ(engine().market[16].value.price, 101.5);
    EXPECT_EQ(engine().market[31].value.integer, 12345678);
    show();
    panetest::saveArtefact(ctrl->grab().toImage(), "detailquote_board_group.png");
    // Changing between the board's two layouts keeps the registrations; closing and making them
    // again here would push the count below past 18.
    aux->PutIType(DetailQuoteEngine::kMarketBoard);
    ctrl->repaint();
    panetest::saveArtefact(ctrl->grab().toImage(), "detailquote_board_both.png");

    aux->PutIType(3);
    // The symbol's registration closed on entry, plus 17. It is entry 0, so the board's first slot
    // is entry 1.
    EXPECT_EQ(data.closed.size(), 18u) << "leaving closes the seventeen";
    EXPECT_EQ(data.closed[1], std::make_pair(first, 0));
    for (int64_t slot : engine().marketRegs)
        EXPECT_EQ(slot, 0);
}

// Follows one set of colours and fonts through every way in and out: the raw buffer, another
// panel, the editor and a file.
TEST_F(DetailAux, RunDataSkinsAndTheEditorRoundTrip)
{
    uint32_t size = 0;
    int64_t colours = 0;
    aux->GetRunData(1, &size, &colours);
    // 26 colours of 4 bytes each.
    EXPECT_EQ(size, 104u);
    ASSERT_NE(colours, 0);
    // Red, since a COLORREF keeps red in its lowest byte.
    EXPECT_EQ(fromAddress<const uint32_t>(colours)[13], 0x0000FFu);
    uint32_t untouched = 7;
    // Type 2 is not served and leaves the caller's size as it was.
    aux->GetRunData(2, &untouched, &colours);
    EXPECT_EQ(untouched, 7u);

    // Another panel's colours, fonts and symbol.
    CPlotrixCtrl other;
    other.SetAppType(CPlotrixCtrl::kDetailQuote);
    other.SetQuoteOcxHandle(dataCentre.address());
    // Declared after its control and so destroyed before it, the same order as in TearDown.
    CDetailQuoteAux otherAux;
    otherAux.put(plotrix::detailquoteaux::kOcxHandle, Variant(other.GetHandle()));
    quote(101);
    symbols[0] = 7;
    otherAux.SetSymList(addressOf(symbols), 1);
    other.detailQuote()->ZoomFonts(3);
    std::vector<platform::COLORREF> edited = other.detailQuote()->colors();
    edited[0] = platform::rgb(1, 1, 1);
    other.detailQuote()->SetSkin(edited, other.detailQuote()->logFonts());
    // The property carries the address of the other engine, so that panel must still exist during
    // the call.
    aux->put(plotrix::detailquoteaux::kRunData, otherAux.get(plotrix::detailquoteaux::kRunData));
    EXPECT_EQ(engine().colors()[0], platform::rgb(1, 1, 1));
    // The default height of 16 plus three zoom steps.
    EXPECT_EQ(engine().logFonts()[0].lfHeight, 19);
    EXPECT_EQ(engine().hInfo, 7);
    // The symbol alone is not enough: this panel needs a registration of its own to receive
    // updates.
    EXPECT_NE(engine().regQuote, 0);

    // The editor: cancel changes nothing, OK takes the edits and leaves no file behind. Its
    // temporary file goes to a folder of this test's own, where nothing else runs meanwhile.
    QTemporaryDir temp(QString::fromStdU16String(plotrixtest::scratchPath("detail-aux-temp-XXXXXX")));
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // Remembered separately because qgetenv returns the same empty value for an unset variable and
    // an empty one, and only a set one may be written back.
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    // A guard, because a failed ASSERT returns from the test early and the changed variable would
    // then reach the tests that follow.
    const auto restoreTmp = qScopeGuard([&] { hadTmp ? qputenv("TMPDIR", savedTmp) : qunsetenv("TMPDIR"); });
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    ASSERT_EQ(QDir(QDir::tempPath()), QDir(temp.path()));
    const QStringList before = QDir(temp.path()).entryList(QDir::Files);
    // Stands in for the modal dialog, which would wait for a user.
    aux->runEditor = [](Dlg_DefSkinEdit&) { return int(QDialog::Rejected); };
    aux->EditSkin(0);
    EXPECT_EQ(engine().colors()[0], platform::rgb(1, 1, 1));
    aux->runEditor = [](Dlg_DefSkinEdit& d) {
        std::vector<platform::COLORREF> c = d.colors();
        c[15] = platform::rgb(0, 0, 200);
        d.SetColorList(c);
        return int(QDialog::Accepted);
    };
    aux->EditSkin(0);
    EXPECT_EQ(engine().colors()[15], platform::rgb(0, 0, 200));
    // Covers both runs of the editor, the cancelled and the accepted one.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), before) << "no temporary file left";

    const std::u16string path = plotrixtest::scratchPath("detail-aux.skin");
    EXPECT_TRUE(aux->SaveColFont(path));
    // The other panel has not seen the edit of colour 15, so finding it there proves that it came
    // through the file.
    EXPECT_TRUE(otherAux.LoadColFont(path));
    EXPECT_EQ(other.detailQuote()->colors()[15], platform::rgb(0, 0, 200));
    EXPECT_FALSE(otherAux.LoadColFont(plotrixtest::scratchPath("none.skin")));
}
