// A price clicked in a chart becomes an order: through the money-query window, or straight to the
// send calls with the first account that may trade the symbol's market.

#include "ordaxis/core/ordaxis_ctrl.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/order_library.h"
#include "ordaxis/drivers/market_rules.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/codepage.h"

#include <cstring>
#include <limits>

namespace ordaxis {

namespace {

// SymbolAux properties.
constexpr int kNoStockAccount = 46, kNoFuturesAccount = 45;

const tagSETACCOUNTEVENT* firstAccount(const AccountEventList& accounts, char a, char b)
{
    for (int i = 0; i < accounts.GetCount(); ++i) {
        const tagSETACCOUNTEVENT* account = accounts.GetAt(i);
        if (account->AccountType == a || account->AccountType == b)
            return account;
    }
    return nullptr;
}

const char* orEmpty(const char* s)
{
    return s ? s : "";
}

} // namespace

std::int32_t COrdaxisCtrl::PointValueOrder(std::int64_t hInfo, char tran, char oType, char buySell, const char* price,
                                           std::uint32_t qty, const char* fordt, const char* prcml, char dayTrade)
{
    return pointOrder(hInfo, tran, oType, buySell, price, qty, fordt, prcml, dayTrade, false);
}

std::int32_t COrdaxisCtrl::SheetOrder(std::int64_t hInfo, char tran, char oType, char buySell, const char* price,
                                      std::uint32_t qty, const char* fordt, const char* prcml, char dayTrade)
{
    return pointOrder(hInfo, tran, oType, buySell, price, qty, fordt, prcml, dayTrade, true);
}

std::int32_t COrdaxisCtrl::pointOrder(std::int64_t hInfo, char tran, char oType, char buySell, const char* price,
                                      std::uint32_t qty, const char* fordt, const char* prcml, char dayTrade, bool sheet)
{
    // A click's answer is 1 when something was handed on; a sheet row's says what became of it.
    const auto answer = [sheet](SheetOrderResult result, std::int32_t click) {
        return sheet ? static_cast<std::int32_t>(result) : click;
    };
    rememberActiveWindow();
    const std::string priceText = price ? price : "";
    if (qty == 0 && sheet)
        return answer(SheetOrderResult::BadQuantity, 0);
    if (qty == 0) {
        // Without an open money-query window there is no order bar to take the price.
        if (!moneyQuery_)
            return 0;
        if (moneyQuery_->PointValueOrder(hInfo, 16, std::strtod(priceText.c_str(), nullptr)) != -1)
            moneyQuery_->OnSendOrder();
        return 1;
    }
    if (!module_.loggedIn || kernel_.AccountList.GetCount() == 0) {
        // A sheet row comes again at every quote: the sheet asks for the login once, on top of
        // the windows, and its rows wait (the sheet says why) until the trader has logged in. A
        // login window already up stays as the trader left it, not opened afresh under the typing.
        char16_t id[20] = {};
        if (KtRegistry(u"Order\\Login").ReadBinary(u"ID", id, sizeof id))
            id[19] = 0;
        else
            id[0] = 0;
        if (!sheet) {
            openLoginDialog(id, {}, false);
            return 0;
        }
        if (!sheetAskedLogin_ && !(loginDialog_ && loginDialog_->isVisible())) {
            DlgLogIn* login = openLoginDialog(id, {}, false);
            login->raise();
            login->activateWindow();
        }
        sheetAskedLogin_ = true;
        return answer(SheetOrderResult::WaitingForLogin, 0);
    }
    sheetAskedLogin_ = false;
    // The commodity as the data centre has it; an order goes for none it cannot describe.
    const quonda::SymbolRow row = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(symbolAux_.get()), hInfo);
    if (row.hInfo == 0)
        return answer(SheetOrderResult::Refused, 0);
    std::string cut = priceText;
    if (const auto dot = cut.find('.'); dot != std::string::npos) {
        const auto decimals = static_cast<std::size_t>(std::max<std::int16_t>(row.decimals, 0));
        cut.resize(std::min(cut.size(), dot + 1 + decimals));
    }
    if (!cut.empty() && cut.back() == '.')
        cut.pop_back();
    const std::uint16_t exch = row.mExch, sExch = row.sExch;
    const std::string symbol = platform::toNarrow(row.symbol);
    const std::optional<TimeInForce> tif = TimeInForceOf(orEmpty(fordt));
    const std::optional<PriceKind> priceKind = PriceKindOf(orEmpty(prcml));
    if (!tif || !priceKind) {
        qWarning("click order refused: unknown time in force \"%s\" or price kind \"%s\"", orEmpty(fordt), orEmpty(prcml));
        return answer(SheetOrderResult::BadType, 0);
    }
    const Side side{buySell};
    const Side opposite = side == Side::Buy ? Side::Sell : Side::Buy;

