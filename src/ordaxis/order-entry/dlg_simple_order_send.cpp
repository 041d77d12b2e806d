// The simple-order window's sends (the bars' Confirm and the limit buttons) and its Enter walk
// through the current bar's fields.
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/price_decimals.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"

#include "platform/codepage.h"
#include "quonda/drivers/symbol_row.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ordaxis {

namespace {

enum : int { kNotTradable = 117 };

// The fields of the Enter walk, by position, per bar; the last two are pressed, not focused.
constexpr int kStockWalk[] = {221, 222, 223, 225, 205, 229, 230, 231};
constexpr int kFuturesWalk[] = {221, 222, 204, 219, 225, 205, 229, 230, 231};
constexpr int kOptionsWalk[] = {221, 222, 223, 219, 225, 205, 229, 230, 231};

char listText(const QComboBox* list, char fallback)
{
    return list->currentIndex() < 0 ? fallback : static_cast<char>(list->currentData().toInt());
}

} // namespace

const _SYMINFO* DlgSimpleOrder::chosenSymbol() const
{
    switch (marketIndex()) {
    case kFutures: return symInfoAt(futures_->symbolCombo(), FindComboItem(futures_->symbolCombo()));
    case kOptions: return symInfoAt(options_->symbolList(), options_->symbolList()->currentIndex());
    default: return symInfoAt(stock_->symbolCombo(), FindComboItem(stock_->symbolCombo()));
    }
}

