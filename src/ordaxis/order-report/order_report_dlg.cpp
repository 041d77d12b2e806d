// The order report window: its controls, initialisation, account and market choice, pages,
// bus reactions and destruction.
#include "ordaxis/order-report/order_report_dlg.h"

#include "basic/controls/wn_button.h"
#include "basic/controls/wn_static.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/stored_zoom.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-report/report_texts.h"
#include "ordaxis/order-report/summary_strip.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/language.h"
#include "platform/quote_notice_record.h"
#include "platform/skin_record.h"
#include "quonda/drivers/quote_event.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace ordaxis {

namespace {

constexpr char16_t kConfigKey[] = u"Order\\NineDlgConfig";
// Counted from 0x0400, where Windows begins the range for private window messages.
constexpr platform::UINT WM_ACCOUNT_QUERY = 0x0400 + 263;

// Dialog units of the window's Arial 9 font (7 x 15 pixel base units) in pixels.
QRect du(int x, int y, int width, int height)
{
    // Integer division drops the fraction: the window's 476 x 146 units become 833 x 273 pixels
    // (146 * 15 / 8 is 273.75).
    return QRect(x * 7 / 4, y * 15 / 8, width * 7 / 4, height * 15 / 8);
}

// The texts of the dialog template, traditional and simplified, with an English text of this
// window's own for the other interface languages (the template has none).
QString templateText(const char16_t* traditional, const char16_t* simplified, const char16_t* english)
{
    return dialogCaption(QString::fromUtf16(traditional), QString::fromUtf16(simplified), QString::fromUtf16(english));
}

} // namespace

