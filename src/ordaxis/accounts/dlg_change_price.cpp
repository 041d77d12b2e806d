/*
 * Runs one change to a working order: a lower quantity, a new price or a full cancellation, chosen
 * by whichever of three exclusive buttons is checked. Construction builds the widgets and fills
 * them from a copied report, and showing the dialog applies the checked mode. Picked prices and
 * the key command that opens the price list come in through a message window. OnConfirm validates
 * the input, asks, finds the order again in the control's lists and calls ChangeOrder or
 * CancelOrder; its result decides whether the dialog closes. Some order kinds show lots but are
 * sent in shares, with unit_ as the factor.
 */
#include "ordaxis/accounts/dlg_change_price.h"

#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/order_library.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/langtext_rows.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quote_ctrl_calls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <string>

namespace ordaxis {

namespace {

// Rows are read by position: row n belongs to enum value n in the header, from kChangeFrom at 0 to
// kChangeNotSent at 15, so a row added or moved here needs the same move there. The limit-up,
// limit-down and market words also serve as input, because ClassifyPrice compares the typed price
// with them.
constexpr KtTextRow kChangePriceTexts[] = {
    {u"Change the quantity from ", u"是否确定将数量由", u"是否確定將數量由"},
    {u" to ", u"改为", u"改為"},
    {u"Click OK to send", u"点击确定后即送出", u"點擊確定後即送出"},
    {u"Only supports Descending", u"更改数量只可递减", u"更改數量只可遞減"},
    {u"Change the price from ", u"是否确定将价格由", u"是否確定將價格由"},
    {u"Do you want to cancel this order", u"此笔委托将全部删除，是否确定删除委托\r\n点击确定后即送出",
     u"此筆委託將全部刪除，是否確定刪除委託\r\n點擊確定後即送出"},
    {u"Limit+", u"涨停", u"漲停"},
    {u"Limit-", u"跌停", u"跌停"},
    {u"Mkt", u"市价", u"市價"},
    {u"Unchanged", u"价格未改变", u"價格未改變"},
    {u"Block price", u"定盘价", u"定盤價"},
    {u"Please write number!", u"改价需填入数字，不能为空白!", u"改價需填入數字，不能為空白!"},
    {u"Please write number!", u"改价需填入数字!", u"改價需填入數字!"},
    {u"---", u"对不起，盘中不可以限价改市价!", u"對不起，盤中不可以限價改市價!"},
    // The order was dropped from the control's lists while the dialog was open (a lost link).
    {u"The order is no longer listed", u"此笔委托已不在委托列表中", u"此筆委託已不在委託列表中"},
    // The order library did not take the change (its result in brackets).
    {u"The change was not sent (%1).", u"改单未送出（%1）。", u"改單未送出（%1）。"},
};

// A narrow record text for a field ("--" shows as empty).
QString shown(std::string_view t)
{
    // The view is copied into a string first because toWide gets a bare pointer and a view need
    // not end in a null character.
    return t == "--" ? QString() : QString::fromStdU16String(platform::toWide(std::string(t).c_str()));
}

} // namespace

// The order of the steps matters: the texts come first, then the message window and the symbol
// driver, then the widgets, because OnInitDialog uses all of them.
DlgChangePrice::DlgChangePrice(COrdaxisCtrl& control, const tagORDERREPORT& report, int templateId, QWidget* parent)
    : QDialog(parent), control_(control), report_(report), large_(templateId == IDD_LARGE)
{
    KtFillTexts(texts_, std::span<const KtTextRow>(kChangePriceTexts));
    wnd_ = std::make_unique<platform::MsgWnd>(this, [this](platform::UINT msg, platform::WPARAM wParam,
                                                             platform::LPARAM lParam) { return onMessage(msg, wParam, lParam); });
    symbolAux_.bind(control_.quoteSite());
    createControls();
    OnInitDialog();
}

DlgChangePrice::~DlgChangePrice()
{
    // The dialog can go while the price field still has the focus, so the focus-out that would
    // undo the key routing may not have run. Another window's registration is left as it is.
    if (COrdaxisApp::keyboardTarget == wnd_->handle()) {
        COrdaxisApp::keyboardTarget = nullptr;
        pauseHook(false);
    }
    // Pairs with AddHWnd in OnInitDialog, which runs before that method's early return, so the
    // handle is registered even for an unknown commodity.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

QString DlgChangePrice::text(int n)
{
    const char16_t* t = texts_.GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

platform::HWND DlgChangePrice::messageWindow() const
{
    return wnd_->handle();
}

// Null for an id that is not a line edit; the quantity is a spin box and comes from quantity()
// instead.
QLineEdit* DlgChangePrice::field(int id) const
{
    switch (id) {
    case IDC_SHEET: return sheet_;
    case IDC_ACCOUNT: return account_;
    case IDC_SYMBOL: return symbol_;
    case IDC_PRICE: return price_;
    default: return nullptr;
    }
}

QRadioButton* DlgChangePrice::radio(int id) const
{
    return id == IDC_QUANTITY_MODE ? quantityMode_ : id == IDC_PRICE_MODE ? priceMode_ : nullptr;
}

QPushButton* DlgChangePrice::button(int id) const
{
    return id == IDC_CANCEL_ALL ? cancelAll_ : id == IDC_CONFIRM ? confirm_ : id == IDC_BID_ASK ? bidAskButton_ : nullptr;
}

void DlgChangePrice::createControls()
{
    // The language is asked for here, and any language other than English and Simplified Chinese
    // gets the Traditional captions.
    const bool simplified = platform::userUiLanguage() == platform::kLangSimplifiedChinese;
    const bool english = platform::userUiLanguage() == platform::kLangEnglish;
    auto pick = [&](const char16_t* traditional, const char16_t* simple, const char16_t* en) {
        return QString::fromUtf16(english ? en : simplified ? simple : traditional);
    };
    // The English title is the report column's that opens the dialog: a longer one is cut by
    // the dialog's narrow frame.
    setWindowTitle(english ? QStringLiteral("Delete/Chg")
                   : large_ ? pick(u"改量改價", u"改量改价", u"")
                            : pick(u"刪/改", u"删/改", u""));
    applyLogoIcon(this);
    const int k = large_ ? 2 : 1;   // the large-print layout is the standard one at twice the size
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * k);
    setFont(big);
    auto at = [k](int x, int y, int w, int h) { return dialogUnits(x * k, y * k, w * k, h * k); };
    setFixedSize(at(0, 0, 170, 126).size());
    auto label = [&](const QString& t, QRect r) {
        auto* l = new QLabel(t, this);
        l->setGeometry(r);
    };
    auto readOnly = [&](QRect r) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setGeometry(r);
        return e;
    };
    label(pick(u"委託書號：", u"委托书号：", u"Order No:"), at(6, 8, 50, 10));
    sheet_ = readOnly(at(58, 6, 104, 13));
    label(pick(u"帳　　號：", u"账　　号：", u"Account:"), at(6, 24, 50, 10));
    account_ = readOnly(at(58, 22, 104, 13));
    label(pick(u"商品名稱：", u"商品名称：", u"Commodity:"), at(6, 40, 50, 10));
    symbol_ = readOnly(at(58, 38, 104, 13));

    quantityMode_ = new QRadioButton(pick(u"改   量:", u"改   量：", u"Chg Qty"), this);
    quantityMode_->setGeometry(at(6, 56, 50, 12));
    quantity_ = new QSpinBox(this);
    // The box itself accepts any count from 0 up; OnConfirm enforces that the new quantity is
    // below the shown one.
    quantity_->setRange(0, INT_MAX);
    quantity_->setGeometry(at(58, 54, 104, 14));
    priceMode_ = new QRadioButton(pick(u"改   價:", u"改   价：", u"Chg Pri"), this);
    priceMode_->setGeometry(at(6, 74, 50, 12));
    price_ = new QLineEdit(this);
    price_->setGeometry(at(58, 72, 88, 14));
    bidAskButton_ = new QPushButton(QStringLiteral("V"), this);
    bidAskButton_->setGeometry(at(148, 72, 14, 14));
    // Without this, Qt would let the button take over Enter from the confirm button when it has
    // the focus; the whole-cancel button gets the same setting.
    bidAskButton_->setAutoDefault(false);
    cancelAll_ = new QPushButton(pick(u"委託全刪", u"委托全删", u"Pull All"), this);
    // Being checkable lets the button join the mode group: a click checks it and unchecks both
    // radios, so the OnConfirm call in its handler lands in the cancellation branch.
    cancelAll_->setCheckable(true);
    cancelAll_->setAutoDefault(false);
    cancelAll_->setGeometry(at(6, 94, 60, 24));
    confirm_ = new QPushButton(english ? QStringLiteral("Confirm") : pick(u"確定\n(Enter)", u"确定\n(Enter)", u""), this);
    confirm_->setDefault(true);
    confirm_->setGeometry(at(102, 92, 60, 28));
    // The three modes are one group; the whole-cancel button is push-like.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{quantityMode_, priceMode_, cancelAll_})
        b->setAutoExclusive(true);

    connect(quantityMode_, &QRadioButton::clicked, this, &DlgChangePrice::OnQuantityMode);
    connect(priceMode_, &QRadioButton::clicked, this, &DlgChangePrice::OnPriceMode);
    connect(bidAskButton_, &QPushButton::clicked, this, &DlgChangePrice::ShowBidAsk);
    connect(cancelAll_, &QPushButton::clicked, this, [this] {
        if (OnConfirm())
            close();
    });
    connect(confirm_, &QPushButton::clicked, this, &DlgChangePrice::accept);
    // textEdited fires for the user's typing and not for setText, so onPriceEdited can replace the
    // text without calling itself again.
    connect(price_, &QLineEdit::textEdited, this, [this] { onPriceEdited(); });
    price_->installEventFilter(this);
    quantity_->installEventFilter(this);
}

void DlgChangePrice::OnInitDialog()
{
    // Read once at opening; OnConfirm later uses this stored value to decide whether a limit order
    // may become a market order.
    marketState_ = GetExchState(control_.kernel(), static_cast<std::uint16_t>(report_.mExch),
                                static_cast<std::uint16_t>(report_.sExch), report_.TranType, {});
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    // Checking a button in code emits no clicked signal, so neither mode handler runs yet;
    // showEvent calls the right one.
    priceMode_->setChecked(true);
    const std::u16string symbol = platform::toWide(std::string(report_.Symbol.view()).c_str());
    if (platform::Dispatch* site = control_.quoteSite())
        hInfo_ = quonda::QuoteCtrlGetHInfo(site, static_cast<std::uint16_t>(report_.mExch), 0xFFFF, symbol);
    if (!symbolAux_.object() || hInfo_ == 0)
        return;   // an unknown commodity: the fields stay empty and Confirm does nothing
    symbolAux_.put_Handle(hInfo_);
    unit_ = symbolAux_.get_Unit();
    const QString name = QString::fromStdU16String(symbolAux_.get_Name());
    // Orders of market 1 open in quantity mode, the others stay in price mode.
    if (report_.mExch == 1)
        quantityMode_->setChecked(true);
    sheet_->setText(shown(report_.OrderSheet.view()));
    symbol_->setText(QString::fromStdU16String(symbol) + name);
    account_->setText(shown(report_.Account.view()));
    // A text longer than its field shows its start: the commodity's code before its name.
    for (QLineEdit* e : {sheet_, symbol_, account_})
        e->home(false);
    // For lType 'T' the report counts shares and the dialog shows lots, except for kind 'D', which
    // keeps its own count. With 5000 shares and a unit of 1000 the field shows 5; a unit of 0
    // shows 0 rather than dividing by it. Other values of lType show the reported quantity
    // unchanged.
    if (report_.lType == 'T')
        shown_ = report_.TranType == 'D' ? report_.uqty : unit_ ? report_.uqty / static_cast<std::int32_t>(unit_) : 0;
    else
        shown_ = report_.uqty;
    quantity_->setValue(shown_);
    price_->setText(PriceText(false));
    // On market 1, kinds 'F' and 'D' can change price only on sub-market 4; elsewhere on that
    // market they are left with the quantity and the cancellation.
    priceMode_->setEnabled(!(report_.mExch == 1 && report_.sExch != 4 &&
                             (report_.TranType == 'F' || report_.TranType == 'D')));
}

// Codes become words and any other price is returned as it stands. OnInitDialog passes false to
// fill the field; OnConfirm passes true, so an "S0" order counts as being at the market word when
// the typed text is compared with it.
QString DlgChangePrice::PriceText(bool marketWord)
{
    const std::string_view price = report_.tprice.view();
    if (price == "M0")
        return text(kLimitUp);
    if (price == "D0")
        return text(kLimitDown);
    if (price == "S0") {
        bool market = marketWord || report_.Prcml.view() == "MKT";
        if (!market && symbolAux_.object() && hInfo_) {
            // The driver reads whatever handle it was last given, so the handle is set before its
            // market is asked for.
            symbolAux_.put_Handle(hInfo_);
            market = symbolAux_.get_Exch() == 2;
        }
        return text(market ? kMarket : kBlockPrice);
    }
    return QString::fromLatin1(price.data(), static_cast<qsizetype>(price.size()));
}

bool DlgChangePrice::foreignOrder() const
{
    return report_.TranType == 'S';
}

// The reverse of PriceText for the limit-up, limit-down and market words, which become "M0", "D0"
// and "S0". Other text must consist of digits and points: "52.5" passes through unchanged, while
// "-1" or the block-price word gives an empty result, which OnConfirm reports as not a number.
std::string DlgChangePrice::ClassifyPrice(const QString& t)
{
    // A foreign market has no limit-up, limit-down or market price codes: its orders change
    // only to a price as typed.
    if (!foreignOrder()) {
        if (t == text(kLimitUp))
            return "M0";
        if (t == text(kLimitDown))
            return "D0";
        if (t == text(kMarket))
            return "S0";
    }
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); }))
        return {};
    return t.toStdString();
}

