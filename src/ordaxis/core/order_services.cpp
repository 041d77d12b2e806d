// The control's order services: every order of the program leaves through here. A send keeps a
// sent-order row (the kernel matches the server's report against it), then either hands the
// order to the order library at once (the user's "send without confirmation" setting) or opens
// a confirmation window, whose OK posts the order back (SendConfirmedOrder). Also cancel, change
// and the checks the order windows use before offering them.

#include "basic/ktregistry.h"
#include "brokel/brokel.h"
#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/order_library.h"
#include "ordaxis/core/order_ticket.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ordaxis {

namespace {

// A null text from a caller becomes an empty one, so that it can go into a std::string or a %s
// format.
const char* text(const char* s)
{
    return s ? s : "";
}

// A record's text for the order library: "--" (not given) goes as an empty text.
const char* given(const CharBuf& s)
{
    // The "--" test comes first, and a record field with no text at all also ends as "", so the
    // library calls get a valid pointer in either case.
    return s.view() == "--" || !s.text() ? "" : s.text();
}

// The dialogs of each confirmation kind: with layout selector 1, and otherwise.
constexpr int kDialogs[4][2] = {{241, 316}, {244, 317}, {246, 318}, {333, 343}};

// The control's text: a quantity the order record cannot hold.
constexpr int kQuantityTooLarge = 53;
// The order was not sent: trading is not connected.
constexpr int kNotConnected = 54;

} // namespace

// Ties the dispatch ids to the send, cancel and change members. The hand-written forms unpack
// their arguments by position, so an index here must follow the parameter order of the member it
// feeds, and the count given to addMethod must stay one above the highest index read.
void COrdaxisCtrl::bindOrderServices()
{
    // The dispatch forms of SendStockOrder, SendFutureOrder and SendFutureOrder_S carry no origin mark
    // and no order text: empty ones go. Their quantity is taken whole, so that the check refuses
    // a number beyond the record's field rather than a part of it go.
    bindMethod(ctrl::kChangeOrder, &COrdaxisCtrl::ChangeOrder);
    bindMethod(ctrl::kCancelOrder, &COrdaxisCtrl::CancelOrder);
    // Texts arrive as raw pointers and may be null; fillTicket turns a null into an empty text.
    // The four empty texts at the end stand for time in force, price kind, order text and origin
    // mark, in that order.
    addMethod(ctrl::kSendStockOrder, 11, [this](platform::Args a) {
        const auto p = [&a](int i) { return static_cast<const char*>(a[i].toPointer()); };
        const auto c = [&a](int i) { return static_cast<char>(a[i].toInt64()); };
        return platform::Variant(SendStockOrder(c(0), p(1), p(2), static_cast<std::uint16_t>(a[3].toInt64()),
                                                static_cast<std::uint16_t>(a[4].toInt64()), p(5), c(6), c(7), c(8), p(9),
                                                WholeQuantity(a[10]), "", "", "", ""));
    });
    // Here time in force and price kind (9 and 10) come before the price (12), unlike the stock
    // form, where the price is argument 9. Swapping them would still compile, since all three are
    // plain texts.
    addMethod(ctrl::kSendFutureOrder, 18, [this](platform::Args a) {
        const auto p = [&a](int i) { return static_cast<const char*>(a[i].toPointer()); };
        const auto c = [&a](int i) { return static_cast<char>(a[i].toInt64()); };
        return platform::Variant(SendFutureOrder(c(0), p(1), p(2), static_cast<std::uint16_t>(a[3].toInt64()),
                                                 static_cast<std::uint16_t>(a[4].toInt64()), p(5), c(6), c(7), c(8), p(9),
                                                 p(10), c(11), p(12), WholeQuantity(a[13]), p(14),
                                                 c(15), c(16), static_cast<std::int32_t>(a[17].toInt64()), "", ""));
    });
    addMethod(ctrl::kPointValueOrder, 9, [this](platform::Args a) {
        const auto c = [&a](int i) { return static_cast<char>(a[i].toInt64()); };
        const auto p = [&a](int i) { return static_cast<const char*>(a[i].toPointer()); };
        return platform::Variant(PointValueOrder(a[0].toInt64(), c(1), c(2), c(3), p(4),
                                                 static_cast<std::uint32_t>(a[5].toInt64()), p(6), p(7), c(8)));
    });
    addMethod(ctrl::kSheetOrder, 9, [this](platform::Args a) {
        const auto c = [&a](int i) { return static_cast<char>(a[i].toInt64()); };
        const auto p = [&a](int i) { return static_cast<const char*>(a[i].toPointer()); };
        return platform::Variant(SheetOrder(a[0].toInt64(), c(1), c(2), c(3), p(4),
                                            static_cast<std::uint32_t>(a[5].toInt64()), p(6), p(7), c(8)));
    });
    // Argument 17, the quantity, goes through WholeQuantity, while the reverse quantity (18) is
    // narrowed to 32 bits. The last parameter, the order text, is empty here.
    addMethod(ctrl::kSendFutureOrder_S, 23, [this](platform::Args a) {
        const auto p = [&a](int i) { return static_cast<const char*>(a[i].toPointer()); };
        const auto c = [&a](int i) { return static_cast<char>(a[i].toInt64()); };
        const auto n = [&a](int i) { return static_cast<std::uint32_t>(a[i].toInt64()); };
        return platform::Variant(SendFutureOrder_S(c(0), p(1), p(2), static_cast<std::uint16_t>(n(3)),
                                                   static_cast<std::uint16_t>(n(4)), p(5), c(6), c(7), c(8), p(9), p(10),
                                                   c(11), p(12), c(13), static_cast<std::uint16_t>(n(14)), p(15), p(16),
                                                   WholeQuantity(a[17]), n(18), p(19), c(20), c(21),
                                                   static_cast<std::uint16_t>(n(22)), ""));
    });
    // The argument is the address of the caller's OrderStrRecordEx carried as an integer. The
    // record has to stay alive during the call; SendForeignOrder works on its own copy.
    addMethod(ctrl::kSendForeignOrder, 1, [this](platform::Args a) {
        return platform::Variant(SendForeignOrder(
            reinterpret_cast<const OrderStrRecordEx*>(static_cast<std::intptr_t>(a[0].toInt64()))));
    });
    bindMethod(ctrl::kSpecialSendStockOrder, &COrdaxisCtrl::SpecialSendStockOrder);
    bindMethod(ctrl::kSpecialSendFutureOrder, &COrdaxisCtrl::SpecialSendFutureOrder);
}

