// The risk groups in the real frame: their download at login and on the risk button, the one
// risk window they fill, what a failure shows; the window's title strip, layout, menus,
// commands and click orders.
#include "risk_fixture.h"

#include "tessel/child/quote_documents.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/riskwin/dlg_risk.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/add_user_com.h"

#include "basic/controls/image_toolbar.h"
#include "ordaxis/drivers/com_order_ids.h"

#include <QMouseEvent>

#include <cmath>

using namespace tessel;

namespace {

constexpr char16_t kCommFailed[] = u"Sorry Communication failure";
// The apostrophe is the typographic one. The texts are compared whole, so a plain one would not
// match.
constexpr char16_t kLoginFirst[] = u"Sorry! You can’t use this function when your status in log out!";

// Records what the order object is asked to order.
class RecordingOrder : public platform::Dispatch {
public:
    RecordingOrder()
    {
        // The three arguments arrive as commodity handle, price and side. The lambda holds this
        // object's address, so a test reads the calls from the very object it gave to the window.
        addMethod(ordaxis::com_order::kPointValue, 3, [this](platform::Args a) {
            calls.push_back({a[0].toInt64(), a[1].toDouble(), a[2].toInt64()});
            return platform::Variant(std::int32_t(0));
        });
    }
    struct Call {
        std::int64_t hInfo;
        double price;
        std::int64_t side;
    };
    std::vector<Call> calls;
};

void fire(plotrix::CDPlotrix* chart, platform::DISPID id, std::vector<platform::Variant> args)
{
    chart->events().invokeEvent(id, args);
}

} // namespace

// Tests work either on the feature's one window, which a download fills, or on a window of their
// own, which they fill by hand and whose skin and order object they control.
class RiskWindowTest : public RiskTest {
protected:
    basic::Wn_ImageToolBar* marketBar() const { return frame->toolBars()->toolBar(ToolBarConfig::Market); }
    Dlg_Risk* riskWindow() const { return riskFeature ? riskFeature->riskWindow() : nullptr; }
    // The skin is read through the pointer whenever the window asks for it, so the integer must
    // live as long as the window; null stands for skin 0. Without an order object the frame's own
    // stays in the context.
    std::unique_ptr<Dlg_Risk> ownWindow(int* skin = nullptr, platform::Dispatch* order = nullptr)
    {
        ViewContext context = FrameViewContext(*frame);
        if (order)
            context.comOrder = order;
        return std::make_unique<Dlg_Risk>(*app, context, frame->quote(), [skin] { return skin ? *skin : 0; });
    }
    std::vector<std::u16string> boxTexts() const
    {
        std::vector<std::u16string> out;
        for (const platform::MessageBoxCall& c : boxes.calls())
            out.push_back(c.text);
        return out;
    }
};

TEST_F(RiskWindowTest, TheLoginsDownloadFillsTheOneWindowAndTheButtonRunsItAgain)
{
    // Written before start(), because the window is awaited below with no command sent: the login
    // itself has to set off the download.
    KtRegistry(u"Tessel\\Config").WriteByte(u"RiskExpert", 1);
    ASSERT_TRUE(start());
    ASSERT_TRUE(pump([this] { return riskWindow() && riskWindow()->isVisible(); }));
    Dlg_Risk* window = riskWindow();
    const std::vector<std::int64_t> high = groupHandles(true), low = groupHandles(false);
    ASSERT_EQ(high.size(), 10u);
    // A code that is not found gives handle 0. Zeros in the expected list could match zeros in the
    // window and prove nothing, so they are ruled out first.
    EXPECT_EQ(std::count(high.begin(), high.end(), 0), 0);
    // Groups that came before the symbol tables are named once the tables are in.
    EXPECT_TRUE(pump([&] { return window->handles(true) == high && window->handles(false) == low; }));
    EXPECT_EQ(window->shownCommodity(), high.front());
    EXPECT_NE(app->windowMenu().commandOf(window), 0u) << "entered in the window menu";
    EXPECT_GE(marketBar()->CommandToIndex(ID_RISK_RANK), 0);

    // The button is busy while its download runs, then the window is filled anew.
    risk->command({"risk", "rank", "5"});
    frame->OnCommand(ID_RISK_RANK);
    // Checked with no pump in between: the command swaps the button before it returns, and the
    // answers can only come later. An index of -1 means that no button carries the command.
    EXPECT_EQ(marketBar()->CommandToIndex(ID_RISK_RANK), -1);
    EXPECT_GE(marketBar()->CommandToIndex(ID_RISK_RANK_BUSY), 0);
    ASSERT_TRUE(pump([&] { return marketBar()->CommandToIndex(ID_RISK_RANK) >= 0; }));
    // The list held ten commodities before, so a size of five can only come from the second
    // download.
    ASSERT_TRUE(pump([&] { return window->handles(true).size() == 5; }));
    EXPECT_EQ(riskWindow(), window) << "made once";
    EXPECT_TRUE(boxes.calls().empty());
    window->resize(1000, 700);
    ASSERT_TRUE(pump([&] { return window->width() == 1000; }));
    advance(500);
    shoot(window, "risk_window.png");
}

