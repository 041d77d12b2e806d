// The ticket's entry fields and its send: the limit-price and count checks on every change, the
// steppers, taking a quote price, the trade condition, filling the order record for the
// control, and a commodity and price handed over from elsewhere.
#include "ordaxis/foreign/dlg_foreign_order.h"

#include "basic/controls/draw_button.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/button_looks.h"
#include "ordaxis/foreign/field_checks.h"
#include "ordaxis/foreign/foreign_record.h"
#include "ordaxis/foreign/immediate_back.h"
#include "ordaxis/foreign/oco_order.h"
#include "ordaxis/foreign/price_rules.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ordaxis {

using foreign::EntryCheck;

namespace {

std::string ansi(const QString& text)
{
    return platform::toNarrow(text.toStdU16String());
}

} // namespace

// Checks the price after each change of the field. When the field shows only a shortened text, the
// check runs on fullPriceText_, so that the cut form is never taken for the price itself. A
// refused text empties the field.
void DlgForeignOrder::onLimitChanged()
{
    if (writing_)
        return;   // the window's own shortening of a text it has checked
    if (limit_->hasFocus())
        warned_ = false;
    const QString shown = limit_->text();
    const bool shortened = foreign::IsShortened(shown);
    const QString full = shortened ? fullPriceText_ : shown;
    // An empty text has no first character to index, so a null QChar stands in for it.
    const EntryCheck check = foreign::CheckLimitPrice(full, shown.isEmpty() ? QChar() : shown[0]);
    if (check == EntryCheck::BadCharacter) {
        limit_->clear();
        if (!warned_) {
            warned_ = true;
            warn(kBadNumber);
        }
        return;
    }
    if (check == EntryCheck::RejectedLayout) {
        limit_->clear();
        warn(kBadNumber);
        return;
    }
    fit(IDC_LIMIT, full);   // a text too wide shows its start, and the ticket keeps the whole
    priceText_ = full;
    // A new text no longer matches the number held before. Code that knows the number must
    // therefore set workingPrice_ after setText, as takePrice and SetPointValue do.
    workingPrice_ = std::nan("");
}

// The flag is shared with the price field, so a bad-number warning for one silences the same
// warning for the other until a field with the focus changes.
void DlgForeignOrder::onQuantityChanged()
{
    foreign::CheckCountField(*quantity_, warned_, [this](bool range) { warn(range ? kCountRange : kBadNumber); });
}

// Steps a price text, with step 0 used by sendOrder to check and normalise a price without moving
// it. An empty result means failure to that caller. A zero denominator is reported here, with the
// focus put on the limit field.
QString DlgForeignOrder::StepPriceText(int step, const QString& text)
{
    const QString full = foreign::IsShortened(text) ? fullPriceText_ : text;
    bool zeroDenominator = false;
    const QString result = foreign::StepPrice(full, step, &zeroDenominator);
    if (zeroDenominator) {
        warn(kBadPrice);
        limit_->setFocus();
    }
    return result;
}

void DlgForeignOrder::stepLimit(int step)
{
    const QString shown = limit_->text();
    QString next = shown;
    // The text "--" holds no number to step, so it is written back as it is.
    if (shown != QLatin1String("--")) {
        workingPrice_ += step;
        next = StepPriceText(step, shown);
    }
    limit_->setText(next);
    priceText_ = next;
    fit(IDC_LIMIT, next);
}

void DlgForeignOrder::stepStop(int step)
{
    const QString text = stop_->text();
    // An empty field counts as 0, so one step up of 1 gives 1. A text that does not read as a
    // plain number leaves the field alone.
    bool ok = text.isEmpty();
    const double value = ok ? 0 : text.toDouble(&ok);
    if (!ok || (step < 0 && value < 0))
        return;
    priceRecord_.value = value + step;
    stop_->setText(QString::fromStdU16String(FormatPriceText(numbers_, priceRecord_)));
}

void DlgForeignOrder::stepQuantity(bool up)
{
    quantity_->setText(StepCount(up, quantity_->text()));
}

void DlgForeignOrder::takePrice(int control)
{
    if (!takePrice_->isChecked())
        return;
    // Any control other than the buy and sell ones takes the last price.
    const int index = control == IDC_TAKE_BUY ? 0 : control == IDC_TAKE_SELL ? 1 : 2;
    const double value = index == 0 ? buyPrice_ : index == 1 ? sellPrice_ : lastPrice_;
    QString text = prices_[index]->text();
    // A shortened label has lost part of its price, so the text is built again from the number
    // behind it.
    if (foreign::IsShortened(text)) {
        priceRecord_.value = value;
        text = QString::fromStdU16String(FormatPriceText(numbers_, priceRecord_));
    }
    limit_->setText(text);
    priceText_ = text;
    fit(IDC_LIMIT, text);
    // Must come after setText, whose change check makes workingPrice_ not-a-number.
    workingPrice_ = value;
}