// Builds the text that ties an order to its sent-order row: the caller's order text followed by
// the current date and time. The result also stays in orderTag_, from which addSentRow fills the
// new row, so a sender calls this before it adds the row.
std::string COrdaxisCtrl::MakeOrderTag(const char* orderInfo)
{
    // A clock_ that is set replaces the system time, here and in addSentRow.
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    char stamp[64];
    // The parts are printed without leading zeros: 5 March 2024, 09:07:02.045 gives "202435
    // 97245". The text serves as a mark to compare, and is not meant to be parsed back into a
    // time.
    std::snprintf(stamp, sizeof stamp, "%d%d%d %d%d%d%d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(),
                  t.msec());
    orderTag_ = std::string(text(orderInfo)) + stamp;
    // A long order text pushes the stamp past the limit, and then it is the end of the stamp that
    // is cut, not the caller's text.
    if (orderTag_.size() > 199)
        orderTag_.resize(199);
    return orderTag_;
}

// Adds the row that stands for an order about to go out. The list owns it; the returned pointer
// lets the sender fill further fields or take the row out again with dropSentRow when nothing is
// sent. OrderInfo comes from orderTag_, not from a parameter, so MakeOrderTag has to have run for
// this very order.
tagORDERREPORT* COrdaxisCtrl::addSentRow(char accountType, const char* branchNo, const char* account,
                                         std::uint16_t mExch, std::uint16_t sExch, const char* symbol, char tran,
                                         char oType, char buySell, const char* price, std::int32_t qty,
                                         const char* fordt, const char* prcml)
{
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    tagORDERREPORT* row = sentOrders_.Add();
    row->lType = accountType;
    row->BranchNo.Assign(branchNo);
    row->Account.Assign(account);
    row->Symbol.Assign(symbol);
    // The row keeps the exchange codes as signed 16-bit numbers. A code of 40000 is stored as
    // -25536, and directResult casts it back to unsigned before comparing, which gives 40000
    // again.
    row->mExch = static_cast<std::int16_t>(mExch);
    row->sExch = static_cast<std::int16_t>(sExch);
    row->TranType = tran;
    row->oType = oType;
    row->BuySell = buySell;
    row->tprice.Assign(price);
    row->Fordt.Assign(fordt);
    row->Prcml.Assign(prcml);
    // Total and uqty both start at the full quantity, and the counters on the next line start at
    // zero.
    row->tqty = row->uqty = qty;
    row->cqty = row->eqty = row->mqty = row->ocqty = row->ttime = row->btime = row->bdate = 0;
    // While a row is still 'N', CanChangeOrder accepts it only through its test for reserve
    // orders.
    row->valid = 'N';
    row->ReportFlag = 3;
    row->OrderInfo.Assign(orderTag_.c_str());
    // Date and time are packed as decimal digits: 5 March 2024 becomes 20240305, and 09:07:02
    // becomes 90702.
    row->kdate = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
    row->ktime = now.time().hour() * 10000 + now.time().minute() * 100 + now.time().second();
    return row;
}

// Finds the row by its address, not by its contents, since two orders may carry equal fields. A
// row no longer in the list is ignored. Callers read nothing through the pointer after this.
void COrdaxisCtrl::dropSentRow(const tagORDERREPORT* row)
{
    for (int i = 0; i < sentOrders_.GetCount(); ++i)
        if (sentOrders_.GetAt(i) == row) {
            // The removal shifts the indexes, so the loop ends here.
            sentOrders_.RemoveAt(i);
            return;
        }
}