TEST_F(RiskWindowTest, NoLoginAnEmptyGroupAndAFailedServiceSayWhy)
{
    ASSERT_TRUE(start(false));
    frame->OnCommand(ID_RISK_RANK);
    ASSERT_EQ(boxTexts(), std::vector<std::u16string>{kLoginFirst});
    // The login is checked before the button is made busy, so a refusal leaves nothing to give
    // back.
    EXPECT_GE(marketBar()->CommandToIndex(ID_RISK_RANK), 0);
    ASSERT_TRUE(login());

    // The first command empties the groups and the second makes the service fail; the user is told
    // the same in both cases.
    for (const QByteArray& command : {QByteArray("risk rank 0"), QByteArray("risk fail")}) {
        // The login refusal's box is already recorded, so waiting for a non-empty list would end
        // at once. Only a count above the earlier one shows that this pass has its answer.
        const std::size_t before = boxes.calls().size();
        risk->command(command.split(' '));
        frame->OnCommand(ID_RISK_RANK);
        ASSERT_TRUE(pump([&] { return boxes.calls().size() > before; })) << command.constData();
        EXPECT_EQ(boxes.calls().back().text, kCommFailed);
        // The mask keeps the icon bits of the box type, so the choice of buttons does not matter
        // here.
        EXPECT_EQ(boxes.calls().back().type & 0xF0u, unsigned(platform::MB_ICONERROR));
        // No further wait is needed, as the button is swapped back before the box is recorded.
        EXPECT_GE(marketBar()->CommandToIndex(ID_RISK_RANK), 0) << "the button is given back";
    }
    // Holds both when no window was ever made and when one exists but is hidden.
    EXPECT_FALSE(riskWindow() && riskWindow()->isVisible());
}

TEST_F(RiskWindowTest, TheTitleStripTakesTheSkinsColoursWithWhiteTexts)
{
    ASSERT_TRUE(start());
    int skin = 0;
    // The window gets the address of the local, so each assignment in the loop changes the skin
    // without telling the window.
    auto window = ownWindow(&skin);
    window->resize(800, 600);
    const struct {
        int skin;
        QColor high, low;
    } cases[] = {{0, QColor(117, 3, 3), QColor(48, 119, 0)},
                 {1, QColor(236, 0, 6), QColor(54, 124, 52)},
                 {2, QColor(254, 0, 0), QColor(35, 149, 9)}};
    for (const auto& c : cases) {
        skin = c.skin;
        // grab() paints the widget anew, which makes the window ask for the skin again; it works
        // on a window that was never shown. The samples lie near opposite corners of each half,
        // away from the texts, and columns 399 and 400 pin the border to the middle of the 800
        // pixels.
        const QImage strip = window->grab(QRect(0, 0, 800, 20)).toImage();
        EXPECT_EQ(strip.pixelColor(2, 2), c.high) << c.skin;
        EXPECT_EQ(strip.pixelColor(399, 17), c.high) << c.skin;
        EXPECT_EQ(strip.pixelColor(400, 2), c.low) << c.skin;
        EXPECT_EQ(strip.pixelColor(797, 17), c.low) << c.skin;
        // Only pure white pixels count, split at column 400. The low bound of five asks for some
        // text in each half without depending on the font.
        int whiteLeft = 0, whiteRight = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 800; ++x)
                if (strip.pixelColor(x, y) == Qt::white)
                    ++(x < 400 ? whiteLeft : whiteRight);
        EXPECT_GT(whiteLeft, 5) << c.skin;
        EXPECT_GT(whiteRight, 5) << c.skin;
    }
}

