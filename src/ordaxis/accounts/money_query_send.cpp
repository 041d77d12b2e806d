// Orders from the order-and-account window: the bars' Confirm and the one-click price buttons,
// checked here and handed to the trading control with the selected account.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/choice_code.h"
#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/price_decimals.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace ordaxis {

namespace {

using namespace mqtext;

// The stock bar's time-in-force list keeps the kind's initial as its item data.
TimeInForce timeInForceOf(char data)
{
    // The codes are capital letters and match exactly. Any other code, 0 included, gives None, and
    // OnSendOrder puts that None into the ticket without testing it.
    switch (data) {
    case 'F': return TimeInForce::FOK;
    case 'I': return TimeInForce::IOC;
    case 'R': return TimeInForce::ROD;
    default: return TimeInForce::None;
    }
}

// Goes by position, not by item data, so the futures and options lists must keep the order ROD,
// IOC, FOK. Index 1 gives IOC; -1, which Qt returns when nothing is selected, gives None.
TimeInForce timeInForceAt(int index)
{
    static constexpr TimeInForce kKinds[] = {TimeInForce::ROD, TimeInForce::IOC, TimeInForce::FOK};
    return index >= 0 && index < 3 ? kKinds[index] : TimeInForce::None;
}

// The market buttons' time in force by the list's index: IOC for the first two, FOK for the
// third (futures: IOC for all three).
TimeInForce marketTimeInForce(int index, bool futures)
{
    // Index 2 is where the two bars part: with futures true it gives IOC here, with futures false
    // it falls through to FOK. An index outside 0 to 2, such as -1, ends as None for both.
    if (index == 0 || index == 1 || (futures && index == 2))
        return TimeInForce::IOC;
    return index == 2 ? TimeInForce::FOK : TimeInForce::None;
}

// Index 1 sells and everything else buys, so a list with nothing selected (-1) counts as Buy.
Side sideAt(int index)
{
    return index == 1 ? Side::Sell : Side::Buy;
}

// The options bar's open-or-close list: automatic, open, close.
OpenClose optionsEffectAt(int index)
{
    // The clamp keeps the lookup inside the table: -1 reads entry 0, Automatic, and anything above
    // 2 reads Close. The futures table in SendOneClickOrder has Close before Open, so the two
    // can't be swapped.
    static constexpr OpenClose kEffects[] = {OpenClose::Automatic, OpenClose::Open, OpenClose::Close};
    return kEffects[std::clamp(index, 0, 2)];
}

} // namespace

const _SYMINFO* DlgMoneyQuery::stockSymbol() const
{
    // The stock and futures bars find their entry through FindComboItem, while the options bar
    // below takes its list's current index. The result can be null, and the callers test for that
    // before reading it.
    return symInfoAt(stock_->symbolCombo(), FindComboItem(stock_->symbolCombo()));
}

const _SYMINFO* DlgMoneyQuery::futuresSymbol() const
{
    return symInfoAt(futures_->symbolCombo(), FindComboItem(futures_->symbolCombo()));
}

const _SYMINFO* DlgMoneyQuery::optionsSymbol() const
{
    return symInfoAt(options_->symbolList(), options_->symbolList()->currentIndex());
}

// The handle of the current bar's symbol, made current in SymbolAux; 0 without one.
std::int64_t DlgMoneyQuery::barSymbolHandle(const _SYMINFO*& symbol)
{
    // 'T' reads the futures bar and 'F' the options bar; any other code falls to the stock bar,
    // which serves both 'S' and 'E'. The caller's pointer is overwritten even when the function
    // then returns 0.
    symbol = marketCode_ == 'T' ? futuresSymbol() : marketCode_ == 'F' ? optionsSymbol() : stockSymbol();
    if (!symbol)
        return 0;
    const std::int64_t hInfo = control_.VQGetHInfo(symbol->Exch, 0xFFFF, symbol->Symbol, nullptr);
    // SymbolAux is bound once, on first need, and then reused. It is shared with the report rows,
    // where commodityOf points it at a report's commodity, so unit, decimals and commodity name
    // have to be read right after this call and kept in locals, as the senders do.
    if (hInfo != 0 && (symbolAux_.object() || symbolAux_.bind(control_.quoteSite())))
        symbolAux_.put_Handle(hInfo);
    return hInfo;
}

