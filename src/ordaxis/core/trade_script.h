#pragma once
// CCQVTradeScript: trading scripts send orders through it. Every order field comes as a VARIANT
// and goes to the order library at once (no confirmation, no order window): texts upper-cased in
// the system code page, the one-letter fields as their first character. Result is true only
// when every field converted, the order passed the checks of every order and the order library
// took it; otherwise LastRefusal says why.

#include "platform/dispatch.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ordaxis {

class COrdaxisCtrl;

class CCQVTradeScript : public platform::Dispatch {
public:
    CCQVTradeScript();

    void put_OcxHandle(std::int64_t control);
    COrdaxisCtrl* control() const { return control_; }

    // The three send methods (arguments in the interface's order); false when a field did not
    // convert or the order library refused the order. A number outside its field's range (NaN
    // included) sends nothing and fails the call with DISP_E_OVERFLOW; a number with a fraction
    // (1.5) is no integer and is refused as the text "1.5" is, never cut to 1.
    bool SendStockOrder(platform::Args args);
    bool SendFutureOrder(platform::Args args);
    bool SendOrder(platform::Args args);

    // Why the last order was not sent (empty when it was).
    const std::u16string& lastRefusal() const { return lastRefusal_; }

private:
    // False, the result of an order not sent, kept with its reason; fails the call when a number
    // overflowed.
    bool refuse(bool overflow, std::u16string why);
    // Sends through the order library; true when it took the order.
    bool sendBesideOpen(const std::function<int()>& send);

    COrdaxisCtrl* control_;
    std::u16string lastRefusal_;
};

} // namespace ordaxis
