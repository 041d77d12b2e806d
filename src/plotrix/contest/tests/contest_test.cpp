// The contest gauge: counting upticks and downticks over a window of trades, its drawing, its
// skin, and its Aux object fed by a data centre that keeps a commodity's trades.
#include "plotrix/contest/contest_engine.h"
#include "plotrix/contest/contestaux.h"
#include "plotrix/control/plotrixctrl.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/skinpayload.h"
#include "plotrix/common/tests/scratch_files.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "platform/classtable.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "quonda/drivers/dispids.h"

#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace plotrix;

namespace {

// Builds one record per price with Close as its sole non-zero field, so the counts in these tests
// can depend on nothing but the closing prices and their order.
std::vector<_HISDATA> trades(std::initializer_list<double> prices)
{
    std::vector<_HISDATA> out;
    for (double p : prices) {
        _HISDATA t{};
        t.Close = p;
        out.push_back(t);
    }
    return out;
}

// Prices that go up `ups` times, then down `downs` times, then repeat the last one.
std::vector<_HISDATA> walk(int ups, int downs, int repeats = 0)
{
    // The starting trade makes the result 1 + ups + downs + repeats long: walk(40, 40) has 81
    // records, with its peak at index 40.
    std::vector<_HISDATA> out = trades({10.0});
    double p = 10.0;
    for (int i = 0; i < ups; ++i)
        out.push_back(trades({p += 0.05})[0]);
    for (int i = 0; i < downs; ++i)
        out.push_back(trades({p -= 0.05})[0]);
    // The first repeat lies 0.00000005 above the last price and the others equal it, so no step
    // here reaches the 0.0000001 that would count as a move.
    for (int i = 0; i < repeats; ++i)
        out.push_back(trades({p + 0.00000005})[0]); // within the price tolerance
    return out;
}

} // namespace

// Each case checks the counts, the number of trades held and the balance, which is (ups - downs) *
// 100 / window. For walk(40, 40) the window of 51 holds indices 30 to 80: the steps into 30 to 40
// give 11 ups, those into 41 to 80 give 40 downs, and -29 * 100 / 51 is -56.86. The divisor is the
// full window even when fewer trades are held, so walk(3, 1) gives 2 * 100 / 51 = 3.92.
TEST(Contest, AReloadCountsTheLastTradesOfTheWindow)
{
    struct Case {
        std::vector<_HISDATA> records;
        int32_t window;
        uint32_t ups, downs;
        bool compared;
        const char16_t* balance;
    };
    const Case cases[] = {
        {walk(3, 1), 51, 3, 1, true, u"3.92"},            // 2 of 51 trades' worth
        // Only the last 51 of 81 are held, each compared with the trade before it.
        {walk(40, 40), 51, 11, 40, true, u"-56.86"},
        {walk(0, 0, 30), 51, 0, 0, true, u"0.00"},        // repeated prices: nothing either way
        {trades({10.0}), 51, 0, 0, false, u"0.00"},       // fewer than two trades
        {walk(600, 0), 501, 501, 0, true, u"100.00"},     // the main exchange's window
        {{}, 51, 0, 0, false, u"0.00"},
    };
    for (const Case& c : cases) {
        ContestEngine e;
        EXPECT_EQ(e.BalanceText(), u"0.00") << "before any reload the balance is even";
        // The result tells whether there were two trades to compare, not whether a count moved: 31
        // repeated prices return true with both counts at 0, one trade or none returns false.
        EXPECT_EQ(e.Reload(c.records.data(), int32_t(c.records.size()), c.window), c.compared);
        EXPECT_EQ(e.ups(), c.ups);
        EXPECT_EQ(e.downs(), c.downs);
        EXPECT_EQ(e.held(), std::min(c.records.size(), size_t(c.window)));
        EXPECT_EQ(e.BalanceText(), std::u16string(c.balance));
    }
}

