// A price clicked in a chart becomes an order: through the money-query window, or straight to the
// send calls with the first account that may trade the symbol's market.

#include "ordaxis/core/ordaxis_ctrl.h"

#include "basic/ktregistry.h"
#include "quonda/drivers/dispids.h"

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
    platform::Dispatch* aux = symbolAux_.get();
    if (!aux)
        return 0;
    aux->put(quonda::symbolaux::kHandle, platform::Variant(hInfo));
    std::string cut = priceText;
    if (const auto dot = cut.find('.'); dot != std::string::npos) {
        const auto decimals = static_cast<std::size_t>(std::max<std::int64_t>(aux->get(quonda::symbolaux::kDeciamlPoint).toInt64(), 0));
        cut.resize(std::min(cut.size(), dot + 1 + decimals));
    }
    if (!cut.empty() && cut.back() == '.')
        cut.pop_back();
    const auto exch = static_cast<std::uint16_t>(aux->get(quonda::symbolaux::kExch).toInt64());
    const auto sExch = static_cast<std::uint16_t>(aux->get(quonda::symbolaux::kSExch).toInt64());
    const std::string symbol = platform::toNarrow(aux->get(quonda::symbolaux::kSymbol).toBstr());
    const char opposite = buySell == 'B' ? 'S' : 'B';
    const bool spread = sExch == 5 || sExch == 7;

    if (tran == 'S') {
        const tagSETACCOUNTEVENT* account = firstAccount(kernel_.AccountList, 'S', 'S');
        const std::int64_t decp = aux->get(quonda::symbolaux::kDecp).toInt64();
        if (!account)
            return 0;
        OrderStrRecordEx& r = pointOrder_;
        r = OrderStrRecordEx();
        r.lType = account->AccountType;
        r.BranchNo.Assign(std::string(account->BranchNo.view()).c_str());
        r.Account.Assign(std::string(account->Account.view()).c_str());
        r.mExch = exch;
        r.sExch = sExch;
        r.Symbol.Assign(symbol.c_str());
        r.Tran = 'S';
        r.oType = oType;
        r.BuySell = buySell;
        r.Fordt.Assign(fordt ? fordt : "");
        r.Prcml.Assign(prcml ? prcml : "");
        r.DayTrade = 'N';
        r.Price.Assign(cut.c_str());
        r.Qty = static_cast<std::int32_t>(qty);
        r.RevQty = static_cast<std::int32_t>(qty);
        r.Denominator = decp == 10 ? 0 : static_cast<char>(decp & 0xFF);
        r.StopType = 0;
        r.PriceValue = std::numeric_limits<double>::quiet_NaN();
        r.BuySell2 = opposite;
        const bool foreignSpread = exch == 2 && spread;
        r.MtType = foreignSpread ? '2' : ' ';
        r.FTimes = foreignSpread ? 1 : 0;
        SendForeignOrder(&r);
        return 1;
    }
    layoutSelector_ = bus_.orderPanel() ? 1 : 2;
    if (exch != 2 && exch != 12) {
        const tagSETACCOUNTEVENT* account = firstAccount(kernel_.AccountList, 'T', 'M');
        if (!account) {
            layoutSelector_ = 1;
            showOrderMessage(kNoStockAccount, false);
            return 0;
        }
        const char type = oType == '3' ? '1' : oType == '4' ? '2' : oType;
        std::int64_t lot = 0;
        if (sExch == 4)
            lot = symbol.rfind("AU", 0) == 0 ? 10 : 1000;
        else
            lot = aux->get(quonda::symbolaux::kUnit).toInt64();
        if (lot == 0) {
            layoutSelector_ = 1;
            return 1;
        }
        SendStockOrder(account->AccountType, std::string(account->BranchNo.view()).c_str(),
                       std::string(account->Account.view()).c_str(), exch, sExch, symbol.c_str(), tran, type, buySell,
                       cut.c_str(), static_cast<std::int32_t>(qty * lot), fordt, prcml, "H", "AT");
    } else {
        const tagSETACCOUNTEVENT* account = firstAccount(kernel_.AccountList, 'F', 'M');
        if (!account) {
            layoutSelector_ = 1;
            showOrderMessage(kNoFuturesAccount, false);
            return 0;
        }
        SendFutureOrder(account->AccountType, std::string(account->BranchNo.view()).c_str(),
                        std::string(account->Account.view()).c_str(), exch, sExch, symbol.c_str(), tran, oType,
                        buySell, fordt, prcml, dayTrade, cut.c_str(), static_cast<std::int32_t>(qty), "", opposite,
                        spread ? '2' : ' ', spread ? 1 : 0, "H", "AT");
    }
    layoutSelector_ = 1;
    return 1;
}

} // namespace ordaxis
