#pragma once
// CCQVTradeScript: trading scripts send orders through it. Every order field comes as a VARIANT
// and goes to the order library at once (no confirmation, no order window): texts upper-cased in
// the system code page, the one-letter fields as their first character. Result is true only
// when every field converted and the order library took the order.

#include "platform/dispatch.h"

#include <cstdint>

namespace ordaxis {

class COrdaxisCtrl;

class CCQVTradeScript : public platform::Dispatch {
public:
    CCQVTradeScript();

    void put_OcxHandle(std::int64_t control);
    COrdaxisCtrl* control() const { return control_; }

    // The three send methods (arguments in the interface's order); false when a field did not
    // convert or the order library refused the order. A number outside its field's range (NaN
    // included) sends nothing and fails the call with DISP_E_OVERFLOW.
    bool SendStockOrder(platform::Args args);
    bool SendFutureOrder(platform::Args args);
    bool SendOrder(platform::Args args);

private:
    // False, the result of an order not sent; fails the call when a number overflowed.
    bool refuse(bool overflow);

    COrdaxisCtrl* control_;
};

// The control's argument order onto the order library's exports.
int CallSendStockOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                       std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                       int qty, const char* text195, const char* text188, int send, const char* text101,
                       const char* priceKind);
int CallSendFutureOrder(char accountType, const char* branch, const char* account, std::uint16_t mExch,
                        std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* fordt,
                        const char* prcml, char dayTrade, const char* price, int qty, const char* symbol2,
                        char buySell2, char mtType, std::uint16_t fTimes, const char* text195, const char* text188,
                        int send);

} // namespace ordaxis
