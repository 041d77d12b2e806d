// The simple-order window: its lists, the bars it hosts, its messages and its placement.
#include "ordaxis/order-entry/dlg_simple_order.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_chioce_tree.h"
#include "ordaxis/order-entry/dlg_detail.h"
#include "ordaxis/order-entry/dlg_preset.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/price_button.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/bus_record.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <cmath>
#include <cstdio>

namespace ordaxis {

namespace {

// The numbers have gaps, and windowText fills them with empty rows. kTextCount must stay one above
// the highest number used, here 120 + 1.
enum Text : int { kSecurities = 0, kFutures = 1, kGeneral = 3, kBlock = 4, kOdd = 5, kStock = 6, kMargin = 7,
                  kShort = 8, kOptions = 26, kBoth = 69, kEmerging = 88, kMarketSecurities = 107,
                  kMarketFutures = 108, kMarketOptions = 110, kLots = 111, kContracts = 112, kBlockPrice = 114,
                  kOddLots = 115, kChooseFirst = 116, kNotTradable = 117, kNotSecurities = 118, kNotFutures = 119,
                  kIncomplete = 120, kTextCount = 121 };

// Pairs a text with its number, so that the table below can list just the numbers in use.
struct Row {
    int n;
    KtTextRow text;
};
// Each n must be below kTextCount, because windowText uses it as an index without checking it.
constexpr Row kRows[] = {
    {0, {u"Securities", u"证券", u"證券"}},
    {1, {u"Futures", u"期货", u"期貨"}},
    {3, {u"General", u"普通", u"普通"}},
    {4, {u"Block", u"定盘", u"定盤"}},
    {5, {u"Odd", u"零股", u"零股"}},
    {6, {u"Stock", u"现股", u"現股"}},
    {7, {u"Margin", u"融资", u"融資"}},
    {8, {u"Short", u"融券", u"融券"}},
    {26, {u"Options", u"选择权", u"選擇權"}},
    {69, {u"S&F", u"(证期)", u"(證期)"}},
    {88, {u"Emerging", u"兴柜", u"興櫃"}},
    // English has no text of its own for these: it shows the nearest English text of the
    // system rather than empty list items, labels and messages.
    {107, {u"Securities", u"证券", u"證券"}},
    {108, {u"Futures", u"期货", u"期貨"}},
    {110, {u"Options", u"选择权", u"選擇權"}},
    {111, {u"Lots", u"张数", u"張數"}},
    {112, {u"Lots", u"口数", u"口數"}},
    {114, {u"Block price", u"定盘价", u"定盤價"}},
    {115, {u"Odd", u"零股", u"零股"}},
    {116, {u"Please choose a commodity first", u"请先选择商品", u"請先選擇商品"}},
    {117, {u"This commodity cannot be traded", u"此商品不可交易", u"此商品不可交易"}},
    {118, {u"This is not a securities commodity", u"此商品不是证券商品", u"此商品不是證券商品"}},
    {119, {u"This is not a futures commodity", u"此商品不是期货商品", u"此商品不是期貨商品"}},
    {120, {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"}},
};

// Text n in the interface language of the moment (an unknown language reads English).
const char16_t* windowText(int n)
{
    // Built at the first call and kept until the program ends, so the pointers handed out stay
    // valid. The language is asked at every call and not stored with the table.
    static const KtLangText* texts = [] {
        auto* table = new KtLangText;
        // Starting from 121 empty rows keeps every text at its own number: 3 is "General" although
        // the table has no row for 2.
        std::vector<KtTextRow> rows(kTextCount, KtTextRow{u"", u"", u""});
        for (const Row& r : kRows)
            rows[static_cast<std::size_t>(r.n)] = r.text;
        KtFillTexts(*table, rows);
        return table;
    }();
    const char16_t* text = texts->GetTextOf(platform::userUiLanguage(), n);
    return text ? text : texts->GetTextOf(platform::kLangEnglish, n);
}

// The symbol of the quote window's symbol change, as the host relays it.
struct SymbolChangeData {
    // Handle of the symbol that was chosen; onBus passes it on to listSymbol.
    std::int64_t hInfo;
    // The window the change is meant for, as a 32-bit handle value.
    std::int32_t window;
};
// 8 bytes of handle, 4 of window and 4 of padding. The record is read straight from the event's
// bytes, so a changed layout would misread it.
static_assert(sizeof(SymbolChangeData) == 16);

// The default case serves Traditional Chinese together with every language not named, as in the
// captions that follow.
QString windowCaption()
{
    switch (platform::userUiLanguage()) {
    case platform::kLangEnglish: return QStringLiteral("Simple Order");
    case platform::kLangSimplifiedChinese: return QString::fromUtf16(u"简易下单");
    default: return QString::fromUtf16(u"簡易下單");
    }
}

QString groupCaption()
{
    switch (platform::userUiLanguage()) {
    case platform::kLangEnglish: return QStringLiteral("Trade Account");
    case platform::kLangSimplifiedChinese: return QString::fromUtf16(u"交易账号");
    default: return QString::fromUtf16(u"交易帳號");
    }
}

QString settingsCaption()
{
    switch (platform::userUiLanguage()) {
    case platform::kLangEnglish: return QStringLiteral("Set");
    case platform::kLangSimplifiedChinese: return QString::fromUtf16(u"设定");
    default: return QString::fromUtf16(u"設定");
    }
}

QString limitCaption(bool up)
{
    if (platform::userUiLanguage() == platform::kLangEnglish)
        return up ? QStringLiteral("Limit+") : QStringLiteral("Limit-");
    if (platform::userUiLanguage() == platform::kLangSimplifiedChinese)
        return up ? QString::fromUtf16(u"涨停") : QString::fromUtf16(u"跌停");
    return up ? QString::fromUtf16(u"漲停") : QString::fromUtf16(u"跌停");
}

// Returns a string of its own, which no longer depends on the account record's buffer.
std::string narrow(const CharBuf& text)
{
    return std::string(text.view());
}

} // namespace

// The message window comes first because the bars are later given its handle, and OnInitDialog
// comes last because it fills the lists and switches the limit buttons created here.
DlgSimpleOrder::DlgSimpleOrder(COrdaxisCtrl& control, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      control_(control)
{
    wnd_ = new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
        return onMessage(msg, wParam, lParam);
    });
    setWindowTitle(windowCaption());
    applyLogoIcon(this);

    auto* group = new QGroupBox(groupCaption(), this);
    group->setGeometry(dialogUnits(4, 1, 250, 28));
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QString::number(IDC_ACCOUNT));
    accounts_->setGeometry(dialogUnits(9, 11, 150, 14));
    markets_ = new QComboBox(this);
    markets_->setObjectName(QString::number(IDC_MARKET));
    markets_->setGeometry(dialogUnits(163, 11, 86, 14));
    settings_ = new QPushButton(settingsCaption(), this);
    settings_->setObjectName(QString::number(IDC_SETTINGS));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could open the
    // settings.
    settings_->setAutoDefault(false);
    settings_->setGeometry(dialogUnits(260, 10, 40, 16));
    limitUp_ = new PriceButton(limitCaption(true), QColor(245, 3, 52), this);
    limitUp_->setObjectName(QString::number(IDC_LIMIT_UP));
    limitUp_->setGeometry(dialogUnits(414, 10, 38, 16));
    limitDown_ = new PriceButton(limitCaption(false), QColor(1, 107, 6), this);
    limitDown_->setObjectName(QString::number(IDC_LIMIT_DOWN));
    limitDown_->setGeometry(dialogUnits(456, 10, 38, 16));
    // The size is fixed from here on; widenToBars is what enlarges it, by fixing a new width.
    setFixedSize(dialogUnits(0, 0, 498, 86).size());