// The order of the steps matters: the message window comes before everything that is given its
// handle, the settings are read before the zoom uses them, the controls exist before the position
// page and the fonts touch them, and the columns are built before a page is shown.
COrderReportDlg::COrderReportDlg(COrdaxisCtrl& owner, QWidget* parent, platform::TimerClock* clock)
    : QWidget(parent), control_(owner)
{
    reporttext::FillWindowTexts(texts_);
    reporttext::FillColumnTitles(titles_);
    std::fill(std::begin(columnOfType_), std::end(columnOfType_), -1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    // A clock passed in is set here, ahead of the first ShowReportsPage, which starts the loading
    // timer on this window.
    if (clock)
        window_->setClock(clock);
    resize(du(0, 0, 476, 146).size());
    applyLogoIcon(this);
    QFont dialogFont(QStringLiteral("Arial"));   // the dialog's Arial 9
    dialogFont.setPixelSize(12);
    setFont(dialogFont);

    readConfig();
    listFont_ = QFont(QStringLiteral("Arial"));
    listFont_.setPixelSize(15);
    listFont_.setWeight(QFont::Normal);
    noticeFont_ = QFont(QStringLiteral("Arial"));
    noticeFont_.setPixelSize(20);
    noticeFont_.setWeight(QFont::Medium);
    createControls();
    positions_ = std::make_unique<PositionListPage>(control_, *positionList_, positionheader::Window::OrderReport);
    for (int id : {IDC_FILLED, IDC_UNFILLED, IDC_ERRORS, IDC_ORDERS})
        filterBox(id).SetCheck(1);

    symbolAux_.bind(control_.quoteSite());
    // From here on bus records can reach onBus through this handle; the destructor takes the
    // handle off the control again.
    control_.AddHWnd(platform::handleToInt(window_->handle()));
    control_.WatchAllQuotes(platform::handleToInt(window_->handle()));   // one registration per position row

    // No page button is checked yet, so CurrentPage() gives -1 and the OnMarketSelect call that
    // ends FillAccounts loads no page. The first load is the ShowReportsPage call further down,
    // when the lists have their fonts and columns.
    const bool loggedIn = control_.module().loggedIn;
    if (loggedIn)
        FillAccounts();

    reportList_->setFont(listFont_);
    reportList_->SetRowHeight(35);
    reportList_->notifyWindow = window_->handle();
    reportList_->controlId = IDC_REPORT_LIST;
    BuildReportColumns();
    reportList_->show();
    RestoreColumnOrder();
    positionList_->setFont(listFont_);
    positionList_->SetRowHeight(35);
    positionList_->notifyWindow = window_->handle();
    positionList_->controlId = IDC_POSITION_LIST;
    QObject::connect(positionList_, &basic::KtListCtrl::cellCommand, this,
                     [this](int row, int column) { OnPositionCommand(row, column); });
    buildPositionHeader(positionheader::Layout::StockPositions);
    positionList_->hide();

    // ZoomLayout takes a change in steps, not a target (onBus passes 1, -1 and -zoom_). The stored
    // value is therefore set aside, zoom_ goes back to 0 for the template's own size, and the
    // whole value is applied as one change; with 2 stored, zoom_ is 0 when ZoomLayout(2) is
    // called.
    const int saved = zoom_;
    zoom_ = 0;
    ZoomLayout(saved);
    applyTextColours();

    // setChecked does not send clicked, so the page has to be shown by a call of its own.
    static_cast<QPushButton*>(control(IDC_PAGE_REPORTS))->setChecked(true);
    ShowReportsPage();
    control(IDC_PAGE_REPORTS)->setFocus();

    loginNotice_->setVisible(!loggedIn);
    // Disabling the window disables its child controls with it, so nothing in it can be operated
    // until onConnect receives code 0.
    setEnabled(loggedIn);
    if (!loggedIn)
        loginNotice_->setEnabled(true);

    // Each item carries its kind letter as a number in its data. The reload hangs on activated,
    // which Qt sends for the trader's own choice and not for setCurrentIndex, so choosing the
    // first item here loads nothing again.
    orderKindCombo_->addItem(text(reporttext::kAllOrders), QVariant(int('A')));
    orderKindCombo_->addItem(text(reporttext::kGeneralOrders), QVariant(int('G')));
    orderKindCombo_->addItem(text(reporttext::kAutoOrders), QVariant(int('T')));
    orderKindCombo_->setCurrentIndex(0);
    QObject::connect(orderKindCombo_, &QComboBox::activated, this, [this] { ShowReportsPage(); });

    control(IDC_NOTES)->hide();
    static_cast<QLabel*>(control(IDC_NOTES))->setText(text(reporttext::kNotes));
    for (int id : {IDC_TOTAL_ODD_TEXT, IDC_TOTAL_STOCK_TEXT, IDC_TOTAL_MARGIN_TEXT, IDC_TOTAL_SHORT_TEXT})
        static_cast<QLabel*>(control(id))->setText(text(reporttext::kSubtotal));
    static_cast<QLabel*>(control(IDC_GRAND_TOTAL_TEXT))->setText(text(reporttext::kGrandTotal));
    static_cast<QPushButton*>(control(IDC_EXPORT))->setText(text(reporttext::kExport));
    showTotals(false);
    layOutPage();
    loading_->setFont(noticeFont_);
    // The notice font is larger than the template's: the notice widens about its centre to its text.
    const int wide = std::max(loading_->width(), loading_->sizeHint().width());
    loading_->setGeometry(loading_->geometry().center().x() - wide / 2, loading_->y(), wide, loading_->height());
    loading_->setWordWrap(true);   // one line where it has its room, two in a narrow pane
    // The home place is taken after the widening: placeNotice and minimumSizeHint both work from
    // it, not from wherever the notice happens to stand.
    noticeHome_ = loading_->geometry();
    placeNotice();
    loading_->hide();
}

// The loading timer is stopped first and the handle leaves the control last. A column order
// touched by the editor is saved if the reports page is still the open one, and BUS_ORD_DLGCLOSED
// then tells the windows on the bus; a window of this class showing its reports answers with
// ShowReportsPage, which runs RestoreColumnOrder.
COrderReportDlg::~COrderReportDlg()
{
    window_->killTimer(kLoadingTimer);
    writeConfig();
    if (static_cast<QPushButton*>(control(IDC_PAGE_REPORTS))->isChecked() && columnOrderChanged_) {
        SaveColumnOrder();
        control_.BroadcastBus(BUS_ORD_DLGCLOSED, 0, 0);
    }
    control_.DelHWnd(platform::handleToInt(window_->handle()));
}

platform::HWND COrderReportDlg::handle() const
{
    return window_->handle();
}

// Null for an id that was not placed, and for IDC_LABEL, which is kept out of the map.
QWidget* COrderReportDlg::control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// The id must be one of the four filter boxes: the map also holds lists, labels and plain push
// buttons, and the result is cast and dereferenced without a test.
basic::WnButton& COrderReportDlg::filterBox(int id) const
{
    return *static_cast<basic::WnButton*>(control(id));
}

void COrderReportDlg::setClock(platform::TimerClock* clock)
{
    window_->setClock(clock);
}

QString COrderReportDlg::text(int n)
{
    const char16_t* t = texts_.GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

void COrderReportDlg::createControls()
{
    // Takes dialog units, sets the pixel geometry and enters the control in the map under its id,
    // which is also its object name. Because IDC_LABEL stays out of the map, minimumSizeHint does
    // not count the caption either.
    auto place = [this](int id, QWidget* w, QRect units) {
        w->setGeometry(du(units.x(), units.y(), units.width(), units.height()));
        w->setObjectName(QString::number(id));
        if (id != IDC_LABEL)
            controls_[id] = w;
        return w;
    };
    place(IDC_LABEL, new QLabel(templateText(u"交易帳號", u"交易账号", u"Account"), this), {7, 2, 28, 8});
    // The account list takes the column's whole width under its caption and the market list sits
    // beside the caption: side by side in one row, a futures account ("Futures/Options" and its
    // number) and the market's name were cut in every language.
    accountCombo_ = static_cast<QComboBox*>(place(IDC_ACCOUNT, new QComboBox(this), {5, 14, 145, 12}));
    marketCombo_ = static_cast<QComboBox*>(place(IDC_MARKET, new QComboBox(this), {100, 1, 50, 12}));
    // activated answers the trader's choice alone. Code that moves a selection with
    // setCurrentIndex must call OnAccountSelect or OnMarketSelect itself, as FillAccounts and
    // onBus do; in return those handlers can set the other list without calling each other in a
    // circle.
    QObject::connect(accountCombo_, &QComboBox::activated, this, [this] { OnAccountSelect(); });
    QObject::connect(marketCombo_, &QComboBox::activated, this, [this] { OnMarketSelect(); });

    struct Push {
        int id;
        const char16_t *traditional, *simplified, *english;
        int x, y;
    };
    const Push pages[] = {
        {IDC_PAGE_REPORTS, u"即時回報", u"即时回报", u"Reports", 4, 34},
        {IDC_PAGE_POSITIONS, u"即時部位", u"即时部位", u"Positions", 4, 52},
        {IDC_PAGE_ACCOUNT, u"帳務查詢", u"帐务查询", u"Accounts", 4, 70},
        {IDC_PAGE_PROFIT, u"試算損益", u"试算损益", u"Est. P/L", 4, 88},
    };
    // Auto-exclusive buttons under one parent uncheck one another, so at most one page button is
    // checked. CurrentPage relies on this: the checked button is the only record of the open page.
    for (const Push& p : pages) {
        auto* radio = new QPushButton(templateText(p.traditional, p.simplified, p.english), this);
        radio->setCheckable(true);
        radio->setAutoExclusive(true);
        place(p.id, radio, {p.x, p.y, 54, 17});
    }
    QObject::connect(static_cast<QPushButton*>(control(IDC_PAGE_REPORTS)), &QPushButton::clicked, this,
                     [this] { ShowReportsPage(); });
    QObject::connect(static_cast<QPushButton*>(control(IDC_PAGE_POSITIONS)), &QPushButton::clicked, this,
                     [this] { ShowPositionsPage(); });
    QObject::connect(static_cast<QPushButton*>(control(IDC_PAGE_PROFIT)), &QPushButton::clicked, this,
                     [this] { ShowProfitPage(); });
    QObject::connect(static_cast<QPushButton*>(control(IDC_PAGE_ACCOUNT)), &QPushButton::clicked, this,
                     [this] { ShowAccountPage(); });

    const Push cancels[] = {
        {IDC_CANCEL_BUY, u"買單全刪", u"买单全删", u"Cancel Buys", 59, 34},
        {IDC_CANCEL_ALL, u"委託全刪", u"委托全删", u"Cancel All", 59, 52},
        {IDC_CANCEL_SELL, u"賣單全刪", u"卖单全删", u"Cancel Sells", 59, 70},
        {IDC_CANCEL_CHECKED, u"勾選全刪", u"勾选全删", u"Cancel Ticked", 59, 88},
    };
    for (const Push& p : cancels)
        place(p.id, new QPushButton(templateText(p.traditional, p.simplified, p.english), this), {p.x, p.y, 54, 17});
    QObject::connect(static_cast<QPushButton*>(control(IDC_CANCEL_BUY)), &QPushButton::clicked, this,
                     [this] { OnCancelAllBuy(); });
    QObject::connect(static_cast<QPushButton*>(control(IDC_CANCEL_SELL)), &QPushButton::clicked, this,
                     [this] { OnCancelAllSell(); });
    QObject::connect(static_cast<QPushButton*>(control(IDC_CANCEL_ALL)), &QPushButton::clicked, this,
                     [this] { OnCancelAll(); });
    QObject::connect(static_cast<QPushButton*>(control(IDC_CANCEL_CHECKED)), &QPushButton::clicked, this,
                     [this] { OnCancelChecked(); });

    struct Box {
        int id;
        const char16_t *traditional, *simplified, *english;
        QRect du;
    };
    const Box boxes[] = {
        {IDC_FILLED, u"成交", u"成交", u"Filled", {116, 37, 32, 12}},
        {IDC_UNFILLED, u"未成交", u"未成交", u"Open", {116, 53, 32, 12}},
        {IDC_ORDERS, u"委託", u"委托", u"Orders", {116, 69, 30, 10}},
        {IDC_ERRORS, u"錯誤", u"错误", u"Errors", {116, 83, 32, 12}},
    };
    for (const Box& b : boxes) {
        auto* box = new basic::WnButton(basic::WnButton::CheckBox, this);
        box->setText(templateText(b.traditional, b.simplified, b.english));
        // The limit in numbers: the lists begin at 160 units, which is 280 pixels, and 2 are kept
        // free. The first box begins at 116 units, or 203 pixels, so it may grow from its 56
        // pixels to 75.
        place(b.id, box, b.du);
        // Wide enough for its caption in every language, up to the lists beside it.
        box->resize(std::clamp(box->sizeHint().width(), box->width(), du(160, 0, 0, 0).x() - 2 - box->x()), box->height());
        QObject::connect(box, &QAbstractButton::clicked, this, [this] { ShowReportsPage(); });
    }
    orderKindCombo_ = static_cast<QComboBox*>(place(IDC_ORDER_KIND, new QComboBox(this), {59, 115, 81, 12}));

    reportList_ = static_cast<basic::KtListCtrl*>(place(IDC_REPORT_LIST, new basic::KtListCtrl(this), {160, 5, 313, 138}));
    positionList_ =
        static_cast<basic::KtListCtrl*>(place(IDC_POSITION_LIST, new basic::KtListCtrl(this), {160, 5, 313, 138}));
    // The strip has to exist before the totals and the export button, which are made as children
    // of its row. Their parent is therefore not this window, and minimumSizeHint passes over them.
    summary_ = new SummaryStrip(*positionList_, this);
    QObject::connect(reportList_, &basic::KtListCtrl::cellCommand, this,
                     [this](int row, int column) { OnListCommand(row, column); });
    // The mouse events of a scrolling list go to its viewport, so the filter that catches the
    // right button sits there and not on the list itself.
    reportList_->viewport()->installEventFilter(this);

    loading_ = static_cast<QLabel*>(
        place(IDC_LOADING, new QLabel(templateText(u"正在加載數據，請稍等...", u"正在加载数据，请稍等...", u"Loading data, please wait..."), this),
              {220, 58, 144, 19}));
    noticeHome_ = loading_->geometry();
    loginNotice_ = static_cast<QLabel*>(place(
        IDC_LOGIN_NOTICE, new QLabel(templateText(u"登入交易後可使用該功能", u"登录交易后可使用该功能", u"Log in to trading to use this window"), this),
        {2, 31, 152, 104}));
    loginNotice_->setAlignment(Qt::AlignCenter);
    loginNotice_->setWordWrap(true);
    loginNotice_->setAutoFillBackground(true);   // it covers the controls beneath it
    place(IDC_NOTES, new QLabel(this), {164, 108, 42, 27});
    static_cast<QLabel*>(control(IDC_NOTES))->setWordWrap(true);
    for (int id : {IDC_TOTAL_BLANK, IDC_TOTAL_ODD_TEXT, IDC_TOTAL_ODD, IDC_TOTAL_STOCK_TEXT, IDC_TOTAL_STOCK,
                   IDC_TOTAL_MARGIN_TEXT, IDC_TOTAL_MARGIN, IDC_TOTAL_SHORT_TEXT, IDC_TOTAL_SHORT,
                   IDC_GRAND_TOTAL_TEXT, IDC_GRAND_TOTAL, IDC_TOTAL_END}) {
        // Every total starts at the same place in the row and reads "--" until it has a value; the
        // blank and end fields are emptied just below.
        auto* total = new basic::CWnStatic(summary_->row());
        total->setText(QStringLiteral("--"));
        place(id, total, {160, 130, 20, 10});
    }
    for (int id : {IDC_TOTAL_BLANK, IDC_TOTAL_END})
        static_cast<QLabel*>(control(id))->clear();
    place(IDC_EXPORT, new QPushButton(summary_->row()), {72, 118, 43, 12});
    QObject::connect(static_cast<QPushButton*>(control(IDC_EXPORT)), &QPushButton::clicked, this, [this] { OnExport(); });
    // The doubled ampersand shows as one on a button; a single one would be taken as the mark of a
    // shortcut letter.
    auto* stocks = new QPushButton(templateText(u"證券", u"证券", u"Stock"), this);
    auto* futures = new QPushButton(templateText(u"期貨&&選擇權", u"期货&&选择权", u"Futures && Options"), this);
    place(IDC_STOCK_ACCOUNTS, stocks, {2, 110, 50, 18})->hide();
    place(IDC_FUTURES_ACCOUNTS, futures, {0, 128, 80, 18})->hide();
    QObject::connect(stocks, &QPushButton::clicked, this, [this] { ShowAccountsOfKind('T'); });
    QObject::connect(futures, &QPushButton::clicked, this, [this] { ShowAccountsOfKind('F'); });
}

// A value that is not stored leaves its member at the default. Has to run before the constructor
// applies zoom_.
void COrderReportDlg::readConfig()
{
    KtRegistry key(kConfigKey);
    std::int32_t value = 0;
    if (key.ReadInt(u"BkColorRGB", value))
        background_ = static_cast<platform::COLORREF>(value);
    if (key.ReadInt(u"DlgSizeIndex", value))
        zoom_ = StoredZoom(value);
    if (key.ReadInt(u"SkinType", value))
        skin_ = value;
}

// Writes the same three names that readConfig reads. The zoom is stored as its step count, which
// the next window applies from step 0.
void COrderReportDlg::writeConfig()
{
    KtRegistry key(kConfigKey);
    key.WriteInt(u"BkColorRGB", static_cast<std::int32_t>(background_));
    key.WriteInt(u"DlgSizeIndex", zoom_);
    key.WriteInt(u"SkinType", skin_);
}

// Accounts and markets.

void COrderReportDlg::addMarket(char kind, int textNo)
{
    // Several accounts can offer the same market, so it is entered once: two stock accounts still
    // give one 'S' and one 'E'.
    if (marketCombo_->findData(QVariant(int(kind))) < 0)
        marketCombo_->addItem(text(textNo), QVariant(int(kind)));
}

// A market that is not in the list leaves the choice as it was. No handler runs, so the caller
// goes on to OnMarketSelect itself.
void COrderReportDlg::selectMarket(char kind)
{
    const int item = marketCombo_->findData(QVariant(int(kind)));
    if (item >= 0)
        marketCombo_->setCurrentIndex(item);
}

// accounts_ and accountCombo_ grow by one entry together, because selectedAccount uses the row of
// the list as the index into accounts_. Whoever clears or reorders one must do the same to the
// other. The entry holds its own copies of the texts and does not point into the kernel's list.
void COrderReportDlg::addAccount(const tagSETACCOUNTEVENT& a, int kindText)
{
    AccountEntry e{std::string(a.BranchNo.view()), std::string(a.Account.view()), std::string(a.Name.view()),
                   std::string(a.Id.view()), a.AccountType, a.id_cmt, a.TypeOrder};
    accounts_.push_back(e);
    accountCombo_->addItem(AccountLabel(text(kindText), e.branchNo, e.account));
}

// Rebuilds both lists from the kernel's accounts and starts again at the first account, whatever
// was chosen before. A 'T' account brings the markets S and E, an 'F' account T and F, and an 'M'
// account all four; other kinds are passed over. One 'T' followed by one 'F' account gives the
// markets S, E, T, F in that order.
void COrderReportDlg::FillAccounts()
{
    accounts_.clear();
    accountCombo_->clear();
    marketCombo_->clear();
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETACCOUNTEVENT& a = *list.GetAt(i);
        if (a.AccountType == 'T') {
            addAccount(a, reporttext::kStock);
            addMarket('S', reporttext::kStock);
            addMarket('E', reporttext::kEmerging);
        } else if (a.AccountType == 'F') {
            addAccount(a, reporttext::kFutures);
            addMarket('T', reporttext::kFuturesMarket);
            addMarket('F', reporttext::kOptionsMarket);
        } else if (a.AccountType == 'M') {
            addAccount(a, reporttext::kStockFutures);
            addMarket('S', reporttext::kStock);
            addMarket('E', reporttext::kEmerging);
            addMarket('T', reporttext::kFuturesMarket);
            addMarket('F', reporttext::kOptionsMarket);
        }
    }
    // -1 leaves an empty list without a selection; OnAccountSelect then finds no account and
    // returns at once.
    accountCombo_->setCurrentIndex(accountCombo_->count() ? 0 : -1);
    marketCombo_->setCurrentIndex(marketCombo_->count() ? 0 : -1);
    OnAccountSelect();
}

// Narrows the account list to one kind and leaves the market list alone. The kind must match
// exactly, so 'M' accounts appear under neither button, and without a login the list ends up
// empty.
void COrderReportDlg::ShowAccountsOfKind(char kind)
{
    accounts_.clear();
    accountCombo_->clear();
    if (control_.module().loggedIn) {
        const AccountEventList& list = control_.kernel().AccountList;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->AccountType == kind)
                addAccount(*list.GetAt(i), kind == 'T' ? reporttext::kStock : reporttext::kFutures);
    }
    accountCombo_->setCurrentIndex(accountCombo_->count() ? 0 : -1);
    ShowReportsPage();
}

