/*
 * Keeps the order windows' registry and hands bus records to them. Changes to the list and to the
 * watched quotes are made under a mutex, while broadcasts and relayed records go straight to the
 * registry's send methods. A broadcast builds its own record and shows it to the control first; a
 * relay passes on the host's record after noting panel sizes.
 */
#include "ordaxis/core/trading_bus.h"

#include "quonda/drivers/quote_event.h"
#include "platform/bus_record.h"

namespace ordaxis {

void TradingBus::AddHWnd(platform::HWND hwnd)
{
    std::scoped_lock lock(listLock_, registrationLock_);
    windows_.addHWnd(hwnd);
}

void TradingBus::DelHWnd(platform::HWND hwnd)
{
    std::scoped_lock lock(listLock_);
    windows_.delHWnd(hwnd);
}

void TradingBus::BroadcastBus(std::int32_t code, std::int32_t size, std::int64_t data)
{
    // The record is a local, so its address is good only until this call returns; a receiver that
    // needs the contents later has to copy them.
    platform::BusEvent record{code, size, reinterpret_cast<void*>(static_cast<std::intptr_t>(data))};
    const auto address = static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&record));
    if (control_)
        platform::sendMessage(control_, WM_CTRLBUSEVENT, 0, address);
    // Delivery reads the list without a lock: receivers may register or unregister meanwhile.
    windows_.sendBusEvent(&record, 0, nullptr);
}

void TradingBus::RelayHostRecord(platform::BusEvent& record)
{
    // The panel sizes: the record's first byte.
    const auto* first = platform::busRecord<std::uint8_t>(record);
    // When first is null the size kept before stays, and the record is still relayed.
    if (record.Type == platform::BUS_ORDERPANEL && first)
        orderPanel_ = *first;
    else if (record.Type == platform::BUS_QUICKPANEL && first)
        quickPanel_ = *first;
    if (const auto* quote = quonda::quoteEvent(record))
        windows_.sendKeyedEvent(&record, 0, quote->hRegQuote);
    else
        windows_.sendBusEvent(&record, 0, nullptr);
}

void TradingBus::WatchQuotes(platform::HWND hwnd, std::span<const std::int64_t> registrations)
{
    std::scoped_lock lock(listLock_);
    windows_.watchKeys(hwnd, registrations);
}

void TradingBus::WatchAllQuotes(platform::HWND hwnd)
{
    std::scoped_lock lock(listLock_);
    windows_.watchAllKeys(hwnd);
}

} // namespace ordaxis