    // activated fires on a user's choice and not on setCurrentIndex. That lets the two handlers
    // set each other's list without calling each other in a loop.
    connect(markets_, &QComboBox::activated, this, [this](int index) { onMarketChanged(index); });
    connect(accounts_, &QComboBox::activated, this, [this](int index) { onAccountChanged(index); });
    connect(settings_, &QPushButton::clicked, this, [this] {
        // Each click replaces the dialog of the click before; the last one lives as long as this
        // window.
        preset_ = std::make_unique<DlgPreSet>(control_, this);
        preset_->exec();
    });
    // The limit buttons send through the same onSend as a bar's confirm, which passes null where
    // these pass a price code.
    connect(limitUp_, &QPushButton::clicked, this, [this] { onSend("M0"); });
    connect(limitDown_, &QPushButton::clicked, this, [this] { onSend("D0"); });
    OnInitDialog();
}

DlgSimpleOrder::~DlgSimpleOrder()
{
    // A window that was never shown has no place worth keeping and must not overwrite the stored
    // one.
    if (placed_)
        storePosition();
    // Undoes the AddHWnd of OnInitDialog, and needs the handle, so it runs before the message
    // window is deleted.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    // Closing the dialog below moves the focus out of a bar, which tells its host: by then the
    // host is gone, so its message window goes first and such a notice finds no one.
    delete wnd_;
    wnd_ = nullptr;
}

platform::HWND DlgSimpleOrder::messageWindow() const
{
    return wnd_->handle();
}

QString DlgSimpleOrder::text(int n)
{
    return QString::fromUtf16(windowText(n));
}

void DlgSimpleOrder::OnInitDialog()
{
    // Registers the message window with the control; the destructor takes it off again.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    // listSymbol reads its symbols through this driver, so it is bound before a bar can ask for
    // one.
    symbolAux_.bind(control_.quoteSite());

    options_ = new DlgSimpleChioce(this);
    stock_ = new DlgSOStock(this);
    futures_ = new DlgSimpleOpition(this);
    futures_->setControl(&control_);
    options_->setControl(&control_);
    options_->setAccountHost(this);
    // Done before the bars are placed, since setGeometry below uses the window's width.
    widenToBars();
    for (InputBar* bar : std::initializer_list<InputBar*>{options_, stock_, futures_}) {
        // Bars report by message to this handle, and onMessage receives what they send.
        bar->setHostWindow(wnd_->handle());
        bar->setGeometry(0, 48, width(), 60);
        bar->hide();
    }

    accountCopies_.clear();
    if (COrdaxisApp::instance().loggedIn) {
        const AccountEventList& list = control_.kernel().AccountList;
        // Adds a market once, however many accounts trade it: two futures accounts still give one
        // entry with the data 'T' and one with 'F'.
        const auto addMarket = [this](char code, int textNo) {
            if (markets_->findData(int(code)) < 0)
                markets_->addItem(text(textNo), int(code));
        };
        for (int i = 0; i < list.GetCount(); ++i) {
            const tagSETACCOUNTEVENT& a = *list.GetAt(i);
            // Account types other than 'T', 'M' and 'F' get -1 and are left out of the list.
            const int prefix = a.AccountType == 'T' ? kSecurities : a.AccountType == 'M' ? kBoth
                               : a.AccountType == 'F' ? kFutures : -1;
            if (prefix < 0)
                continue;
            // The copy is stored first, so that size() - 1 is its index. The entry carries that
            // index because skipped accounts make the control's positions differ: accounts 0 and 2
            // of the control may be copies 0 and 1.
            accountCopies_.push_back(a);
            accounts_->addItem(AccountLabel(text(prefix), narrow(a.BranchNo), narrow(a.Account)),
                               int(accountCopies_.size() - 1));
            if (a.AccountType == 'T') {
                addMarket('S', kSecurities);
                std::uint16_t emerging = 0;
                // The registry is asked just while the market is still absent, and the entry
                // appears only if the value can be read and is not zero.
                if (markets_->findData(int('E')) < 0 && KtRegistry(u"Order\\BrokerConfig").ReadWord(u"IsEmStock", emerging) &&
                    emerging)
                    addMarket('E', kEmerging);
            } else if (a.AccountType == 'M') {
                addMarket('S', kSecurities);
                addMarket('T', kFutures);
                addMarket('F', kOptions);
            } else {
                addMarket('T', kFutures);
                addMarket('F', kOptions);
            }
        }
    }
    if (accounts_->count() > 0) {
        accounts_->setCurrentIndex(0);
        // Gives 0 when there are markets and -1, no selection, when the list is empty.
        markets_->setCurrentIndex(std::min(0, markets_->count() - 1));
        // Entry 0 was made from the first copy, so front() is the account just selected. A futures
        // account starts on the futures bar without the limit buttons; the other kinds start on
        // the stock bar with them.
        if (accountCopies_.front().AccountType == 'F') {
            showBar(kFutures);
            limitUp_->hide();
            limitDown_->hide();
            limitUp_->setEnabled(false);
            limitDown_->setEnabled(false);
        } else {
            showBar(kStocks);
            limitUp_->show();
            limitDown_->show();
            limitUp_->setEnabled(true);
            limitDown_->setEnabled(true);
        }
    }
    FillStockLists(*stock_);
    // The data holds the market's character code, and 0 stands for no market selected. The control
    // is told of the result in either case.
    marketCode_ = markets_->currentIndex() >= 0 ? char(markets_->currentData().toInt()) : 0;
    platform::sendMessage(control_.handle(), WM_ORD_ACCQUERY, static_cast<platform::WPARAM>(marketCode_), 0);
}

void DlgSimpleOrder::FillStockLists(DlgSOStock& bar)
{
    // Emptied first, so that a bar filled a second time does not list its entries twice.
    bar.tradeModeList()->clear();
    bar.orderKindList()->clear();
    // The order matters: onKindChange goes by position, with block at 1 and odd lots at 2.
    for (auto [n, data] : {std::pair{kGeneral, 'C'}, {kBlock, 'F'}, {kOdd, 'D'}})
        bar.tradeModeList()->addItem(text(n), int(data));
    for (auto [n, data] : {std::pair{kStock, '0'}, {kMargin, '1'}, {kShort, '2'}})
        bar.orderKindList()->addItem(text(n), int(data));
    bar.tradeModeList()->setCurrentIndex(0);
    bar.orderKindList()->setCurrentIndex(0);
}

// Rebuilds both lists from the control. It runs at login, on a refresh event and whenever the
// window is shown or hidden, and it ends on the stock bar each time.
void DlgSimpleOrder::RefreshAccounts()
{
    accounts_->clear();
    markets_->clear();
    accountCopies_.clear();
    if (COrdaxisApp::instance().loggedIn) {
        // These entries carry no data. Their positions 0, 1 and 2 are the market numbers that
        // marketIndex returns.
        for (int n : {kMarketSecurities, kMarketFutures, kMarketOptions})
            markets_->addItem(text(n));
        // Securities accounts first, then futures accounts, each in the control's order; an
        // account of both kinds is listed once, with both prefixes' text.
        const AccountEventList& list = control_.kernel().AccountList;
        for (int i = 0; i < list.GetCount(); ++i) {
            const tagSETACCOUNTEVENT& a = *list.GetAt(i);
            if (a.AccountType != 'T' && a.AccountType != 'F' && a.AccountType != 'M')
                continue;
            // As in OnInitDialog, the entry's data is the index of the copy and not the position
            // in the control's list.
            accountCopies_.push_back(a);
            const QString prefix = a.AccountType == 'T' ? text(kMarketSecurities)
                                   : a.AccountType == 'F' ? text(kMarketFutures)
                                                          : text(kBoth);
            accounts_->addItem(AccountLabel(prefix, narrow(a.BranchNo), narrow(a.Account)),
                               int(accountCopies_.size() - 1));
        }
        markets_->setCurrentIndex(0);
        // Market 0 is selected, so an account that trades stocks is preferred. With futures
        // accounts alone the first one is taken, and with none the selection is -1.
        const int stockAccount = firstAccountOf(kStockAccountKinds);
        accounts_->setCurrentIndex(stockAccount >= 0 ? stockAccount : accounts_->count() > 0 ? 0 : -1);
    }
    showBar(kStocks);
    // Comes last because it reads the selected account. When logged out there is none, and every
    // bar is set to not ready.
    updateReady();
}

// Takes a set of account type letters and returns the position in the list, not the index of the
// copy; -1 means that no entry matches.
int DlgSimpleOrder::firstAccountOf(std::string_view kinds) const
{
    for (int i = 0; i < accounts_->count(); ++i) {
        const int copy = accounts_->itemData(i).toInt();
        if (copy >= 0 && copy < int(accountCopies_.size()) &&
            kinds.find(accountCopies_[std::size_t(copy)].AccountType) != std::string_view::npos)
            return i;
    }
    return -1;
}

// The pointer leads into accountCopies_, so it must not be kept across RefreshAccounts, which
// empties and refills them. Null means no selection or an index outside the copies.
const tagSETACCOUNTEVENT* DlgSimpleOrder::selectedAccount() const
{
    const int index = accounts_->currentIndex();
    if (index < 0)
        return nullptr;
    const int copy = accounts_->itemData(index).toInt();
    return copy >= 0 && copy < int(accountCopies_.size()) ? &accountCopies_[std::size_t(copy)] : nullptr;
}

// Asks the control's own list and not the copies, so the answer does not wait for the next
// RefreshAccounts.
bool DlgSimpleOrder::holdsAccountOf(std::string_view kinds) const
{
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i)
        if (kinds.find(list.GetAt(i)->AccountType) != std::string_view::npos)
            return true;
    return false;
}

