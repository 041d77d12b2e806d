// The multi-leg window's legs: finding each leg's option, reading its quotes (Update and the
// automatic refresh), the sends at a price and at market, Clear and the margin trial.
#include "ordaxis/core/choice_code.h"
#include "ordaxis/core/margin_query.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/account_host.h"
#include "ordaxis/order-entry/dlg_double_order.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/margin_trial.h"

#include "basic/ktregistry.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ordaxis {

namespace {

enum : int { kNotFound = 12, kNoDiff = 13, kPriceError = 14, kOutOfRange = 16 };

// Both kinds of quote registration.
constexpr std::uint16_t kBothKinds = 0xFFFF;

} // namespace

void DlgDoubleOrder::message(int textNo)
{
    platform::messageBox(this, text(textNo).toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption));
}

// Leg 1 is always month 389, strike 391, call or put 393; leg 2 takes per kind the lists the
// kind shows (a time spread another month, a price spread or strangle another strike, a
// straddle, strangle or conversion the other of call and put).
std::optional<std::int64_t> DlgDoubleOrder::legSymbol(int leg) const
{
    const char k = kind();
    const int monthId = leg == 1 && k == '2' ? IDC_MONTH2 : IDC_MONTH1;
    const int strikeId = leg == 1 && (k == '1' || k == '4') ? IDC_STRIKE2 : IDC_STRIKE1;
    const int callPutId = leg == 1 && k != '1' && k != '2' ? IDC_CALLPUT2 : IDC_CALLPUT1;
    const QComboBox* month = list(monthId);
    const QComboBox* strike = list(strikeId);
    const QComboBox* callPut = list(callPutId);
    if (month->currentIndex() < 0 || strike->currentIndex() < 0 || callPut->currentIndex() < 0)
        return std::nullopt;
    return chain_.at(strike->currentData().toInt(), month->currentData().toInt(), callPut->currentData().toInt() == 1);
}

std::pair<double, double> DlgDoubleOrder::ReadLegQuote(int leg, std::int64_t symbol)
{
    Leg& l = legs_[std::size_t(leg)];
    if (l.registration != 0 && l.symbol != symbol)
        releaseLeg(leg);
    if (l.registration == 0) {
        l.registration = control_.RegSymbol2(symbol, kBothKinds);
        l.symbol = l.registration != 0 ? symbol : 0;
        watchLegQuotes();
    }
    quoteAux_.put_Handle(l.registration);
    return {quoteAux_.GetData(6), quoteAux_.GetData(7)};
}

void DlgDoubleOrder::releaseLeg(int leg)
{
    Leg& l = legs_[std::size_t(leg)];
    if (l.registration != 0) {
        // A refresh runs inside the data centre's own quote event for that registration: it is
        // closed once the event is over, never under the data centre's feet.
        if (refreshing_) {
            if (closing_.empty())
                QMetaObject::invokeMethod(this, [this] { closeDeferred(); }, Qt::QueuedConnection);
            closing_.push_back(l.registration);
        } else {
            control_.CloseSymbol(l.registration, kBothKinds);
        }
    }
    l = Leg{};
    watchLegQuotes();
}

void DlgDoubleOrder::closeDeferred()
{
    for (const std::int64_t registration : closing_)
        control_.CloseSymbol(registration, kBothKinds);
    closing_.clear();
}

// Only "-", ".", "/", ":" and digits may stand in the price.
void DlgDoubleOrder::OnPriceEdit()
{
    const QString typed = price_->text();
    for (const QChar c : typed) {
        if (c < QLatin1Char('-') || c > QLatin1Char(':')) {
            message(kPriceError);
            price_->clear();
            price_->setFocus();
            return;
        }
    }
}

