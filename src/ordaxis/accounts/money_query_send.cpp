// Orders from the order-and-account window: the bars' Confirm and the one-click price buttons,
// checked here and handed to the trading control with the selected account.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

#include <cstdio>

namespace ordaxis {

namespace {

using namespace mqtext;

std::string formatPrice(double price, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*lf", std::max(0, decimals), price);
    return text;
}

const char* fordtOf(char data)
{
    switch (data) {
    case 'F': return "FOK";
    case 'I': return "IOC";
    case 'R': return "ROD";
    default: return "";
    }
}

const char* fordtAt(int index)
{
    static const char* const kFordt[] = {"ROD", "IOC", "FOK"};
    return index >= 0 && index < 3 ? kFordt[index] : "";
}

char dataOf(const QComboBox* list)
{
    return list->currentIndex() < 0 ? 0 : static_cast<char>(list->currentData().toInt());
}

} // namespace

const _SYMINFO* DlgMoneyQuery::stockSymbol() const
{
    return symInfoAt(stock_->symbolCombo(), FindComboText(stock_->symbolCombo()));
}

const _SYMINFO* DlgMoneyQuery::futuresSymbol() const
{
    return symInfoAt(futures_->symbolCombo(), FindComboText(futures_->symbolCombo()));
}

const _SYMINFO* DlgMoneyQuery::optionsSymbol() const
{
    return symInfoAt(options_->symbolList(), options_->symbolList()->currentIndex());
}

// The handle of the current bar's symbol, made current in SymbolAux; 0 without one.
std::int64_t DlgMoneyQuery::barSymbolHandle(const _SYMINFO*& symbol)
{
    symbol = marketCode_ == 'T' ? futuresSymbol() : marketCode_ == 'F' ? optionsSymbol() : stockSymbol();
    if (!symbol)
        return 0;
    const std::int64_t hInfo = control_.VQGetHInfo(symbol->Exch, 0xFFFF, symbol->Symbol, nullptr);
    if (hInfo != 0 && (symbolAux_.object() || symbolAux_.bind(control_.quoteSite())))
        symbolAux_.put_Handle(hInfo);
    return hInfo;
}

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
        if (barSymbolHandle(symbol) == 0)
            return -1;
        const std::string commodity = platform::toNarrow(symbolAux_.get_Comn());
        return GetExchState(control_.kernel(), symbol->Exch, symbol->sExch, marketCode_ == 'F' ? 'O' : 'T', commodity);
    }
    default: return -1;
    }
}

// The control's confirmation variant follows the window's layout during a send only.
void DlgMoneyQuery::withVariant(const std::function<void()>& send)
{
    control_.setConfirmationVariant(standard_ ? 1 : 2);
    send();
    control_.setConfirmationVariant(1);
}

// Sends a stock order with the selected account, in the window's confirmation variant.
void DlgMoneyQuery::sendStock(const _SYMINFO& symbol, char tran, char oType, char side, const char* price,
                              std::int32_t quantity, const char* fordt, const char* prcml)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    const std::string branch(account->BranchNo.view()), number(account->Account.view()),
        code = platform::toNarrow(symbol.Symbol);
    withVariant([&] {
        control_.SendStockOrder(account->AccountType, branch.c_str(), number.c_str(), symbol.Exch, symbol.sExch,
                                code.c_str(), tran, oType, side, price, quantity, fordt, prcml, "H", "AT");
    });
}

// Sends a futures ('T') or options ('O') order with the selected account, in the window's
// confirmation variant.
void DlgMoneyQuery::sendFutures(const _SYMINFO& symbol, char tran, char oType, char side, const char* fordt,
                                const char* prcml, char dayTrade, const char* price, std::int32_t quantity,
                                char side2, char mtType, std::int32_t fTimes)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    const std::string branch(account->BranchNo.view()), number(account->Account.view()),
        code = platform::toNarrow(symbol.Symbol);
    withVariant([&] {
        control_.SendFutureOrder(account->AccountType, branch.c_str(), number.c_str(), symbol.Exch, symbol.sExch,
                                 code.c_str(), tran, oType, side, fordt, prcml, dayTrade, price, quantity, "", side2,
                                 mtType, fTimes, "H", "AT");
    });
}