// Null when nothing is chosen. The pointer goes into accounts_, so it holds only until that vector
// is next filled or cleared.
const COrderReportDlg::AccountEntry* COrderReportDlg::selectedAccount() const
{
    const int item = accountCombo_->currentIndex();
    return item >= 0 && item < static_cast<int>(accounts_.size()) ? &accounts_[static_cast<std::size_t>(item)] : nullptr;
}

// 0 when no market is chosen, which matches none of the market letters.
char COrderReportDlg::selectedMarket() const
{
    return marketCombo_->currentIndex() < 0 ? 0 : static_cast<char>(marketCombo_->currentData().toInt());
}

// Hiding the button does not uncheck it, so the profit page can still count as the open one after
// a change to a futures market; OnMarketSelect then moves to the reports.
void COrderReportDlg::setRadioVisible(bool visible)
{
    control(IDC_PAGE_PROFIT)->setVisible(visible);
}

void COrderReportDlg::OnAccountSelect()
{
    const AccountEntry* account = selectedAccount();
    if (!account)
        return;
    // The cast to unsigned char keeps the letter from being sign-extended on its way into the
    // wider parameter.
    control_.sendMessage(WM_ACCOUNT_QUERY, static_cast<platform::WPARAM>(static_cast<unsigned char>(account->kind)), 0);
    // A pure futures or stock account brings its own market with it. An 'M' account trades on both
    // sides, so the market already chosen stays, and OnMarketSelect decides whether the profit
    // button shows.
    if (account->kind == 'F') {
        selectMarket('T');
        setRadioVisible(false);
    } else if (account->kind == 'T') {
        selectMarket('S');
        setRadioVisible(true);
    }
    OnMarketSelect();
}

