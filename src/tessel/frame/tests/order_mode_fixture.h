#pragma once
// The main frame as the program makes it, with the real trading control, its order windows and
// the quote views, against a demo quote server and a demo order server of its own, logged in to
// both; Ctrl+O turns the quote window into the order-mode window. Each test runs in the UI
// language it is given and keeps its screenshots under that language's name.

#include "brokel/tests/demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/classtable.h"
#include "quonda/drivers/quonda_lookup.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/shell/register_order_windows.h"
#include "tessel/views/register_views.h"
#include "universe.h"
#include "watch_list_files.h"

#include <QAction>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

// The parameter: the UI language of a run.
class OrderModeFrameTest : public MainFrameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());
            tessel::RegisterOrderWindows(ordaxis::OrderWindowFactories::process());
            tessel::RegisterQuoteViews(tessel::ViewTypeTable::process());
            return true;
        }();
        (void)registered;
        ::setenv("TESSEL_UI_LANGUAGE", GetParam(), 1);
        MainFrameTest::SetUp();
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        orderSim.reset();
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    }
    QStringList simArguments() const override { return {"--stocks", "40"}; }

    // The frame as the program makes it, logged in to quotes and trading (a test that needs more
    // to start with adds it).
    virtual void startTrading()
    {
        ASSERT_TRUE(startFrame());
        tessel::QuoteDocuments::attach(*app, *frame);
        ASSERT_TRUE(login());
        control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
        ASSERT_NE(control, nullptr);
        const std::string id(ordersim::kDemoLoginId);
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", orderSim->port()), 0);
        control->module().loggedIn = true;
        ASSERT_TRUE(pump([this] { return control->kernel().AccountList.GetCount() == 3; }));
        frame->resize(1600, 900);
        frame->show();
        frame->activateWindow();
    }
    // The demo market's first listed stock: its code, and its handle once the data centre knows
    // it (0, with the failure reported, when it never does).
    static QByteArray firstStockCode()
    {
        quotesim::UniverseOptions options;
        options.stocks = 40;
        const quotesim::Universe market(options);
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc < 0)
                return u.code;
        return {};
    }
    std::int64_t firstStockHandle()
    {
        const QByteArray code = firstStockCode();
        std::int64_t handle = 0;
        EXPECT_TRUE(pump([&] {
            quonda::QuondaCommodityLookup lookup(*frame->quote(), frame->auxObject(u"SymbolAux"));
            handle = lookup.find(watchCommodity(QString::fromLatin1(code).toStdU16String(), 1));
            return handle != 0;
        })) << "the data centre never knew " << code.constData();
        return handle;
    }
    void buyOneStock()
    {
        const QByteArray code = firstStockCode();
        ASSERT_NE(firstStockHandle(), 0);
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // sent without a confirmation
        control->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
        const auto text = [](const char* t) { return platform::Variant::byRef(const_cast<char*>(t)); };
        control->call(ordaxis::ctrl::kSendStockOrder,
                      {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"), platform::Variant(std::uint16_t{1}),
                       platform::Variant(std::uint16_t{0}), text(code.constData()), platform::Variant(std::int8_t{'C'}),
                       platform::Variant(std::int8_t{'0'}), platform::Variant(std::int8_t{'B'}), text("9999"),
                       platform::Variant(std::uint32_t{1})});
        ASSERT_TRUE(pump([this] { return control->kernel().ReportRows.GetCount() >= 1; }));
        orderSim->setPrice(code.toStdString(), 1);   // fills the order
        // Asked until the answer holds the fill, which may reach the server after a question.
        ASSERT_TRUE(pump([this] {
            control->GetOpenInterest('T', "9A95", "0012345");
            return pump([this] { return control->kernel().StockPositions.GetCount() == 1; }, 1000);
        }));
    }
    // Ctrl+O: the active quote window becomes the order-mode window, which lends the quick-order
    // and the order-and-account windows.
    void openOrderMode()
    {
        QAction* ctrlO = nullptr;
        for (QAction* a : frame->findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_O))
                ctrlO = a;
        ASSERT_NE(ctrlO, nullptr);
        ctrlO->trigger();
        ASSERT_TRUE(pump([this] { return money() && frame->isAncestorOf(money()); }));
    }
    // Trading started and the order mode on; false (with the failure reported) when either failed.
    bool startInOrderMode()
    {
        startTrading();
        if (HasFatalFailure())
            return false;
        openOrderMode();
        return !HasFatalFailure();
    }
    ordaxis::DlgMoneyQuery* money() const { return dynamic_cast<ordaxis::DlgMoneyQuery*>(control->comOrder()->moneyQueryWindow()); }
    // A click as the trader's: the pressed widget takes the focus.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        advance(100);
    }
    void saveShot(QWidget& window, const QString& name)
    {
        EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name + "_" +
                                           GetParam() + ".png",
                                       "PNG"));
    }

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
    ordaxis::COrdaxisCtrl* control = nullptr;
};
