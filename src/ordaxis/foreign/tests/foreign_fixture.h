#pragma once
// The foreign windows against the demo servers: a control logged in to order-sim with the
// data centre on quote-sim, the COM order object that opens the ticket, and the helpers that
// choose a contract, set the server clock and read the message boxes.
#include "ordaxis/order-entry/tests/live_windows_fixture.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/dlg_fproxy.h"
#include "ordaxis/foreign/register_foreign.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace foreigntest {

using namespace ordertest;
using ordaxis::DlgForeignOrder;
using ordaxis::DlgFProxy;

class ForeignTicket : public LiveWindows {
protected:
    void SetUp() override
    {
        ordaxis::RegisterForeignWindows(ordaxis::OrderWindowFactories::process());
        LiveWindows::SetUp();
        ordaxis::COrdaxisApp::instance().loggedIn = true;   // as the login dialog leaves it
        comOrder.put_OcxHandle(control->GetHandle());
        std::filesystem::remove(control->sendDataFolder() + "20261211");   // the day's log starts empty
    }
    void TearDown() override
    {
        comOrder.ControlGone();
        LiveWindows::TearDown();
    }
    DlgForeignOrder* openTicket()
    {
        std::int64_t handle = 0;
        comOrder.DlgForeign(&handle);
        EXPECT_NE(handle, 0) << (boxes.calls().empty() ? std::string() : platform::toNarrow(boxes.calls().back().text));
        return dynamic_cast<DlgForeignOrder*>(comOrder.foreignTicket());
    }
    // Chooses the contract of a class of the ticket's tree and waits for its prices.
    void chooseContract(DlgForeignOrder& t, const QString& className, const QString& code)
    {
        const QList<QTreeWidgetItem*> found =
            t.classTree()->findItems(className, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << className.toStdString();
        t.classTree()->setCurrentItem(found.front());
        ASSERT_TRUE(pump([&] {
            return t.classCommodities().size() == 1 && t.symbolList()->topLevelItem(0)->text(0) == code;
        }));
        t.chooseListRow(0);
        ASSERT_TRUE(pump([&] {
            const QString buy = t.edit(DlgForeignOrder::IDC_BUY_PRICE)->text();
            return !buy.isEmpty() && buy != QLatin1String("--");
        }));
    }
    // OK on the open foreign confirmation, once the server's clock stands at 09:30:05; returns
    // when the control has sent the order and closed the form, so the next order may open one.
    void confirmForeign()
    {
        DlgFProxy* form = confirmation();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(serverClock(20261211, 93005));
        ASSERT_TRUE(pump([&] { return form->confirmEnabled(); }));
        form->OnConfirm();
        ASSERT_TRUE(pump([&] { return control->openConfirmations() == 0; }));
    }
    // Buys 2 OEI2612 through the ticket at its buy price, confirmed.
    void buyTwoThroughTheTicket(DlgForeignOrder& t)
    {
        chooseContract(t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
        t.takePrice(DlgForeignOrder::IDC_TAKE_BUY);
        t.edit(DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("2"));
        t.OnSend();
        confirmForeign();
    }
    std::vector<std::u16string> texts() const
    {
        std::vector<std::u16string> out;
        for (const auto& c : boxes.calls())
            out.push_back(c.text);
        return out;
    }
    DlgFProxy* confirmation() const
    {
        return dynamic_cast<DlgFProxy*>(control->confirmationOf(ordaxis::kConfirmForeign));
    }
    // Whether the painted sheet (the top four fifths, above the buttons) has the colour.
    static bool hasColour(const QImage& image, QRgb colour)
    {
        for (int y = 0; y < image.height() * 4 / 5; ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }

    ordaxis::CCOMOrder comOrder;
};


} // namespace foreigntest