// Brings the account into line with the market, then loads the open page again for the pair. With
// an 'F' and a 'T' account listed and the first one chosen, picking market 'S' wants a 'T' account
// and moves the choice to row 1. Once any 'M' account is listed the account is left as chosen.
void COrderReportDlg::OnMarketSelect()
{
    bool anyBoth = false;
    for (const AccountEntry& e : accounts_)
        anyBoth = anyBoth || e.kind == 'M';
    if (marketCombo_->currentIndex() < 0)
        return;
    marketKind_ = selectedMarket();
    const bool securities = marketKind_ == 'S' || marketKind_ == 'E';
    const char wanted = securities ? 'T' : 'F';
    const AccountEntry* account = selectedAccount();
    // The first account of the wanted kind is taken; when there is none the choice stays.
    // OnAccountSelect is not run for this change, so the market the trader has just picked is not
    // replaced.
    if (account && account->kind != wanted && !anyBoth)
        for (std::size_t i = 0; i < accounts_.size(); ++i)
            if (accounts_[i].kind == wanted) {
                accountCombo_->setCurrentIndex(static_cast<int>(i));
                break;
            }
    setRadioVisible(securities);
    if (!selectedAccount())
        return;
    switch (CurrentPage()) {
    case IDC_PAGE_ACCOUNT:
        // Until the account window has been made there is nothing to navigate.
        if (accountWindow_)
            NavigateAccountPage();
        break;
    case IDC_PAGE_PROFIT:
        // The account is asked for again because the loop above may have chosen another one since
        // `account` was read. The profit page is loaded for 'T' accounts alone; any other kind
        // falls back to the reports.
        if (selectedAccount()->kind == 'T') {
            positionList_->setEnabled(true);
            positionList_->hide();
            clearPositionRows();
            ShowProfitPage();
        } else {
            static_cast<QPushButton*>(control(IDC_PAGE_REPORTS))->setChecked(true);
            ShowReportsPage();
        }
        break;
    case IDC_PAGE_REPORTS:
        ShowReportsPage();
        break;
    case IDC_PAGE_POSITIONS:
        reportList_->setEnabled(true);
        reportList_->hide();
        ShowPositionsPage();
        break;
    default:
        break;
    }
}