void DlgChangePrice::showEvent(QShowEvent* event)
{
    if (parentWidget())
        placeBeside(*this, *parentWidget());
    QDialog::showEvent(event);
    // The mode handlers set the focus and select the text, so they run once the dialog is being
    // shown.
    if (quantityMode_->isChecked())
        OnQuantityMode();
    else if (priceMode_->isChecked())
        OnPriceMode();
}

void DlgChangePrice::OnQuantityMode()
{
    quantity_->setEnabled(true);
    quantity_->setFocus();
    quantity_->selectAll();
    price_->setEnabled(false);
    bidAskButton_->setEnabled(false);
    // The price list belongs to price mode and would otherwise stay open beside a disabled field.
    if (bidAsk_ && bidAsk_->isVisible())
        bidAsk_->hide();
}

void DlgChangePrice::OnPriceMode()
{
    price_->setEnabled(true);
    price_->setFocus();
    price_->selectAll();
    quantity_->setEnabled(false);
    bidAskButton_->setEnabled(true);
}

void DlgChangePrice::onPriceEdited()
{
    // A foreign order keeps what is typed ("-1" is no limit-down word there): Confirm reads it.
    if (foreignOrder())
        return;
    const QString t = price_->text();
    // One of these characters anywhere replaces the whole text, so "12+" becomes the limit-up
    // word. The slash is tested first, then plus, then minus.
    if (t.contains(QLatin1Char('/')))
        price_->setText(text(kMarket));
    else if (t.contains(QLatin1Char('+')))
        price_->setText(text(kLimitUp));
    else if (t.contains(QLatin1Char('-')))
        price_->setText(text(kLimitDown));
}