// A futures order of a calendar spread (market 2, sub-market 5 or 7) goes as two legs, the
// second on the other side; any other one has no second side.
void DlgMoneyQuery::spreadLegs(const _SYMINFO& symbol, char side, char& side2, std::int32_t& fTimes)
{
    const bool spread = symbol.Exch == 2 && (symbol.sExch == 5 || symbol.sExch == 7);
    side2 = spread ? (side == 'B' ? 'S' : 'B') : ' ';
    fTimes = spread ? 1 : 0;
}

void DlgMoneyQuery::OnSendOrder()
{
    COrdaxisApp& module = COrdaxisApp::instance();
    if (!module.loggedIn) {
        message(kPleaseLogin, platform::MB_ICONWARNING);
        return;
    }
    if (markets_->currentIndex() < 0)
        return;
    const _SYMINFO* symbol = nullptr;
    switch (marketCode_) {
    case 'S':
    case 'E': {
        std::int32_t quantity = stock_->quantityEdit()->text().toInt();
        std::string prcml = "LMT", price;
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
        if (tran == 'C') {
            if (symbol->sExch == 4)
                quantity *= QString::fromStdU16String(symbol->Symbol).startsWith(QLatin1String("AU")) ? 10 : 1000;
            else
                quantity *= static_cast<std::int32_t>(unit);
        } else if (tran == 'F') {
            quantity *= static_cast<std::int32_t>(unit);
            price = "S0";
        }
        const char* fordt = fordtOf(dataOf(stock_->timeInForceList()));
        if (tran != 'F') {
            const QString text = stock_->priceEdit()->text();
            if (text == Main(kMarket)) {
                const std::int32_t state = GetSessionState();
                if ((state == 3 || state == 9) && ask(kNoMarketOrders, platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
                                                       platform::IDOK)
                    return;
                price = "S0";
                prcml = "MKT";
            } else if (text == Main(kLimitUp)) {
                price = "M0";
            } else if (text == Main(kLimitDown)) {
                price = "D0";
            } else {
                price = formatPrice(text.trimmed().toDouble(), decimals);
            }
        }
        const char oType = dataOf(stock_->orderKindList());
        const char side = stock_->sideList()->currentIndex() == 1 ? 'S' : 'B';
        if (!selectedAccount())
            return;
        OnPositionFocus();
        sendStock(*symbol, tran, oType, side, price.c_str(), quantity, fordt, prcml.c_str());
        return;
    }
    case 'T': {
        if (barSymbolHandle(symbol) == 0)
            return;
        const int openClose = futures_->openCloseList()->currentIndex();
        const char oType = openClose < 0 ? 0 : static_cast<char>(futures_->openCloseList()->itemData(openClose).toInt());
        const char dayTrade = openClose == 3 ? 'Y' : 'N';
        const char* fordt = fordtAt(futures_->timeInForceList()->currentIndex());
        const char side = futures_->sideList()->currentIndex() == 1 ? 'S' : 'B';
        if (futures_->spreadList()->currentIndex() < 0)
            return;
        const char mtType = dataOf(futures_->spreadList());
        const std::int32_t quantity = futures_->quantityEdit()->text().toInt();
        const std::string price = futures_->priceEdit()->text().toStdString();
        char side2 = ' ';
        std::int32_t fTimes = 0;
        spreadLegs(*symbol, side, side2, fTimes);
        if (!selectedAccount())
            return;
        OnPositionFocus();
        sendFutures(*symbol, 'T', oType, side, fordt, "LMT", dayTrade, price.c_str(), quantity, side2, mtType, fTimes);
        return;
    }
    case 'F': {
        if (barSymbolHandle(symbol) == 0)
            return;
        const int decimals = symbolAux_.get_DeciamlPoint();
        const char oType = "901"[std::clamp(options_->openCloseList()->currentIndex(), 0, 2)];
        const char* fordt = fordtAt(options_->timeInForceList()->currentIndex());
        const char side = options_->sideList()->currentIndex() == 1 ? 'S' : 'B';
        const std::string price = formatPrice(options_->priceEdit()->text().trimmed().toDouble(), decimals);
        const std::int32_t quantity = options_->quantityEdit()->text().toInt();
        if (!selectedAccount())
            return;
        OnPositionFocus();
        sendFutures(*symbol, 'O', oType, side, fordt, "LMT", 'N', price.c_str(), quantity, ' ', ' ', 0);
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
    const char* prcml = id == IDC_STOCK_MARKET ? "MKT" : "LMT";
    if (id == IDC_STOCK_MARKET) {
        const std::int32_t state = GetSessionState();
        if ((state == 3 || state == 9) &&
            ask(kNoMarketOrders, platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK)
            return;
    }
    if (!module.loggedIn) {
        message(kPleaseLogin, platform::MB_ICONWARNING);
        return;
    }
    if (marketCode_ != 'S')
        return;
    std::int32_t quantity = stock_->quantityEdit()->text().toInt();
    const _SYMINFO* symbol = stockSymbol();
    if (!symbol) {
        module.sendMessageFlag = 1;
        message(kIncomplete);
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
    const int mode = stock_->tradeModeList()->currentIndex();
    const char tran = mode == 1 ? 'F' : mode == 2 ? 'D' : 'C';
    if (tran != 'D')
        quantity *= static_cast<std::int32_t>(unit);
    const char oType = "0127"[std::clamp(stock_->orderKindList()->currentIndex(), 0, 3)];
    const char side = stock_->sideList()->currentIndex() == 1 ? 'S' : 'B';
    if (stock_->timeInForceList()->currentIndex() < 0)
        return;
    const char* fordt = fordtOf(dataOf(stock_->timeInForceList()));
    sendStock(*symbol, tran, oType, side, price, quantity, fordt, prcml);
}

// 395 market, 1069 range market: the futures or options bar's order at that price. The futures
// market order always goes "IOC"; the options one keeps "FOK".
void DlgMoneyQuery::SendOneClickOrder(int id)
{
    COrdaxisApp& module = COrdaxisApp::instance();
    if (!module.loggedIn) {
        message(kPleaseLogin, platform::MB_ICONWARNING);
        return;
    }
    const char* price = id == IDC_RANGE ? "T0" : "S0";
    const char* prcml = id == IDC_RANGE ? "MTL" : "MKT";
    if (marketCode_ != 'T' && marketCode_ != 'F')
        return;
    const _SYMINFO* symbol = marketCode_ == 'T' ? futuresSymbol() : optionsSymbol();
    if (!symbol) {
        module.sendMessageFlag = 1;
        message(kIncomplete);
        return;
    }
    if (barSymbolHandle(symbol) == 0)
        return;
    if (marketCode_ == 'T') {
        static constexpr char kOType[] = {'9', '1', '0', '2'};
        const int openClose = std::clamp(futures_->openCloseList()->currentIndex(), 0, 3);
        const char side = futures_->sideList()->currentIndex() == 1 ? 'S' : 'B';
        const int tif = futures_->timeInForceList()->currentIndex();
        const char* fordt = tif >= 0 && tif <= 2 ? "IOC" : "";
        const std::int32_t quantity = futures_->quantityEdit()->text().toInt();
        char side2 = ' ';
        std::int32_t fTimes = 0;
        spreadLegs(*symbol, side, side2, fTimes);
        sendFutures(*symbol, 'T', kOType[openClose], side, fordt, prcml, openClose == 3 ? 'Y' : 'N', price, quantity,
                    side2, dataOf(futures_->spreadList()), fTimes);
        return;
    }
    const char oType = "901"[std::clamp(options_->openCloseList()->currentIndex(), 0, 2)];
    const char side = options_->sideList()->currentIndex() == 1 ? 'S' : 'B';
    const int tif = options_->timeInForceList()->currentIndex();
    const char* fordt = tif == 0 || tif == 1 ? "IOC" : tif == 2 ? "FOK" : "";
    sendFutures(*symbol, 'O', oType, side, fordt, prcml, 'N', price, options_->quantityEdit()->text().toInt(), ' ', ' ', 0);
}

} // namespace ordaxis