// -1 while no page button is checked, as in the constructor before the first page is chosen; onBus
// and OnMarketSelect then load no page.
int COrderReportDlg::CurrentPage() const
{
    for (int id : {IDC_PAGE_REPORTS, IDC_PAGE_POSITIONS, IDC_PAGE_ACCOUNT, IDC_PAGE_PROFIT})
        if (static_cast<QPushButton*>(control(id))->isChecked())
            return id;
    return -1;
}

void COrderReportDlg::enableReportControls(bool enable)
{
    for (int id : {IDC_CANCEL_BUY, IDC_CANCEL_ALL, IDC_CANCEL_SELL, IDC_CANCEL_CHECKED, IDC_FILLED, IDC_UNFILLED,
                   IDC_ERRORS, IDC_ORDERS, IDC_ORDER_KIND})
        control(id)->setEnabled(enable);
}

// Also the handler of the filter boxes and the order kind list, so it has to work when the reports
// are already on screen. The columns are built before the rows are loaded, their stored order is
// put back after that, and the widths are fitted last. The timer started here takes the loading
// notice away.
void COrderReportDlg::ShowReportsPage()
{
    window_->setTimer(kLoadingTimer, 1000);
    enableReportControls(true);
    showTotals(false);
    control(IDC_NOTES)->hide();
    positionList_->hide();
    BuildReportColumns();
    ReloadReports();
    RestoreColumnOrder();
    fitColumns();
    reportList_->setEnabled(true);
    positions_->CloseRegistrations(true, true);
    layOutPage();
}

