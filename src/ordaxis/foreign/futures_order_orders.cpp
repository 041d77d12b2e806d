// The price-ladder window's orders: a click on a ladder cell, the send at a row's price through
// the foreign confirmation, and the cancels at a row's price and in bulk, always of the account
// the user has selected.
#include "ordaxis/foreign/futures_order_dlg.h"

#include "basic/controls/quick_listctrl.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/foreign_record.h"

#include "platform/codepage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ordaxis {

void CFuturesOrderDlg::onCellClick(int row, int column)
{
    if (column == kBuy || column == kSell)
        SendAtRow(column == kBuy, row);
    else if (column == kCancel)
        CancelAtRow(row);
}

void CFuturesOrderDlg::SendAtRow(bool buy, int row)
{
    if (code_->text().isEmpty() || name_->text().isEmpty() || !hInfo_)
        return;
    if (quantity_->text().isEmpty()) {
        warn(kIncomplete, false);
        return;
    }
    // The order goes with the account the user sees selected (not always the first entry).
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    const QString priceText = ladderList_->GetButtonText(row);
    const std::vector<double>& rows = ladder_.rows();
    const std::string price = platform::toNarrow(priceText.toStdU16String());
    if (price.empty() || price == "--" || row < 0 || row >= static_cast<int>(rows.size())) {
        warn(kNoPrice, true);
        return;
    }
    symbolAux_.put_Handle(hInfo_);
    const std::int32_t decimals = symbolAux_.get_DeciamlPoint() & 0xFF;
    const std::uint8_t denominator = foreign::DenominatorOf(symbolAux_.get_Decp());
    const QString tradeType = tradeTypes_->currentData().toString();
    const QString condition = conditions_->currentData().toString();
    static constexpr TimeInForce kConditions[] = {TimeInForce::ROD, TimeInForce::IOC, TimeInForce::FOK,
                                                  TimeInForce::OCO, TimeInForce::STI, TimeInForce::FAK};

    // The ticket keeps what this order does not say (an empty trade type or condition) from
    // the previous one.
    OrderTicket& t = ticket_;
    t.accountType = account->AccountType;
    if (!account->BranchNo.view().empty())
        t.branch = account->BranchNo.view();
    if (!account->Account.view().empty())
        t.account = account->Account.view();
    t.exch = symbolAux_.get_Exch();
    t.subExch = symbolAux_.get_sExch();
    const std::string symbol = platform::toNarrow(std::u16string_view(symbolAux_.get_Symbol()));
    if (!symbol.empty())
        t.symbol = symbol;
    t.price = price;
    t.board = Board::Foreign;
    if (!tradeType.isEmpty())
        t.openClose = OpenClose{static_cast<char>(tradeType[0].unicode())};
    t.side = buy ? Side::Buy : Side::Sell;
    t.lots = t.reverseQty = quantity_->text().toInt();
    if (!condition.isEmpty() && condition[0] >= u'0' && condition[0] <= u'5')
        t.timeInForce = kConditions[condition[0].unicode() - u'0'];
    t.priceKind = PriceKind::Limit;
    t.dayTrade = DayTrade::No;
    t.side2 = Side::None;
    t.combination = ' ';
    t.legs = 0;
    t.priceDecimals = decimals;
    t.denominator = static_cast<char>(denominator);
    t.stopType = 0;
    const double value = rows[std::size_t(row)];
    t.priceValue = denominator ? foreign::NormaliseFraction(value, denominator) : value;
    t.orderInfo.clear();
    ConfirmationScope scope(control_, normal_ ? 1 : 2);
    control_.Send(t);
}

void CFuturesOrderDlg::CancelAtRow(int row)
{
    if (code_->text().isEmpty() || name_->text().isEmpty() || !hInfo_)
        return;
    const std::vector<double>& rows = ladder_.rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || std::isnan(rows[std::size_t(row)]))
        return;
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    symbolAux_.put_Handle(hInfo_);
    const std::int32_t decimals = symbolAux_.get_DeciamlPoint();
    const std::uint8_t denominator = foreign::DenominatorOf(symbolAux_.get_Decp());
    double price = rows[std::size_t(row)];
    if (denominator)
        price = foreign::NormaliseFraction(price, denominator);
    const auto asText = [decimals](double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*lf", decimals, value);
        return std::string(text);
    };
    const std::string text = asText(price);
    // A report's price text is compared as the number it reads: the order server may leave out
    // trailing zeros ("4493" for 4493.00), and the same price must still be found.
    const auto atPrice = [&](const tagORDERREPORT& r) {
        const std::string written(r.tprice.view());
        char* end = nullptr;
        const double value = std::strtod(written.c_str(), &end);
        return !written.empty() && end == written.c_str() + written.size() && asText(value) == text;
    };
    const std::string symbol = platform::toNarrow(std::u16string_view(symbolAux_.get_Symbol()));
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRowsS;
    // Only the selected account's orders of this contract at this price.
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        if (r.Symbol.view() != symbol || r.lType != 'S' || r.Account.view() != account->Account.view() ||
            r.BranchNo.view() != account->BranchNo.view() || !atPrice(r) || !control_.CanChangeOrder(r))
            continue;
        control_.CancelOrder(r.lType, r.BranchNo.text(), r.Account.text(), r.KeyNo.text(), r.OrderSheet.text(),
                             r.OrderNo.text(), static_cast<std::uint32_t>(r.bdate));
    }
}

void CFuturesOrderDlg::CancelAllOrders(char side)
{
    if (!COrdaxisApp::instance().loggedIn) {
        warn(kLogin, true);
        return;
    }
    const tagSETACCOUNTEVENT* account = selectedAccount();
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRowsS;
    if (!account || reports.GetCount() == 0)
        return;
    // Foreign orders of the selected account only, of every contract.
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        if (r.lType != 'S' || r.Account.view() != account->Account.view() ||
            r.BranchNo.view() != account->BranchNo.view() || (side != ' ' && r.BuySell != side) ||
            !control_.CanChangeOrder(r))
            continue;
        control_.CancelOrder(r.lType, r.BranchNo.text(), r.Account.text(), r.KeyNo.text(), r.OrderSheet.text(),
                             r.OrderNo.text(), static_cast<std::uint32_t>(r.bdate));
    }
}

} // namespace ordaxis