// An empty list has index -1, which is raised to 0, so callers always get a market and currentBar
// falls back to the stock bar.
int DlgSimpleOrder::marketIndex() const
{
    return std::max(0, markets_->currentIndex());
}

InputBar* DlgSimpleOrder::currentBar() const
{
    switch (marketIndex()) {
    case kFutures: return futures_;
    case kOptions: return options_;
    default: return stock_;
    }
}

// A bar is ready when the selected account trades its market.
void DlgSimpleOrder::updateReady()
{
    // Type 'M' makes all three bars ready, 'T' the stock bar, 'F' the futures and options bars.
    // Without an account the kind is 0, which matches none of them.
    const tagSETACCOUNTEVENT* account = selectedAccount();
    const char kind = account ? account->AccountType : 0;
    stock_->setReady(kind == 'T' || kind == 'M');
    futures_->setReady(kind == 'F' || kind == 'M');
    options_->setReady(kind == 'F' || kind == 'M');
}

// Futures and options share the futures account kinds. If no account fits the market, the selected
// one stays and updateReady decides from it whether the bar can be used.
void DlgSimpleOrder::onMarketChanged(int index)
{
    const int account = firstAccountOf(index == kStocks ? kStockAccountKinds : kFuturesAccountKinds);
    if (account >= 0)
        accounts_->setCurrentIndex(account);
    showBar(index);
    updateReady();
}