// The least size that holds the window's own controls, whether they are shown or hidden. The two
// lists and the notes are left out, so their present size does not hold the window open.
QSize COrderReportDlg::minimumSizeHint() const
{
    constexpr int kMargin = 6;   // as the lists keep from the right and bottom edges
    QRect placed;
    // The loading notice counts at its own place: where a narrow pane moves it over the list, the
    // window's least size stays the same (else the pane would widen the window, the notice go
    // back, and the pane narrow it again).
    for (const auto& [id, w] : controls_)
        if (w->parentWidget() == this && id != IDC_REPORT_LIST && id != IDC_POSITION_LIST && id != IDC_NOTES)
            placed |= w == loading_ ? noticeHome_ : w->geometry();
    // right() and bottom() name the last pixel inside a rectangle, hence the added 1: a control
    // ending at column 636 gives 636 + 1 + 6 = 643.
    return QSize(placed.right() + 1 + kMargin, placed.bottom() + 1 + kMargin);
}

void COrderReportDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize may arrive before createControls has made the lists, when there is nothing to lay
    // out yet.
    if (reportList_)
        layOutPage();
}

void COrderReportDlg::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeNotice();   // a pane scrolling the window moves it
}

void COrderReportDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A pane narrower than the window shows more or less of it as the pane resizes, while the
    // window keeps its size and place.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    placeNotice();
}