// Uses a window of three trades so that every effect of Append can be followed by hand. Each call
// adds the step to the new trade and drops the step between the two oldest, and it returns whether
// either count changed.
TEST(Contest, NewTradesSlideTheWindow)
{
    ContestEngine e;
    const std::vector<_HISDATA> start = walk(2, 0); // 10.00 10.05 10.10
    e.Reload(start.data(), 3, 3);
    EXPECT_EQ(e.ups(), 2u);
    // A lower trade counts down; the oldest leaves and takes its uptick with it.
    EXPECT_TRUE(e.Append(trades({10.0})[0]));
    EXPECT_EQ(e.ups(), 1u);
    EXPECT_EQ(e.downs(), 1u);
    EXPECT_EQ(e.held(), 3u);
    // The same price again: the window slides, the uptick of the oldest pair goes.
    EXPECT_TRUE(e.Append(trades({10.0})[0]));
    EXPECT_EQ(e.ups(), 0u);
    EXPECT_EQ(e.downs(), 1u);
    // The window goes from 10.10 10.00 10.00 to three trades at 10.00. The new step counts for
    // nothing, but the leaving downtick changes a count, so the result is still true.
    EXPECT_TRUE(e.Append(trades({10.0})[0])) << "the downtick of the oldest pair leaves";
    EXPECT_EQ(e.downs(), 0u);
    EXPECT_FALSE(e.Append(trades({10.0})[0])) << "nothing moved either way";
}

// Samples single pixels of the painted bitmap to check that the sign of the balance picks the box
// colours and that the bar lengths follow the counts. The cases cover a positive, a negative and
// an even balance, no ticks at all, and a strip too narrow for bars.
TEST(Contest, TheGaugeDrawsTwoBarsAndTheBalanceBox)
{
    platform::testing::ensureGuiApp();
    struct Case {
        std::vector<_HISDATA> records;
        int width;
        int left, right; // colours of the balance box
        bool bars;
    };
    const Case cases[] = {
        {walk(30, 10), 300, ContestEngine::UpTop, ContestEngine::UpBottom, true},
        {walk(10, 30), 300, ContestEngine::DownTop, ContestEngine::DownBottom, true},
        {walk(10, 10), 300, ContestEngine::EvenLeft, ContestEngine::EvenRight, true},
        {walk(0, 0, 20), 300, ContestEngine::EvenLeft, ContestEngine::EvenRight, false},
        {walk(30, 10), 53, ContestEngine::UpTop, ContestEngine::UpBottom, false}, // no room for bars
    };
    for (const Case& c : cases) {
        ContestEngine e;
        e.Reload(c.records.data(), int32_t(c.records.size()), 51);
        e.setSize(QSize(c.width, 15));
        e.Paint();
        const QImage& image = e.bitmap();
        // The box starts 51 pixels from the right end, at x = 249 for a width of 300. At width 53
        // it starts at x = 2 and the bar space, 53 - 54, is negative.
        const int box = c.width - 51;
        EXPECT_TRUE(platform::testing::near(image.pixel(box, 12), e.m_Colors[size_t(c.left)], 12)) << c.width;
        EXPECT_TRUE(platform::testing::near(image.pixel(c.width - 3, 12), e.m_Colors[size_t(c.right)], 12));
        EXPECT_EQ(e.upLength() > 0 || e.downLength() > 0, c.bars) << c.width;
        if (c.bars) {
            // In a strip 15 pixels high, row 3 crosses the uptick bar and row 11 the downtick bar.
            EXPECT_TRUE(platform::testing::near(image.pixel(2, 3), e.m_Colors[ContestEngine::UpTop], 12));
            EXPECT_TRUE(platform::testing::near(image.pixel(2, 11), e.m_Colors[ContestEngine::DownTop], 12));
            // With 30 upticks at width 300 this is 246 * 30 / 51 = 144.7, cut to 144.
            EXPECT_EQ(e.upLength(), int((c.width - 54) * double(e.ups()) / 51));
            // One pixel past the bar's end must no longer show its colour, which catches a bar
            // drawn longer than upLength() reports.
            EXPECT_FALSE(platform::testing::near(image.pixel(2 + e.upLength() + 1, 3), e.m_Colors[ContestEngine::UpTop], 12));
        }
    }
    ContestEngine e;
    const std::vector<_HISDATA> r = walk(30, 10);
    e.Reload(r.data(), int32_t(r.size()), 51);
    e.setSize(QSize(420, 15));
    e.Paint();
    panetest::saveArtefact(e.bitmap(), "contest_gauge.png");
}