void DlgSimpleOrder::onAccountChanged(int)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    // The market is kept where the account allows it: 'M' leaves it alone, 'F' on options stays on
    // options, and 'F' on stocks moves to futures. 'T' always leads to stocks.
    int market = marketIndex();
    if (account->AccountType == 'T')
        market = kStocks;
    else if (account->AccountType == 'F' && market == kStocks)
        market = kFutures;
    // Setting the index from code does not fire activated, so the bar is switched and its state
    // updated by hand below.
    markets_->setCurrentIndex(market);
    showBar(market);
    updateReady();
}

// Shows the market's bar and activates it; the other two are hidden and emptied.
void DlgSimpleOrder::showBar(int market)
{
    // The casts give both arms of the conditional one type, since the three bars are different
    // classes.
    InputBar* shown = market == kFutures ? static_cast<InputBar*>(futures_)
                      : market == kOptions ? static_cast<InputBar*>(options_)
                                           : static_cast<InputBar*>(stock_);
    // Each bar left behind also gets its minimum quantity back, so coming back to it starts a new
    // order and not the remains of an old one.
    if (market != kStocks) {
        stock_->symbolCombo()->clear();
        stock_->priceEdit()->clear();
        stock_->quantityEdit()->setText(QString::number(stock_->lotMinimum()));
        stock_->hide();
    }
    if (market != kFutures) {
        futures_->symbolCombo()->clear();
        futures_->priceEdit()->clear();
        futures_->quantityEdit()->setText(QString::number(futures_->lotMinimum()));
        futures_->hide();
    }
    if (market != kOptions) {
        options_->symbolList()->clear();
        options_->descriptionList()->clear();
        options_->priceEdit()->clear();
        options_->quantityEdit()->setText(QString::number(options_->lotMinimum()));
        options_->hide();
    }
    // Shown after the others are hidden, and given the focus last, once it is visible.
    shown->show();
    shown->activateWindow();
    shown->setFocus();
}