void COrderReportDlg::placeNotice()
{
    if (!loading_ || noticeHome_.isNull())
        return;
    // The part of the window its parents leave on screen, in the window's coordinates.
    QRect shown = rect();
    QPoint origin;
    // Walks up to the top-level window, whose own position is on the screen and must not be added.
    // origin is this window's place in the parent reached so far, so -origin is that parent's
    // corner in this window's coordinates. A window at (-100, 0) in a pane 400 wide shows its
    // columns 100 to 499, cut to its own width.
    for (const QWidget* at = this; at->parentWidget() && !at->isWindow(); at = at->parentWidget()) {
        origin += at->pos();
        shown &= QRect(-origin, at->parentWidget()->size());
    }
    QRect place = noticeHome_;
    // The notice stays at home while its home is fully visible, and also when no part of the
    // window shows, since there is then no better place.
    if (!shown.isEmpty() && !shown.contains(place)) {
        const QRect listShown = reportList_->geometry() & shown;
        const QRect room = listShown.isEmpty() ? shown : listShown;
        // Where the shown part of the list is narrower than the notice, the notice takes two lines
        // about the same middle rather than running on over the filters left of the list.
        const int width = std::min(place.width(), room.width());
        // The wrapped label says how high it must be for the width it is given: a notice 252 wide
        // in a room of 180 becomes 180 wide and grows if its text then needs two lines.
        const int height = std::max(place.height(), loading_->heightForWidth(width));
        place = QRect(room.center().x() - width / 2, noticeHome_.center().y() - height / 2, width, height);
        // Keeps both ends within the shown part: with columns 100 to 299 showing and a width of
        // 120, the left edge stays between 100 and 180.
        place.moveLeft(std::clamp(place.left(), shown.left(), std::max(shown.left(), shown.right() + 1 - width)));
    }
    loading_->setGeometry(place);
}

