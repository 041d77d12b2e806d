// The quote list end to end: the data centre logged in to the demo quote server, a chart
// control with the quote list panel and its Aux object, quotes streaming into the cells.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/quotelist/column_catalogue.h"
#include "plotrix/quotelist/quotelistaux.h"

#include "plotrix/common/tests/live_market.h"

#include "platform/tests/paint_probe.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace plotrix;
using platform::Variant;

namespace {

// Larger than the 300 handles the longest test list asks for, so a list can run over several
// pages.
constexpr int kStocks = 400;
constexpr uint32_t kSeed = 7;

// Shared by the whole suite, so the server's stream, its log and the quote count carry over from
// one test to the next. A test that stops the stream or changes its rate must put it back.
plotrixtest::LiveMarket* session = nullptr;

// The control and its Aux object are new for each test while the session is shared. A quote
// reaches the cells through session->onQuote, which SetUp points at this fixture: it counts the
// update by registration, then passes it to ItemChange. The tests pump the session and compare the
// engine's state with the lines the server logged.
class LiveList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session = new plotrixtest::LiveMarket(kStocks, kSeed);
        session->start({"--quote-rate", "4"}, "registry-live.dat");
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->loggedIn) << "the data centre logged in and has the market";
        const QString config = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/Config";
        QDir().mkpath(config);
        // The column files must exist before SetFieldFile below is given their paths.
        ASSERT_TRUE(WriteColumnFiles(config.toStdU16String(), 1033));
        ctrl = std::make_unique<CPlotrixCtrl>();
        ctrl->resize(1100, 640);
        ctrl->SetAppType(CPlotrixCtrl::kQuoteList);
        ctrl->SetQuoteOcxHandle(session->dataCentreWindow());
        // Flash timers run on a clock the test holds, so a test can stop time in the middle of a
        // flash or jump to its end.
        ctrl->timerWindow().setClock(&flashClock);
        ctrl->show();
        // A window that is not yet exposed gets no paint, and the tests read figures that follow
        // from painting. The result is not checked, so set-up goes on after 3 seconds either way.
        session->pump([&] { return ctrl->windowHandle() != nullptr && ctrl->windowHandle()->isExposed(); }, 3000);
        aux = std::make_unique<CQuoteListAux>();
        aux->PutOcxHandle(ctrl->GetHandle());
        aux->SetFieldFile((config + "/Field.dat").toStdU16String(), (config + "/FieldT.dat").toStdU16String());
        // The hook holds a raw pointer to the Aux object and writes to this fixture's map, so it
        // must be taken off before either goes away. The registration is cast to int64_t to match
        // the keys pumpUntilThePageIsQuoted looks up.
        session->onQuote = [this, a = aux.get()](uint64_t reg) {
            ++updates[int64_t(reg)];
            a->ItemChange(reg);
        };
        // While this is set the session moves the clock along with real time; a test sets it to
        // null to freeze the flashes.
        session->flashClock = &flashClock;
        session->sim.command("quotes start");
    }
    void TearDown() override
    {
        // Both hooks point into this fixture, so they go first; otherwise a late quote would reach
        // a destroyed Aux object. The null check matters because TearDown also runs after SetUp
        // has failed.
        if (session != nullptr)
            session->onQuote = nullptr, session->flashClock = nullptr;
        // The Aux object was given the control's handle, so it goes before the control.
        aux.reset();
        ctrl.reset();
        if (session != nullptr)
            session->pump([] { return true; });
    }

    // Each caller gets its own vector. It has to, because SetSymList takes the address of the
    // handles and writes into that array when a handle repeats.
    std::vector<int64_t> stocks(int n) { return session->stocks(n); }
    // Runs the stream until every symbol of the shown page has had `rounds` updates.
    bool pumpUntilThePageIsQuoted(int rounds)
    {
        return session->pump([&] {
            // Registration 0 is passed over, as it would never be counted. A symbol without a
            // quote yet reads as 0 updates, since the map creates its entry on first use. The
            // counts start afresh with each test.
            for (int64_t reg : aux->shownRegistrations())
                if (reg != 0 && updates[reg] < rounds)
                    return false;
            // An empty page passes the loop without a check, so it must count as not ready here.
            return !aux->shownRegistrations().empty();
        }, 30000);
    }
    // Stops the server's stream and waits until everything sent before the stop is taken in
    // (no quote for half a second).
    static bool stopTheStream()
    {
        session->sim.command("quotes stop");
        if (session->sim.waitForLine("quotes stop").isEmpty())
            return false;
        // No quote count equals -1, so the first check starts the timer before elapsed() is read;
        // reading a QElapsedTimer that was not started gives no defined value.
        int seen = -1;
        QElapsedTimer quiet;
        return session->pump([&] {
            if (session->quotes != seen)
                seen = session->quotes, quiet.start();
            // Each new quote restarts the wait: one arriving 400 ms in moves the earliest end to
            // more than 900 ms.
            return quiet.elapsed() > 500;
        });
    }
    QuoteListEngine& engine() { return *ctrl->quoteList(); }
    std::set<QByteArray> shownCodes()
    {
        // A set, because the server's lines may come in another order than the rows. The loop also
        // stops at the row count, since a last page can be short: a page of 20 starting at row 20
        // of 30 covers rows 20 to 29.
        std::set<QByteArray> codes;
        for (int r = engine().firstRow(); r < engine().firstRow() + engine().rowsPerPage() && r < engine().rowCount(); ++r)
            codes.insert(QString::fromStdU16String(std::u16string(fieldText(engine().RowSymbols(r).first->symbol))).toUtf8());
        return codes;
    }
    static std::set<QByteArray> codesOf(const QList<QByteArray>& lines)
    {
        std::set<QByteArray> codes;
        // The code is the fourth word, as in "quotes registered 1 ABC". value() gives an empty
        // entry for a shorter line where an index would fail.
        for (const QByteArray& l : lines)
            codes.insert(l.split(' ').value(3));
        return codes;
    }

    // Declared before the control, so it is destroyed after the timer window that uses it.
    platform::ManualClock flashClock;
    std::map<int64_t, int> updates; // quote updates by registration
    std::unique_ptr<CPlotrixCtrl> ctrl;
    std::unique_ptr<CQuoteListAux> aux;
};

} // namespace

