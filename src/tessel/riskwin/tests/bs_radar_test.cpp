// The buy/sell radar in the real frame: its nine default commodities, a position changed by a
// right click and kept for the next start, the clicks that change nothing, the grid and the
// minimum size, and a failed download.
#include "risk_fixture.h"

#include "tessel/riskwin/dlg_bs_radar.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/dlg_symbol_chg.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace tessel;

namespace {

std::vector<platform::Variant> mouse(int button)
{
    return {platform::Variant(std::int16_t(button)), platform::Variant(std::int16_t(0)), platform::Variant(std::int32_t(10)),
            platform::Variant(std::int32_t(10))};
}

} // namespace

class BsRadarTest : public RiskTest {
protected:
    Dlg_BSRadar* radar() const { return riskFeature ? riskFeature->radarWindow() : nullptr; }
    Dlg_BSRadar* openRadar()
    {
        frame->OnCommand(ID_BS_RADAR);
        return pump([this] { return radar() && radar()->isVisible(); }) ? radar() : nullptr;
    }
    std::array<std::int64_t, 9> defaults()
    {
        const std::vector<std::int64_t> high = groupHandles(true, 3), low = groupHandles(false, 3);
        return {handleOf(1, 0, u"999999"), handleOf(2, 2, u"FITX"), handleOf(1, 1, u"999998"), high[0], high[1], high[2],
                low[0], low[1], low[2]};
    }
    // Right click on chart k, and the search picks `code`.
    void pick(Dlg_BSRadar& window, int k, const QString& code)
    {
        const QString dialog = modalOf([&] { window.chart(k)->events().invokeEvent(-605, mouse(2)); }, [&](QWidget* modal) {
            auto* search = static_cast<Dlg_SymbolChg*>(modal);
            search->searchEdit()->setText(code);
            search->Search(Dlg_SymbolChg::kAllMatches);
            const QList<QTreeWidgetItem*> rows = search->matchList()->findItems(code, Qt::MatchExactly, 0);
            ASSERT_FALSE(rows.isEmpty()) << code.toStdString();
            search->matchList()->clearSelection();
            rows.front()->setSelected(true);
            search->Choose();
        });
        EXPECT_EQ(dialog, QString::number(Dlg_SymbolChg::kDialogId));
    }
};

TEST_F(BsRadarTest, NineDefaultsThenARightClickedChoiceThatOutlivesTheWindow)
{
    ASSERT_TRUE(start());
    // The futures table comes after the stocks': the defaults are looked up once all are known.
    std::array<std::int64_t, 9> expected{};
    ASSERT_TRUE(pump([&] {
        expected = defaults();
        return std::count(expected.begin(), expected.end(), 0) == 0;
    }));
    frame->resize(1600, 900);
    frame->show();
    Dlg_BSRadar* window = openRadar();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->handles(), expected);
    // Without a placement of its own it opens over the main window's work area, below the
    // toolbars.
    const QWidget* work = frame->centralWidget();
    EXPECT_GE(window->frameGeometry().top(), work->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_NE(app->windowMenu().commandOf(window), 0u) << "entered in the window menu";

    // Left and middle clicks change nothing; a right click on position 5 changes only it.
    for (int button : {1, 4})
        EXPECT_TRUE(modalOf([&] { window->chart(5)->events().invokeEvent(-605, mouse(button)); }).isEmpty()) << button;
    const quotesim::USymbol* other = risk->group(true)[7];
    pick(*window, 5, QString::fromLatin1(other->code));
    std::array<std::int64_t, 9> changed = expected;
    changed[5] = handleOf(1, 65535, QString::fromLatin1(other->code).toStdU16String());
    EXPECT_EQ(window->handles(), changed);
    advance(500);
    shoot(window, "bs_radar.png");

    // Closed and made again, it shows the choice; a stored list of eight gives the defaults.
    window->close();
    EXPECT_FALSE(window->isVisible());
    {
        Dlg_BSRadar again(*app, frame->quote()->address(), frame->quote());
        again.LoadDefaultSymbols();
        EXPECT_EQ(again.handles(), changed);
    }
    app->state().saveHInfoList(changed.data(), 8, Dlg_BSRadar::kStoreKey, Dlg_BSRadar::kStoreKey);
    Dlg_BSRadar eight(*app, frame->quote()->address(), frame->quote());
    eight.setRiskList(true, {});
    eight.LoadDefaultSymbols();
    EXPECT_EQ(eight.handles()[0], expected[0]);
    EXPECT_EQ(eight.handles()[3], 0) << "no high group handed over";
}

TEST_F(BsRadarTest, TheGridAt1200x900AndTheMinimumSize)
{
    ASSERT_TRUE(start());
    Dlg_BSRadar window(*app, frame->quote()->address(), frame->quote());
    window.show();
    window.resize(1100, 800);
    window.resize(1200, 900);
    ASSERT_TRUE(pump([&] { return window.size() == QSize(1200, 900); }));
    const struct {
        int k;
        QRect chart, strip;
    } cases[] = {{0, QRect(0, 0, 398, 278), QRect(0, 278, 398, 22)},
                 {1, QRect(401, 0, 398, 278), QRect(401, 278, 398, 22)},
                 {4, QRect(401, 301, 398, 278), QRect(401, 579, 398, 22)},
                 {6, QRect(0, 601, 398, 278), QRect(0, 878, 398, 22)},
                 {8, QRect(801, 601, 398, 278), QRect(801, 878, 398, 22)}};
    for (const auto& c : cases) {
        EXPECT_EQ(window.chart(c.k)->geometry(), c.chart) << c.k;
        EXPECT_EQ(window.strip(c.k)->geometry(), c.strip) << c.k;
        EXPECT_EQ(window.chart(c.k)->controlId(), 61442 + c.k);
        EXPECT_EQ(window.strip(c.k)->controlId(), 61451 + c.k) << "strips have ids of their own";
    }
    EXPECT_EQ(window.minimumSize(), QSize(1000, 700));
    window.resize(900, 600);
    EXPECT_EQ(window.size(), QSize(1000, 700));
}

TEST_F(BsRadarTest, WithoutTheLowGroupTheRadarIsNotShown)
{
    ASSERT_TRUE(start());
    risk->command({"risk", "fail"});
    frame->OnCommand(ID_BS_RADAR);
    ASSERT_TRUE(pump([this] { return !boxes.calls().empty(); }));
    EXPECT_EQ(boxes.calls().back().text, u"Sorry Communication failure");
    ASSERT_TRUE(radar());
    EXPECT_FALSE(radar()->isVisible());
}