void DlgChangePrice::pauseHook(bool pause)
{
    quonda::QuoteCtrlPauseHook(control_.quoteSite(), pause);
}

bool DlgChangePrice::eventFilter(QObject* watched, QEvent* event)
{
    // While the price field has the focus the quote control's hook is paused and this dialog's
    // message window is the keyboard target, which is how the down command reaches onMessage.
    // Focus-out reverses both steps, so they must stay paired.
    if (watched == price_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        pauseHook(in);
        COrdaxisApp::keyboardTarget = in ? wnd_->handle() : nullptr;
    } else if (watched == quantity_ && event->type() == QEvent::FocusOut && quantity_->value() == 0) {
        quantity_->setValue(0);
    }
    // The event is passed on rather than swallowed, so the field still does its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// The state for the price list, asked anew at each opening. Market 1 uses the order's own kind,
// for sub-markets 0 and 1; a futures exchange uses 'O' for sub-market 3 and 'T' for the rest.
// Anything else gives -1.
std::int32_t DlgChangePrice::BidAskMarketState() const
{
    const auto m = static_cast<std::uint16_t>(report_.mExch), s = static_cast<std::uint16_t>(report_.sExch);
    if (report_.mExch == 1 && (report_.sExch == 0 || report_.sExch == 1))
        return GetExchState(control_.kernel(), m, s, report_.TranType, {});
    if (IsFuturesExchange(m))
        return GetExchState(control_.kernel(), m, s, report_.sExch == 3 ? 'O' : 'T', report_.extratype1.view());
    return -1;
}

void DlgChangePrice::ShowBidAsk()
{
    // Built on first use and then reused; as a child of this dialog it is deleted with it. Its
    // notifyWindow is this dialog's message window, where onMessage handles WM_PRICE_PICKED.
    if (!bidAsk_) {
        bidAsk_ = new Dlg_SymBidAsk(control_, large_, this);
        bidAsk_->notifyWindow = wnd_->handle();
    }
    if (hInfo_ == 0)
        return;
    // Handle and state are set again at each opening, because OnConfirm may have looked the
    // commodity up anew and the market may have moved on.
    bidAsk_->m_hInfo = hInfo_;
    bidAsk_->m_MarketState = BidAskMarketState();
    bidAsk_->PlaceUnder(price_);
    bidAsk_->show();
    bidAsk_->activateWindow();
}

void DlgChangePrice::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Keeps an open price list attached under the field while the dialog is dragged.
    if (bidAsk_ && bidAsk_->isVisible())
        bidAsk_->PlaceUnder(price_);
}