// textNo is a number of the Text list above. The flag is set before the box opens, so it already
// holds while the user reads the message.
void DlgSimpleOrder::message(int textNo)
{
    COrdaxisApp::instance().sendMessageFlag = 1;
    platform::messageBox(this, windowText(textNo), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
}

// Single entry for the bars' notices, menu commands and bus events. The result is 0 in every case,
// so a sender learns nothing from it.
platform::LRESULT DlgSimpleOrder::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case WM_BAR_SYMTREE:
        onSymbolTree();
        return 0;
    case WM_BAR_DETAIL:
        onDetail();
        return 0;
    case WM_BAR_SEND:
        // Null tells onSend that the order comes from the bar and not from a limit button.
        onSend(nullptr);
        return 0;
    case WM_BAR_KINDCHANGE:
        onKindChange();
        return 0;
    case WM_BAR_ENDFIND:
        control_.DelFindSymbolDlg(platform::handleToInt(wnd_->handle()));
        // Leaving the symbol field (for Confirm, say) takes the code typed into it; what it
        // cannot take, Confirm's check names.
        takeTypedSymbol(false);
        return 0;
    case WM_ORDER_PRESETCHANGED:
        onLotRanges();
        return 0;
    case WM_COMMAND:
        if (wParam == COrdaxisApp::kCmdEnter)
            onWalk(false);
        else if (wParam == COrdaxisApp::kCmdRight) {
            stepBack_ = true;
            onWalk(true);
        }
        return 0;
    case platform::WM_BUSEVENT:
        // lParam is the address of the event; a message without one is ignored.
        if (lParam)
            onBus(*reinterpret_cast<const platform::BusEvent*>(lParam));
        return 0;
    default:
        return 0;
    }
}

void DlgSimpleOrder::onKindChange()
{
    // Read again at each change of mode, since the preset range can change while the window is
    // open.
    const LotRange stockLots = PresetLotRange(LotMarket::Stock);
    stockLots_[0] = stockLots.low;
    stockLots_[1] = stockLots.high;
    // Positions from FillStockLists: 0 general, 1 block, 2 odd lots.
    const int mode = stock_->tradeModeList()->currentIndex();
    const bool block = mode == 1;
    // Odd lots are limited to the first order kind, so it is selected before the list is locked;
    // other modes unlock it but keep the selection.
    if (mode == 2) {
        stock_->orderKindList()->setCurrentIndex(0);
        stock_->orderKindList()->setEnabled(false);
    } else {
        stock_->orderKindList()->setEnabled(true);
    }
    // In block mode the user picks no price, so the price field, its picker and both limit buttons
    // are locked together.
    stock_->priceEdit()->setEnabled(!block);
    stock_->detailButton()->setEnabled(!block);
    limitUp_->setEnabled(!block);
    limitDown_->setEnabled(!block);
    // The field shows a wording instead of a number. Every other mode empties it, which keeps that
    // wording from being left behind as a price.
    if (block)
        stock_->priceEdit()->setText(text(kBlockPrice));
    else
        stock_->priceEdit()->clear();
    // With a range of 1 to 499 the English label reads "Lots1~499"; for odd lots it shows no
    // range.
    stock_->lotLabel()->setText(mode == 2 ? text(kOddLots)
                                          : QStringLiteral("%1%2~%3").arg(text(kLots)).arg(stockLots_[0]).arg(stockLots_[1]));
}

