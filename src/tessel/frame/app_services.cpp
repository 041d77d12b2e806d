/*
 * Helpers without state of their own that join the frame's toolbar, drivers and clock to Qt. The
 * menu drop goes through the button lookup, and the unchecked time conversion goes through the
 * checked one.
 */
#include "tessel/frame/app_services.h"

#include "basic/controls/image_toolbar.h"
#include "ordaxis/drivers/market_rules.h"
#include "platform/dispatch_driver.h"
#include "platform/messagebox.h"
#include "quonda/drivers/aux_drivers.h"

#include <QCoreApplication>
#include <QMenu>

#include <ctime>

namespace tessel {

int ToolBarFindButton(const basic::Wn_ImageToolBar* toolBar, unsigned commandId)
{
    return toolBar ? toolBar->CommandToIndex(commandId) : -1;
}

void ToolBarDropMenu(unsigned commandId, basic::Wn_ImageToolBar* toolBar, QWidget* owner, QMenu* menu)
{
    const int index = ToolBarFindButton(toolBar, commandId);
    if (index < 0) {
        platform::messageBox(owner, u"Find ToolBarID Error", {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The button's rectangle is in toolbar coordinates and popup wants screen coordinates. popup
    // returns at once, so the menu has to outlive this call.
    if (menu)
        menu->popup(toolBar->mapToGlobal(toolBar->GetItemRect(index).bottomLeft()));
}

bool IsStockExch(const platform::DispatchDriver& symbolAux, std::int64_t handle)
{
    // Without the object nothing is read: no exchange is a stock exchange.
    const quonda::SymbolAuxDriver commodity(symbolAux.object());
    if (!commodity.object())
        return false;
    // The handle selects the commodity, so it is set before the exchange is read.
    commodity.put_Handle(handle);
    return ordaxis::IsDomesticExchange(commodity.get_Exch());
}

bool Time64ToSystemTimeChecked(std::int64_t time, SystemTime& out)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    // The comparison catches a value that a narrower time_t would cut off. The year must fit the
    // 16-bit field: 65535 passes, 65536 fails.
    if (static_cast<std::int64_t>(t) != time || !localtime_r(&t, &local) || local.tm_year + 1900 > 0xFFFF ||
        local.tm_year + 1900 < 0)
        return false;
    // tm counts months from 0 and years from 1900, so tm_year 124 and tm_mon 0 become 2024 and 1.
    out = {std::uint16_t(local.tm_year + 1900), std::uint16_t(local.tm_mon + 1), std::uint16_t(local.tm_wday),
           std::uint16_t(local.tm_mday),        std::uint16_t(local.tm_hour),    std::uint16_t(local.tm_min),
           std::uint16_t(local.tm_sec),         0};
    return true;
}

SystemTime Time64ToSystemTime(std::int64_t time)
{
    // The zeros set here are the result on failure, since the checked form then leaves out
    // untouched.
    SystemTime out{};
    Time64ToSystemTimeChecked(time, out);
    return out;
}

void PumpMessagesWhile(const volatile std::uint8_t& flag)
{
    // Each pass sleeps until an event arrives, so the flag is looked at again only after events
    // were handled.
    while (flag)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace tessel
