#pragma once
// The fixture of a quote panel's end-to-end tests: one live market for the test file (started
// once), and per test a chart control showing the panel with its Aux object attached and fed
// every quote update. Setup names the market and the window:
//   struct Setup { static constexpr int kStocks, kAppType; static constexpr uint32_t kSeed;
//                  static constexpr const char* kQuoteRate, *kRegistry; static QSize size(); };

#include "plotrix/common/address.h"
#include "plotrix/common/tests/live_market.h"
#include "plotrix/control/plotrixctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plotrixtest {

template <class Aux, class Setup>
class LivePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        market = new LiveMarket(Setup::kStocks, Setup::kSeed);
        market->start({"--quote-rate", Setup::kQuoteRate}, Setup::kRegistry);
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(market, nullptr);
        ASSERT_TRUE(market->loggedIn) << "the data centre logged in and has the market";
        ctrl = std::make_unique<plotrix::CPlotrixCtrl>();
        aux = std::make_unique<Aux>();
        market->openPanel(*ctrl, *aux, Setup::kAppType, Setup::size());
    }
    void TearDown() override
    {
        if (market != nullptr)
            market->onQuote = nullptr;
        aux.reset();
        ctrl.reset();
        if (market != nullptr)
            market->pump([] { return true; });
    }
    static int64_t list(std::vector<int64_t>& v) { return plotrix::addressOf(v.data()); }

    static inline LiveMarket* market = nullptr;
    std::unique_ptr<plotrix::CPlotrixCtrl> ctrl;
    std::unique_ptr<Aux> aux;
};

} // namespace plotrixtest
