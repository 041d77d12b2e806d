// The K-line view's risk light in the real frame: switched on it rates the view's commodity
// and asks again for each new one, a commodity the service cannot rate shows -1, switched off
// it asks nothing, and the stored shown flag comes back as it was left.
#include "risk_fixture.h"

#include "tessel/child/quote_documents.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/kline_view.h"

#include "platform/wnd.h"

#include <QFile>

using namespace tessel;

class KLineRiskLightTest : public RiskTest {
protected:
    // A K-line view on the commodity, laid out in a window of its own.
    std::unique_ptr<QWidget> openView(std::int64_t hInfo, KLineView*& view)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(900, 500);
        app->pendingTechSymbol = hInfo;
        view = new KLineView(window.get(), FrameViewContext(*frame));
        view->resize(900, 500);
        view->OnInitialUpdate();
        app->pendingTechSymbol = 0;
        window->show();
        return window;
    }
    void changeTo(KLineView& view, std::int64_t hInfo)
    {
        const std::int64_t record[2] = {hInfo, 0};
        platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof record, const_cast<std::int64_t*>(record)};
        platform::sendMessage(view.handle(), platform::WM_BUSEVENT,
                              platform::WPARAM(platform::handleToInt(frame->busWindow())),
                              platform::LPARAM(reinterpret_cast<std::intptr_t>(&event)));
    }
    std::int32_t storedFlag(std::int32_t w, std::int32_t seg)
    {
        std::int32_t v = -7;
        app->state().loadAuxData(sizeof v, u"IsShowDlg", w, seg, &v);
        return v;
    }
};

TEST_F(KLineRiskLightTest, TheLightRatesEachCommodityWhileItIsOn)
{
    ASSERT_TRUE(start());
    const std::vector<std::int64_t> stocks = groupHandles(true, 2);
    KLineView* view = nullptr;
    auto window = openView(handleOf(1, 0, u"999999"), view);
    ASSERT_FALSE(view->riskLight());

    // The index is not rated: the download fails and the level is -1.
    view->OnCommand(KLineView::ID_RISK_LIGHT);
    Dlg_RiskLight* light = view->riskLight();
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->shown());
    EXPECT_TRUE(light->isVisible());
    ASSERT_TRUE(pump([&] { return light->level() == -1; }));

    risk->command({"risk", "light", "4"});
    changeTo(*view, stocks[0]);
    ASSERT_TRUE(pump([&] { return light->level() == 4; }));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(app->paths().dataRoot) + "RiskLight.txt")) << "deleted once read";
    shoot(light, "risk_light.png");

    // Off: hidden, and a new commodity asks nothing.
    view->OnCommand(KLineView::ID_RISK_LIGHT);
    EXPECT_FALSE(light->shown());
    EXPECT_FALSE(light->isVisible());
    risk->command({"risk", "light", "6"});
    changeTo(*view, stocks[1]);
    advance(1000);
    EXPECT_EQ(light->level(), 4);

    // On again: the new commodity is rated.
    view->OnCommand(KLineView::ID_RISK_LIGHT);
    ASSERT_TRUE(pump([&] { return light->level() == 6; }));
    window.reset();
}

TEST_F(KLineRiskLightTest, TheStoredShownFlagComesBackAsItWasLeft)
{
    ASSERT_TRUE(start());
    KLineView* view = nullptr;
    auto window = openView(handleOf(1, 0, u"999999"), view);
    const std::int32_t w = view->windowNumber(), seg = view->segmentNumber();
    window.reset();
    const std::int32_t one = 1;
    app->state().saveAuxData(sizeof one, u"IsShowDlg", w, seg, &one);
    window = openView(handleOf(1, 0, u"999999"), view);
    window.reset();
    EXPECT_EQ(storedFlag(w, seg), 1) << "read and written back untouched";

    window = openView(handleOf(1, 0, u"999999"), view);
    view->OnCommand(KLineView::ID_RISK_LIGHT);
    view->OnCommand(KLineView::ID_RISK_LIGHT);
    window.reset();
    EXPECT_EQ(storedFlag(w, seg), 0) << "the light's own flag once it exists";
}