void DlgForeignOrder::onConditionChanged()
{
    const int index = conditions_->currentIndex();
    // An empty list has no current entry; the fields then stay as they are.
    if (index < 0)
        return;
    const QString code = conditions_->itemData(index).toString();
    // Code 3 lights the OCO button and keeps its form; code 4 enables the stop field with its
    // label and steppers. With other codes the stop entry is disabled and an open OCO form is
    // destroyed.
    const bool oco = code == QLatin1String("3"), sti = code == QLatin1String("4");
    foreign::ApplyLook(ocoButton_, oco ? foreign::kOcoOn : foreign::kOcoOff);
    for (QWidget* w : {static_cast<QWidget*>(stop_), static_cast<QWidget*>(stopLabel_),
                       static_cast<QWidget*>(steppers_[2]), static_cast<QWidget*>(steppers_[5])})
        w->setEnabled(sti);
    if (!oco)
        oco_.reset();   // the OCO form goes with the condition
}

void DlgForeignOrder::OnOco()
{
    oco_.reset();
    oco_ = std::make_unique<OcoOrder>(*this, control_.bus().orderPanel() != 0);
    oco_->setWindowModality(Qt::WindowModal);   // the ticket waits while it is open
    oco_->show();
}

void DlgForeignOrder::OnImmediate(int control)
{
    // Made on the first use and kept, so later calls only change its account and tab.
    if (!immediate_)
        immediate_ = std::make_unique<CImmediateBack>(control_, control_.bus().orderPanel() != 0, this);
    const int tab = control == IDC_POSITIONS ? 1 : 0;
    const int entry = accounts_->currentIndex();
    if (entry >= 0) {
        // The entry's data, not its row in the box, is the index into accountCopies_; sendOrder
        // looks the account up in the same way.
        immediate_->setAccount(&accountCopies_[static_cast<std::size_t>(accounts_->itemData(entry).toInt())]);
        immediate_->selectTab(tab, true);
    } else {
        immediate_->selectTab(tab, false);   // shown without loading
    }
    immediate_->show();
    immediate_->raise();
}

QString DlgForeignOrder::StepCount(bool up, const QString& text)
{
    return up ? foreign::CountUp(text, &quantityText_) : foreign::CountDown(text, &quantityText_);
}

// A field that shows a shortened price sends the whole text kept in fullPriceText_ instead.
void DlgForeignOrder::OnSend()
{
    const QString shown = limit_->text();
    sendOrder(buy_, quantity_->text(), foreign::IsShortened(shown) ? fullPriceText_ : shown, workingPrice_);
}