// priceCode: the limit buttons' price code ("M0" or "D0") in place of the bar's price.
void DlgSimpleOrder::onSend(const char* priceCode)
{
    // Logged out, the limit buttons say so as Confirm does, before anything else is read.
    if (!COrdaxisApp::instance().loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    const int market = marketIndex();
    const _SYMINFO* symbol = chosenSymbol();
    if (!symbol) {
        if (priceCode)
            ShowOrderCheck(this, OrderCheck::NoCommodity);
        return;
    }
    const std::int64_t hInfo = control_.VQGetHInfo(symbol->Exch, 0xFFFF, symbol->Symbol, nullptr);
    if (hInfo == 0)
        return;
    const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
    const std::uint32_t unit = row.unit;
    const int decimals = row.decimals;
    if (unit == 0) {
        message(kNotTradable);
        return;
    }
    const std::string code = platform::toNarrow(symbol->Symbol).substr(0, 29);

    const QLineEdit* priceEdit = market == kFutures  ? futures_->priceEdit()
                                 : market == kOptions ? options_->priceEdit()
                                                      : stock_->priceEdit();
    const bool block = market == kStocks && stock_->tradeModeList()->currentIndex() == 1;
    std::string price;
    if (priceCode) {
        price = priceCode;
    } else if (block) {
        price = "S0";
    } else {
        // A price finer than the commodity's is refused, never rounded; one that is no number
        // goes as typed for the control's send to refuse in its words, never as 0.
        const std::optional<std::string> typed = TypedLimitPrice(this, priceEdit->text(), decimals);
        if (!typed)
            return;
        price = *typed;
        if (double value = 0; ReadLimitPrice(price, value))
            lastPrice_ = value;
    }

    // The bar shows its lot range: a quantity outside it never reaches the confirmation. Odd
    // shares (no range shown) and closing orders (what is open) are not held to it.
    const bool odd = market == kStocks && stock_->tradeModeList()->currentIndex() == 2;
    const bool closing = (market == kFutures && listText(futures_->openCloseList(), '9') == '1') ||
                         (market == kOptions && listText(options_->openCloseList(), '9') == '1');
    if (!odd && !closing) {
        const LotMarket lots = market == kFutures  ? LotMarket::Futures
                               : market == kOptions ? LotMarket::Options
                                                    : LotMarket::Stock;
        QLineEdit* quantity = market == kFutures  ? futures_->quantityEdit()
                              : market == kOptions ? options_->quantityEdit()
                                                   : stock_->quantityEdit();
        if (CheckLotRange(this, quantity, lots, PresetLotRange(lots)))
            return;
    }

    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    const std::string_view kinds = market == kStocks ? kStockAccountKinds : kFuturesAccountKinds;
    if (kinds.find(account->AccountType) == std::string_view::npos)
        return;
    accountIndex_ = accounts_->currentIndex();

    OrderTicket t = TicketFor(*account, symbol->Exch, symbol->sExch, code);
    t.price = price;
    t.info = "AT";
    if (market == kStocks) {
        static constexpr Board kModes[] = {Board::Regular, Board::FixedPrice, Board::OddLot};
        static constexpr OpenClose kKinds[] = {OpenClose::Cash, OpenClose::Margin, OpenClose::ShortSale};
        const int mode = std::max(0, stock_->tradeModeList()->currentIndex());
        t.board = kModes[mode];
        t.openClose = kKinds[std::clamp(stock_->orderKindList()->currentIndex(), 0, 2)];
        t.side = stock_->sideList()->currentIndex() == 0 ? Side::Buy : Side::Sell;
        t.timeInForce = TimeInForce::ROD;
        t.lots = TypedQuantity(stock_->quantityEdit()->text());
        t.lotSize = t.board == Board::OddLot ? 1 : std::int64_t{unit};
        control_.Send(t);
        return;
    }
    if (market == kFutures) {
        t.board = Board::Futures;
        t.openClose = OpenClose{listText(futures_->openCloseList(), '9')};
        t.side = futures_->sideList()->currentIndex() == 0 ? Side::Buy : Side::Sell;
        t.timeInForce = TimeInForceOf(futures_->timeInForceList()->currentText().toStdString()).value_or(TimeInForce::None);
        t.dayTrade = t.openClose == OpenClose::DayTrade ? DayTrade::Yes : DayTrade::No;
        t.lots = TypedQuantity(futures_->quantityEdit()->text());
        SetFuturesLegs(t);
        control_.Send(t);
        return;
    }
    static constexpr OpenClose kEffects[] = {OpenClose::Automatic, OpenClose::Open, OpenClose::Close};
    t.board = Board::Options;
    t.openClose = kEffects[std::clamp(options_->openCloseList()->currentIndex(), 0, 2)];
    t.side = options_->sideList()->currentIndex() == 0 ? Side::Buy : Side::Sell;
    t.timeInForce = TimeInForceOf(options_->timeInForceList()->currentText().toStdString()).value_or(TimeInForce::None);
    t.dayTrade = DayTrade::No;
    t.lots = TypedQuantity(options_->quantityEdit()->text());
    control_.Send(t);
}

// One step of the walk through the current bar's fields (Enter forward, Right arrow back).
void DlgSimpleOrder::onWalk(bool back)
{
    const int market = marketIndex();
    if (!holdsAccountOf(market == kStocks ? kStockAccountKinds : kFuturesAccountKinds))
        return;
    // The release of an Enter that took a refusal's box away reaches the walk after the box: it
    // only ends the message, or it would go on to Clear and empty the form the user is to mend.
    // A box raised by what this Enter does marks the message for the next one.
    if (COrdaxisApp& module = COrdaxisApp::instance(); module.sendMessageFlag == 1) {
        module.sendMessageFlag = 0;
        return;
    }
    InputBar* bar = currentBar();
    // Enter in the symbol field takes the code typed there, or says why not and stays.
    if (QWidget* focused = QApplication::focusWidget(); !back && focused && bar->isAncestorOf(focused)) {
        const QString id = focused->objectName();
        const bool symbolField = (market == kStocks && id == QString::number(DlgSOStock::IDC_SYMBOL)) ||
                                 (market == kFutures && id == QString::number(DlgSimpleOpition::IDC_SYMBOL));
        if (symbolField && !takeTypedSymbol(true))
            return;
    }
    const int* table = market == kStocks ? kStockWalk : market == kFutures ? kFuturesWalk : kOptionsWalk;
    const int last = market == kStocks ? 7 : 8;
    std::int32_t& position = walk_[market];
    if (position > last - 1) {
        position = -1;
    } else if (QWidget* focused = QApplication::focusWidget(); focused && bar->isAncestorOf(focused)) {
        bool ok = false;
        const int id = focused->objectName().toInt(&ok);
        for (int row = 0; ok && row < last; ++row)   // the Clear button leaves the position
            if (table[row] == id)
                position = row;
    }
    position += back ? -1 : 1;
    if (back)
        stepBack_ = false;
    if (position < 0 || position > last) {
        position = -1;
        return;
    }
    auto* field = bar->findChild<QWidget*>(QString::number(table[position]));
    if (!field)
        return;
    if (position >= last - 1) {
        field->setFocus();
        QMetaObject::invokeMethod(static_cast<QPushButton*>(field), &QPushButton::click, Qt::QueuedConnection);
        return;
    }
    if (auto* list = qobject_cast<QComboBox*>(field)) {
        // The hidden spread list takes no focus.
        if (!list->isVisible())
            return;
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
        if (table[position] == DlgSOStock::IDC_SIDE) {
            if (market == kStocks)
                stock_->UpdateSideColor();
            else if (market == kFutures)
                futures_->UpdateSideColor();
            else
                options_->UpdateSideColor();
        }
    }
    field->setFocus();
}

} // namespace ordaxis