// Takes the preset ranges into all three bars, hidden ones too, so that a later switch of market
// shows current limits.
void DlgSimpleOrder::onLotRanges()
{
    const auto apply = [&](InputBar* bar, LotStepper* stepper, QLabel* label, QLineEdit* quantity, LotMarket market,
                           int textNo) {
        const LotRange lots = PresetLotRange(market);
        // The range is set before the quantity, so the new minimum is within the stepper's limits
        // when it arrives. A quantity already typed is replaced by that minimum.
        stepper->setRange(lots.low, lots.high);
        bar->setLotText(label, QStringLiteral("%1%2~%3").arg(text(textNo)).arg(lots.low).arg(lots.high));
        quantity->setText(QString::number(lots.low));
    };
    apply(stock_, stock_->stepper(), stock_->lotLabel(), stock_->quantityEdit(), LotMarket::Stock, kLots);
    apply(futures_, futures_->stepper(), futures_->lotLabel(), futures_->quantityEdit(), LotMarket::Futures, kContracts);
    apply(options_, options_->stepper(), options_->lotLabel(), options_->quantityEdit(), LotMarket::Options, kContracts);
    widenToBars();
}

// A bar whose captions widened it (English, a longer lot range, a commodity's longer name) widens
// the window, and the bars take the window's width; the limit buttons keep to its right edge.
void DlgSimpleOrder::widenToBars()
{
    // width() is read anew for each bar, so growth adds up without being counted twice. From 800,
    // bars of 830, 820 and 860 grow the window by 30, not at all, and by 30 again; the limit
    // buttons move 60 in total. The window is never narrowed here.
    for (InputBar* bar : std::initializer_list<InputBar*>{options_, stock_, futures_})
        if (const int grow = bar->width() - width(); grow > 0) {
            setFixedSize(bar->width(), height());
            limitUp_->move(limitUp_->x() + grow, limitUp_->y());
            limitDown_->move(limitDown_->x() + grow, limitDown_->y());
        }
    // A second pass, because the final width is known only after every bar has been looked at.
    for (InputBar* bar : std::initializer_list<InputBar*>{options_, stock_, futures_})
        bar->resize(width(), bar->height());
}

// The lists hold the address of the record as entry data, so it has to outlive the call that made
// it. Callers must use the returned reference and not their own temporary.
_SYMINFO& DlgSimpleOrder::keepSymbol(int market, _SYMINFO record)
{
    // A deque keeps the records where they are while more are added.
    picked_[market].push_back(std::move(record));
    return picked_[market].back();
}

// Opens the picker for the current market and puts the pick at the top of the bar's list. The
// stock and futures pickers share a base class, so their results are read by the same code.
void DlgSimpleOrder::onSymbolTree()
{
    const int market = marketIndex();
    if (market == kStocks || market == kFutures) {
        std::unique_ptr<DlgSymbolTree> picker;
        if (market == kStocks)
            picker = std::make_unique<DlgStockTree>(control_, DlgStockTree::kTemplate, this);
        else
            picker = std::make_unique<DlgOptionTree>(control_, DlgOptionTree::kTemplate, this);
        picker->exec();
        // No handle or no code means that nothing was picked; the bar then keeps its list and
        // selection.
        if (picker->m_hPicked == 0 || picker->m_PickedSymbol.isEmpty())
            return;
        _SYMINFO& record = keepSymbol(market, {picker->m_PickedSymbol.toStdU16String(), picker->m_PickedExch,
                                               picker->m_PickedsExch, picker->m_PickedName.toStdU16String(), {},
                                               picker->m_PickedUnit, picker->m_hPicked});
        QComboBox* combo = market == kStocks ? static_cast<QComboBox*>(stock_->symbolCombo()) : futures_->symbolCombo();
        // The text is code, blank, name, while the data points to the kept record, from which
        // exchange and code are read later.
        combo->insertItem(0, picker->m_PickedSymbol + QLatin1Char(' ') + picker->m_PickedName, symInfoData(&record));
        combo->setCurrentIndex(0);
        widenToBars();
        combo->setFocus();
        return;
    }
    DlgChioceTree picker(control_, DlgChioceTree::kTemplate, this);
    picker.exec();
    if (picker.m_PickedSymbol.isEmpty())
        return;
    // The record is kept under the options market, apart from those of the other two bars.
    _SYMINFO& record = keepSymbol(market, {picker.m_PickedSymbol.toStdU16String(), picker.m_PickedExch,
                                           picker.m_PickedsExch, picker.m_PickedName.toStdU16String(), {},
                                           picker.m_PickedUnit, picker.m_hPicked});
    // Symbol and description are parallel lists: both get the new entry at 0 and both select it,
    // so equal positions mean the same contract. The record hangs on the symbol list.
    options_->symbolList()->insertItem(0, picker.m_PickedSymbol, symInfoData(&record));
    options_->descriptionList()->insertItem(0, picker.m_PickedName);
    options_->symbolList()->setCurrentIndex(0);
    options_->descriptionList()->setCurrentIndex(0);
    options_->symbolList()->setFocus();
}