// The server's own log is the judge here: the codes it registered and closed are compared with the
// rows the engine shows, first for the opening page and then across one page change.
TEST_F(LiveList, ExactlyTheShownPageIsRegisteredAndAPageChangeMovesIt)
{
    std::vector<int64_t> list = stocks(300);
    ASSERT_EQ(list.size(), 300u);
    // Only lines logged after this count are read, so registrations of earlier tests do not mix
    // in.
    const qsizetype mark = session->sim.currentLines().size();
    aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), 300, false, false);
    // repaint() paints before it returns, so the page figures read next belong to a painted list.
    ctrl->repaint();
    const int perPage = engine().rowsPerPage();
    ASSERT_GT(perPage, 10);
    // The list must be longer than a page; if it all fitted, registering everything would look the
    // same as registering the page.
    ASSERT_LT(perPage, 300);
    EXPECT_EQ(engine().rowCount(), 300);
    EXPECT_EQ(int(aux->shownRegistrations().size()), perPage);
    // At least, not exactly, a page: a surplus then shows up as a clear difference between the
    // sets below instead of a time-out.
    ASSERT_TRUE(session->pump([&] { return int(session->lines("quotes registered 1 ", mark).size()) >= perPage; }));
    const std::set<QByteArray> first = shownCodes();
    session->pump([] { return false; }, 300); // nothing more arrives
    EXPECT_EQ(codesOf(session->lines("quotes registered 1 ", mark)), first) << "exactly the shown page";
    // The sets drop duplicates, so this count shows that each row of the page has its own code.
    EXPECT_EQ(int(first.size()), perPage);

    // Taken before the page moves, so that the lines caused by the move are all behind it.
    const qsizetype pageMark = session->sim.currentLines().size();
    aux->MovePageDown();
    ctrl->repaint();
    EXPECT_EQ(engine().currentPage(), 1);
    const std::set<QByteArray> second = shownCodes();
    ASSERT_TRUE(session->pump([&] {
        return int(session->lines("quotes closed 1 ", pageMark).size()) >= perPage &&
               int(session->lines("quotes registered 1 ", pageMark).size()) >= perPage;
    }));
    // Closing the whole first page and registering the whole second leaves the server with the
    // shown page again.
    EXPECT_EQ(codesOf(session->lines("quotes closed 1 ", pageMark)), first);
    EXPECT_EQ(codesOf(session->lines("quotes registered 1 ", pageMark)), second);
}