    if (Board{tran} == Board::Foreign) {
        const tagSETACCOUNTEVENT* account = firstAccount(kernel_.AccountList, 'S', 'S');
        const std::int64_t decp = row.decp;
        if (!account)
            return answer(SheetOrderResult::Refused, 0);
        OrderTicket t = TicketFor(*account, exch, sExch, symbol);
        t.board = Board::Foreign;
        t.openClose = OpenClose{oType};
        t.side = side;
        t.timeInForce = *tif;
        t.priceKind = *priceKind;
        t.dayTrade = DayTrade::No;
        t.price = cut;
        t.lots = qty;
        t.reverseQty = static_cast<std::int32_t>(qty);
        t.denominator = decp == 10 ? 0 : static_cast<char>(decp & 0xFF);
        // A foreign order names the other side for its one leg.
        t.side2 = opposite;
        t.combination = ' ';
        t.legs = 0;
        // A foreign order carries no order tag and no origin mark.
        t.orderInfo.clear();
        if (sheet)
            return sendFromSheet(t);
        Send(t);
        return 1;
    }
    layoutSelector_ = bus_.orderPanel() ? 1 : 2;
    const bool futures = IsFuturesExchange(exch);
    const tagSETACCOUNTEVENT* account =
        firstAccount(kernel_.AccountList, AccountKindsFor(exch)[0], AccountKindsFor(exch)[1]);
    if (!account) {
        layoutSelector_ = 1;
        showOrderMessage(futures ? kNoFuturesAccount : kNoStockAccount, false);
        return answer(SheetOrderResult::Refused, 0);
    }
    OrderTicket t = TicketFor(*account, exch, sExch, symbol);
    t.board = Board{tran};
    t.side = side;
    t.timeInForce = *tif;
    t.priceKind = *priceKind;
    t.price = cut;
    t.lots = qty;
    t.info = "AT";
    if (!futures) {
        // The quick bar's margin purchase and short sale go as the order's margin and short sale.
        const OpenClose kind{oType};
        t.openClose = kind == OpenClose::MarginPurchase ? OpenClose::Margin
                      : kind == OpenClose::ShortSell    ? OpenClose::ShortSale
                                                        : kind;
        const std::int64_t lot = LotSize(sExch, symbol, row.unit);
        if (lot == 0) {
            layoutSelector_ = 1;
            return answer(SheetOrderResult::Refused, 1);
        }
        t.lotSize = lot;
    } else {
        t.openClose = OpenClose{oType};
        t.dayTrade = DayTrade{dayTrade};
        SetFuturesLegs(t);
    }
    if (sheet) {
        const std::int32_t result = sendFromSheet(t);
        layoutSelector_ = 1;
        return result;
    }
    Send(t);
    layoutSelector_ = 1;
    return 1;
}

std::int32_t COrdaxisCtrl::sendFromSheet(const OrderTicket& t)
{
    // The send's own checks, asked first without their boxes: the sheet marks the cell at fault,
    // and a row typed while another confirmation waits keeps its turn in place of a message.
    switch (CheckTicket(t, module_.loggedIn, BoundsOf(t, this))) {
    case OrderCheck::Passed:
        break;
    case OrderCheck::NoPrice:
    case OrderCheck::PriceNotAboveZero:
    case OrderCheck::PriceTooLong:
    case OrderCheck::StopPriceNotAboveZero:
        return static_cast<std::int32_t>(SheetOrderResult::BadPrice);
    case OrderCheck::LotsOutOfRange:
    case OrderCheck::LotsNotANumber:
    case OrderCheck::OddSharesOutOfRange:
        return static_cast<std::int32_t>(SheetOrderResult::BadQuantity);
    case OrderCheck::NotLoggedIn:
        return static_cast<std::int32_t>(SheetOrderResult::WaitingForLogin);
    case OrderCheck::NoCommodity:
    case OrderCheck::AccountNotForMarket:
    case OrderCheck::NoSide:
        return static_cast<std::int32_t>(SheetOrderResult::Refused);
    }
    if (!FitsOrderRecord(t))
        return static_cast<std::int32_t>(SheetOrderResult::BadQuantity);
    if (!senB_ && singleConfirmation_ && !confirmations_.empty())
        return static_cast<std::int32_t>(SheetOrderResult::WaitingForConfirmation);
    return static_cast<std::int32_t>(Send(t) == 0 ? SheetOrderResult::Taken : SheetOrderResult::Refused);
}

} // namespace ordaxis