// The price picker for the current bar's symbol; its price goes into the bar with the
// symbol's decimals, and no pick empties the price.
void DlgSimpleOrder::onDetail()
{
    const int market = marketIndex();
    QLineEdit* price = market == kFutures  ? futures_->priceEdit()
                       : market == kOptions ? options_->priceEdit()
                                            : stock_->priceEdit();
    // Looked up before anything opens, because the picker needs an instrument; without one the
    // user is told to choose first.
    const _SYMINFO* symbol = chosenSymbol();
    if (!symbol) {
        message(kChooseFirst);
        return;
    }
    const std::int64_t hInfo = control_.VQGetHInfo(symbol->Exch, 0xFFFF, symbol->Symbol, nullptr);
    if (hInfo != 0) {
        DlgDetail detail(control_, hInfo, this);
        detail.exec();
        // Read after exec has returned, while the dialog still exists, and kept in members
        // together with the decimals.
        lastPrice_ = detail.m_PickedPrice;
        pickerDecimals_ = detail.m_PickedDecimals;
    }
    // NaN needs its own test because NaN < 0 is false, and it would otherwise be printed into the
    // price field.
    if (std::isnan(lastPrice_) || lastPrice_ < 0) {
        price->clear();
    } else {
        char text[64];
        // A price of 12.5 with 2 decimals becomes "12.50". Negative decimals are raised to 0, as
        // printf ignores a negative precision and would print six digits.
        std::snprintf(text, sizeof text, "%.*lf", std::max(0, int(pickerDecimals_)), lastPrice_);
        price->setText(QString::fromLatin1(text));
    }
    price->setFocus();
}

void DlgSimpleOrder::onBus(const platform::BusEvent& record)
{
    // Each record is read only when the event has its type, since the same bytes mean something
    // else in another event. The pointer is null otherwise and its branch is passed over.
    const auto* changeRecord =
        record.Type == platform::BUS_SYMBOLCHANGE ? platform::busRecord<SymbolChangeData>(record) : nullptr;
    const auto* connect = record.Type == BUS_ORD_CONNECT ? platform::busRecord<ConnectRecord>(record) : nullptr;
    if (changeRecord) {
        const auto& change = *changeRecord;
        // The event names its target window, so a change meant for another window is dropped. The
        // handle is narrowed to 32 bits to match the field.
        if (change.window == static_cast<std::int32_t>(platform::handleToInt(wnd_->handle())))
            onSymbolFromQuotes(change.hInfo);
    } else if (connect) {
        // Code -1 ends the login: with the lists empty no account is selected, and updateReady
        // sets every bar to not ready. Codes other than -1 and 0 change nothing.
        if (connect->code == -1) {
            COrdaxisApp::instance().loggedIn = false;
            accounts_->clear();
            markets_->clear();
            updateReady();
        } else if (connect->code == 0) {
            // Set before RefreshAccounts, which lists accounts only while this flag is true.
            COrdaxisApp::instance().loggedIn = true;
            RefreshAccounts();
        }
    } else if (record.Type == BUS_ORD_REFRESH) {
        RefreshAccounts();
    }
}

// Stocks and futures take the symbol and say why if they cannot; while the options bar is current
// the change is ignored.
void DlgSimpleOrder::onSymbolFromQuotes(std::int64_t hInfo)
{
    const int market = marketIndex();
    if (market != kOptions)
        listSymbol(market, hInfo, true);
}