void DlgDoubleOrder::OnUpdate()
{
    armed_ = true;
    if (!refreshing_)
        price_->clear();
    if (!price_->text().isEmpty()) {
        // A price stands: the refresh is over and the legs' quotes are no longer needed.
        armed_ = false;
        releaseLeg(0);
        releaseLeg(1);
        return;
    }
    if (list(IDC_SIDE1)->currentIndex() < 0 || list(IDC_SIDE2)->currentIndex() < 0)
        return;
    const std::optional<std::int64_t> leg1 = legSymbol(0), leg2 = legSymbol(1);
    if (!leg1 || !leg2)
        return;
    if (*leg1 == 0 || *leg2 == 0) {
        // Nothing to wait for: a refresh would only repeat the message on every quote.
        armed_ = false;
        message(kNotFound);
        return;
    }
    symbolAux_.put_Handle(*leg1);
    const int decimals = std::max<int>(0, symbolAux_.get_DeciamlPoint());
    const auto [bid1, ask1] = ReadLegQuote(0, *leg1);
    if (std::isnan(bid1) || std::isnan(ask1))
        return;
    const auto [bid2, ask2] = ReadLegQuote(1, *leg2);
    if (std::isnan(bid2) || std::isnan(ask2))
        return;
    const double price1 = dataOf(list(IDC_SIDE1)) == 'B' ? ask1 : bid1;
    const double price2 = dataOf(list(IDC_SIDE2)) == 'B' ? ask2 : bid2;
    const char k = kind();
    const double combination = k == '3' || k == '4' ? price1 + price2 : price1 - price2;
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%.*lf", decimals, combination);
    price_->setText(QString::fromLatin1(formatted));
}

const tagSETACCOUNTEVENT* DlgDoubleOrder::sendingAccount() const
{
    const tagSETACCOUNTEVENT* account = host_ ? host_->selectedAccount() : nullptr;
    // Options go with a futures account (or one of both kinds) only.
    return account && (account->AccountType == 'F' || account->AccountType == 'M') ? account : nullptr;
}

void DlgDoubleOrder::OnSend()
{
    for (int id : {IDC_KIND, IDC_TIME_IN_FORCE, IDC_OPEN_CLOSE, IDC_SIDE1, IDC_SIDE2})
        if (list(id)->currentIndex() < 0)
            return;
    if (refuseLots())
        return;
    sendCombination(PriceKind::Limit, price_->text(), lots_->position());
}

bool DlgDoubleOrder::refuseLots()
{
    const LotRange range = PresetLotRange(LotMarket::Options);
    const OrderCheck check = CheckLotsText(lotsEdit_->text().toStdU16String(), range);
    if (check == OrderCheck::Passed)
        return false;
    if (check == OrderCheck::LotsNotANumber) {
        ShowOrderCheck(this, check);
        lotsEdit_->setFocus();
        lotsEdit_->selectAll();
        return true;
    }
    COrdaxisApp::instance().sendMessageFlag = 1;
    const QString words = QStringLiteral("%1%2~%3").arg(text(kOutOfRange)).arg(range.low).arg(range.high);
    platform::messageBox(this, words.toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption));
    lots_->setPosition(range.low);
    return true;
}

void DlgDoubleOrder::OnMarketSend(bool range)
{
    for (int id : {IDC_KIND, IDC_TIME_IN_FORCE, IDC_OPEN_CLOSE, IDC_SIDE1, IDC_SIDE2})
        if (list(id)->currentIndex() < 0)
            return;
    // The lots as Confirm takes them: the order check holds every order to the preset range.
    if (refuseLots())
        return;
    sendCombination(range ? PriceKind::MarketRange : PriceKind::Market, range ? QStringLiteral("T0") : QStringLiteral("S0"),
                    lots_->position());
}