// Works in three stages: catch cells in mid-flash with the clock frozen, advance the clock to end
// the flash, then ask the server for its last values and compare them cell by cell.
TEST_F(LiveList, StreamedCellsEqualTheServersLastValuesAndTheFlashEnds)
{
    std::vector<int64_t> list = stocks(300);
    aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), int32_t(list.size()), false, false);
    ctrl->repaint();
    session->sim.command("quotes start");
    ASSERT_TRUE(pumpUntilThePageIsQuoted(5));
    // From here time stands still for the flashes, so those begun after the grab cannot run out
    // during the waits below, however long these take.
    session->flashClock = nullptr;
    ctrl->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/quotelist_streaming.png");
    // The grab painted the whole panel plain: updates taken in after it are the ones left
    // flashing. However slowly the machine runs, some arrive before the stream stops.
    const int atGrab = session->quotes;
    ASSERT_TRUE(session->pump([&] { return session->quotes >= atGrab + 20; }));
    ASSERT_TRUE(stopTheStream());
    // The last updates are shown flashing; the one-shot timer 1,000 ms on draws them plain.
    int flashing = 0;
    // No check against the row count is needed, as 300 rows fill more than the first page.
    for (int r = engine().firstRow(); r < engine().firstRow() + engine().rowsPerPage(); ++r)
        for (size_t k = 0; k < engine().columns(1).size(); ++k)
            flashing += engine().cellRows(1)[size_t(r)][k].chState >= kRoseShown ? 1 : 0;
    EXPECT_GT(flashing, 0);
    EXPECT_TRUE(ctrl->flashTimerArmed());
    // No flash can have started later than the frozen reading, so one step of 1,000 ms reaches the
    // end of each.
    flashClock.advance(1000);
    for (int r = engine().firstRow(); r < engine().firstRow() + engine().rowsPerPage(); ++r)
        for (size_t k = 0; k < engine().columns(1).size(); ++k)
            ASSERT_EQ(engine().cellRows(1)[size_t(r)][k].chState, kUnchanged) << "row " << r << " column " << k;
    EXPECT_FALSE(ctrl->flashTimerArmed());

    session->sim.command("quotes last");
    ASSERT_FALSE(session->sim.waitForLine("last end").isEmpty());
    std::map<QByteArray, std::map<int, uint32_t>> last;
    for (const QByteArray& line : session->sim.lines()) {
        const QList<QByteArray> w = line.split(' ');
        // A line such as "last 1 ABC 0 8=120 9=50" gives last["ABC"][8] = 120 and last["ABC"][9] =
        // 50. Lines whose fourth word is not 0 and the closing "last end" are left out; value()
        // makes short lines fall out too.
        if (w.value(0) != "last" || w.value(1) == "end" || w.value(3) != "0")
            continue;
        for (qsizetype k = 4; k < w.size(); ++k)
            last[w[2]][w[k].split('=')[0].toInt()] = w[k].split('=')[1].toUInt();
    }
    int checked = 0;
    for (int r = engine().firstRow(); r < engine().firstRow() + engine().rowsPerPage(); ++r) {
        const QByteArray code = QString::fromStdU16String(std::u16string(fieldText(engine().RowSymbols(r).first->symbol))).toUtf8();
        ASSERT_TRUE(last.count(code)) << code.constData() << " was streamed";
        const QuoteListEngine::Cells& cells = engine().cellRows(1)[size_t(r)];
        for (const _QUOTEDATAN_S& c : cells) {
            // Columns for which the server sent no value have nothing to be compared with and are
            // not counted as checked.
            auto it = last[code].find(c.nFieldID);
            if (it == last[code].end())
                continue;
            // A best bid or ask is shown as a market price exactly when the server flagged a
            // market-price order of that side's best size.
            if (c.nFieldID == 6 || c.nFieldID == 7) {
                // Reading a missing field through v adds it as 0, which the conditions below treat
                // as no market order. Adding to a std::map leaves the iterator it valid for the
                // comparisons further down.
                std::map<int, uint32_t>& v = last[code];
                // The size stands five fields after the price: field 11 for 6 and field 12 for 7.
                // With v[11] = 5 and v[36] = 500, 5 * 100 matches and a flagged bid must show as
                // market price; with v[36] = 400 it must not. The test for zero keeps an empty
                // side, where 0 equals 0 * 100, from matching.
                const bool market = (v[38] & 0x30u) != 0 && v[36] != 0 && v[36] == v[c.nFieldID + 5] * 100;
                EXPECT_EQ(c.value.price == kMarketPrice, market) << code.constData() << " field " << c.nFieldID;
            }
            if (c.kind == kIntegerCell) {
                EXPECT_EQ(c.value.integer, int64_t(it->second)) << code.constData() << " field " << c.nFieldID;
            } else if (c.kind == kPriceCell && c.value.price != kMarketPrice) {
                // The server sends prices as whole numbers scaled by the column's decimals: 10150
                // with 2 decimals is 101.50. A market-price cell holds a marker instead of a
                // number, so it is left out.
                EXPECT_NEAR(c.value.price, it->second / std::pow(10.0, c.decimals), 1e-9)
                    << code.constData() << " field " << c.nFieldID;
            }
            ++checked;
        }
    }
    // Guards against a pass without comparisons: on average more than five cells a row must have
    // been checked.
    EXPECT_GT(checked, engine().rowsPerPage() * 5);
    session->sim.command("quotes start");
}

