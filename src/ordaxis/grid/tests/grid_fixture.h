#pragma once
// The grid order window against the demo servers: a trading control logged in to order-sim,
// the data centre on quote-sim, and the window made in a host widget as a layout pane makes it.

#include "../../order-entry/tests/live_windows_fixture.h"

#include "basic/controls/wn_button.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/grid/dlg_nine_check_bond.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "ordaxis/grid/register_grid.h"
#include "ordaxis/order-entry/dlg_sym_info.h"

#include <QLineEdit>

namespace gridtest {

using namespace ordaxis;
using namespace ordaxis::grid;
using namespace ordertest;

// Every confirmation the control opens, with its order.
struct RecordedOrders {
    std::vector<OrderStrRecordEx> orders;
};

class StillConfirmation : public OrderConfirmation {
public:
    void Open(int, int) override {}
    void SetTopmost(bool) override {}
    void SetEnabled(bool) override {}
};

class GridWindow : public LiveWindows {
protected:
    void SetUp() override
    {
        RegisterGridWindows(OrderWindowFactories::process());
        LiveWindows::SetUp();
        KtRegistry(u"Order").DeleteKey(u"Order\\NineDlgConfig");
        COrdaxisApp::instance().loggedIn = true;
        COrdaxisApp::instance().sendMessageFlag = 0;
        COrdaxisApp::instance().enterOnce = 0;
    }
    void TearDown() override
    {
        host.reset();
        LiveWindows::TearDown();
    }
    COkCodeDlg& open()
    {
        host = std::make_unique<QWidget>();
        host->resize(480, 380);
        grid = new COkCodeDlg(*control, host.get());
        grid->setGeometry(host->rect());
        host->show();
        return *grid;
    }
    void close()
    {
        host.reset();
        grid = nullptr;
    }
    void toGrid(std::int32_t type, std::int32_t size, void* data)
    {
        platform::BusEvent e{type, size, data};
        platform::sendMessage(grid->messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    template <class Record>
    void toPanel(NineCheckPanel& panel, std::int32_t type, Record& record)
    {
        platform::BusEvent e{type, sizeof record, &record};
        platform::sendMessage(panel.messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    // Orders go to confirmations that record them.
    void recordOrders(RecordedOrders& log)
    {
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
        control->sendMessage(WM_ORDER_PRESETCHANGED);
        control->setConfirmationFactory([&log](ConfirmationKind, const OrderStrRecordEx& order) {
            log.orders.push_back(order);
            return std::unique_ptr<OrderConfirmation>(new StillConfirmation);
        });
    }
    // Orders go to order-sim at once.
    void sendDirectly()
    {
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        control->sendMessage(WM_ORDER_PRESETCHANGED);
    }
    std::int64_t hInfoOf(const quotesim::USymbol& u) const
    {
        return control->VQGetHInfo(std::uint16_t(u.exch), u.sexc < 0 ? 0xFFFF : std::uint16_t(u.sexc),
                                   QString::fromLatin1(u.code).toStdU16String(), nullptr);
    }
    // The first live stock of exchange 1 on the board (sub exchange 4) or off it.
    static const quotesim::USymbol& stockOf(bool emerging)
    {
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && !u.deleted && (u.sexc == 4) == emerging)
                return u;
        throw std::runtime_error("no such stock in the demo market");
    }
    // Types a code into the commodity edit, as a user would.
    void type(NineCheckPanel& panel, const QByteArray& code)
    {
        grid->typedSymbol = true;
        panel.edit(IDC_SYMBOL)->setText(QString::fromLatin1(code));
    }
    // Types a whole code and takes the symbol list's row (a single match is taken at once).
    void enterSymbol(NineCheckPanel& panel, const QByteArray& code)
    {
        type(panel, code);
        if (grid->symbolList()->isVisible())
            platform::sendMessage(grid->messageWindow(), WM_SYM_PICKED);
    }
    void click(NineCheckPanel& panel, int id) { panel.button(id)->click(); }

    std::unique_ptr<QWidget> host;
    COkCodeDlg* grid = nullptr;
};

} // namespace gridtest