TEST(Contest, TheBalanceIsDrawnWholeInsideItsBox)
{
    // The default skin's font is taller than a 15-pixel strip: the digits must shrink and sit
    // inside the box, not spill over its top or run into its right end.
    platform::testing::ensureGuiApp();
    // A pixel counts as ink when its blue exceeds both red and green by more than 80, so the
    // blended edge pixels of the digits are found as well as the solid ones.
    const auto ink = [](QRgb p) { return qBlue(p) > qRed(p) + 80 && qBlue(p) > qGreen(p) + 80; };
    const std::vector<_HISDATA> cases[] = {walk(30, 10), walk(10, 30), walk(0, 0, 20)};
    for (const std::vector<_HISDATA>& records : cases) {
        for (const int height : {15, 24}) {
            ContestEngine e;
            // Pure blue text lets ink() tell the digits from the gauge behind them.
            e.m_Colors[ContestEngine::Text] = platform::rgb(0, 0, 255);
            e.Reload(records.data(), int32_t(records.size()), 51);
            e.setSize(QSize(300, height));
            e.Paint();
            const QImage& image = e.bitmap();
            // For a height of 15 the box covers x 249 to 297 and y 2 to 12, leaving two rows free
            // above and below.
            const QRect box(300 - 51, 2, 49, height - 4);
            int inside = 0, outside = 0;
            for (int y = 0; y < height; ++y)
                for (int x = box.left() - 4; x < 300; ++x) {
                    // The box's last two columns, 296 and 297, count as outside, so digits that
                    // touch the right end fail the test too.
                    const bool inBox = box.contains(x, y) && x < box.right() - 1;
                    (inBox ? inside : outside) += ink(image.pixel(x, y));
                }
            const std::string text = QString::fromStdU16String(e.BalanceText()).toStdString();
            EXPECT_GT(inside, 10) << text << " in " << height;
            EXPECT_EQ(outside, 0) << text << " in " << height;
        }
    }
}

// Saves a skin, loads it into a second engine, then overwrites the file with one colour too few.
// The refused load must leave the second engine with the colours it already had.
TEST(Contest, ASkinWithoutItsTenColoursIsRefused)
{
    platform::testing::ensureGuiApp();
    const std::u16string path = plotrixtest::scratchPath("contest.skin");
    ContestEngine e;
    // A colour changed before saving shows that the loaded values come from the file and not from
    // the defaults of a new engine.
    e.m_Colors[3] = platform::rgb(1, 2, 3);
    ASSERT_TRUE(e.SaveColFont(path));
    ContestEngine loaded;
    ASSERT_TRUE(loaded.LoadColFont(path));
    EXPECT_EQ(loaded.m_Colors, e.m_Colors);
    EXPECT_EQ(loaded.m_Fonts.size(), 1u);

    // The font list matches the saved skin's, so the number of colours is what the engine has to
    // object to.
    std::vector<platform::COLORREF> nine(9, platform::rgb(9, 9, 9));
    std::vector<platform::LOGFONTW> fonts = {e.m_Fonts[0].logFont};
    ASSERT_TRUE(ColFontFile::Save(path, ColourFontPayload(nine, fonts)));
    EXPECT_FALSE(loaded.LoadColFont(path));
    EXPECT_EQ(loaded.m_Colors, e.m_Colors) << "unchanged";
    EXPECT_FALSE(loaded.LoadColFont(plotrixtest::scratchPath("missing.skin")));
}