TEST_F(LiveList, TheFileMembersAnswerOneOrZero)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    const std::u16string report = (dir + "/dispatch_report.txt").toStdU16String();
    const std::u16string fields = (dir + "/dispatch_field.dat").toStdU16String();
    const std::u16string nowhere = (dir + "/no-such-folder/x.dat").toStdU16String();
    struct Case {
        platform::DISPID id;
        // The cases run in this order on one object, and ids 5 and 4 share a path, so 4 runs after
        // 5 has dealt with that file. The folder of the failing path is not created by the test,
        // and each member must answer 0 for it instead of raising an error.
        std::u16string path;
        int32_t answer;
    } cases[] = {{3, report, 1}, {5, fields, 1}, {4, fields, 1}, {3, nowhere, 0}, {5, nowhere, 0}, {4, nowhere, 0}};
    for (const Case& c : cases) {
        const platform::Variant v = aux->call(c.id, {platform::Variant(c.path)});
        EXPECT_EQ(v.toInt64(), c.answer) << c.id << " " << QString::fromStdU16String(c.path).toStdString();
    }
    // Both values are put in turn, so a property stuck at one of them fails. True has to read back
    // as 1, not as the -1 of VARIANT_TRUE.
    for (const bool on : {true, false}) {
        aux->put(plotrix::quotelistaux::kIsTQuote, platform::Variant(on));
        EXPECT_EQ(aux->get(plotrix::quotelistaux::kIsTQuote).toInt64(), on ? 1 : 0);
    }
}

