#pragma once
// What the control's send calls share with the order windows: the send-order record that a
// confirmation or a foreign window fills, the block a confirmation posts back when the user
// confirms, and the two seams the order windows plug into: the confirmation windows (made by a
// factory they register) and the windows told after each order is sent.

#include "ordaxis/core/char_buf.h"

#include "platform/wnd.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

namespace ordaxis {

constexpr platform::UINT WM_ORDER_MAINTEXT = 0x507;
constexpr platform::UINT WM_ORDER_PRESETCHANGED = 0x600;
constexpr platform::UINT WM_ORDER_CONFIRMED = 0x900;
constexpr platform::UINT WM_PROXY_CLOSED = platform::WM_USER + 292;

// Confirmation kinds.
enum ConfirmationKind : std::int32_t { kConfirmStock = 0, kConfirmOption = 1, kConfirmFutures = 2, kConfirmForeign = 3 };

struct OrderStrRecordEx {
    CharBuf BranchNo, Account, Symbol, Price, OrderInfo, Info;
    CharBuf StockFordt, StockPrcml;   // time-in-force and price kind of a stock order
    char lType = 0;
    std::uint16_t mExch = 0, sExch = 0;
    char Tran = 0, oType = 0, BuySell = 0;
    std::int32_t Qty = 0;
    CharBuf Fordt, Prcml, Symbol2;    // of a futures or foreign order
    char DayTrade = 0, BuySell2 = 0, MtType = 0;
    std::int32_t FTimes = 0;
    double PriceValue = std::numeric_limits<double>::quiet_NaN();   // NaN: the Price text counts
    std::int32_t PriceDecimals = 0;
    char Denominator = 0;
    std::uint16_t StopType = 0;
    std::int32_t RevQty = 0;
    CharBuf StopPrc, RecoverPrc;
};

// An order a window sends repeatedly: confirmations count it down (the repeat-order list).
struct tagSENDORDER {
    CharBuf BranchNo, Account, Symbol;
    std::uint16_t mExch = 0, sExch = 0;
    std::int32_t count = 0;
};

// lParam of WM_ORDER_CONFIRMED: the address of this block inside the confirmation.
struct ConfirmedOrder {
    std::int64_t record;   // address of the confirmation's OrderStrRecordEx
    std::int32_t kind;
};

// A confirmation window as the control drives it. On OK it posts WM_ORDER_CONFIRMED to the
// control window, on closing without sending WM_PROXY_CLOSED (wParam its kind); the control
// then deletes it.
class OrderConfirmation {
public:
    virtual ~OrderConfirmation() = default;
    // Shows the window with the given dialog and layout flag and makes it active.
    virtual void Open(int dialogId, int layoutFlag) = 0;
    virtual void SetTopmost(bool topmost) = 0;
    // Takes input again, or none, while the control shows a message.
    virtual void SetEnabled(bool enabled) = 0;
};

// Makes the confirmation of a kind for an order; the record is read during the call only.
using ConfirmationFactory =
    std::function<std::unique_ptr<OrderConfirmation>(ConfirmationKind kind, const OrderStrRecordEx& order)>;

// An order window that clears or refreshes itself after an order went out.
class OrderSentListener {
public:
    virtual ~OrderSentListener() = default;
    // result: the order library's answer (0 sent); info: the sender's origin mark ("AA", "AB",
    // "AT"); direct: sent at once, without a confirmation.
    virtual void OnOrderSent(std::int32_t result, std::string_view info, bool direct) = 0;
};

// A window that keeps pointers into the control's position lists: told just before a list kind
// ('T' stock, 'F' futures and options, 'S' foreign futures) is emptied, while its records still
// exist, so that it can close their quote registrations and forget them.
class PositionListsListener {
public:
    virtual ~PositionListsListener() = default;
    virtual void OnPositionsEmptying(char listKind) = 0;
};

} // namespace ordaxis