// The send of every button once its own checks passed: the legs, the account, the order.
void DlgDoubleOrder::sendCombination(PriceKind priceKind, const QString& price, std::int32_t lots)
{
    const std::optional<std::int64_t> leg1 = legSymbol(0);
    if (!leg1)
        return;
    if (*leg1 == 0) {
        message(kNotFound);
        return;
    }
    symbolAux_.put_Handle(*leg1);
    const std::uint16_t exch = symbolAux_.get_Exch(), subExch = symbolAux_.get_sExch();
    const std::string symbol = platform::toNarrow(symbolAux_.get_Symbol());
    const std::optional<std::int64_t> leg2 = legSymbol(1);
    if (!leg2)
        return;
    if (*leg2 == 0) {
        message(kNotFound);
        return;
    }
    symbolAux_.put_Handle(*leg2);
    const std::string symbol2 = platform::toNarrow(symbolAux_.get_Symbol());
    const tagSETACCOUNTEVENT* account = sendingAccount();
    if (!account)
        return;
    if (price.isEmpty()) {
        message(kNoDiff);
        return;
    }
    OrderTicket t = TicketFor(*account, exch, subExch, symbol);
    t.board = Board::Options;
    t.openClose = OpenClose{dataOf(list(IDC_OPEN_CLOSE))};
    t.side = Side{dataOf(list(IDC_SIDE1))};
    t.timeInForce =
        TimeInForceOf(list(IDC_TIME_IN_FORCE)->currentData().toString().toStdString()).value_or(TimeInForce::None);
    t.priceKind = priceKind;
    t.dayTrade = DayTrade::No;
    t.price = price.toStdString();
    t.lots = lots;
    t.symbol2 = symbol2;
    t.side2 = Side{dataOf(list(IDC_SIDE2))};
    t.combination = dataOf(list(IDC_KIND));
    t.legs = 1;
    t.info = "AT";
    // The confirmation takes the window's layout for the length of the call.
    ConfirmationScope scope(control_, control_.bus().orderPanel() ? 1 : 2);
    control_.Send(t);
}

void DlgDoubleOrder::OnClear()
{
    for (int id : {IDC_MODE, IDC_KIND, IDC_TIME_IN_FORCE, IDC_OPEN_CLOSE, IDC_SIDE1, IDC_SIDE2, IDC_CALLPUT1,
                   IDC_CALLPUT2})
        list(id)->setCurrentIndex(list(id)->count() > 0 ? 0 : -1);
    lots_->setPosition(1);
    FillProducts();
    list(IDC_PRODUCT)->setCurrentIndex(list(IDC_PRODUCT)->count() > 0 ? 0 : -1);
    OnProductChange();
    OnKindChange();
    colourBySide();
    price_->clear();
}

// The margin or premium of the combination, asked of the margin gateway.
void DlgDoubleOrder::OnMargin()
{
    const std::optional<std::int64_t> leg1 = legSymbol(0), leg2 = legSymbol(1);
    if (!leg1 || !leg2 || list(IDC_SIDE1)->currentIndex() < 0 || list(IDC_SIDE2)->currentIndex() < 0)
        return;
    if (*leg1 == 0 || *leg2 == 0) {
        message(kNotFound);
        return;
    }
    const auto side = [this](int id) { return dataOf(list(id)) == 'S' ? QStringLiteral("S") : QStringLiteral("B"); };
    MarginRequest request;
    symbolAux_.put_Handle(*leg1);
    request.add("&ftype=", QStringLiteral("2"));
    request.add("&comn=", QString::fromStdU16String(symbolAux_.get_Comn()));
    request.add("&gdtype=", QString(QChar::fromLatin1(dataOf(list(IDC_KIND)))));
    request.add("&price=", price_->text());
    request.add("&qty=", lotsEdit_->text());
    const auto addLeg = [&](std::int64_t symbol, int n, int sideId) {
        symbolAux_.put_Handle(symbol);
        const QByteArray number = QByteArray::number(n);
        request.add(("&bs" + number + "=").constData(), side(sideId));
        request.add(("&poc" + number + "=").constData(),
                    symbolAux_.get_Poc().starts_with(u'P') ? QStringLiteral("P") : QStringLiteral("C"));
        request.add(("&eprc" + number + "=").constData(),
                    QString::number(symbolAux_.get_Eprc(), 'f', symbolAux_.get_fpDeciamlPoint()));
        request.add(("&setm" + number + "=").constData(), QString::number(symbolAux_.get_Setm()));
    };
    addLeg(*leg1, 1, IDC_SIDE1);
    addLeg(*leg2, 2, IDC_SIDE2);
    trial_->ask(request, &control_);
}

} // namespace ordaxis
