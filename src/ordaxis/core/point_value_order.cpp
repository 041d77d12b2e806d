// A price clicked in a chart becomes an order: through the money-query window, or straight to the
// send calls with the first account that may trade the symbol's market.

#include "ordaxis/core/ordaxis_ctrl.h"

#include "basic/ktregistry.h"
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
    rememberActiveWindow();
    const std::string priceText = price ? price : "";
    if (qty == 0) {
        // Without an open money-query window there is no order bar to take the price.
        if (!moneyQuery_)
            return 0;
        if (moneyQuery_->PointValueOrder(hInfo, 16, std::strtod(priceText.c_str(), nullptr)) != -1)
            moneyQuery_->OnSendOrder();
        return 1;
    }
    if (!module_.loggedIn || kernel_.AccountList.GetCount() == 0) {
        char16_t id[20] = {};
        if (KtRegistry(u"Order\\Login").ReadBinary(u"ID", id, sizeof id))
            id[19] = 0;
        else
            id[0] = 0;
        openLoginDialog(id, {}, false);
        return 0;
    }
    // The commodity as the data centre has it; an order goes for none it cannot describe.
    const quonda::SymbolRow row = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(symbolAux_.get()), hInfo);
    if (row.hInfo == 0)
        return 0;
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
        return 0;
    }
    const Side side{buySell};
    const Side opposite = side == Side::Buy ? Side::Sell : Side::Buy;

    if (Board{tran} == Board::Foreign) {
        const tagSETACCOUNTEVENT* account = firstAccount(kernel_.AccountList, 'S', 'S');
        const std::int64_t decp = row.decp;
        if (!account)
            return 0;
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
        return 0;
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
            return 1;
        }
        t.lotSize = lot;
    } else {
        t.openClose = OpenClose{oType};
        t.dayTrade = DayTrade{dayTrade};
        SetFuturesLegs(t);
    }
    Send(t);
    layoutSelector_ = 1;
    return 1;
}

} // namespace ordaxis