namespace {

// A data centre that keeps one commodity's trades: its control registers and closes ticks,
// its TickAux hands them out.
struct TradeStore {
    std::vector<_HISDATA> records;
    int64_t exchange = 1;
    std::vector<int64_t> registered, closed;
};
// The class table's factory takes no arguments, so the fake objects reach their data through this
// global. It must be set before their members are called, as they dereference it without a check.
TradeStore* store = nullptr;

// Stands in for the trade reader. Its getters look at the store at the moment of the call, which
// is why kUpDate has nothing to do. The address from kTickPtr points into the records vector and
// holds only until that vector is reassigned or grows.
class StoreTickAux : public platform::Dispatch {
public:
    StoreTickAux()
    {
        addProperty(quonda::tickaux::kOcxHandle, [] { return platform::Variant(int64_t(0)); }, [](const platform::Variant&) { return true; });
        addProperty(quonda::tickaux::kHandle, [this] { return platform::Variant(handle_); }, [this](const platform::Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addMethod(quonda::tickaux::kUpDate, 0, [](platform::Args) { return platform::Variant(); });
        addProperty(quonda::tickaux::kTickCount, [] { return platform::Variant(int32_t(store->records.size())); }, nullptr);
        addProperty(quonda::tickaux::kTickPtr, [] { return platform::Variant(int64_t(reinterpret_cast<intptr_t>(store->records.data()))); }, nullptr);
        addProperty(quonda::tickaux::kExc, [] { return platform::Variant(store->exchange); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class StoreDataCentre : public platform::Dispatch {
public:
    StoreDataCentre()
    {
        addMethod(quonda::quondactrl::kGetHandle, 0, [](platform::Args) { return platform::Variant(int64_t(1)); });
        addMethod(quonda::quondactrl::kRegTick2, 1, [](platform::Args a) {
            store->registered.push_back(a[0].toInt64());
            // Handles are 100 plus the number of registrations so far: 101 for the first, 102 for
            // the second, so a test can tell which one was closed.
            return platform::Variant(int64_t(100 + store->registered.size()));
        });
        addMethod(quonda::quondactrl::kCloseHistoryData, 1, [](platform::Args a) {
            store->closed.push_back(a[0].toInt64());
            return platform::Variant();
        });
    }
};

} // namespace

// Runs the Aux object against the fake data centre, first with a commodity of exchange 2 and then
// with one of exchange 1. After that it sends single trades and unusable symbol lists to the
// second registration.
TEST(ContestAux, TheWindowFollowsTheCommoditysExchange)
{
    platform::testing::ensureGuiApp();
    // Registered before the CContestAux below is built, because its constructor creates the tick
    // driver.
    platform::ClassTable::process().add({u"{C0DE0000-0000-0000-0000-00000000C0DE}", quonda::tickaux::kProgId,
                                         [] { return std::make_unique<StoreTickAux>(); }, {}});
    static TradeStore trades; // outlives the control, which closes its registration last
    store = &trades;
    StoreDataCentre dataCentre;
    CPlotrixCtrl ctrl;
    ctrl.resize(300, 15);
    ctrl.SetAppType(CPlotrixCtrl::kContest);
    ctrl.SetQuoteOcxHandle(int64_t(reinterpret_cast<intptr_t>(static_cast<platform::Dispatch*>(&dataCentre))));
    CContestAux aux;
    aux.put(plotrix::contestaux::kOcxHandle, platform::Variant(ctrl.GetHandle()));
    ContestEngine& e = *ctrl.contest();

    struct Case {
        int64_t exchange;
        int32_t window;
        uint32_t ups, downs;
    };
    // 700 upticks, then 100 downticks.
    for (const Case& c : {Case{2, 501, 401, 100}, Case{1, 51, 0, 51}}) {
        // Exchange and trades are set before kSetSymList, which reloads at once. Of 801 trades,
        // the last 501 are indices 300 to 800, giving 401 ups and 100 downs; the last 51 all lie
        // on the way down.
        trades.exchange = c.exchange;
        trades.records = walk(700, 100);
        int64_t symbol = 7000 + c.exchange;
        aux.call(plotrix::contestaux::kSetSymList, {platform::Variant(int64_t(reinterpret_cast<intptr_t>(&symbol))), platform::Variant(int32_t(1))});
        EXPECT_EQ(trades.registered.back(), symbol);
        EXPECT_EQ(e.window(), c.window);
        EXPECT_EQ(e.held(), size_t(c.window));
        EXPECT_EQ(e.ups(), c.ups);
        EXPECT_EQ(e.downs(), c.downs);
    }
    // The first kSetSymList had no earlier registration to replace, and the expected list shows no
    // entry for it.
    EXPECT_EQ(trades.closed, (std::vector<int64_t>{101})) << "the first registration closed for the second";

    // A trade of the registration slides the window; one of another is ignored.
    _HISDATA higher = trades.records.back();
    higher.Close += 1;
    aux.TickChange(e.m_hRegTick + 1, int64_t(reinterpret_cast<intptr_t>(&higher)));
    EXPECT_EQ(e.held(), 51u);
    // The rise adds one uptick and pushes out one of the 51 downticks, so the balance is (1 - 50)
    // * 100 / 51 = -96.08.
    aux.TickChange(e.m_hRegTick, int64_t(reinterpret_cast<intptr_t>(&higher)));
    EXPECT_EQ(e.ups(), 1u);
    EXPECT_EQ(e.downs(), 50u);
    EXPECT_EQ(e.BalanceText(), u"-96.08");
    // A null list or a first symbol of 0 changes nothing.
    int64_t none = 0;
    aux.SetSymList(0, 1);
    aux.SetSymList(int64_t(reinterpret_cast<intptr_t>(&none)), 1);
    EXPECT_EQ(trades.registered.size(), 2u);

    const QImage shot = ctrl.grab().toImage();
    panetest::saveArtefact(shot, "contest_control.png");
    EXPECT_EQ(shot.size(), QSize(300, 15));
}

// Runs the same edits twice through EditSkinWith, ending once in Cancel and once in OK, with a
// callback in place of the modal editor.
TEST(ContestAux, EditSkinRepaintsTheGaugeInTheEditedSkinAndCancelChangesNothing)
{
    platform::testing::ensureGuiApp();
    CPlotrixCtrl ctrl;
    ctrl.resize(300, 15);
    ctrl.SetAppType(CPlotrixCtrl::kContest);
    CContestAux aux;
    aux.put(plotrix::contestaux::kOcxHandle, platform::Variant(ctrl.GetHandle()));
    ContestEngine& e = *ctrl.contest();
    const std::vector<platform::COLORREF> before = e.m_Colors;
    constexpr platform::COLORREF kBackground = platform::rgb(30, 60, 90);
    // Makes an editor run that performs every edit whatever ok is; only the returned dialog code
    // differs. A cancelled run therefore proves that finished edits are thrown away.
    const auto edit = [&](bool ok) {
        return [&, ok](Dlg_DefSkinEdit& dlg) {
            // The choosers replace the colour and font pickers: they write the choice into the
            // reference and return true for accepted, so no window waits for a user.
            dlg.choosers.color = [&](QWidget*, platform::COLORREF& c) { return c = kBackground, true; };
            dlg.choosers.font = [](QWidget*, platform::LOGFONTW& f) { return f.lfHeight = 12, true; };
            for (int i : {0, 1}) { // both ends of the background gradient
                dlg.colorList()->clearSelection();
                dlg.colorList()->item(i)->setSelected(true);
                dlg.ChangeColor();
            }
            dlg.fontList()->item(0)->setSelected(true);
            dlg.ChangeFont();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        };
    };
    aux.EditSkinWith(0, edit(false));
    EXPECT_EQ(e.m_Colors, before);

    aux.EditSkinWith(0, edit(true));
    EXPECT_EQ(e.m_Colors[0], kBackground);
    EXPECT_EQ(e.m_Colors[1], kBackground);
    // The colours from index 2 on were not selected in the editor and must come back from the
    // round trip unchanged.
    EXPECT_EQ(std::vector(e.m_Colors.begin() + 2, e.m_Colors.end()), std::vector(before.begin() + 2, before.end()));
    ASSERT_EQ(e.m_Fonts.size(), 1u);
    EXPECT_EQ(e.m_Fonts[0].logFont.lfHeight, 12);
    EXPECT_FALSE(QFile::exists(QStringLiteral("ContestAuxEditSkin.tmp"))) << "no file in the current folder";
    const QImage shot = ctrl.grab().toImage();
    // No trades were loaded, so there are no bars, and x = 150 lies left of the balance box at
    // 249. With both gradient ends equal the pixel is exactly the background; the mask drops its
    // alpha.
    EXPECT_EQ(shot.pixel(150, 7) & 0xFFFFFF, platform::toQColor(kBackground).rgb() & 0xFFFFFF);
}