// SetSymList tidies the caller's array in place: A, B, A, A comes back as A, B, 0, 0, with the
// first occurrences in their order and the freed places zeroed.
TEST_F(LiveList, AHandleListedThreeTimesGivesOneRow)
{
    std::vector<int64_t> list = stocks(2);
    const std::vector<int64_t> given = {list[0], list[1], list[0], list[0]};
    list = given;
    aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), 4, false, false);
    EXPECT_EQ(engine().rowCount(), 2);
    EXPECT_EQ(list, (std::vector<int64_t>{given[0], given[1], 0, 0}));
}

TEST_F(LiveList, TitleRowClickClearsTheSelection)
{
    std::vector<int64_t> list = stocks(20);
    aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), 20, false, false);
    ctrl->repaint();
    // Starts at a value the call does not return here, so the 1 below proves that it was written.
    int32_t isCall = -1;
    EXPECT_EQ(aux->GetSelItem(&isCall), 0);
    EXPECT_EQ(isCall, 1);
    // Half a row down from the top edge lies inside the title row.
    const QPointF title(30, engine().rowHeight() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, title, ctrl->mapToGlobal(title), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the selection can be read at once without running
    // the event loop.
    QCoreApplication::sendEvent(ctrl.get(), &press);
    EXPECT_EQ(aux->GetSelItem(&isCall), -1);
    aux->SetSelItem(-1, true);
    EXPECT_EQ(aux->GetSelItem(&isCall), -1);

    // Wheel: a turn under one notch does nothing; Ctrl with the wheel zooms instead of moving.
    aux->SetSelItem(3, true);
    const int height = engine().logFonts()[0].lfHeight;
    // Sends a vertical turn in Qt's angle units, where 120 is one notch of a usual wheel; a
    // positive delta turns away from the user.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(30, 80), ctrl->mapToGlobal(QPointF(30, 80)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ctrl.get(), &e);
    };
    wheel(119, Qt::NoModifier);
    EXPECT_EQ(engine().selectedRow(), 3);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(engine().selectedRow(), 2);
    // Two notches in one event still move the selection by a single row, from 2 to 3 and not to 4.
    wheel(-240, Qt::NoModifier);
    EXPECT_EQ(engine().selectedRow(), 3);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(engine().selectedRow(), 3);
    EXPECT_EQ(engine().logFonts()[0].lfHeight, height + 1);
    wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(engine().selectedRow(), 3) << "any other key with the wheel does nothing";

    // Keys move the selection and the host hears of the new symbol; paging keys page.
    std::vector<int64_t> changed;
    platform::EventSinkMap events;
    events.on(plotrixctrl::event::kSymbolChange, [&](platform::Args a) { changed.push_back(a[0].toInt64()); });
    ctrl->advise(&events);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(ctrl.get(), &down);
    EXPECT_EQ(engine().selectedRow(), 4);
    // The event carries the handle of the newly selected row. The 20 handles are distinct, so the
    // array still has its order and list[4] belongs to row 4.
    EXPECT_EQ(changed, std::vector<int64_t>{list[4]});
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(ctrl.get(), &pageDown);
    // Twenty rows may all fit on one page, and then the key has nowhere to go.
    EXPECT_EQ(engine().currentPage(), engine().pageCount() > 1 ? 1 : 0);
}

