#pragma once
// ScriptTradeGate: the OVTrade object as a script sees it. It offers the trading object's three
// send methods and passes each call on unless the per-minute order limit is reached; a refused
// order is not sent, the script gets the refusal result (false), and the log says why: the
// limit, or what the trading object gives as its reason (a field it could not read, the checks
// of every order, the order library's answer). Only orders that went out count toward the
// limit. Every order sent and every refusal is written to the program log with its fields;
// refusals also go to the script's log window through the notice function.

#include "platform/dispatch.h"
#include "tessel/scripts/order_throttle.h"

#include <QString>

#include <functional>
#include <string>

namespace tessel {

class ScriptTradeGate : public platform::Dispatch {
public:
    // The registry key and value of the limit, and its default.
    static constexpr const char16_t* kSettingsKey = u"Tessel\\UserData\\Script";
    static constexpr const char16_t* kLimitValue = u"MaxOrdersPerMinute";

    ScriptTradeGate(platform::Dispatch* trade, OrderThrottle throttle, std::function<void(const std::u16string&)> notice);

    // The limit stored in the settings, or the default when none is stored.
    static int storedLimit();
    // Asked before each order: false once the script that sends it was stopped (or threw), and
    // the order is refused.
    void setOpen(std::function<bool()> open) { open_ = std::move(open); }
    const OrderThrottle& throttle() const { return throttle_; }

private:
    platform::Variant send(const std::u16string& method, platform::Args args);
    // Logs an order not sent, with why, in both logs.
    void notSent(const QString& why, const QString& what);

    platform::Dispatch* trade_;
    OrderThrottle throttle_;
    std::function<void(const std::u16string&)> notice_;
    std::function<bool()> open_;
};

} // namespace tessel