// Serves two watched objects. The parent's resize is noted and passed on, while a right press on
// the report list opens the column editor and is kept from the list. reportList_ is used without a
// test, as the filter is first installed after the list has been made.
bool COrderReportDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeNotice();
    if (watched == reportList_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        OnColumnEditor();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void COrderReportDlg::OnColumnEditor()
{
    if (!control_.module().loggedIn || CurrentPage() != IDC_PAGE_REPORTS)
        return;
    // The order on screen is stored before the editor opens, so columns the trader has dragged are
    // not lost to it.
    SaveColumnOrder();
    if (const auto& editor = control_.windowFactories().columnEditor)
        editor(control_, this);
    // From now on the destructor stores the order and tells the other windows.
    columnOrderChanged_ = true;
}

// Timer and bus.

platform::LRESULT COrderReportDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A bus record travels as an address in lParam, and a zero address is ignored. Every message
    // is answered with 0.
    if (msg == platform::WM_TIMER && wParam == kLoadingTimer)
        onLoadingTimer();
    else if (msg == platform::WM_BUSEVENT)
        if (const auto* record = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            onBus(*record);
    return 0;
}

void COrderReportDlg::onLoadingTimer()
{
    // One count for the whole program, as every report window reads the same list.
    static int lastCount = 0;
    const int count = control_.kernel().ReportRows.GetCount();
    // Loading counts as finished when the list has grown by one row at most since the last tick.
    // Counts of 0, 500, 900 and 901 differ by 500, 400 and 1, so the notice goes at the last of
    // them. A list that has shrunk counts as finished too.
    if (count - lastCount <= 1) {
        loading_->hide();
        reportList_->show();
    }
    lastCount = count;
}

// Only the codes -1 and 0 are acted on. A loss empties the market list and, together, the account
// list and accounts_, so no row is left without its account. A connection merely opens the window
// again; the lists are filled when BUS_ORD_REFRESH arrives.
void COrderReportDlg::onConnect(std::int32_t code)
{
    if (code == -1) {
        control_.module().loggedIn = false;
        accountCombo_->clear();
        marketCombo_->clear();
        clearRows();
        accounts_.clear();
        setEnabled(false);
        loginNotice_->show();
    } else if (code == 0) {
        control_.module().loggedIn = true;
        setEnabled(true);
        loginNotice_->hide();
    }
}

void COrderReportDlg::onBus(const platform::BusEvent& record)
{
    // Read once, before a case can change the page.
    const int page = CurrentPage();
    switch (record.Type) {
    case platform::BUS_QUOTENOTICE:
        if (const auto* noticeRecord = platform::busRecord<platform::QuoteNoticeRecord>(record)) {
            const auto& notice = *noticeRecord;
            if (notice.MainType == 9 && notice.SubType == 16) {
                ListBase<tagSETOPENINTERESTEVENTOPTION>& futures = control_.kernel().FuturesPositions;
                for (int i = 0; i < futures.GetCount(); ++i) {
                    tagSETOPENINTERESTEVENTOPTION& r = *futures.GetAt(i);
                    // Rows that already have their handle are left alone; those still at 0 ask the
                    // quote control for it again. If the positions page is open it is then shown
                    // anew, so that it works from the completed rows.
                    if (r.hInfo == 0)
                        r.hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r.mExch, 0xFFFF,
                                                            platform::Bstr(platform::toWide(std::string(r.Symbol.view()))));
                }
                if (page == IDC_PAGE_POSITIONS)
                    ShowPositionsPage();
            }
        }
        break;
    case platform::BUS_QUOTE:
        // Quotes of other types are dropped. The registration is remembered even without a chosen
        // account, but the position rows are updated only with one.
        if (const auto* quote = quonda::quoteEvent(record); quote && quote->mType == 1) {
            lastQuote_ = quote->hRegQuote;
            if (selectedAccount())
                OnPositionQuote(lastQuote_);
        }
        break;
    // One step up, one step down, and back to step 0: at step 3 the last one calls ZoomLayout(-3).
    case 12: ZoomLayout(1); break;
    case 13: ZoomLayout(-1); break;
    case 15: ZoomLayout(-zoom_); break;
    case platform::BUS_SKIN:
        if (const auto* chosen = platform::busRecord<platform::SkinRecord>(record))
            ApplySkin(chosen->skin);
        break;
    case BUS_ORD_GRIDVALUE:
        if (const auto* chosen = platform::busRecord<tagSETACCOUNTEVENT>(record)) {
            // An account number alone need not be unique, so the kind, the branch and the id must
            // agree as well. The first match is chosen and loaded as if the trader had picked it;
            // without a match the choice stays.
            for (std::size_t i = 0; i < accounts_.size(); ++i) {
                const AccountEntry& e = accounts_[i];
                if (e.account == chosen->Account.view() && e.kind == chosen->AccountType &&
                    e.branchNo == chosen->BranchNo.view() && e.id == chosen->Id.view()) {
                    accountCombo_->setCurrentIndex(static_cast<int>(i));
                    OnAccountSelect();
                    break;
                }
            }
        }
        break;
    case BUS_ORD_EXCHINFO:
        // Loads the rows again but leaves the columns and their order as they are.
        if (page == IDC_PAGE_REPORTS)
            ReloadReports();
        break;
    case BUS_ORD_CONNECT:
        if (const auto* connect = platform::busRecord<ConnectRecord>(record))
            onConnect(connect->code);
        break;
    case BUS_ORD_REPORT:
        if (page == IDC_PAGE_ACCOUNT) {
            reportList_->setEnabled(false);
        } else if (page == IDC_PAGE_REPORTS) {
            reportList_->setEnabled(true);
            // A new report is added as a single row instead of loading the whole list, except for
            // type 'S', which is not added. On the other pages nothing is added, since
            // ShowReportsPage loads the list when the trader comes back.
            const auto* report = platform::busRecord<tagORDERREPORT>(record);
            if (report && report->lType != 'S')
                AddReportRow(*report);
        } else if (page == IDC_PAGE_POSITIONS) {
            reportList_->setEnabled(true);
        }
        break;
    case BUS_ORD_RISKLIST1:
    case BUS_ORD_RISKLIST2:
        if (page == IDC_PAGE_ACCOUNT) {
            reportList_->setEnabled(false);
        } else if (page == IDC_PAGE_REPORTS) {
            // The profit page is rebuilt for the first risk list alone, the positions page for
            // either. The reports page shows none of this and just stays enabled.
            reportList_->setEnabled(true);
        } else if (page == IDC_PAGE_PROFIT && record.Type == BUS_ORD_RISKLIST1) {
            positionList_->setEnabled(true);
            positionList_->hide();
            clearPositionRows();
            ShowProfitPage();
        } else if (page == IDC_PAGE_POSITIONS) {
            reportList_->setEnabled(true);
            reportList_->hide();
            ShowPositionsPage();
        }
        break;
    case BUS_ORD_REFRESH:
        // This also puts the choice back to the first account and reloads the open page through
        // OnAccountSelect.
        FillAccounts();
        break;
    case BUS_ORD_DLGCLOSED:
        // Sent by a closing report window that has stored a new column order. The whole page is
        // built again, because ReloadReports alone would not run RestoreColumnOrder here.
        if (page == IDC_PAGE_REPORTS)
            ShowReportsPage();
        break;
    default:
        break;
    }
}

} // namespace ordaxis
