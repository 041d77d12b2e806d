#pragma once
// An order window's report list: each merged report (4113) a window registered with the trading
// control receives becomes one row of an owner-drawn list (sheet, symbol, price, status text).
// And one order's life through the control's dispatch members, as such a window lists it.

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/core/trading_records.h"
#include "platform/codepage.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>

namespace ordaxistest {

class ReportListWindow : public platform::Wnd {
public:
    ReportListWindow()
    {
        list.InsertColumn(0, QStringLiteral("委託書號"), 0, 90);
        list.InsertColumn(1, QStringLiteral("商品"), 0, 70);
        list.InsertColumn(2, QStringLiteral("價格"), 0, 70);
        list.InsertColumn(3, QStringLiteral("狀態"), 0, 110);
        list.resize(360, 140);
    }
    basic::KtListCtrl list;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) override
    {
        const auto* e = reinterpret_cast<const platform::BusEvent*>(lParam);
        if (msg != platform::WM_BUSEVENT || e->Type != ordaxis::BUS_ORD_REPORT || e->Size != sizeof(ordaxis::tagORDERREPORT))
            return 0;
        const auto* r = static_cast<const ordaxis::tagORDERREPORT*>(e->Data);
        const int row = list.InsertItem(list.GetItemCount(), QString::fromStdString(std::string(r->OrderSheet.view())));
        list.SetItemText(row, 1, QString::fromStdString(std::string(r->Symbol.view())));
        list.SetItemText(row, 2, QString::fromStdString(std::string(r->tprice.view())));
        list.SetItemText(row, 3, QString::fromStdU16String(platform::toWide(r->statustext.view())));
        return 0;
    }
};

// With one-click sending on, places a limit order of the demo stock account, changes its price and
// cancels it through the control's SendStockOrder, ChangeOrder and CancelOrder; after each, wait
// (which runs the event loop until its condition holds) must see the report's row in the window.
inline void placeChangeAndCancel(ordaxis::COrdaxisCtrl& control, const ReportListWindow& orders,
                                 const std::function<bool(const std::function<bool()>&)>& wait)
{
    const auto text = [](const char* t) { return platform::Variant::byRef(const_cast<char*>(t)); };
    const auto c = [](char v) { return platform::Variant(static_cast<std::int8_t>(v)); };
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    control.sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
    EXPECT_EQ(control
                  .call(ordaxis::ctrl::kSendStockOrder,
                        {c('T'), text("9A95"), text("0012345"), platform::Variant(std::uint16_t{1}),
                         platform::Variant(std::uint16_t{0}), text("2330"), c('C'), c('0'), c('B'), text("590"),
                         platform::Variant(std::uint32_t{1})})
                  .toInt64(),
              0);
    ASSERT_TRUE(wait([&] { return orders.list.GetItemCount() == 1; }));
    const ordaxis::tagORDERREPORT* r = control.kernel().ReportRows.GetAt(0);
    const std::string keyNo(r->KeyNo.view()), sheet(r->OrderSheet.view()), orderNo(r->OrderNo.view());
    const auto bdate = static_cast<std::uint32_t>(r->bdate);
    control.call(ordaxis::ctrl::kChangeOrder,
                 {c('T'), text("9A95"), text("0012345"), text(keyNo.c_str()), text(sheet.c_str()),
                  text(orderNo.c_str()), platform::Variant(bdate), text(""), text("LMT"), text("585"), text(""),
                  text(""), platform::Variant(std::uint32_t{0}), c('Y')});
    ASSERT_TRUE(wait([&] { return orders.list.GetItemCount() == 2; }));
    control.call(ordaxis::ctrl::kCancelOrder, {c('T'), text("9A95"), text("0012345"), text(keyNo.c_str()),
                                               text(sheet.c_str()), text(orderNo.c_str()), platform::Variant(bdate)});
    ASSERT_TRUE(wait([&] { return orders.list.GetItemCount() == 3; }));
    EXPECT_EQ(orders.list.GetItemText(0, 3), QStringLiteral("委託成功"));
    EXPECT_EQ(orders.list.GetItemText(1, 3), QStringLiteral("改單成功"));
    EXPECT_EQ(orders.list.GetItemText(2, 3), QStringLiteral("刪單成功"));
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
}

} // namespace ordaxistest