void DlgChangePrice::OnPricePicked()
{
    if (!bidAsk_)
        return;
    QString t = QString::fromStdU16String(bidAsk_->GetPickedPrice());
    if (t == QLatin1String("--"))
        t.clear();
    // ClassifyPrice accepts digits and points only, so a picked "1,234.5" has to become "1234.5".
    // A picked "--" leaves the field empty.
    t.remove(QLatin1Char(','));
    price_->setText(t);
}

platform::LRESULT DlgChangePrice::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg == WM_PRICE_PICKED) {
        OnPricePicked();
        return 0;
    }
    // The command id is the low word of wParam. The focus test keeps the key from opening the list
    // while another field is in use.
    if (msg == WM_COMMAND && (wParam & 0xFFFF) == COrdaxisApp::kCmdDown && price_->hasFocus())
        ShowBidAsk();
    return 0;   // the bus is not this dialog's business
}

int DlgChangePrice::ask(const QString& t, unsigned buttons)
{
    return platform::messageBox(this, t.toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                                buttons);
}

void DlgChangePrice::say(const QString& t, unsigned icon)
{
    platform::messageBox(this, t.toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK | icon);
}

// The result points into the control's live list, so callers find the order after the question is
// answered and don't keep the pointer. Only rows with merged equal to 1 count, and the first with
// the same book date and key number wins.
const tagORDERREPORT* DlgChangePrice::findOrder() const
{
    // A foreign order ('S') is listed with the foreign reports, every other with the domestic ones.
    const ListBase<tagORDERREPORT>& rows =
        report_.TranType == 'S' ? control_.kernel().ReportRowsS : control_.kernel().ReportRows;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const tagORDERREPORT* r = rows.GetAt(i);
        if (r->merged == 1 && r->bdate == report_.bdate && r->KeyNo.view() == report_.KeyNo.view())
            return r;
    }
    return nullptr;
}