TEST_F(LiveList, AnUpdateRepaintsOnlyItsChangedCells)
{
    std::vector<int64_t> list = stocks(30);
    aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), 30, false, false);
    ctrl->repaint();
    ASSERT_TRUE(pumpUntilThePageIsQuoted(3)); // the columns take the width of their values
    ctrl->repaint();
    // Attached after the columns have reached their width, so that the full repaints caused by
    // growing columns are mostly behind it.
    platform::testing::PaintProbe probe(ctrl.get());
    probe.settle();
    ASSERT_TRUE(session->pump([&] { return probe.regions.size() >= 10; }, 30000));
    const std::vector<QRegion> regions = probe.regions;
    ASSERT_FALSE(regions.empty());
    // An update repaints its changed cells; only a value wider than its column repaints all.
    const int rowHeight = engine().rowHeight();
    const QRect header(0, 0, ctrl->width(), rowHeight);
    const QRect toolBar(0, ctrl->height() - engine().toolBarHeight(), ctrl->width(), engine().toolBarHeight());
    int partial = 0;
    for (const QRegion& region : regions) {
        // Full repaints are allowed but must stay rare; the count at the end limits them. With 12
        // regions, at least 10 must be partial.
        if (region == QRegion(ctrl->rect()))
            continue;
        ++partial;
        EXPECT_TRUE(region.intersected(header).isEmpty()) << "no title cell";
        EXPECT_TRUE(region.intersected(toolBar).isEmpty()) << "no toolbar";
        // A QRegion joins cells lying above each other into one rectangle, so its height may be
        // several rows: with a row height of 20, 40 passes and 30 does not.
        for (const QRect& r : region)
            EXPECT_EQ(r.height() % rowHeight, 0) << "whole cells";
    }
    EXPECT_GT(partial, int(regions.size()) * 3 / 4);
}