TEST_F(RiskWindowTest, TheChartsFollowTheLayoutTableAndTheWindowKeepsItsMinimum)
{
    ASSERT_TRUE(start());
    auto window = ownWindow();
    // The charts stack without gaps below the 20 pixel title strip. At 800x600 the left side adds
    // up as 20 + 289 = 309, 309 + 276 = 585 and 585 + 15 = 600, the right side as 309 + 291 = 600.
    // The right side starts one pixel after the half, at 401, which leaves column 400 free between
    // the lists.
    const struct {
        QSize size;
        QRect high, low, tick, contest, detail;
    } cases[] = {{QSize(800, 600), QRect(0, 20, 400, 289), QRect(401, 20, 400, 289), QRect(0, 309, 400, 276),
                  QRect(0, 585, 400, 15), QRect(401, 309, 400, 291)},
                 {QSize(1280, 900), QRect(0, 20, 640, 439), QRect(641, 20, 640, 439), QRect(0, 459, 640, 426),
                  QRect(0, 885, 640, 15), QRect(641, 459, 640, 441)}};
    // Qt holds back the resize event of a hidden widget until it is shown, so the window must be
    // visible before its size is changed.
    window->show();
    for (const auto& c : cases) {
        window->resize(c.size);
        ASSERT_TRUE(pump([&] { return window->size() == c.size; }));
        EXPECT_EQ(window->chart(Dlg_Risk::kHighList)->geometry(), c.high) << c.size.width();
        EXPECT_EQ(window->chart(Dlg_Risk::kLowList)->geometry(), c.low) << c.size.width();
        EXPECT_EQ(window->chart(Dlg_Risk::kTickChart)->geometry(), c.tick) << c.size.width();
        EXPECT_EQ(window->chart(Dlg_Risk::kContest)->geometry(), c.contest) << c.size.width();
        EXPECT_EQ(window->chart(Dlg_Risk::kDetail)->geometry(), c.detail) << c.size.width();
    }
    EXPECT_EQ(window->minimumSize(), QSize(640, 480));
    // Qt raises a smaller request to the minimum in both directions.
    window->resize(500, 300);
    EXPECT_EQ(window->size(), QSize(640, 480));
}