// Checks the instrument behind the handle and puts it at the top of the market's list. False means
// that the list is unchanged; tell decides whether a wrong exchange or an untradable commodity is
// also reported to the user.
bool DlgSimpleOrder::listSymbol(int market, std::int64_t hInfo, bool tell)
{
    // All the getters below answer for this handle, so it has to be set first.
    symbolAux_.put_Handle(hInfo);
    // The stock bar takes exchange 1 and the futures bar exchange 2, the same numbers that
    // takeTypedSymbol searches.
    const std::uint16_t wanted = market == kStocks ? 1 : 2;
    if (symbolAux_.get_Exch() != wanted) {
        if (tell)
            message(market == kStocks ? kNotSecurities : kNotFutures);
        return false;
    }
    // A unit of 0 marks an instrument that cannot be ordered.
    if (symbolAux_.get_Unit() == 0) {
        if (tell)
            message(kNotTradable);
        return false;
    }
    const QString code = QString::fromStdU16String(symbolAux_.get_Symbol());
    if (code.isEmpty())
        return false;
    const QString name = QString::fromStdU16String(symbolAux_.get_Name());
    // Copied out of the driver, because the next put_Handle makes it answer for another symbol.
    _SYMINFO& record = keepSymbol(market, {code.toStdU16String(), symbolAux_.get_Exch(), symbolAux_.get_sExch(),
                                           name.toStdU16String(), {}, std::int32_t(symbolAux_.get_Unit()), hInfo});
    QComboBox* combo = market == kStocks ? static_cast<QComboBox*>(stock_->symbolCombo()) : futures_->symbolCombo();
    combo->insertItem(0, code + QLatin1Char(' ') + name, symInfoData(&record));
    combo->setCurrentIndex(0);
    widenToBars();
    return true;
}

// Turns the text typed in the symbol field into a list entry. True means that the field needs
// nothing more; with tell false it fails silently, as suits a mere change of focus.
bool DlgSimpleOrder::takeTypedSymbol(bool tell)
{
    const int market = marketIndex();
    // Options are not looked up from typed text here, so there is nothing to take.
    if (market == kOptions)
        return true;
    QComboBox* combo = market == kStocks ? static_cast<QComboBox*>(stock_->symbolCombo()) : futures_->symbolCombo();
    // A text that already matches an entry is left alone, which keeps each loss of focus from
    // adding the same symbol again.
    if (FindComboItem(combo) >= 0)
        return true;
    // Typed " abc1 " is looked up as "ABC1".
    const std::u16string code = combo->currentText().trimmed().toUpper().toStdU16String();
    if (code.empty())
        return false;
    // The bar's own exchange first; a code of the other one is found to say so.
    const std::uint16_t own = market == kStocks ? 1 : 2, other = market == kStocks ? 2 : 1;
    std::int64_t hInfo = control_.VQGetHInfo(own, 0xFFFF, code, nullptr);
    if (hInfo == 0)
        hInfo = control_.VQGetHInfo(other, 0xFFFF, code, nullptr);
    if (hInfo == 0) {
        if (tell)
            ShowOrderCheck(this, OrderCheck::NoCommodity);
        return false;
    }
    // A code found on the other exchange ends here: listSymbol refuses it and, if tell is set,
    // names the reason.
    if (!listSymbol(market, hInfo, tell))
        return false;
    // As chosen from the list: the futures bar reads a spread's price label from its choice.
    emit combo->activated(0);
    return true;
}

// Every showing restores the place and reads the accounts again, so changes made while the window
// was hidden are picked up.
void DlgSimpleOrder::showEvent(QShowEvent* event)
{
    placeWindow();
    RefreshAccounts();
    QDialog::showEvent(event);
}

void DlgSimpleOrder::hideEvent(QHideEvent* event)
{
    // Saved at each hiding as well as in the destructor, so the place is kept even if the window
    // is not destroyed in between.
    storePosition();
    RefreshAccounts();
    QDialog::hideEvent(event);
}

void DlgSimpleOrder::placeWindow()
{
    // Marks that the window has been given a place, which is what lets the destructor store it.
    placed_ = true;
    std::int32_t rect[4] = {};
    // The stored value is four 32-bit numbers, but only left and top are used, as the size follows
    // from the bars.
    if (KtRegistry(u"Order\\SimpleOrder").ReadBinary(u"Position", rect, sizeof rect)) {
        move(rect[0], rect[1]);
        return;
    }
    // With no stored place the window is centred: an available area of 1920 by 1040 has its centre
    // at 959, 519, so a window of 800 by 200 goes to 559, 419.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void DlgSimpleOrder::storePosition()
{
    // The frame is included because move() also places the frame; storing the inner area would
    // shift the window by its title bar at each showing.
    const QRect r = frameGeometry();
    // Right and bottom lie one past the edge: left 100 and width 800 give 900, where
    // QRect::right() would give 899.
    const std::int32_t rect[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    KtRegistry(u"Order\\SimpleOrder").WriteBinary(u"Position", rect, sizeof rect);
}

} // namespace ordaxis