bool DlgChangePrice::lotsInUnits() const
{
    return report_.lType == 'T' && (report_.TranType == 'C' || report_.TranType == 'F');
}

// For kinds 'C' and 'F' this undoes the division in OnInitDialog: 3 lots at a unit of 1000 are
// sent as 3000. Where lotsInUnits() is false the number goes out as typed.
std::uint32_t DlgChangePrice::sharesOf(int lots) const
{
    return static_cast<std::uint32_t>(lots) * (lotsInUnits() ? unit_ : 1u);
}

// Closes only when OnConfirm is done; after a rejected input the dialog stays open for a
// correction.
void DlgChangePrice::accept()
{
    if (OnConfirm())
        close();
}

bool DlgChangePrice::OnConfirm()
{
    // Text over 10 characters is replaced by a selected "1" and the confirmation stops. Both
    // fields are tested whatever the mode; for the spin box this looks at its inner line edit.
    auto tooLong = [](QLineEdit* e) {
        if (e->text().size() <= 10)
            return false;
        e->setText(QStringLiteral("1"));
        e->selectAll();
        return true;
    };
    if (tooLong(price_) || tooLong(quantity_->findChild<QLineEdit*>()))
        return false;
    if (!symbolAux_.object())
        symbolAux_.bind(control_.quoteSite());
    // The handle and unit are fetched again so that sharesOf works with the current unit; shown_
    // keeps its value from opening.
    if (platform::Dispatch* site = control_.quoteSite())
        hInfo_ = quonda::QuoteCtrlGetHInfo(site, static_cast<std::uint16_t>(report_.mExch), 0xFFFF,
                                           platform::toWide(std::string(report_.Symbol.view()).c_str()));
    if (!symbolAux_.object() || hInfo_ == 0)
        return false;
    symbolAux_.put_Handle(hInfo_);
    unit_ = symbolAux_.get_Unit();
    const std::string fordt = report_.Fordt.view() == "--" ? std::string() : std::string(report_.Fordt.view());

    // The order is looked up again when it is acted on: the lists may have been emptied and
    // refilled (a lost link and a new login) since the dialog opened.
    auto change = [&](const char* prcml, const std::string& price, std::uint32_t qty, char chgPrice) {
        const tagORDERREPORT* order = findOrder();
        if (!order) {
            say(text(kOrderGone), platform::MB_ICONWARNING);
            return;
        }
        // The strings are copied out of the row, which also gives the call null-terminated text.
        // The quantity sent is the new total, not the reduction, and the last argument is 'Y' for
        // a price change and 'N' for a quantity change.
        const std::string branch(order->BranchNo.view()), account(order->Account.view()), key(order->KeyNo.view()),
            sheet(order->OrderSheet.view()), number(order->OrderNo.view());
        const std::int32_t result = control_.ChangeOrder(
            static_cast<std::int8_t>(order->lType), branch.c_str(), account.c_str(), key.c_str(), sheet.c_str(),
            number.c_str(), static_cast<std::uint32_t>(order->bdate), fordt.c_str(), prcml, price.c_str(), "STL", "OCO",
            qty, static_cast<std::int8_t>(chgPrice));
        // A change the checks refused has shown their words; any other refusal says so here.
        if (result != 0 && !RefusedCheck(result))
            say(text(kChangeNotSent).arg(result), platform::MB_ICONERROR);
    };
    auto cancel = [&](bool onlyChangeable) {
        const tagORDERREPORT* order = findOrder();
        if (!order) {
            say(text(kOrderGone), platform::MB_ICONWARNING);
            return;
        }
        // The whole-cancel button passes true and so leaves an order alone when CanChangeOrder
        // refuses it; a quantity of 0 passes false and skips that test.
        if (onlyChangeable && !control_.CanChangeOrder(*order))
            return;
        const std::string branch(order->BranchNo.view()), account(order->Account.view()), key(order->KeyNo.view()),
            sheet(order->OrderSheet.view()), number(order->OrderNo.view());
        control_.CancelOrder(static_cast<std::int8_t>(order->lType), branch.c_str(), account.c_str(), key.c_str(),
                             sheet.c_str(), number.c_str(), static_cast<std::uint32_t>(order->bdate));
    };

    if (quantityMode_->isChecked()) {
        const int lots = quantity_->value();
        quantity_->setFocus();
        // With 5 lots shown, 5 or more is refused and the dialog stays open, 1 to 4 go on to the
        // question and 0 means cancelling the whole order. When shown_ is 0 every value is
        // refused.
        if (lots >= shown_) {
            say(text(kOnlyLower), platform::MB_ICONWARNING);
            return false;
        }
        if (lots == 0) {
            if (ask(text(kCancelWhole), platform::MB_OKCANCEL) == platform::IDOK)
                cancel(false);
            return true;
        }
        const QString question = text(kChangeFrom) + QString::number(shown_) + text(kTo) + QString::number(lots) +
                                 QLatin1Char('\n') + text(kClickSends);
        // Price and price kind are passed as the report had them, so only the quantity differs.
        if (ask(question, platform::MB_OKCANCEL) == platform::IDOK)
            change(std::string(report_.Prcml.view()).c_str(), std::string(report_.tprice.view()), sharesOf(lots), 'N');
        return true;
    }
    if (priceMode_->isChecked()) {
        const QString typed = price_->text();
        if (typed.isEmpty()) {
            say(text(kEmptyPrice), 0);
            price_->setFocus();
            return false;
        }
        const std::string price = ClassifyPrice(typed);
        if (price.empty()) {
            say(text(kNotANumber), 0);
            price_->setFocus();
            return false;
        }
        // A new limit price is above 0, as every order's: asked nothing, the trader reads why.
        OrderTicket asTyped;
        asTyped.price = price;
        if (const OrderCheck check = CheckPrice(asTyped); check != OrderCheck::Passed) {
            ShowOrderCheck(this, check);
            price_->setFocus();
            price_->selectAll();
            return false;
        }
        price_->setFocus();
        const QString old = PriceText(true);
        // The comparison is by text, not by value: "10.0" against "10.00" counts as a change.
        if (typed == old) {
            say(text(kUnchanged), platform::MB_ICONWARNING);
            return false;
        }
        const QString question = text(kPriceFrom) + old + text(kTo) + typed + QLatin1Char('\n') + text(kClickSends);
        if (ask(question, platform::MB_OKCANCEL) != platform::IDOK)
            return true;
        // A price change covers the whole quantity shown at opening, whatever the disabled
        // quantity field says.
        const std::uint32_t qty = sharesOf(shown_);
        // The order of the cases matters. An order at "MKT" is turned into "LMT" with the new
        // price; any other order keeps its price kind unless the market word was typed. That word
        // is sent as "MKT" with "S0" only if the state at opening was 3 or 9, and otherwise brings
        // a message and nothing is sent.
        if (report_.Prcml.view() == "MKT")
            change("LMT", price, qty, 'Y');
        else if (typed != text(kMarket))
            change(std::string(report_.Prcml.view()).c_str(), price, qty, 'Y');
        else if (marketState_ == 3 || marketState_ == 9)
            change("MKT", "S0", qty, 'Y');
        else
            say(text(kNoMarketChange), platform::MB_ICONERROR);
        return true;
    }
    if (cancelAll_->isChecked()) {
        if (ask(text(kCancelWhole), platform::MB_OKCANCEL) == platform::IDOK)
            cancel(true);
        return true;
    }
    return false;
}

} // namespace ordaxis