// Works out the trading session state of the current bar's commodity. The stock bar is asked by
// its trade mode, the futures and options bars by commodity name. -1 means no symbol, no mode or
// an unknown market code; the senders compare the state with 3 and 9, so -1 raises no question
// there.
std::int32_t DlgMoneyQuery::GetSessionState()
{
    const _SYMINFO* symbol = nullptr;
    switch (marketCode_) {
    case 'S':
    case 'E': {
        symbol = stockSymbol();
        const char mode = dataOf(stock_->tradeModeList());
        if (!symbol || !mode)
            return -1;
        return GetExchState(control_.kernel(), symbol->Exch, symbol->sExch, mode, "");
    }
    case 'F':
    case 'T': {
        // This call comes first because get_Comn below reads the commodity it has just made
        // current in SymbolAux.
        if (barSymbolHandle(symbol) == 0)
            return -1;
        const std::string commodity = platform::toNarrow(symbolAux_.get_Comn());
        // The window's market code 'F' stands for the options bar and is passed on as 'O'; 'T'
        // goes through unchanged.
        return GetExchState(control_.kernel(), symbol->Exch, symbol->sExch, marketCode_ == 'F' ? 'O' : 'T', commodity);
    }
    default: return -1;
    }
}

// The control's confirmation variant follows the window's layout during a send only.
void DlgMoneyQuery::withVariant(const std::function<void()>& send)
{
    // The scope has to be a named local: it then lives until send() has returned, while an unnamed
    // temporary would be destroyed before the call.
    ConfirmationScope scope(control_, standard_ ? 1 : 2);
    send();
}

// A ticket of the selected account for a commodity, origin "AT"; nothing without an account.
std::optional<OrderTicket> DlgMoneyQuery::ticketFor(const _SYMINFO& symbol)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return std::nullopt;
    // The narrow symbol text and the two exchange codes identify the commodity. Side, price,
    // quantity and board are left for the caller, which must fill them in before sending.
    OrderTicket t = TicketFor(*account, symbol.Exch, symbol.sExch, platform::toNarrow(symbol.Symbol));
    t.info = "AT";
    return t;
}

// Sends a ticket in the window's confirmation variant.
void DlgMoneyQuery::send(const OrderTicket& ticket)
{
    // Capturing the ticket by reference is sound because withVariant runs the function before it
    // returns and doesn't store it.
    withVariant([&] { control_.Send(ticket); });
}