// Checks the order, fills ticket_ and hands it to the control. The first failed check shows its
// message and ends the call, and ticket_ is not written before the last check has passed, so a
// refused order leaves the previous ticket as it was.
void DlgForeignOrder::sendOrder(bool buy, const QString& quantity, const QString& limitPrice, double workingPrice)
{
    // What is missing, in the words of every order window; a price of 0 or below is refused by
    // the control's send, before the confirmation.
    if (!COrdaxisApp::instance().loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    // chooseQuickCell sets this to 0 when an empty cell is clicked.
    if (!hInfo_) {
        ShowOrderCheck(this, OrderCheck::NoCommodity);
        return;
    }
    if (limitPrice.trimmed().isEmpty()) {
        ShowOrderCheck(this, OrderCheck::PriceNotAboveZero);
        return;
    }
    if (quantity.isEmpty()) {
        warn(kIncomplete);
        return;
    }
    // The order goes with the account the user sees selected; without one nothing is sent.
    const int entry = accounts_->currentIndex();
    if (entry < 0) {
        warn(kNoAccount);
        return;
    }
    const tagSETACCOUNTEVENT& account = accountCopies_[static_cast<std::size_t>(accounts_->itemData(entry).toInt())];
    symbolAux_.put_Handle(hInfo_);
    const QString tradeType = tradeTypes_->currentData().toString();
    // The code's first digit becomes an index: "4" gives 4, which is STI in the table below. An
    // empty code gives -1, and the ticket then keeps its earlier time in force.
    const int conditionCode = conditions_->currentData().toString().isEmpty()
                                  ? -1
                                  : conditions_->currentData().toString()[0].unicode() - u'0';
    // The order of the entries follows the condition codes 0 to 5, so an entry may not be moved or
    // inserted without changing the codes and the range test further down.
    static constexpr TimeInForce kConditions[] = {TimeInForce::ROD, TimeInForce::IOC, TimeInForce::FOK,
                                                  TimeInForce::OCO, TimeInForce::STI, TimeInForce::FAK};
    const std::int32_t decimals = symbolAux_.get_DeciamlPoint();
    const std::uint8_t denominator = foreign::DenominatorOf(symbolAux_.get_Decp());

    QString price = limitPrice;
    if (price != QLatin1String("--")) {
        price = StepPriceText(0, price);
        if (price.isEmpty())
            return;   // the stepper has warned
    }
    // Tested after the normalising, so it stops both a "--" that was passed in and one that comes
    // back from the stepper.
    if (price == QLatin1String("--")) {
        warn(kIncomplete);
        return;
    }
    // A trigger order carries its stop price, checked and normalised as the limit price is.
    QString stopPrice;
    if (conditionCode == 4) {
        if (stop_->text().isEmpty()) {
            warn(kIncomplete);
            return;
        }
        stopPrice = StepPriceText(0, stop_->text());
        if (stopPrice.isEmpty())
            return;
    }
    const std::int32_t qty = quantity.toInt();

    // The ticket keeps what this order does not say (an empty trade type or condition) from
    // the previous one.
    OrderTicket& t = ticket_;
    t.accountType = account.AccountType;
    if (!account.BranchNo.view().empty())
        t.branch = account.BranchNo.view();
    if (!account.Account.view().empty())
        t.account = account.Account.view();
    const std::string symbol = ansi(QString::fromStdU16String(symbolAux_.get_Symbol()));
    if (!symbol.empty())
        t.symbol = symbol;
    t.exch = symbolAux_.get_Exch();
    t.subExch = symbolAux_.get_sExch();
    t.price = ansi(price);
    t.board = Board::Foreign;
    if (!tradeType.isEmpty())
        t.openClose = OpenClose{static_cast<char>(tradeType[0].unicode())};
    t.side = buy ? Side::Buy : Side::Sell;
    t.lots = t.reverseQty = qty;
    if (conditionCode >= 0 && conditionCode < 6)
        t.timeInForce = kConditions[conditionCode];
    // ticket_ lives on between orders, so these fixed values are written each time and nothing set
    // in them earlier can carry over.
    t.priceKind = PriceKind::Limit;
    t.dayTrade = DayTrade::No;
    t.side2 = Side::None;
    t.combination = ' ';
    t.legs = 0;
    t.stopType = 0;
    // This is not-a-number when the user typed the price; the text in t.price holds the price in
    // that case too.
    t.priceValue = workingPrice;
    t.priceDecimals = decimals;
    t.denominator = static_cast<char>(denominator);
    // Only a trigger order has a stop price: another order never carries an earlier one.
    t.stopPrice = conditionCode == 4 ? ansi(stopPrice) : "--";
    t.orderInfo.clear();

    // The scope needs a name so that it lasts until the function returns and covers the Send; an
    // unnamed temporary would be gone before that call.
    ConfirmationScope scope(control_, normal_ ? 1 : 2);
    control_.Send(t);
}

// Takes over a commodity and price from elsewhere and prepares an order for one lot without
// sending it. Type 1 selects sell and type 2 buy; any other type leaves the side unchanged.
void DlgForeignOrder::SetPointValue(std::int64_t hInfo, std::int32_t type, double price)
{
    hInfo_ = hInfo;
    symbolAux_.put_Handle(hInfo);
    const std::uint16_t exch = symbolAux_.get_Exch(), sExch = symbolAux_.get_sExch();
    fillTradeLists(exch, sExch);
    symbolAux_.put_Handle(hInfo);
    const QString name = QString::fromStdU16String(symbolAux_.get_Name());
    const QString symbol = QString::fromStdU16String(symbolAux_.get_Symbol());
    const std::string commodity = platform::toNarrow(std::u16string_view(symbolAux_.get_Comn()));
    // The question appears only when the exchange is closed, and any answer but Yes ends the call
    // before the code, name and price are shown.
    if (!control_.IsExchOpen(exch, sExch, commodity) &&
        platform::messageBox(this, text(kOutOfSession).toStdU16String(), COrdaxisApp::instance().Text(1),
                             platform::MB_YESNO) != platform::IDYES)
        return;
    // The shared symbolAux_ is aimed again after the question instead of relying on it still being
    // at this commodity.
    symbolAux_.put_Handle(hInfo);
    fit(IDC_CODE, symbol);
    fit(IDC_NAME, name);
    setPriceRecord();
    workingPrice_ = price;
    priceRecord_.value = price;
    const QString priceShown = QString::fromStdU16String(FormatPriceText(numbers_, priceRecord_));
    limit_->setText(priceShown);
    fit(IDC_LIMIT, priceShown);
    workingPrice_ = price;   // the check of the new text made it not-a-number
    if (type == 1)
        selectSide(false);
    else if (type == 2)
        selectSide(true);
    quantity_->setText(QStringLiteral("1"));
}

} // namespace ordaxis