TEST_F(RiskWindowTest, RightClicksOfferTheirMenusAndTheCommandsUseTheHotCommodity)
{
    ASSERT_TRUE(start());
    auto window = ownWindow();
    window->setGroups({}, {});
    // The first value tells the buttons apart, 2 for right and 1 for left; the other three are the
    // same in both lists.
    const std::vector<platform::Variant> right{platform::Variant(std::int16_t(2)), platform::Variant(std::int16_t(0)),
                                               platform::Variant(std::int32_t(5)), platform::Variant(std::int32_t(5))};
    const std::vector<platform::Variant> left{platform::Variant(std::int16_t(1)), platform::Variant(std::int16_t(0)),
                                              platform::Variant(std::int32_t(5)), platform::Variant(std::int32_t(5))};
    window->show();
    EXPECT_EQ(popupCommands([&] { fire(window->chart(Dlg_Risk::kTickChart), -605, right); }), std::vector<int>{40017});
    EXPECT_EQ(window->lastClicked(), Dlg_Risk::kClickedTick);
    EXPECT_EQ(popupCommands([&] { fire(window->chart(Dlg_Risk::kLowList), -605, right); }), (std::vector<int>{40015, 40016}));
    EXPECT_EQ(window->lastClicked(), Dlg_Risk::kClickedLow);
    // A left click opens no menu but still counts as the last click, which moves here from the low
    // list to the high one.
    EXPECT_TRUE(popupCommands([&] { fire(window->chart(Dlg_Risk::kHighList), -605, left); }).empty());
    EXPECT_EQ(window->lastClicked(), Dlg_Risk::kClickedHigh);

    // Nothing is hot in an empty list: "Add to Portfolio" does nothing, "K chart" opens the window as it was.
    // The technical-analysis windows are recorded, owned by the test.
    std::vector<std::int64_t> opened;
    QWidget techWindows;
    app->techFrames().createFrame = [&](TesselApp& a, int) -> QWidget* {
        // The commodity reaches a new window through pendingTechSymbol, so it has to be read while
        // the window is being made; it is 0 again afterwards.
        opened.push_back(a.pendingTechSymbol);
        return new QWidget(&techWindows);
    };
    EXPECT_TRUE(modalOf([&] { window->OnCommand(Dlg_Risk::ID_RISK_ADD_PORTFOLIO); }).isEmpty());

    // With the groups shown, the first high commodity is hot.
    std::vector<quonda::SymBaseW> groups[2];
    // Index 0 takes the high group and index 1 the low one. The records carry the same code and
    // exchange pair that handleOf looks up, so both sides arrive at the same handles.
    for (int g = 0; g < 2; ++g)
        for (const quotesim::USymbol* s : risk->group(g == 0)) {
            quonda::SymBaseW r;
            r.setSymbol(QString::fromLatin1(s->code).toStdU16String());
            r.mExch = std::uint16_t(s->exch);
            r.sExch = std::uint16_t(newssim::RiskService::SubExchangeOf(*s));
            groups[g].push_back(r);
        }
    window->setGroups(groups[0], groups[1]);
    window->UpdateRiskList();
    // The mouse over the list's rows makes one the hot row (once its quotes are registered).
    auto* list = dynamic_cast<QWidget*>(window->chart(Dlg_Risk::kHighList)->control());
    // The cast gives null if the control behind the chart is not a widget, and then no mouse event
    // could be sent.
    ASSERT_TRUE(list);
    ASSERT_TRUE(pump([&] {
        // Each pass moves the mouse down the list at y = 10, 20 and so on to 140 and stops at the
        // first row that turns hot. sendEvent delivers at once, so the loop condition already sees
        // the effect of the last move. Passes repeat until the rows are ready.
        for (int y = 10; y < 150 && !window->list(true).HotSelhInfo(); y += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(40, y), list->mapToGlobal(QPointF(40, y)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &move);
        }
        return window->list(true).HotSelhInfo() != 0;
    }));
    // The sweep ends at whichever row answers first, so the handle is only required to be one of
    // those shown.
    const std::int64_t hot = window->list(true).HotSelhInfo();
    const std::vector<std::int64_t>& shownHigh = window->handles(true);
    ASSERT_NE(std::find(shownHigh.begin(), shownHigh.end(), hot), shownHigh.end());
    // modalOf rejects the dialog after reading its name, so the test does not go through with
    // adding the commodity.
    EXPECT_EQ(modalOf([&] { window->OnCommand(Dlg_Risk::ID_RISK_ADD_PORTFOLIO); }), QString::number(AddUserCom::kDialogId));
    // The two commands differ in their source: the list's takes the hot row, the tick chart's
    // takes the commodity on show. The order of the recorded handles tells them apart.
    window->OnCommand(Dlg_Risk::ID_RISK_KCHART);
    window->OnCommand(Dlg_Risk::ID_RISK_TICK_KCHART);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{hot, window->shownCommodity()}));
    EXPECT_EQ(app->pendingTechSymbol, 0);
    app->CloseAuxWindows();
    // The factory refers to locals of this test, so it must be taken out before they go.
    app->techFrames().createFrame = nullptr;
}

TEST_F(RiskWindowTest, APriceDoubleClickOrdersByTheClickTableAndAnIndexIsNotForTrade)
{
    ASSERT_TRUE(start());
    // Declared before the window, so it is destroyed after the window that was given its address.
    RecordingOrder order;
    auto window = ownWindow(nullptr, &order);
    const std::int64_t stock = groupHandles(true, 1).front();
    // Field and side are taken from the settings' click table, so the test follows the table
    // instead of fixing its values.
    const FieldSide entry = app->settings().fieldBs[2];
    const auto dbClick = [&](std::int64_t hInfo, double price, std::int32_t field) {
        fire(window->chart(Dlg_Risk::kHighList), 3,
             {platform::Variant(hInfo), platform::Variant(price), platform::Variant(std::uint16_t(field))});
    };
    dbClick(stock, 12.5, entry.field);
    ASSERT_EQ(order.calls.size(), 1u);
    EXPECT_EQ(order.calls[0].hInfo, stock);
    EXPECT_EQ(order.calls[0].price, 12.5);
    EXPECT_EQ(order.calls[0].side, entry.side);
    // NaN stands for a row without a price. This click has a valid field and the next a valid
    // price, so each is ignored for one reason alone.
    dbClick(stock, std::nan(""), entry.field);
    dbClick(stock, 12.5, 999);
    EXPECT_EQ(order.calls.size(), 1u) << "no price, no entry of the table: nothing";

    // Price and field are valid here, so only the commodity can be the ground for refusal.
    dbClick(handleOf(1, 0, u"2300"), 100.0, entry.field);
    EXPECT_EQ(order.calls.size(), 1u);
    // Exactly one box also proves that the two ignored clicks above were passed over silently.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"Not for trade");
}