// Confirm for whichever bar the market code selects. Each branch makes the bar's symbol current,
// reads its decimals, fills a ticket for the selected account and hands it to send(). The ticket
// is a local, so any early return drops the order with nothing sent.
void DlgMoneyQuery::OnSendOrder()
{
    COrdaxisApp& module = COrdaxisApp::instance();
    if (!module.loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    if (markets_->currentIndex() < 0)
        return;
    const _SYMINFO* symbol = nullptr;
    switch (marketCode_) {
    case 'S':
    case 'E': {
        const std::int64_t quantity = TypedQuantity(stock_->quantityEdit()->text());
        PriceKind priceKind = PriceKind::Limit;
        std::string price;
        // A non-zero handle also proves that symbol is not null, which is why it is dereferenced
        // further down without another test.
        if (barSymbolHandle(symbol) == 0)
            return;
        const std::uint32_t unit = symbolAux_.get_Unit();
        if (unit == 0) {
            module.sendMessageFlag = 1;
            message(kNotTradable);
            return;
        }
        const int decimals = symbolAux_.get_DeciamlPoint();
        const char tran = dataOf(stock_->tradeModeList());
        if (!tran)
            return;
        // The list's item data is itself the enumerator's value, so a new trade mode needs the
        // same code in the list and in Board. The 0 test above keeps a missing selection from
        // becoming a board.
        const Board board{tran};
        if (board == Board::FixedPrice)
            price = "S0";
        // The bar shows its lot range; odd shares are held to theirs when the quantity is left.
        if (board != Board::OddLot &&
            CheckLotRange(this, stock_->quantityEdit(), LotMarket::Stock, PresetLotRange(LotMarket::Stock)))
            return;
        const TimeInForce tif = timeInForceOf(dataOf(stock_->timeInForceList()));
        // A fixed-price order already has "S0" and skips the price box altogether; its price kind
        // stays Limit.
        if (board != Board::FixedPrice) {
            const QString text = stock_->priceEdit()->text();
            // The box may hold a word instead of a number. The three words are compared with the
            // window's own texts first, and what matches none of them is parsed as a price, so the
            // box must be filled from those same texts.
            if (text == Main(kMarket)) {
                const std::int32_t state = GetSessionState();
                // In states 3 and 9 the trader has to confirm a market order; any answer but OK
                // ends the send.
                if ((state == 3 || state == 9) && ask(kNoMarketOrders, platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
                                                       platform::IDOK)
                    return;
                price = "S0";
                priceKind = PriceKind::Market;
            } else if (text == Main(kLimitUp)) {
                // Limit up and limit down change the price code but leave the kind at Limit; the
                // market word is the one that changes both.
                price = "M0";
            } else if (text == Main(kLimitDown)) {
                price = "D0";
            } else if (std::optional<std::string> typed = TypedLimitPrice(this, text, decimals)) {
                price = std::move(*typed);
            } else {
                return;
            }
        }
        std::optional<OrderTicket> t = ticketFor(*symbol);
        if (!t)
            return;
        t->board = board;
        t->openClose = OpenClose{dataOf(stock_->orderKindList())};
        t->side = sideAt(stock_->sideList()->currentIndex());
        t->price = price;
        t->priceKind = priceKind;
        t->timeInForce = tif;
        t->lots = quantity;
        t->lotSize = SharesPerLot(board, symbol->sExch, symbol->Symbol, unit);
        OnPositionFocus();
        send(*t);
        return;
    }
    case 'T': {
        if (barSymbolHandle(symbol) == 0)
            return;
        const int decimals = symbolAux_.get_DeciamlPoint();
        const int openClose = futures_->openCloseList()->currentIndex();
        if (futures_->spreadList()->currentIndex() < 0)
            return;
        std::optional<OrderTicket> t = ticketFor(*symbol);
        if (!t)
            return;
        t->board = Board::Futures;
        // No selection gives Unset, otherwise the item's data is the code. Day trade on the next
        // line goes by position instead: index 3 must stay the day-trade entry.
        t->openClose = openClose < 0 ? OpenClose::Unset
                                     : OpenClose{static_cast<char>(futures_->openCloseList()->itemData(openClose).toInt())};
        t->dayTrade = openClose == 3 ? DayTrade::Yes : DayTrade::No;
        t->timeInForce = timeInForceAt(futures_->timeInForceList()->currentIndex());
        t->side = sideAt(futures_->sideList()->currentIndex());
        t->lots = TypedQuantity(futures_->quantityEdit()->text());
        // The futures bar's price goes as typed, held to the commodity's step as every price.
        t->price = futures_->priceEdit()->text().toStdString();
        // The check runs on the text already placed in the ticket. With 2 decimals allowed, a
        // price typed with 3 is reported and the order ends here.
        if (!WithinPriceDecimals(t->price, decimals)) {
            ShowFinerPrice(this, decimals);
            return;
        }
        SetFuturesLegs(*t);
        OnPositionFocus();
        send(*t);
        return;
    }
    case 'F': {
        if (barSymbolHandle(symbol) == 0)
            return;
        const int decimals = symbolAux_.get_DeciamlPoint();
        std::optional<OrderTicket> t = ticketFor(*symbol);
        if (!t)
            return;
        t->board = Board::Options;
        t->openClose = optionsEffectAt(options_->openCloseList()->currentIndex());
        t->dayTrade = DayTrade::No;
        t->timeInForce = timeInForceAt(options_->timeInForceList()->currentIndex());
        t->side = sideAt(options_->sideList()->currentIndex());
        // Unlike the futures bar, options take the price through TypedLimitPrice, and an empty
        // result ends the order.
        std::optional<std::string> price = TypedLimitPrice(this, options_->priceEdit()->text(), decimals);
        if (!price)
            return;
        t->price = std::move(*price);
        t->lots = TypedQuantity(options_->quantityEdit()->text());
        OnPositionFocus();
        send(*t);
        return;
    }
    default: return;
    }
}

// 337 limit up, 339 limit down, 396 market: the stock bar's order at that price.
void DlgMoneyQuery::SendStockPriceButton(int id)
{
    COrdaxisApp& module = COrdaxisApp::instance();
    const char* price = id == IDC_LIMIT_UP ? "M0" : id == IDC_LIMIT_DOWN ? "D0" : "S0";
    if (id == IDC_STOCK_MARKET) {
        const std::int32_t state = GetSessionState();
        if ((state == 3 || state == 9) &&
            ask(kNoMarketOrders, platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK)
            return;
    }
    if (!module.loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    // The emerging board 'E' shares the stock bar but stops here, so these buttons act for 'S'
    // alone.
    if (marketCode_ != 'S')
        return;
    const std::int64_t quantity = TypedQuantity(stock_->quantityEdit()->text());
    const _SYMINFO* symbol = stockSymbol();
    // Looked up before barSymbolHandle so that a missing commodity gets a message; a symbol
    // without a handle ends silently below.
    if (!symbol) {
        ShowOrderCheck(this, OrderCheck::NoCommodity);
        return;
    }
    if (barSymbolHandle(symbol) == 0)
        return;
    const std::uint32_t unit = symbolAux_.get_Unit();
    if (unit == 0) {
        module.sendMessageFlag = 1;
        message(kNotTradable);
        return;
    }
    static constexpr Board kModes[] = {Board::Regular, Board::FixedPrice, Board::OddLot};
    static constexpr OpenClose kKinds[] = {OpenClose::Cash, OpenClose::Margin, OpenClose::ShortSale,
                                           OpenClose::DayTradeSell};
    const int mode = stock_->tradeModeList()->currentIndex();
    if (stock_->timeInForceList()->currentIndex() < 0)
        return;
    std::optional<OrderTicket> t = ticketFor(*symbol);
    if (!t)
        return;
    // Goes by list position, unlike Confirm, which reads the item data. Index 2 gives OddLot and
    // so a lot size of 1 below; index 0, -1 or anything above 2 gives Regular and the commodity's
    // unit.
    t->board = mode == 1 || mode == 2 ? kModes[mode] : Board::Regular;
    // The clamp turns a missing selection (-1) into Cash and anything above 3 into DayTradeSell.
    t->openClose = kKinds[std::clamp(stock_->orderKindList()->currentIndex(), 0, 3)];
    t->side = sideAt(stock_->sideList()->currentIndex());
    t->price = price;
    t->priceKind = id == IDC_STOCK_MARKET ? PriceKind::Market : PriceKind::Limit;
    t->timeInForce = timeInForceOf(dataOf(stock_->timeInForceList()));
    t->lots = quantity;
    // Odd shares go as they are; every other mode by the commodity's unit (the emerging board,
    // whose lot differs, has no price buttons).
    t->lotSize = t->board == Board::OddLot ? 1 : std::int64_t{unit};
    send(*t);
}

// 395 market, 1069 range market: the futures or options bar's order at that price. The futures
// market order always goes "IOC"; the options one keeps "FOK".
void DlgMoneyQuery::SendOneClickOrder(int id)
{
    COrdaxisApp& module = COrdaxisApp::instance();
    if (!module.loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    const char* price = id == IDC_RANGE ? "T0" : "S0";
    const PriceKind priceKind = id == IDC_RANGE ? PriceKind::MarketRange : PriceKind::Market;
    if (marketCode_ != 'T' && marketCode_ != 'F')
        return;
    // 'T' or 'F' is certain after the test above, so whatever isn't futures is options here.
    const _SYMINFO* symbol = marketCode_ == 'T' ? futuresSymbol() : optionsSymbol();
    if (!symbol) {
        ShowOrderCheck(this, OrderCheck::NoCommodity);
        return;
    }
    if (barSymbolHandle(symbol) == 0)
        return;
    std::optional<OrderTicket> t = ticketFor(*symbol);
    if (!t)
        return;
    t->price = price;
    t->priceKind = priceKind;
    if (marketCode_ == 'T') {
        static constexpr OpenClose kEffects[] = {OpenClose::Automatic, OpenClose::Close, OpenClose::Open,
                                                 OpenClose::DayTrade};
        // With nothing selected the index becomes 0 and the order goes as Automatic, where Confirm
        // would send Unset. Index 3 sets both the DayTrade effect and the day-trade flag.
        const int openClose = std::clamp(futures_->openCloseList()->currentIndex(), 0, 3);
        t->board = Board::Futures;
        t->openClose = kEffects[openClose];
        t->dayTrade = openClose == 3 ? DayTrade::Yes : DayTrade::No;
        t->side = sideAt(futures_->sideList()->currentIndex());
        t->timeInForce = marketTimeInForce(futures_->timeInForceList()->currentIndex(), true);
        t->lots = TypedQuantity(futures_->quantityEdit()->text());
        // The legs are set on the finished futures ticket, just before sending, as in Confirm; the
        // options ticket below has no such step.
        SetFuturesLegs(*t);
        send(*t);
        return;
    }
    t->board = Board::Options;
    t->openClose = optionsEffectAt(options_->openCloseList()->currentIndex());
    t->dayTrade = DayTrade::No;
    t->side = sideAt(options_->sideList()->currentIndex());
    t->timeInForce = marketTimeInForce(options_->timeInForceList()->currentIndex(), false);
    t->lots = TypedQuantity(options_->quantityEdit()->text());
    send(*t);
}

} // namespace ordaxis