// Compares two pictures of the same state: the one built up from many small paints and the one a
// single full paint gives. A cell redrawn in the bitmap but left out of the copied region shows as
// differing pixels.
TEST_F(LiveList, CopyingOnlyTheRedrawnCellsLeavesTheScreenAsAFullRepaintShowsIt)
{
    std::vector<int64_t> list = stocks(300);
    aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), int32_t(list.size()), false, false);
    ctrl->repaint();
    // A busy stream (back to the file's own rate and running whatever this test ends with).
    struct Restore {
        // A failed ASSERT returns from the test at once, so a destructor is what restores the
        // shared server on each way out.
        ~Restore()
        {
            session->sim.command("quotes rate 4");
            session->sim.command("quotes start");
        }
    } restore;
    session->sim.command("quotes rate 50");
    platform::testing::PaintProbe probe(ctrl.get());
    probe.settle();
    // Long enough for flashes to start and end (the flash clock follows the wall clock) and
    // for many paints of a few cells each.
    const int atStart = session->quotes;
    ASSERT_TRUE(session->pump([&] { return probe.regions.size() >= 60 && session->quotes >= atStart + 2000; }, 30000));
    // Frozen mid-flash: the last cells stay in their flash colours.
    session->flashClock = nullptr;
    // The clock is stopped first because this wait lasts over half a second, in which running
    // flashes could end.
    ASSERT_TRUE(stopTheStream());
    probe.flush();
    // The screen was built from those paints alone; a full repaint copies the whole bitmap.
    const QImage screen = probe.screen();
    // Converted to RGB32 so that alpha plays no part in the pixel comparison.
    const QImage full = ctrl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString scratch = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    screen.save(scratch + "/quotelist_partial_copy_screen.png");
    full.save(scratch + "/quotelist_partial_copy_full.png");
    ASSERT_EQ(screen.size(), full.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (screen.pixel(x, y) != full.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    // And the paints did copy cells, not whole rows.
    int cellPaints = 0;
    // A paint counts when it is not the whole control and has at least one rectangle narrower than
    // it. More than 30 must be found among the 60 or more recorded.
    for (const QRegion& region : probe.regions)
        cellPaints += region != QRegion(ctrl->rect()) &&
                      std::any_of(region.begin(), region.end(), [&](const QRect& r) { return r.width() < ctrl->width(); });
    EXPECT_GT(cellPaints, 30);
}

// Takes all options of one month, hands them over out of order and expects one row per strike,
// with the call and the put side by side. The same list then goes in twice, to tell apart a list
// put back and one chosen by the trader.
TEST_F(LiveList, TQuoteOfOneMonthListsStrikesAscendingCentredOnTheFuture)
{
    // The options of the first option month, in a scrambled order.
    const quotesim::USymbol* firstOption = nullptr;
    for (const quotesim::USymbol& u : session->market.symbols())
        if (u.kind == quotesim::SymbolKind::Option && !firstOption)
            firstOption = &u;
    ASSERT_NE(firstOption, nullptr);
    std::vector<int64_t> options;
    for (const quotesim::USymbol& u : session->market.symbols())
        if (u.kind == quotesim::SymbolKind::Option && u.comn == firstOption->comn && u.setm == firstOption->setm)
            options.push_back(session->handleOf(u.code, uint16_t(u.exch)));
    std::reverse(options.begin(), options.end());
    // Reversing and then rotating leaves neither an ascending nor a descending list: 1 to 8
    // becomes 3 2 1 8 7 6 5 4. The step of 5 needs at least five options.
    std::rotate(options.begin(), options.begin() + 5, options.end());
    // Each strike takes two handles, a call and a put, which is why the row count below is half
    // the list.
    ASSERT_EQ(options.size() % 2, 0u);
    std::vector<int64_t> changed;
    platform::EventSinkMap events;
    events.on(plotrixctrl::event::kSymbolChange, [&](platform::Args a) { changed.push_back(a[0].toInt64()); });
    ctrl->advise(&events);

    // A list chosen by the trader moves the selection, and the window, to the at-the-money
    // strike; a list put back as a window opens again leaves the window on its commodity.
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "put back");
        // Events of the previous pass must not count for this one.
        changed.clear();
        // A fresh copy for each pass, as SetSymList may write to the array it is given.
        std::vector<int64_t> list = options;
        aux->SetSymList(int64_t(reinterpret_cast<intptr_t>(list.data())), int32_t(list.size()), true, chosen);
        ctrl->repaint();
        ASSERT_EQ(engine().rowCount(), int(list.size() / 2));
        const QuoteListEngine::Cells& strikes = engine().centreCells();
        for (size_t i = 1; i < strikes.size(); ++i)
            EXPECT_LT(strikes[i - 1].value.price, strikes[i].value.price);
        for (int r = 0; r < engine().rowCount(); ++r) {
            const auto [call, put] = engine().RowSymbols(r);
            const std::u16string c(fieldText(call->symbol)), p(fieldText(put->symbol));
            // Strikes are printed without decimals, so 18000.0 becomes "18000", the ending both
            // codes of the row must have.
            const std::u16string strike = QString::number(strikes[size_t(r)].value.price, 'f', 0).toStdU16String();
            EXPECT_TRUE(c.ends_with(strike) && p.ends_with(strike)) << r;
            EXPECT_NE(c.find(u'C'), std::u16string::npos);
            EXPECT_NE(p.find(u'P'), std::u16string::npos);
        }
        // The row stays negative until a price has come in over the live stream, so it has to be
        // waited for.
        ASSERT_TRUE(session->pump([&] { return engine().atTheMoneyRow() >= 0; })) << "the future's price centres the strikes";
        const int atm = engine().atTheMoneyRow();
        EXPECT_GE(atm, engine().firstRow());
        // With no whole row on the page the range would be empty; the maximum keeps the first row
        // in it.
        EXPECT_LT(atm, engine().firstRow() + std::max(engine().rowsPerPage(), 1));
        if (chosen) {
            EXPECT_EQ(engine().selectedRow(), atm);
            ASSERT_FALSE(changed.empty());
            // Earlier events may precede this one; the last must name the call of the at-the-money
            // row.
            EXPECT_EQ(changed.back(), engine().RowSymbols(atm).first->hInfo);
        } else {
            EXPECT_TRUE(changed.empty()) << "the window keeps its commodity";
        }
    }
    ctrl->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/quotelist_tquote_live.png");
}