// Shows one of the control's numbered texts and waits for the answer. The order windows take no
// input meanwhile, so the user cannot start another order behind the message. fromSend
// additionally raises the module's sendMessageFlag, which stays set when this returns.
int COrdaxisCtrl::showOrderMessage(int textNo, bool fromSend)
{
    if (fromSend)
        module_.sendMessageFlag = 1;
    EnableOrderWindows(false);
    const int answer = platform::messageBox(nullptr, texts_.GetText(textNo),
                                            module_.Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
    EnableOrderWindows(true);
    return answer;
}

// Switches input and the topmost state together: a disabled confirmation also gives up its place
// on top, so that it does not cover the message being shown. Calls do not nest; the first enabling
// call frees the windows again, however many disabling calls came before it.
void COrdaxisCtrl::EnableOrderWindows(bool enable)
{
    // Without comOrder_ the confirmations are left as they are too, not just its own windows.
    if (!comOrder_)
        return;
    for (const std::unique_ptr<OrderConfirmation>& confirmation : confirmations_) {
        confirmation->SetTopmost(enable);
        confirmation->SetEnabled(enable);
    }
    comOrder_->EnableWindows(enable);
}

// The senders call this before a confirmation takes the focus. A later send overwrites the window
// remembered by an earlier one.
void COrdaxisCtrl::rememberActiveWindow()
{
    savedActive_ = QApplication::activeWindow();
}

// Gives the focus back once and forgets the window, so a second call without a new send leaves the
// focus where it is.
void COrdaxisCtrl::restoreActiveWindow()
{
    if (savedActive_)
        savedActive_->activateWindow();
    savedActive_.clear();
}

// Finishes an order handed over without a confirmation: counts down its pending-close records,
// tells the listeners, then either removes the row and reports the refusal or lets the row wait
// for the server's report. Returns the library's answer unchanged. The row must still be in
// sentOrders_ on entry, because the countdown compares against its fields.
std::int32_t COrdaxisCtrl::directResult(std::int32_t result, const tagORDERREPORT* row, std::string_view info)
{
    // An order passed on without a confirmation counts its pending-close record down, as a
    // confirmation does: otherwise the record would block every later close of the position.
    for (int i = 0; i < repeatOrders_.GetCount();) {
        tagSENDORDER* e = repeatOrders_.GetAt(i);
        // The decrement stands last in the condition, so it runs just for a record that matches in
        // all five fields and has a count above 0. A count of 2 drops to 1 and the record stays; a
        // count of 1 drops to 0 and the record goes. After a removal the next record moves to
        // index i, which is why i is not advanced then.
        if (e->Account.view() == row->Account.view() && e->BranchNo.view() == row->BranchNo.view() &&
            e->Symbol.view() == row->Symbol.view() && e->mExch == std::uint16_t(row->mExch) &&
            e->sExch == std::uint16_t(row->sExch) && e->count > 0 && --e->count == 0)
            repeatOrders_.RemoveAt(i);
        else
            ++i;
    }
    // The listeners hear of refusals too; they tell them apart by the result.
    afterSend(result, info, true);
    if (result != 0) {
        // Refused before it left: no report will ever come for it, and the trader is told.
        qWarning("order refused by the order library (code %d): %s", result, row->OrderInfo.text());
        // This must follow the log line above, which still reads the row's order text.
        dropSentRow(row);
        tellRefusedSend(result);
        return result;
    }
    singleConfirmation_ = 1;
    return 0;
}

// With singleConfirmation_ set, one open confirmation is enough to stop a further order: the user
// sees text 44 and the caller gets true. With the flag clear, or with no confirmation open,
// nothing is shown and the order goes on.
bool COrdaxisCtrl::confirmationBlocked()
{
    if (singleConfirmation_ && !confirmations_.empty()) {
        showOrderMessage(44, true);
        return true;
    }
    return false;
}

// Asks the registered maker for a window, takes ownership of it and shows it. False means that no
// window exists and none was added, so a caller that has added a row takes it out again.
bool COrdaxisCtrl::openConfirmation(ConfirmationKind kind, const OrderStrRecordEx& order)
{
    // kind indexes this table, currentConfirmation_ and kDialogs alike, so a new kind needs an
    // entry in all three, and the checks for kinds 0 to 3 further down need widening.
    const ConfirmationMaker& make = windows_.confirmations[kind];
    std::unique_ptr<OrderConfirmation> window = make ? make(*this, kind, order) : nullptr;
    if (!window) {
        qWarning("no confirmation window for order kind %d: the order was not sent", static_cast<int>(kind));
        return false;
    }
    // The plain pointer is taken before the move, which leaves window empty. confirmations_ owns
    // the object; currentConfirmation_ merely points at it and has to be cleared before the object
    // is erased.
    OrderConfirmation* made = window.get();
    confirmations_.push_back(std::move(window));
    currentConfirmation_[kind] = made;
    const bool first = layoutSelector_ == 1;
    if (kind == kConfirmForeign)
        made->SetTopmost(true);
    // An option order with layoutSelector_ 1 opens dialog kDialogs[1][0], 244, with layout flag 0;
    // with another selector it opens 317 with flag 1.
    made->Open(kDialogs[kind][first ? 0 : 1], first ? 0 : 1);
    return true;
}

namespace {

// A ticket of the positional send members; false when a text is none of the kinds a ticket holds.
bool fillTicket(OrderTicket& t, char lType, const char* branchNo, const char* account, std::uint16_t mExch,
                std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell, const char* price,
                std::int64_t qty, const char* fordt, const char* prcml, const char* orderInfo, const char* info)
{
    // Both texts are translated before the ticket is touched, so a refusal leaves it as it was.
    // This refusal is logged but not shown to the user.
    const std::optional<TimeInForce> tif = TimeInForceOf(text(fordt));
    const std::optional<PriceKind> kind = PriceKindOf(text(prcml));
    if (!tif || !kind) {
        qWarning("order refused: unknown time in force \"%s\" or price kind \"%s\"", text(fordt), text(prcml));
        return false;
    }
    t.accountType = lType;
    t.branch = text(branchNo);
    t.account = text(account);
    t.exch = mExch;
    t.subExch = sExch;
    t.symbol = text(symbol);
    // Board, side and open/close take the caller's character as it is. A character that names no
    // enumerator is not caught here; it is left to the later checks and to the branches on the
    // board.
    t.board = Board{tran};
    t.openClose = OpenClose{oType};
    t.side = Side{buySell};
    t.price = text(price);
    t.lots = qty;
    // With a lot size of 1, lots times lot size is exactly the quantity the caller gave.
    t.lotSize = 1;
    t.timeInForce = *tif;
    t.priceKind = *kind;
    t.orderInfo = text(orderInfo);
    t.info = text(info);
    return true;
}

} // namespace

// Turns a check's outcome into a return code and a message. For a passed check result stays
// untouched and the answer is false; otherwise the caller returns result at once, and the user has
// already been told.
bool COrdaxisCtrl::refused(OrderCheck check, std::int32_t& result, const OrderTicket& ticket, const OrderBounds& bounds)
{
    if (check == OrderCheck::Passed)
        return false;
    result = RefusalCodeOf(check, ticket, bounds);
    showRefusal(result);
    return true;
}

// Shows the message that belongs to a refusal code, with the order windows disabled meanwhile, as
// in showOrderMessage. It does not set sendMessageFlag.
void COrdaxisCtrl::showRefusal(std::int32_t result)
{
    EnableOrderWindows(false);
    ShowRefusal(nullptr, result);
    EnableOrderWindows(true);
}

// The entry for tickets filled by the order windows. It checks first and then chooses the path by
// board: foreign orders go as a record to SendForeignOrder, stock boards to sendStock, the rest to
// sendFutures. Sent-order rows are added further down, so a refusal here leaves none behind.
std::int32_t COrdaxisCtrl::Send(const OrderTicket& ticket)
{
    // What every window's order must be before a confirmation opens for it: an order the
    // server would take for another one (a price of 0 reads as the market) never gets that far.
    // A window's lots are counted already.
    const OrderBounds bounds = BoundsOf(ticket, this);
    if (std::int32_t code = 0; refused(CheckTicket(ticket, module_.loggedIn, bounds), code, ticket, bounds))
        return code;
    // The product counts, not the number of lots alone: 3,000,000 lots of 1,000 make
    // 3,000,000,000, while the record's 32-bit quantity ends at 2,147,483,647.
    if (!FitsOrderRecord(ticket)) {
        qWarning("order refused: quantity %lld x %lld does not fit the order record", static_cast<long long>(ticket.lots),
                 static_cast<long long>(ticket.lotSize));
        showOrderMessage(kQuantityTooLarge, true);
        return -1;
    }
    if (ticket.board == Board::Foreign) {
        // A local record is enough, because SendForeignOrder copies what it needs before it
        // returns.
        const OrderStrRecordEx order = ToOrderRecord(ticket);
        return SendForeignOrder(&order);
    }
    return ticket.stock() ? sendStock(ticket) : sendFutures(ticket);
}

// The entry for callers that pass single values instead of a ticket. Two tickets are used: t keeps
// the quantity as given and is the one sent, while its copy is converted to lots for the check
// alone. Sending the copy would send the number of lots in place of the number of shares.
std::int32_t COrdaxisCtrl::SendStockOrder(char lType, const char* branchNo, const char* account, std::uint16_t mExch,
                                          std::uint16_t sExch, const char* symbol, char tran, char oType,
                                          char buySell, const char* price, std::int64_t qty, const char* fordt,
                                          const char* prcml, const char* orderInfo, const char* info)
{
    OrderTicket t;
    if (!fillTicket(t, lType, branchNo, account, mExch, sExch, symbol, tran, oType, buySell, price, qty, fordt, prcml,
                    orderInfo, info))
        return -1;
    // A host's order is checked as a window's before a confirmation opens for it, its shares
    // counted in the windows' lots.
    OrderTicket counted = t;
    OrderBounds bounds = BoundsOf(t, this);
    bounds.counted = CountWindowLots(counted);
    if (std::int32_t code = 0; refused(CheckOrder(counted, bounds), code, counted, bounds))
        return code;
    return sendStock(t);
}

// Adds a row straight from a record. Time in force and price kind are separate parameters because
// a stock order keeps them in StockFordt and StockPrcml, and a futures order in Fordt and Prcml.
tagORDERREPORT* COrdaxisCtrl::addSentRow(char listKind, const OrderStrRecordEx& order, const char* fordt,
                                         const char* prcml)
{
    return addSentRow(listKind, order.BranchNo.text(), order.Account.text(), order.mExch, order.sExch,
                      order.Symbol.text(), order.Tran, order.oType, order.BuySell, order.Price.text(), order.Qty,
                      fordt, prcml);
}

// The order of steps matters: the tag is made first, then written into the record, then the row is
// added, so that record and row carry the same text. The row exists before the library is called,
// so a report that comes back quickly already finds it.
std::int32_t COrdaxisCtrl::sendStock(const OrderTicket& ticket)
{
    rememberActiveWindow();
    MakeOrderTag(ticket.orderInfo.c_str());
    OrderStrRecordEx order = ToOrderRecord(ticket);
    order.OrderInfo.Assign(orderTag_.c_str());
    if (!ticket.stock()) {
        // A caller of SendStockOrder may name another board: the order still goes as a stock one.
        order.StockFordt = order.Fordt;
        order.StockPrcml = order.Prcml;
    }
    tagORDERREPORT* row = addSentRow('T', order, order.StockFordt.text(), order.StockPrcml.text());
    // With senB_ set the library is called at once and directResult settles the row. Without it
    // the order waits in the confirmation, and a 0 from here means that the confirmation opened,
    // not that the order was sent.
    if (senB_)
        return directResult(sendToLibrary(order, kConfirmStock, given(order.Price), ticket.info.c_str()), row,
                            ticket.info);
    if (confirmationBlocked())
        return -1;
    if (!openConfirmation(kConfirmStock, order)) {
        dropSentRow(row);
        return -1;
    }
    singleConfirmation_ = 1;
    return 0;
}

// Translates a record into the library call of its kind; stock and foreign orders have their own,
// options and futures share the last one. The price is a separate parameter because a confirmed
// foreign order may have it printed from PriceValue instead of taken from the Price text. A
// foreign order's call does not carry info.
std::int32_t COrdaxisCtrl::sendToLibrary(const OrderStrRecordEx& r, ConfirmationKind kind, const char* price,
                                         const char* info)
{
    if (kind == kConfirmStock)
        return CallSendStockOrder(r.lType, given(r.BranchNo), given(r.Account), r.mExch, r.sExch, given(r.Symbol),
                                  r.Tran, r.oType, r.BuySell, price, r.Qty, given(r.OrderInfo), info, 1,
                                  given(r.StockFordt), given(r.StockPrcml));
    // Denominator goes through unsigned char so that a value above 127 does not turn negative
    // where char is signed: 200 would otherwise arrive as -56.
    if (kind == kConfirmForeign)
        return CallSendFutureOrderS(r.lType, given(r.BranchNo), given(r.Account), r.mExch, r.sExch, given(r.Symbol),
                                    r.Tran, r.oType, r.BuySell, given(r.Fordt), given(r.Prcml), r.DayTrade, price,
                                    static_cast<unsigned char>(r.Denominator), r.StopType, given(r.StopPrc),
                                    given(r.RecoverPrc), r.Qty, r.RevQty, given(r.Symbol2), r.BuySell2, r.MtType,
                                    static_cast<std::uint16_t>(r.FTimes), given(r.OrderInfo));
    return CallSendFutureOrder(r.lType, given(r.BranchNo), given(r.Account), r.mExch, r.sExch, given(r.Symbol), r.Tran,
                               r.oType, r.BuySell, given(r.Fordt), given(r.Prcml), r.DayTrade, price, r.Qty,
                               given(r.Symbol2), r.BuySell2, r.MtType, static_cast<std::uint16_t>(r.FTimes),
                               given(r.OrderInfo), info, 1);
}

// Tells how many contracts an order of this side could close. A buy closes short contracts and a
// sell closes long ones, so the opposite side's count is read. Without a matching position, or
// with another side, the answer is 0.
std::int64_t COrdaxisCtrl::OpenToClose(std::string_view branchNo, std::string_view account, std::string_view symbol,
                                       Side side) const
{
    std::int64_t open = 0;
    const auto& positions = kernel_.FuturesPositions;
    for (int i = 0; i < positions.GetCount(); ++i) {
        const tagSETOPENINTERESTEVENTOPTION* p = positions.GetAt(i);
        if (p->BranchNo.view() == branchNo && p->Account.view() == account && p->Symbol.view() == symbol &&
            (side == Side::Buy || side == Side::Sell))
            open = std::max<std::int64_t>(open, side == Side::Buy ? p->OIShortToday : p->OILongToday);
    }
    return open;
}

// True when a matching position has too few contracts left for qty. With 5 available and 2
// pending, 3 are left: a quantity of 4 gives true, 3 does not. Without a matching position the
// answer is false, so this test does not prove that a position exists. It can also write to the
// position's pendingqty, so calling it is not a mere query.
bool COrdaxisCtrl::closingExceedsPositions(const char* branchNo, const char* account, const char* symbol,
                                           char buySell, std::int32_t qty)
{
    TradeKernel& k = kernel_;
    for (int i = 0; i < k.FuturesPositions.GetCount(); ++i) {
        tagSETOPENINTERESTEVENTOPTION* p = k.FuturesPositions.GetAt(i);
        if (p->BranchNo.view() != text(branchNo) || p->Symbol.view() != text(symbol) ||
            p->Account.view() != text(account))
            continue;
        if (buySell != 'B' && buySell != 'S')
            continue;
        const std::int32_t available = buySell == 'B' ? p->OIShortToday : p->OILongToday;
        if (available == p->pendingqty)
            p->pendingqty = 0;
        if (qty > available - p->pendingqty)
            return true;
    }
    return false;
}

// The futures counterpart of SendStockOrder. The quantity is checked as it stands, without
// conversion to lots, so a single ticket serves both the check and the send.
std::int32_t COrdaxisCtrl::SendFutureOrder(char lType, const char* branchNo, const char* account, std::uint16_t mExch,
                                           std::uint16_t sExch, const char* symbol, char tran, char oType,
                                           char buySell, const char* fordt, const char* prcml, char dayTrade,
                                           const char* price, std::int64_t qty, const char* symbol2, char buySell2,
                                           char mtType, std::int32_t fTimes, const char* orderInfo, const char* info)
{
    OrderTicket t;
    if (!fillTicket(t, lType, branchNo, account, mExch, sExch, symbol, tran, oType, buySell, price, qty, fordt, prcml,
                    orderInfo, info))
        return -1;
    // These fields lie outside what fillTicket covers, and they must be set before the bounds and
    // the check, which work on the whole ticket.
    t.dayTrade = DayTrade{dayTrade};
    t.symbol2 = text(symbol2);
    t.side2 = Side{buySell2};
    t.combination = mtType;
    t.legs = fTimes;
    const OrderBounds bounds = BoundsOf(t, this);
    if (std::int32_t code = 0; refused(CheckOrder(t, bounds), code, t, bounds))
        return code;
    return sendFutures(t);
}

// Follows the same steps as sendStock, with two more exits between adding the row and sending: a
// closing order beyond the open positions, and a board that is neither options nor futures. Both
// take the row out again.
std::int32_t COrdaxisCtrl::sendFutures(const OrderTicket& ticket)
{
    rememberActiveWindow();
    MakeOrderTag(ticket.orderInfo.c_str());
    OrderStrRecordEx order = ToOrderRecord(ticket);
    order.OrderInfo.Assign(orderTag_.c_str());
    tagORDERREPORT* row = addSentRow('F', order, order.Fordt.text(), order.Prcml.text());
    // addSentRow does not know the fields of the second leg, so they are filled in here.
    row->DayTrade = order.DayTrade;
    row->symbol2.Assign(order.Symbol2.text());
    row->mttype = order.MtType;
    row->buysell2 = order.BuySell2;
    row->tqty2 = order.Qty;
    // Only closing orders ('1') are held against the open positions. An 'S' anywhere in the
    // caller's order text lifts the refusal; the ticket's own text is searched, not the stamped
    // tag.
    if (order.oType == '1' && closingExceedsPositions(order.BranchNo.text(), order.Account.text(), order.Symbol.text(),
                                                      order.BuySell, order.Qty) &&
        ticket.orderInfo.find('S') == std::string::npos) {
        showOrderMessage(49, true);
        dropSentRow(row);
        return -1;
    }
    if (ticket.board != Board::Options && ticket.board != Board::Futures) {
        dropSentRow(row);   // no such kind of futures order: nothing goes out
        return 0;
    }
    // kConfirmFutures serves options as well here, because sendToLibrary makes the same call for
    // both. The two kinds differ just in the dialog that openConfirmation picks below.
    if (senB_)
        return directResult(sendToLibrary(order, kConfirmFutures, given(order.Price), ticket.info.c_str()), row,
                            ticket.info);
    if (confirmationBlocked())
        return -1;
    if (!openConfirmation(ticket.board == Board::Options ? kConfirmOption : kConfirmFutures, order)) {
        dropSentRow(row);
        return -1;
    }
    singleConfirmation_ = 1;
    return 0;
}

// Foreign orders go through a confirmation whatever senB_ says, and no sent-order row is added for
// them here. A null record answers -1, as does an open confirmation that blocks the order.
std::int32_t COrdaxisCtrl::SendForeignOrder(const OrderStrRecordEx* record)
{
    rememberActiveWindow();
    if (!record)
        return -1;
    if (confirmationBlocked())
        return -1;
    // The copy takes the listed fields alone; OrderInfo and Info keep their default state. A field
    // added to OrderStrRecordEx has to be added here too, or the confirmation will not see it.
    OrderStrRecordEx order;
    for (auto field : {&OrderStrRecordEx::BranchNo, &OrderStrRecordEx::Account, &OrderStrRecordEx::Symbol,
                       &OrderStrRecordEx::Fordt, &OrderStrRecordEx::Prcml, &OrderStrRecordEx::Price,
                       &OrderStrRecordEx::Symbol2, &OrderStrRecordEx::StopPrc, &OrderStrRecordEx::RecoverPrc})
        order.*field = record->*field;
    order.lType = record->lType;
    order.mExch = record->mExch;
    order.sExch = record->sExch;
    order.Tran = record->Tran;
    order.oType = record->oType;
    order.BuySell = record->BuySell;
    order.DayTrade = record->DayTrade;
    order.Qty = record->Qty;
    order.BuySell2 = record->BuySell2;
    order.MtType = record->MtType;
    order.FTimes = record->FTimes;
    order.Denominator = record->Denominator;
    order.StopType = record->StopType;
    order.RevQty = record->RevQty;
    // Both price fields travel together: when PriceValue is a number, SendConfirmedOrder prints it
    // with PriceDecimals digits and leaves the Price text aside.
    order.PriceValue = record->PriceValue;
    order.PriceDecimals = record->PriceDecimals;
    if (!openConfirmation(kConfirmForeign, order))
        return -1;
    singleConfirmation_ = 1;
    return 0;
}

// Sends at once whatever senB_ says. The caller gets the library's answer, and a refusal is also
// shown through tellRefusedSend. The order listeners are not told, and the pending-close records
// are not counted down.
std::int16_t COrdaxisCtrl::SendFutureOrder_S(char lType, const char* branchNo, const char* account,
                                             std::uint16_t mExch, std::uint16_t sExch, const char* symbol, char tran,
                                             char oType, char buySell, const char* fordt, const char* prcml,
                                             char dayTrade, const char* price, char denominator,
                                             std::uint16_t stopType, const char* stopPrc, const char* recoverPrc,
                                             std::int64_t qty, std::uint32_t revQty, const char* symbol2,
                                             char buySell2, char mtType, std::uint16_t fTimes, const char* orderInfo)
{
    rememberActiveWindow();
    OrderTicket t;
    if (!fillTicket(t, lType, branchNo, account, mExch, sExch, symbol, tran, oType, buySell, price, qty, fordt, prcml,
                    orderInfo, "AT"))
        return -1;
    t.dayTrade = DayTrade{dayTrade};
    t.denominator = denominator;
    t.stopType = stopType;
    t.stopPrice = text(stopPrc);
    t.recoverPrice = text(recoverPrc);
    t.reverseQty = static_cast<std::int32_t>(revQty);
    t.symbol2 = text(symbol2);
    t.side2 = Side{buySell2};
    t.combination = mtType;
    t.legs = fTimes;
    // Straight to the order library, without a sent-order row or a confirmation; the order text
    // goes as given. The library's check holds the quantity to the record's field before the
    // record carries it.
    if (t.lots > kMaxOrderQuantity) {
        const std::int32_t result =
            RefusalCode(OrderCheck::LotsOutOfRange, LotMarketOf(t.board).value_or(LotMarket::Stock));
        tellRefusedSend(result);
        return static_cast<std::int16_t>(result);
    }
    // By now the quantity is known to be at most kMaxOrderQuantity.
    OrderStrRecordEx order = ToOrderRecord(t);
    // This call sends the futures kinds whatever the board.
    order.Fordt.Assign(text(fordt));
    // Set after ToOrderRecord, so that the caller's own texts replace whatever the conversion left
    // in these two fields.
    order.Prcml.Assign(text(prcml));
    // kConfirmForeign selects the library call that carries the stop, recover and reverse fields;
    // no confirmation is involved.
    const std::int32_t result = sendToLibrary(order, kConfirmForeign, text(price), "AT");
    tellRefusedSend(result);
    return static_cast<std::int16_t>(result);
}

// The form for callers with wide strings and a variant quantity. The price kind is fixed as "LMT",
// since this form has no parameter for it.
std::int32_t COrdaxisCtrl::SpecialSendStockOrder(std::int8_t lType, const Bstr& branchNo, const Bstr& account,
                                                 std::uint16_t mExch, std::uint16_t sExch, const Bstr& symbol,
                                                 std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                                 const Bstr& price, const platform::Variant& qty, const Bstr& fordt,
                                                 const Bstr& orderInfo, const Bstr& info)
{
    // Two limits are needed because one wide character can take more than one byte once narrowed:
    // 200 characters of two bytes each pass the first limit but make 400 bytes, which the second
    // cuts to 255.
    auto narrow = [](const Bstr& s) { return platform::toNarrow(std::u16string_view(s).substr(0, 254)).substr(0, 255); };
    // The narrowed strings are temporaries that live until the end of this full expression, so the
    // c_str() pointers stay valid for the whole call but must not be kept beyond it.
    const std::int32_t result =
        SendStockOrder(lType, narrow(branchNo).c_str(), narrow(account).c_str(), mExch, sExch, narrow(symbol).c_str(),
                       tran, oType, buySell, narrow(price).c_str(), WholeQuantity(qty),
                       narrow(fordt).c_str(), "LMT", narrow(orderInfo).c_str(), narrow(info).c_str());
    // A direct send refused by the order library says so; otherwise the call answers 0.
    return senB_ ? result : 0;
}

// Works as SpecialSendStockOrder does, with the futures fields added and the price kind taken from
// the caller.
std::int32_t COrdaxisCtrl::SpecialSendFutureOrder(std::int8_t lType, const Bstr& branchNo, const Bstr& account,
                                                  std::uint16_t mExch, std::uint16_t sExch, const Bstr& symbol,
                                                  std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                                  const Bstr& fordt, const Bstr& prcml, std::int8_t dayTrade,
                                                  const Bstr& price, const platform::Variant& qty, const Bstr& symbol2,
                                                  std::int8_t buySell2, std::int8_t mtType, std::uint16_t fTimes,
                                                  const Bstr& orderInfo, const Bstr& info)
{
    auto narrow = [](const Bstr& s) { return platform::toNarrow(std::u16string_view(s).substr(0, 254)).substr(0, 255); };
    const std::int32_t result =
        SendFutureOrder(lType, narrow(branchNo).c_str(), narrow(account).c_str(), mExch, sExch, narrow(symbol).c_str(),
                        tran, oType, buySell, narrow(fordt).c_str(), narrow(prcml).c_str(), dayTrade,
                        narrow(price).c_str(), WholeQuantity(qty), narrow(symbol2).c_str(), buySell2,
                        mtType, fTimes, narrow(orderInfo).c_str(), narrow(info).c_str());
    // With confirmations on, a refusal by the checks also reads as 0 to this caller.
    return senB_ ? result : 0;
}

void COrdaxisCtrl::afterSend(std::int32_t result, std::string_view info, bool direct)
{
    // A listener may unregister itself while it is told.
    const std::vector<OrderSentListener*> listeners = orderSentListeners_;
    for (OrderSentListener* l : listeners)
        l->OnOrderSent(result, info, direct);
}

// Erasing the entry destroys the window, so the pointer is dead afterwards; here it is only
// compared. Of the windows that remain, the one opened last comes to the top. A pointer that is
// not in the list removes nothing.
void COrdaxisCtrl::removeConfirmation(OrderConfirmation* window)
{
    for (auto it = confirmations_.begin(); it != confirmations_.end(); ++it)
        if (it->get() == window) {
            confirmations_.erase(it);
            break;
        }
    if (!confirmations_.empty())
        confirmations_.back()->SetTopmost(true);
}

// Ends the current confirmation of a kind, whether it was confirmed or closed. A kind outside 0 to
// 3, or one without a window, still gives the focus back.
platform::LRESULT COrdaxisCtrl::DestroyConfirmation(std::int32_t kind)
{
    if (kind >= 0 && kind <= 3) {
        if (OrderConfirmation* window = currentConfirmation_[kind]) {
            // Cleared before the window is destroyed, so that a further call for the same kind
            // finds null instead of a dangling pointer.
            currentConfirmation_[kind] = nullptr;
            removeConfirmation(window);
        }
    }
    restoreActiveWindow();
    return 0;
}

// Runs when the user confirms. Both the block and the record it points at lie inside the
// confirmation, so everything needed later is copied out first; then the order is sent, the window
// destroyed, the listeners told and a refusal shown, in that order. A null block or an unknown
// kind sends nothing.
platform::LRESULT COrdaxisCtrl::SendConfirmedOrder(const ConfirmedOrder* block)
{
    if (!block || block->kind < 0 || block->kind > 3)
        return 0;
    // A reference into the confirmation's own record, so edits made in the window before OK are
    // what goes out.
    OrderStrRecordEx& r = *reinterpret_cast<OrderStrRecordEx*>(static_cast<std::intptr_t>(block->record));
    const std::string info = std::string(given(r.Info)).substr(0, 49);
    // Copied because block itself is gone once the confirmation is destroyed.
    const std::int32_t kind = block->kind;
    std::int32_t result = 0;
    if (kind == kConfirmForeign) {
        std::string price = given(r.Price);
        // NaN marks a price given as text. Otherwise the number wins: 1.5 with 3 decimals goes out
        // as "1.500".
        if (!std::isnan(r.PriceValue)) {
            char printed[64];
            std::snprintf(printed, sizeof printed, "%.*lf", r.PriceDecimals, r.PriceValue);
            price = printed;
        }
        // A grouping comma goes at the order library's door, where the price is checked: "1,2"
        // is no price, not 12.
        result = sendToLibrary(r, kConfirmForeign, price.c_str(), "AT");
    } else {
        result = sendToLibrary(r, static_cast<ConfirmationKind>(kind), given(r.Price), info.c_str());
    }
    // The record lives in the confirmation: nothing of it is read after this.
    DestroyConfirmation(kind);
    afterSend(result, info, false);
    // Comes after the window is gone, so the message does not compete with the confirmation it is
    // about.
    tellRefusedSend(result);
    return 0;
}

// Picks the message for a send's result; for 0 it has none to show. The order of the tests
// matters: codes from the order checks come first because they explain themselves, then the
// missing connection, which would otherwise be hidden behind whatever number the library returned,
// and then the particular codes 8 and -5 before the general text.
void COrdaxisCtrl::tellRefusedSend(std::int32_t result)
{
    if (RefusedCheck(result)) {
        showRefusal(result);
    } else if (result != 0 && !module_.loggedIn) {
        // Not connected (the link went while the confirmation was open, say): whatever the
        // library answered, the order never left, and that is why.
        showOrderMessage(kNotConnected, false);
    } else if (result == 8) {
        const std::int32_t caType = linkCertificateKind();
        // The path dialog opens just for kind 2. Choosing a certificate does not send the order
        // again; a message follows either way, and the user has to repeat the order.
        if (caType == 2 && askCertificatePath(nullptr)) {
            // The certificate the user chose again is checked at once.
            TradeKernel& k = kernel_;
            k.CertPath = certPath_;
            k.CertPassword = certPassword_;
            k.CheckCert(k.CertPassword.c_str(), k.CertAccount, k.CertPath.c_str());
        }
        showOrderMessage(caType == 2 ? 48 : 47, false);
    } else if (result == -5) {
        showOrderMessage(50, false);
    } else if (result != 0) {
        showOrderMessage(48, false);
    }
}

// Has to run before the lists are emptied, since the listeners may still read the records they
// point at. The loop walks a copy for the same reason as afterSend.
void COrdaxisCtrl::NotifyPositionsEmptying(char listKind)
{
    const std::vector<PositionListsListener*> listeners = positionListeners_;
    for (PositionListsListener* l : listeners)
        l->OnPositionsEmptying(listKind);
}

// Empties the position lists of the order's kind and then passes the cancel on; the answer is the
// cancel call's own. Another lType leaves the lists alone and goes straight to the cancel.
std::int32_t COrdaxisCtrl::CancelOrder(std::int8_t lType, const char* branchNo, const char* account, const char* keyNo,
                                       const char* orderSheet, const char* orderNo, std::uint32_t bdate)
{
    TradeKernel& k = kernel_;
    // The listeners hold pointers into these lists, so they are told before the first of them is
    // emptied.
    if (lType == 'F' || lType == 'S' || lType == 'T')
        NotifyPositionsEmptying(static_cast<char>(lType));
    if (lType == 'F') {
        k.FuturesPositions.RemoveAll(true);
        k.FuturesPositionOrder.RemoveAll(true);
        std::erase_if(k.FuturesPositionIndex, [](const auto& entry) { return entry.second->AccountType != 'S'; });
    } else if (lType == 'S') {
        // The 'S' positions share the futures index: their entries go with them.
        std::erase_if(k.FuturesPositionIndex, [](const auto& entry) { return entry.second->AccountType == 'S'; });
        k.FuturesPositionsS.RemoveAll(true);
        k.FuturesPositionOrderS.RemoveAll(true);
    } else if (lType == 'T') {
        k.StockPositions.RemoveAll(true);
        k.StockPositionOrder.RemoveAll(true);
        // The stock index holds stock positions alone, so it can be cleared whole, unlike the
        // futures index, which 'F' and 'S' share.
        k.StockPositionIndex.clear();
    }
    return MV_CancelOrder(static_cast<char>(lType), text(branchNo), text(account), text(keyNo), text(orderSheet),
                          text(orderNo), static_cast<int>(bdate));
}

// Passes a change on after checking the price, if the price is to change. Unless chgPrice is 'Y',
// the price text goes through as given and unchecked. A refused price ends the call before
// anything is sent.
std::int32_t COrdaxisCtrl::ChangeOrder(std::int8_t lType, const char* branchNo, const char* account, const char* keyNo,
                                       const char* orderSheet, const char* orderNo, std::uint32_t bdate,
                                       const char* fordt, const char* prcml, const char* price, const char* stopPrice,
                                       const char* recoverPrice, std::uint32_t qty, std::int8_t chgPrice)
{
    std::string newPrice = text(price);
    if (chgPrice == 'Y') {
        // A new price is checked as a new order's: a limit price above 0 (the net price of a
        // two-leg order, as its commodity and legs say, any number), sent as PlainPrice writes it.
        OrderTicket t;
        t.price = newPrice;
        // An unknown price kind is treated as a limit order, so the price is still held to a limit
        // order's rule.
        t.priceKind = PriceKindOf(text(prcml)).value_or(PriceKind::Limit);
        const ListBase<tagORDERREPORT>& rows = kernel_.ReportRows;
        for (int i = 0; i < rows.GetCount(); ++i) {
            const tagORDERREPORT* r = rows.GetAt(i);
            // The caller supplies no exchange or legs, so they come from the reported row with the
            // same key number and date. If several rows match, the last one counts; if none does,
            // the ticket keeps its defaults and is checked that way.
            if (r->KeyNo.view() == text(keyNo) && r->bdate == static_cast<std::int32_t>(bdate)) {
                t.exch = static_cast<std::uint16_t>(r->mExch);
                t.subExch = static_cast<std::uint16_t>(r->sExch);
                t.board = Board{r->TranType};
                // "--" in the row means no second leg. It must become empty here, because the leg
                // count below depends on it: empty gives 0, any other text gives 1.
                t.symbol2 = r->symbol2.view() == "--" ? std::string_view() : r->symbol2.view();
                t.combination = r->mttype;
                t.legs = t.symbol2.empty() ? 0 : 1;
            }
        }
        if (std::int32_t code = 0; refused(CheckPrice(t), code, t))
            return code;
        // Rewritten only once the check has passed, so the check sees the text the user typed.
        newPrice = PlainPrice(newPrice);
    }
    return MV_ChangeOrder(static_cast<char>(lType), text(branchNo), text(account), text(keyNo), text(orderSheet),
                          text(orderNo), static_cast<int>(bdate), text(fordt), text(prcml), newPrice.c_str(),
                          text(stopPrice), text(recoverPrice), static_cast<int>(qty), static_cast<char>(chgPrice));
}

// Lets the order windows decide whether to offer a change. Apart from reserve orders, the row must
// no longer be 'N' and its exchange state must be 1.
bool COrdaxisCtrl::CanChangeOrder(const tagORDERREPORT& row) const
{
    if (row.Status == 'W' || (row.Status == 'X' && (row.Cdi == 'I' || row.Cdi == 'C')))
        return true;   // a reserve order can always be withdrawn or changed
    const std::int32_t state = GetExchState(kernel_, static_cast<std::uint16_t>(row.mExch),
                                            static_cast<std::uint16_t>(row.sExch), row.TranType, row.extratype1.view());
    return row.valid != 'N' && state == 1;
}

// Looks for an entry of the exchange that names the commodity and falls back on the exchange's
// "ALL" entry. Without either the exchange counts as closed.
bool COrdaxisCtrl::IsExchOpen(std::uint16_t mExch, std::uint16_t sExch, std::string_view commodity) const
{
    std::int32_t answer = 0;
    const ListBase<tagSETEXCHINFOEVENT>& states = kernel_.ExchInfoList;
    for (int i = 0; i < states.GetCount(); ++i) {
        const tagSETEXCHINFOEVENT* e = states.GetAt(i);
        if (e->mExch != mExch)
            continue;
        // Exchange 1 has separate entries by board: sub-exchange 4 reads those marked 'E', any
        // other those marked 'C'. For other exchanges sExch plays no part.
        if (mExch == 1 && e->TranType != (sExch == 4 ? 'E' : 'C'))
            continue;
        // The commodity's own entry settles the matter wherever it stands in the list. If "ALL"
        // has state 1 and the commodity has state 2, the answer is false, even when "ALL" came
        // first.
        if (e->ExtraType.view() == commodity)
            return e->ExchState == 1;
        if (e->ExtraType.view() == "ALL")
            answer = e->ExchState;
    }
    return answer == 1;
}

} // namespace ordaxis
