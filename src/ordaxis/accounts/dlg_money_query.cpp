// The order-and-account window: its controls and two layouts, the account and market choice,
// the pages and the account web page, its messages, bus events and keyboard commands.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/account_web_link.h"
#include "ordaxis/core/choice_code.h"
#include "ordaxis/core/maccount_dlg.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/price_button.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/order-entry/unit_notice.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/order-report/report_texts.h"
#include "ordaxis/windows/dialog_frame.h"
#include "ordaxis/windows/quota_dlg.h"

#include "basic/controls/explorer.h"
#include "basic/controls/kt_headerctrl.h"

#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace ordaxis {

namespace {

using namespace mqtext;

// The layout's sizes: the large-print layout is the standard one twice as large.
struct Layout {
    // One factor scales positions and sizes alike, so callers write standard-layout numbers only.
    // With k = 2, at(4, 2, 420, 48) gives a rectangle at (8, 4) that is 840 wide and 96 high.
    int k;
    QRect at(int x, int y, int w, int h) const { return QRect(x * k, y * k, w * k, h * k); }
};

// The page buttons from left to right. The ids serve three purposes: key in buttons_, id in the
// button group and the value CurrentPage() returns.
constexpr int kPages[] = {DlgMoneyQuery::IDC_PAGE_REPORTS, DlgMoneyQuery::IDC_PAGE_POSITIONS,
                          DlgMoneyQuery::IDC_PAGE_ACCOUNT, DlgMoneyQuery::IDC_PAGE_ESTIMATE,
                          DlgMoneyQuery::IDC_PAGE_QUOTA};

} // namespace

// The order of the steps matters. The message window comes first because buildControls() hands its
// handle to the lists, and OnInitDialog() comes last because it works on the controls that
// buildControls() made.
DlgMoneyQuery::DlgMoneyQuery(COrdaxisCtrl& control, bool standard, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      control_(control), standard_(standard)
{
    wnd_ = new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
        return onMessage(msg, wParam, lParam);
    });
    std::fill(std::begin(columnOfType_), std::end(columnOfType_), -1);
    // Starting a pending single-shot timer again restarts its wait, so a burst of starts ends in
    // one timeout 16 ms after the last of them.
    totalsTimer_.setSingleShot(true);
    totalsTimer_.setInterval(16);
    connect(&totalsTimer_, &QTimer::timeout, this, [this] {
        // The user may have turned to another page during the wait, so the page is asked again
        // before the totals are written.
        if (CurrentPage() == IDC_PAGE_ESTIMATE)
            positions_->ShowTotals([this](int id) { return summaryControl(id); });
    });
    reporttext::FillWindowTexts(reportTexts_);
    reporttext::FillColumnTitles(columnTitles_);
    setWindowTitle(Caption(0));
    applyLogoIcon(this);
    buildControls();
    if (!standard_) {
        // The window's own controls in large print; the bars bring their own large templates.
        QFont large = font();
        large.setPointSizeF(large.pointSizeF() * 2);
        // The bars are created later, in OnInitDialog(), so this loop does not reach them. busy_
        // is left out because its font has a fixed pixel size, the same in both layouts.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != busy_)
                child->setFont(large);
    }
    OnInitDialog();
}

DlgMoneyQuery::~DlgMoneyQuery()
{
    // The registrations that OnInitDialog() made are taken back first, while the message window
    // still exists and its handle can still be read.
    control_.removeOrderSentListener(this);
    // The control's pointer is cleared only while it names this window; if another window has
    // registered itself since, that entry must stay.
    if (control_.moneyQueryWindow() == this)
        control_.setMoneyQueryWindow(nullptr);
    // Each layout has its own key, so the size stored for the large-print window is never applied
    // to the standard one.
    SaveDlgPlacement(this, standard_ ? u"MoneyQuery1" : u"MoneyQuery2");
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    closePositionRegistrations();
    // Deleting a null pointer does nothing, so no test is needed when there is no quota window.
    delete quota_.data();
    delete symList_;
    delete bidAsk_;
    // The bars speak to the window through its message window. The dialog hides itself after
    // this body, when it is no longer a DlgMoneyQuery: a focus that then leaves a bar's field
    // must find no window to tell.
    delete wnd_;
    wnd_ = nullptr;
}

// The handle that the bars, lists and pop-ups are given to reach onMessage(). It may be asked for
// only while wnd_ exists, that is, until the end of the destructor's body.
platform::HWND DlgMoneyQuery::messageWindow() const
{
    return wnd_->handle();
}

// Gives null for an id that was never added. The calls in this class use the result without a
// test, so an id used there must have been created in buildControls() first.
QPushButton* DlgMoneyQuery::button(int id) const
{
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QCheckBox* DlgMoneyQuery::filterBox(int id) const
{
    const auto it = filters_.find(id);
    return it == filters_.end() ? nullptr : it->second;
}

void DlgMoneyQuery::buildControls()
{
    const Layout l{standard_ ? 1 : 2};
    auto* group = new QGroupBox(Caption(IDC_GROUP), this);
    group->setGeometry(l.at(4, 2, 420, 48));
    accounts_ = new QComboBox(this);
    // Object names are the control ids written as numbers, which lets a control be found by its id
    // with findChild(), as OnInitDialog() does for the fields of the bars.
    accounts_->setObjectName(QString::number(IDC_ACCOUNT));
    accounts_->setGeometry(l.at(12, 20, 250, 24));
    markets_ = new QComboBox(this);
    markets_->setObjectName(QString::number(IDC_MARKET));
    markets_->setGeometry(l.at(268, 20, 148, 24));
    // A user's choice of account or market switches the bar to what that account trades: an
    // order typed in the stock bar never goes out on a futures account.
    connect(accounts_, &QComboBox::activated, this, [this] { OnAccountChange(); });
    // QComboBox::activated comes from a user's choice, not from setCurrentIndex(). The code can
    // therefore set the selection freely without starting OnAccountChange() or OnMarketChange()
    // again from inside them.
    connect(markets_, &QComboBox::activated, this, [this] { OnMarketChange(); });
    caLabel_ = new QLabel(this);
    caLabel_->setGeometry(l.at(440, 20, 360, 24));
    const auto addButton = [&](int id, QRect r, bool checkable = false) {
        auto* b = new QPushButton(Caption(id), this);
        b->setObjectName(QString::number(id));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter would then
        // click one. Here Enter belongs to OnKeyEnter(), which moves along the fields of the bar.
        b->setAutoDefault(false);
        b->setCheckable(checkable);
        b->setGeometry(r);
        buttons_[id] = b;
        return b;
    };
    addButton(IDC_SETTING, l.at(820, 20, 60, 24))->hide();
    QPushButton* multi = addButton(IDC_MULTI_ACCOUNT, l.at(885, 20, 70, 24));
    multi->hide();
    // exec() returns only when the dialog has been closed, so the dialog can live on the stack. It
    // gets its owner before Create() is called.
    connect(multi, &QPushButton::clicked, this, [this] {
        Dlg_MAccountSet dialog(this);
        dialog.setOwner(&control_);
        dialog.Create();
        dialog.exec();
    });

    const auto addPrice = [&](int id, QColor color, QRect r) {
        auto* b = new PriceButton(Caption(id), color, this);
        b->setObjectName(QString::number(id));
        b->setGeometry(r);
        buttons_[id] = b;
        return b;
    };
    const QColor red(245, 3, 52), green(1, 107, 6);
    connect(addPrice(IDC_LIMIT_UP, red, l.at(5, 116, 75, 26)), &QPushButton::clicked, this,
            [this] { SendStockPriceButton(IDC_LIMIT_UP); });
    connect(addPrice(IDC_LIMIT_DOWN, green, l.at(85, 116, 75, 26)), &QPushButton::clicked, this,
            [this] { SendStockPriceButton(IDC_LIMIT_DOWN); });
    connect(addPrice(IDC_STOCK_MARKET, red, l.at(165, 116, 75, 26)), &QPushButton::clicked, this,
            [this] { SendStockPriceButton(IDC_STOCK_MARKET); });
    // These two buttons lie on the same places as limit up and limit down. The two sets must never
    // be visible together; showBar() hides the set that does not belong to its market.
    connect(addPrice(IDC_MARKET_PRICE, red, l.at(5, 116, 75, 26)), &QPushButton::clicked, this,
            [this] { SendOneClickOrder(IDC_MARKET_PRICE); });
    connect(addPrice(IDC_RANGE, red, l.at(85, 116, 75, 26)), &QPushButton::clicked, this,
            [this] { SendOneClickOrder(IDC_RANGE); });

    orderClass_ = new QComboBox(this);
    orderClass_->setObjectName(QString::number(IDC_ORDER_CLASS));
    orderClass_->setGeometry(l.at(260, 117, 140, 24));
    connect(orderClass_, &QComboBox::activated, this, [this] { ReloadReports(); });
    // The four boxes stand 80 units apart, at x = 410, 490, 570 and 650.
    int x = 410;
    for (int id : {IDC_FILLED, IDC_UNFILLED, IDC_ORDERS, IDC_ERRORS}) {
        auto* box = new QCheckBox(Caption(id), this);
        box->setObjectName(QString::number(id));
        box->setChecked(true);
        box->setGeometry(l.at(x, 118, 80, 22));
        // clicked is raised by the user's click but not by setChecked(), so setting the initial
        // state above does not run the filter.
        connect(box, &QCheckBox::clicked, this, [this] { onFilterChanged(); });
        filters_[id] = box;
        x += 80;
    }

    // A button group is exclusive by default: checking one page button unchecks the previous one.
    // CurrentPage() relies on this, and the page methods need only check their own button.
    pages_ = new QButtonGroup(this);
    x = 5;
    for (int id : kPages) {
        QPushButton* page = addButton(id, l.at(x, 148, 95, 26), true);
        pages_->addButton(page, id);
        x += 100;
    }
    connect(button(IDC_PAGE_REPORTS), &QPushButton::clicked, this, [this] { OnReportPage(); });
    connect(button(IDC_PAGE_POSITIONS), &QPushButton::clicked, this, [this] { OnPositionPage(); });
    connect(button(IDC_PAGE_ACCOUNT), &QPushButton::clicked, this, [this] { OnAccountPage(); });
    connect(button(IDC_PAGE_ESTIMATE), &QPushButton::clicked, this, [this] { OnEstimatePage(); });
    connect(button(IDC_PAGE_QUOTA), &QPushButton::clicked, this, [this] { OnQuotaPage(); });
    // Five pages of 100 units end at x = 505; the gap of 10 puts the four cancel buttons at 515,
    // 615, 715 and 815.
    x += 10;
    for (int id : {IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_ALL, IDC_CANCEL_CHECKED}) {
        // The id is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(addButton(id, l.at(x, 148, 95, 26)), &QPushButton::clicked, this, [this, id] { onBulkCancel(id); });
        x += 100;
    }

    reportList_ = new basic::KtListCtrl(this);
    reportList_->setObjectName(QString::number(IDC_REPORT_LIST));
    reportList_->header().headerHeight = standard_ ? 20 : 40;
    reportList_->notifyWindow = wnd_->handle();
    reportList_->controlId = IDC_REPORT_LIST;
    connect(reportList_, &basic::KtListCtrl::cellCommand, this, [this](int row, int column) { onReportCell(row, column); });
    // A scroll area receives its mouse events on the viewport, so the filter is installed there
    // and not on the list itself.
    reportList_->viewport()->installEventFilter(this);
    positionList_ = new basic::KtListCtrl(this);
    positionList_->setObjectName(QString::number(IDC_POSITION_LIST));
    positionList_->header().headerHeight = standard_ ? 80 : 150;
    positionList_->SetRowHeight(standard_ ? 30 : 40);
    positionList_->notifyWindow = wnd_->handle();
    positionList_->controlId = IDC_POSITION_LIST;
    positionList_->hide();
    connect(positionList_, &basic::KtListCtrl::cellCommand, this, [this](int row, int column) { onPositionCell(row, column); });
    // A column resized moves the summary row under its columns again.
    connect(&positionList_->header(), &basic::KtHeaderCtrl::itemResized, this, [this] { LayoutAndTotals(); });
    // The page object works on the list by reference. As a member it is destroyed before the
    // dialog's child widgets, so the list outlives it.
    positions_ = std::make_unique<PositionListPage>(control_, *positionList_, positionheader::Window::OrderAndAccount);
    positions_->SetHomeCurrencyText(QStringLiteral("NTD"));
    buildSummaryRow();
    browser_ = new basic::CExplorer1(this);
    browser_->setObjectName(QString::number(IDC_BROWSER));
    browser_->setOffTheRecord(true);
    browser_->hide();
    busy_ = new QLabel(Caption(IDC_BUSY), this);
    QFont busyFont(QStringLiteral("arial"));
    busyFont.setPixelSize(20);
    busyFont.setWeight(QFont::Medium);
    busy_->setFont(busyFont);
    busy_->hide();
    notes_ = new QLabel(Main(kNotes), this);
    notes_->setObjectName(QString::number(IDC_NOTES));
    notes_->hide();
    // In the standard layout the rightmost control of the top row ends at 885 + 70 = 955, so a
    // width of 1000 keeps the whole row in view.
    setMinimumSize(1000, 385);
    resize(standard_ ? QSize(1000, 520) : QSize(2000, 900));
}

// Runs once, from the constructor. It registers the window with the control, creates bars and
// pop-ups, fills the selectors and then brings market, page and bar into line with the first
// account.
void DlgMoneyQuery::OnInitDialog()
{
    // Pairs with DelHWnd() in the destructor, which must pass the same handle. The order-sent
    // listener below likewise has its removal there.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    control_.WatchAllQuotes(platform::handleToInt(wnd_->handle()));   // one registration per position row
    control_.addOrderSentListener(this);
    symbolAux_.bind(control_.quoteSite());

    const Layout l{standard_ ? 1 : 2};
    stock_ = new DlgSOStock(this, standard_ ? DlgSOStock::kTemplate : DlgSOStock::kTemplateLarge);
    options_ = new DlgSimpleChioce(this, standard_ ? DlgSimpleChioce::kTemplate : DlgSimpleChioce::kTemplateLarge);
    futures_ = new DlgSimpleOpition(this, standard_ ? DlgSimpleOpition::kTemplate : DlgSimpleOpition::kTemplateLarge);
    futures_->setControl(&control_);
    options_->setControl(&control_);
    options_->setAccountHost(this);
    // The three bars share one place, since showBar() shows one at a time. In large print each
    // gets at least 1900 by 110 pixels with its top at y = 110.
    for (InputBar* bar : std::initializer_list<InputBar*>{stock_, options_, futures_}) {
        bar->setHostWindow(wnd_->handle());
        // A bar whose captions and entries widened it keeps its width.
        bar->setGeometry(QRect(l.at(0, 55, 950, 0).topLeft(), QSize(std::max(950 * l.k, bar->width()), std::max(55 * l.k, bar->height()))));
        bar->hide();
    }
    // Needs the final heights of the bars, so it follows the loop that sets their geometry.
    makeRoomUnderBars();
    symList_ = new Dlg_SymInfo(control_, !standard_, this);
    symList_->notifyWindow = wnd_->handle();
    symList_->hide();
    bidAsk_ = new Dlg_SymBidAsk(control_, !standard_, this);
    bidAsk_->notifyWindow = wnd_->handle();
    bidAsk_->hide();

    reportList_->hide();
    SetupReportColumns();
    // Checked here in code, which raises no clicked signal. Without a checked page CurrentPage()
    // would return -1 to the calls further down, such as OnMarketChange().
    button(IDC_PAGE_REPORTS)->setChecked(true);
    reportList_->SetRowHeight(standard_ ? 30 : 40);
    reportList_->show();

    // Before the login the selectors stay empty; BUS_ORD_REFRESH fills them later through
    // ReloadAccounts().
    if (COrdaxisApp::instance().loggedIn)
        fillAccounts();
    if (accounts_->count() > 0)
        accounts_->setCurrentIndex(0);
    setCaText();
    // Comes after buildControls() has set the default size, so that a stored placement can replace
    // the default.
    RestoreDlgPlacement(this, standard_ ? u"MoneyQuery1" : u"MoneyQuery2");

    // The focus rings over the bars' fields; none of them is a tab stop.
    const auto ring = [](KtTabOrder& r, QWidget* bar, std::initializer_list<int> ids) {
        // The ids are listed in the order in which the keys walk the fields. An id that the bar
        // does not have is passed over and leaves no gap in the ring.
        for (int id : ids)
            if (auto* w = bar->findChild<QWidget*>(QString::number(id))) {
                // StrongFocus is click and Tab together; it is reduced to click alone. A field
                // with another policy, such as one that takes no focus, keeps it.
                w->setFocusPolicy(w->focusPolicy() == Qt::StrongFocus ? Qt::ClickFocus : w->focusPolicy());
                r.Add(w);
            }
    };
    ring(rings_[0], stock_, {221, 222, 711, 223, 225, 205, 229, 230, 231});
    ring(rings_[1], futures_, {221, 222, 204, 219, 225, 205, 229, 230, 231});
    ring(rings_[2], options_, {221, 222, 223, 219, 225, 205, 229, 230, 231});

    // Without accounts there is no market yet, and this call returns after hiding the pop-ups.
    // OnReportPage() below still runs in that case.
    OnMarketChange();
    control_.setMoneyQueryWindow(this);
    OnReportPage();
    OnPositionFocus();

    // The class code travels as an int in the item data, the same way the market list keeps its
    // codes, which are read back with char(toInt()).
    for (auto [n, data] : {std::pair{kAllOrders, 'A'}, {kGeneralOrders, 'G'}, {kAutoOrders, 'T'}})
        orderClass_->addItem(Main(n), int(data));
    orderClass_->setCurrentIndex(0);
    // The trading unit's caption and its value are one text: the caption alone until the order
    // server names a commodity's unit.
    stock_->unitLabel()->setText(Main(kTradeUnit).replace(QLatin1String("%s"), QString()));
    stock_->unitLabel()->show();
    LayoutAndTotals();

    if (const tagSETACCOUNTEVENT* account = selectedAccount())
        if (account->AccountType == 'F' || account->AccountType == 'M' || account->AccountType == 'T') {
            // The selected account is the first item here, and its kind also supplied the first
            // market: 'T' for an 'F' account, 'S' for kinds 'T' and 'M'. Index 0 therefore agrees
            // with the bar shown below, and min() keeps the index inside the list.
            markets_->setCurrentIndex(std::min(accounts_->currentIndex(), markets_->count() - 1));
            if (account->AccountType == 'F') {
                showBar('T');
            } else {
                showBar('S');
                FillTradeModes(true, true);
                FillStockOrderKinds(0);
            }
        }
    // The control is told the market before the reports are reloaded. With no market selected
    // neither step runs and marketCode_ keeps its value.
    if (markets_->currentIndex() >= 0) {
        marketCode_ = char(markets_->currentData().toInt());
        platform::sendMessage(control_.handle(), WM_ORD_ACCQUERY, static_cast<platform::WPARAM>(marketCode_), 0);
        ReloadReports();
    }
    UpdateBarAvailability();
}

// A bar taller than its place (the stock bar's trading-unit line under its fields) moves the
// rows under the bars down, one pixel clear of them; the lists follow those rows.
void DlgMoneyQuery::makeRoomUnderBars()
{
    const std::initializer_list<QWidget*> bars{stock_, options_, futures_};
    int barsEnd = 0;
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // below the bar.
    for (QWidget* bar : bars)
        barsEnd = std::max(barsEnd, bar->geometry().bottom() + 1);
    const int rowsTop = button(IDC_LIMIT_UP)->y();
    // With bars from y = 55 to 110 and the rows at 116, the shift is 110 + 1 - 116 = -5 and
    // nothing moves. A bar 75 high ends at 130, so the rows move down by 15 and start at 131.
    if (const int shift = barsEnd + 1 - rowsTop; shift > 0)
        moveDownFrom(*this, rowsTop, shift);   // the bars lie above the rows and stay
}

// The selectors from the control's accounts: an item per account of kinds 'T', 'F' and 'M',
// and the markets they trade, each once, in the order they first appear.
void DlgMoneyQuery::fillAccounts()
{
    // Pointers returned by selectedAccount() point into this vector and end here. No caller may
    // keep one across a refill.
    accountCopies_.clear();
    accounts_->clear();
    markets_->clear();
    accountCopies_.reserve(static_cast<std::size_t>(control_.kernel().AccountList.GetCount()));
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETACCOUNTEVENT& a = *list.GetAt(i);
        // An 'F' account followed by an 'M' account gives the markets 'T', 'F', 'S', 'E'. Accounts
        // of other kinds get no item, so an index in the combo box need not equal the index in the
        // control's list.
        switch (a.AccountType) {
        case 'F':
            AddAccountItem(a, kFuturesOptions);
            AddMarketItem('T', kFutures);
            AddMarketItem('F', kOptions);
            break;
        case 'M':
            AddAccountItem(a, kBoth);
            AddMarketItem('S', kSecurities);
            AddMarketItem('E', kEmerging);
            AddMarketItem('T', kFutures);
            AddMarketItem('F', kOptions);
            break;
        case 'T':
            AddAccountItem(a, kSecurities);
            AddMarketItem('S', kSecurities);
            AddMarketItem('E', kEmerging);
            break;
        default: break;
        }
    }
}

void DlgMoneyQuery::AddAccountItem(const tagSETACCOUNTEVENT& a, int labelText)
{
    // The copy is stored first because the item's data is its index, size() - 1. An index stays
    // right even if the vector moves its elements, which a pointer would not.
    accountCopies_.push_back(a);
    accounts_->addItem(AccountLabel(Main(labelText), a.BranchNo.view(), a.Account.view()),
                       int(accountCopies_.size() - 1));
}

void DlgMoneyQuery::AddMarketItem(char code, int labelText)
{
    if (markets_->findData(int(code)) < 0)
        markets_->addItem(Main(labelText), int(code));
}

// Null when nothing is selected or when the item's index does not fit accountCopies_, so callers
// have to test it. The pointer is good until the copies are cleared or refilled.
const tagSETACCOUNTEVENT* DlgMoneyQuery::selectedAccount() const
{
    const int index = accounts_->currentIndex();
    if (index < 0)
        return nullptr;
    const int copy = accounts_->itemData(index).toInt();
    return copy >= 0 && copy < int(accountCopies_.size()) ? &accountCopies_[std::size_t(copy)] : nullptr;
}

// A bar is ready only when both an account and a market are selected. Call this after changing or
// clearing either list, or the bars keep the state of the old selection.
void DlgMoneyQuery::UpdateBarAvailability()
{
    const std::uint8_t ready = accounts_->currentIndex() >= 0 && markets_->currentIndex() >= 0 ? 1 : 0;
    stock_->setReady(ready);
    futures_->setReady(ready);
    options_->setReady(ready);
}

void DlgMoneyQuery::showStockButtons(bool shown)
{
    for (int id : {IDC_LIMIT_UP, IDC_LIMIT_DOWN, IDC_STOCK_MARKET}) {
        button(id)->setVisible(shown);
        button(id)->setEnabled(shown);
    }
}

void DlgMoneyQuery::showFuturesButtons(bool shown)
{
    button(IDC_MARKET_PRICE)->setVisible(shown);
    button(IDC_RANGE)->setVisible(shown);
}

void DlgMoneyQuery::showEstimateControls(bool shown)
{
    button(IDC_PAGE_ESTIMATE)->setVisible(shown);
    button(IDC_PAGE_QUOTA)->setVisible(shown);
    // The summary goes away with the buttons of these pages. Showing the buttons again does not
    // bring it back; that is left to the page that uses it.
    if (!shown)
        showSummary(false);
}

// Shows and enables the bar of the market ('S' and 'E' the stock bar) and its buttons, hides
// and disables the other two.
void DlgMoneyQuery::showBar(char market)
{
    // The casts give the three branches one common type. A code other than 'T' or 'F' ends at the
    // stock bar.
    InputBar* shown = market == 'T' ? static_cast<InputBar*>(futures_)
                      : market == 'F' ? static_cast<InputBar*>(options_)
                                      : static_cast<InputBar*>(stock_);
    for (InputBar* bar : std::initializer_list<InputBar*>{stock_, futures_, options_}) {
        bar->setVisible(bar == shown);
        bar->setEnabled(bar == shown);
    }
    shown->activateWindow();
    const bool stock = shown == stock_;
    showFuturesButtons(!stock);
    // Only the hiding is done here. Whether the stock price buttons show beside the stock bar
    // depends on the market, since OnMarketChange() hides them for 'E', so the caller decides.
    if (!stock)
        showStockButtons(false);
}

// Changes the selection only: no market switch follows by itself. A market that no account trades
// is not in the list, and the old selection then stays.
void DlgMoneyQuery::selectMarket(char code)
{
    const int index = markets_->findData(int(code));
    if (index >= 0)
        markets_->setCurrentIndex(index);
}

// Reads accountCopies_ without a bounds test, so items and copies must match, as fillAccounts()
// leaves them. If there is no account of this kind, the selection stays as it is.
void DlgMoneyQuery::selectFirstAccountOf(char kind)
{
    for (int i = 0; i < accounts_->count(); ++i) {
        const int copy = accounts_->itemData(i).toInt();
        if (accountCopies_[std::size_t(copy)].AccountType == kind) {
            accounts_->setCurrentIndex(i);
            return;
        }
    }
}

// Branch, number and kind must all agree, so entries that share a number but differ in kind are
// told apart. Without a match the selection is not touched.
void DlgMoneyQuery::selectAccountOf(std::string_view branch, std::string_view account, char kind)
{
    for (int i = 0; i < accounts_->count(); ++i) {
        const tagSETACCOUNTEVENT& a = accountCopies_[std::size_t(accounts_->itemData(i).toInt())];
        if (a.BranchNo.view() == branch && a.Account.view() == account && a.AccountType == kind) {
            accounts_->setCurrentIndex(i);
            return;
        }
    }
}

void DlgMoneyQuery::ReloadAccounts()
{
    // An empty account list from the control does not wipe the selectors; they keep what they had
    // until accounts are there again.
    if (!COrdaxisApp::instance().loggedIn || control_.kernel().AccountList.GetCount() == 0)
        return;
    fillAccounts();
    // The control can hold accounts and still give no items, when none of them is of kind 'F', 'M'
    // or 'T'. The bars are then marked not ready.
    if (accounts_->count() == 0) {
        UpdateBarAvailability();
        return;
    }
    accounts_->setCurrentIndex(0);
    OnPositionFocus();
    applyFirstAccount(true);
    if (markets_->currentIndex() >= 0) {
        marketCode_ = char(markets_->currentData().toInt());
        platform::sendMessage(control_.handle(), WM_ORD_ACCQUERY, static_cast<platform::WPARAM>(marketCode_), 0);
    }
    UpdateBarAvailability();
}

// The market and bar of the selected (first) account: the market at the account's index.
void DlgMoneyQuery::applyFirstAccount(bool refillModes)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    markets_->setCurrentIndex(std::min(accounts_->currentIndex(), markets_->count() - 1));
    if (account->AccountType == 'F') {
        showBar('T');
    } else if (account->AccountType == 'M' || account->AccountType == 'T') {
        showBar('S');
        // With refillModes false the trade mode list keeps its entries and choice; the order kinds
        // are refilled in either case.
        if (refillModes)
            FillTradeModes(true, true);
        FillStockOrderKinds(0);
        showStockButtons(true);
    }
}

void DlgMoneyQuery::OnAccountChange()
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    OnPositionFocus();
    // An 'M' account takes neither branch: it trades the securities and the futures markets alike,
    // so the market already chosen stays.
    if (account->AccountType == 'F') {
        selectMarket('T');
        showBar('T');
        showEstimateControls(false);
    } else if (account->AccountType == 'T') {
        selectMarket('S');
        showBar('S');
        showStockButtons(true);
        showEstimateControls(true);
    }
    UpdateBarAvailability();
    if (markets_->currentIndex() >= 0) {
        platform::sendMessage(control_.handle(), WM_ORD_ACCQUERY,
                              static_cast<platform::WPARAM>(markets_->currentData().toInt()), 0);
        // selectMarket() changed the market without raising a signal, so the switch of lists,
        // buttons and page has to be run by hand.
        OnMarketChange();
    }
}

void DlgMoneyQuery::OnMarketChange()
{
    // An 'M' account serves both groups of markets. If the control has one, the selected account
    // is left alone on a market change; otherwise the cases below may move the selection to an
    // account of the fitting kind.
    bool anyBoth = false;
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i)
        anyBoth = anyBoth || list.GetAt(i)->AccountType == 'M';
    OnPositionFocus();
    symList_->hide();
    bidAsk_->hide();
    // With the selectors empty, as before the login, only the pop-ups are closed and marketCode_
    // keeps its old value.
    if (markets_->currentIndex() < 0)
        return;
    marketCode_ = char(markets_->currentData().toInt());
    const tagSETACCOUNTEVENT* account = selectedAccount();
    switch (marketCode_) {
    case 'S':
    case 'E':
        if (!anyBoth && account && account->AccountType != 'T')
            selectFirstAccountOf('T');
        showBar('S');
        showEstimateControls(true);
        if (stock_->tradeModeList()->currentIndex() != 1)
            showStockButtons(true);
        // The 'E' market has two trade modes and a single order kind. The lists are emptied and
        // rebuilt rather than filtered, so the other branch must fill them again and undo each
        // hide and disable made here when 'S' is chosen.
        if (marketCode_ == 'E') {
            stock_->tradeModeList()->clear();
            stock_->tradeModeList()->addItem(Main(kGeneral), int('C'));
            stock_->tradeModeList()->addItem(Main(kOdd), int('D'));
            stock_->tradeModeList()->setCurrentIndex(0);
            stock_->orderKindList()->clear();
            stock_->orderKindList()->addItem(Main(kStock), int('0'));
            stock_->orderKindList()->setCurrentIndex(0);
            stock_->orderKindList()->hide();
            stock_->detailButton()->hide();
            showStockButtons(false);
            // The first entry is selected before the list is locked; otherwise an earlier choice
            // would stay in force with no way for the user to change it.
            stock_->timeInForceList()->setCurrentIndex(0);
            stock_->timeInForceList()->setEnabled(false);
        } else {
            FillTradeModes(true, true);
            stock_->ClearInput();
            OnBarKindChange();
            FillStockOrderKinds(0);
            stock_->orderKindList()->show();
            stock_->orderKindList()->setEnabled(true);
            stock_->detailButton()->setEnabled(true);
            stock_->detailButton()->show();
            stock_->timeInForceList()->setEnabled(true);
            showStockButtons(true);
        }
        stock_->ClearInput();
        break;
    case 'F':
    case 'T':
        if (!anyBoth)
            selectFirstAccountOf('F');
        showBar(marketCode_);
        showStockButtons(false);
        showEstimateControls(false);
        if (marketCode_ == 'F')
            options_->ClearInput();
        else
            futures_->ClearInput();
        break;
    default: break;
    }
    const int page = CurrentPage();
    // The address of the account page is built from the selected account and market, so an open
    // page must be loaded again after either changes.
    if (page == IDC_PAGE_ACCOUNT)
        OnAccountPage();
    ShowPageControls(page);
    if (page == IDC_PAGE_REPORTS)
        ReloadReports();
    platform::sendMessage(control_.handle(), WM_ORD_ACCQUERY, static_cast<platform::WPARAM>(marketCode_), 0);
    // A symbol of the other board leaves the stock bar.
    if (const _SYMINFO* symbol = stockSymbol()) {
        // With 'E' chosen, a symbol whose sExch is not 4 is removed; with any other market, a
        // symbol whose sExch is 4 is removed. If the two sides agree, the symbol stays in the bar.
        const bool emerging = symbol->sExch == 4;
        if ((marketCode_ == 'E') != emerging)
            removeStockSymbol();
    }
    UpdateBarAvailability();
}

// The checked button is the only record of the current page, so there is no second variable to
// keep in step. The result is -1 until a page button has been checked.
int DlgMoneyQuery::CurrentPage() const
{
    for (int id : {IDC_PAGE_REPORTS, IDC_PAGE_POSITIONS, IDC_PAGE_ACCOUNT, IDC_PAGE_ESTIMATE, IDC_PAGE_QUOTA})
        if (button(id)->isChecked())
            return id;
    return -1;
}

void DlgMoneyQuery::enableReportControls(bool enable)
{
    for (auto& [id, box] : filters_)
        box->setEnabled(enable);
    orderClass_->setEnabled(enable);
    for (int id : {IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_ALL, IDC_CANCEL_CHECKED})
        button(id)->setEnabled(enable);
}

void DlgMoneyQuery::OnReportPage()
{
    button(IDC_PAGE_REPORTS)->setChecked(true);
    // Timer 0 ticks once a second and drives OnTimer(). leaveReportsPage() stops it, so the two
    // calls must use the same id.
    wnd_->setTimer(0, 1000);
    enableReportControls(true);
    // The columns are set up before the rows are loaded, which also takes in a column order that
    // was captured since the last visit.
    SetupReportColumns();
    ReloadReports();
    browser_->hide();
    browser_->setEnabled(false);
    // The list is enabled here without being shown; OnTimer() shows it when the number of reports
    // has settled.
    reportList_->setEnabled(true);
    positionList_->hide();
    notes_->hide();
    showSummary(false);
    // The reports page does not need the quotes of the positions, so their registrations end on
    // entering it.
    closePositionRegistrations();
}

// A false result means that the user has already been told to log in, and the caller must return
// without building its page.
bool DlgMoneyQuery::leaveReportsPage()
{
    wnd_->killTimer(0);
    busy_->hide();
    if (COrdaxisApp::instance().loggedIn)
        return true;
    message(kPleaseLogin, platform::MB_ICONWARNING);
    return false;
}

QString DlgMoneyQuery::accountPageAddress() const
{
    const tagSETACCOUNTEVENT* selected = selectedAccount();
    if (!selected || markets_->currentIndex() < 0)
        return {};
    const char market = char(markets_->currentData().toInt());
    const AccountEventList& list = control_.kernel().AccountList;
    QString address;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETACCOUNTEVENT& a = *list.GetAt(i);
        if (a.Account.view() != selected->Account.view())
            continue;
        const char kind = selected->AccountType;
        // The family follows from market and account kind together. An 'M' account on market 'F'
        // gives OPT; a 'T' account on market 'F' fits no case, so family stays null and no address
        // is built.
        const char16_t* family = nullptr;
        if ((market == 'S' || market == 'E') && (kind == 'T' || kind == 'M'))
            family = u"SEC";
        else if (market == 'T' && (kind == 'F' || kind == 'M'))
            family = u"FUT";
        else if (market == 'F' && (kind == 'F' || kind == 'M'))
            family = u"OPT";
        // A link that cannot be built becomes an empty string, the same result as with no
        // selection, so the caller deals with one kind of failure.
        if (family)
            address = BuildAccountWebLink(family, a).value_or(QString());
    }
    return address;
}

void DlgMoneyQuery::OnAccountPage()
{
    if (!leaveReportsPage())
        return;
    enableReportControls(false);
    showSummary(false);
    button(IDC_PAGE_ACCOUNT)->setChecked(true);
    // Without an account or a market there is no address to load, so the method stops before it
    // navigates or hides the lists.
    if (accounts_->currentIndex() < 0 || markets_->currentIndex() < 0)
        return;
    browser_->Navigate(accountPageAddress());
    reportList_->hide();
    reportList_->setEnabled(false);
    positionList_->hide();
    notes_->hide();
    // The browser gets its place before it is shown, so it does not appear first at an old size.
    LayoutAndTotals();
    browser_->show();
    browser_->setEnabled(true);
}

void DlgMoneyQuery::LayoutAndTotals()
{
    const QRect c = rect();
    // The lists hang from the lower edge of the button row, wherever makeRoomUnderBars() moved it.
    // With the row ending at 174 in a window 520 high, the report list starts at 184 and is 520 -
    // 5 - 184 = 331 high.
    const int bottom = button(IDC_CANCEL_BUYS)->geometry().bottom() + 1;
    // The notes band, or as tall as the notes' lines in this language and font.
    const int notes = std::max(standard_ ? 60 : 120, notes_->sizeHint().height() + 5);
    notes_->setGeometry(c.left() + 5, c.bottom() + 1 - notes, c.width() - 10, notes - 5);
    reportList_->setGeometry(c.left() + 5, bottom + 10, c.width() - 10, c.bottom() + 1 - 5 - (bottom + 10));
    // On this page the list ends above the notes band: with the numbers above and a band of 60,
    // its height is 520 - 60 - 10 - 184 = 266. On the estimate page layOutEstimate() takes over
    // instead.
    if (CurrentPage() == IDC_PAGE_POSITIONS)
        positionList_->setGeometry(c.left() + 5, bottom + 10, c.width() - 10, c.bottom() + 1 - notes - 10 - (bottom + 10));
    browser_->setGeometry(c.left() + 5, bottom + 10, c.width() - 10, c.bottom() + 1 - 5 - (bottom + 10));
    if (CurrentPage() == IDC_PAGE_ESTIMATE && positions_)
        layOutEstimate();
    busy_->setGeometry(c.left() + 5, bottom + 10, c.width() - 10, 30);
}

void DlgMoneyQuery::resizeEvent(QResizeEvent* event)
{
    LayoutAndTotals();
    QDialog::resizeEvent(event);
}

void DlgMoneyQuery::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    OnMove();
}

void DlgMoneyQuery::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // closeEvent() ended the position registrations, so showing the window again has to run the
    // refresh of the page that was left open.
    ShowPageControls(CurrentPage());
}

// Which of the page's list and browser take input, and the page's own refresh.
void DlgMoneyQuery::ShowPageControls(int page)
{
    switch (page) {
    case IDC_PAGE_ACCOUNT:
        reportList_->setEnabled(false);
        browser_->setEnabled(true);
        break;
    case IDC_PAGE_ESTIMATE:
        RefreshEstimatePage();
        break;
    case IDC_PAGE_REPORTS:
        browser_->setEnabled(false);
        reportList_->setEnabled(true);
        break;
    case IDC_PAGE_POSITIONS:
        browser_->setEnabled(false);
        OnPositionPage();
        break;
    default: break;
    }
}

// Closing hides the window: the column order is kept when the user changed it on the reports
// page, the pop-ups go and the placement is stored.
void DlgMoneyQuery::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the dialog itself. The window is only hidden, stays
    // registered with the control and still handles bus events.
    event->ignore();
    if (columnDragged_ && CurrentPage() == IDC_PAGE_REPORTS) {
        // The order is stored before the broadcast because the receivers work from it: this class
        // answers BUS_ORD_DLGCLOSED by setting up its report columns again.
        CaptureColumnOrder();
        control_.BroadcastBus(BUS_ORD_DLGCLOSED, 0, 0);
    }
    hide();
    symList_->hide();
    bidAsk_->hide();
    // The positions' quote registrations end with the window's pages.
    closePositionRegistrations();
    SaveDlgPlacement(this, standard_ ? u"MoneyQuery1" : u"MoneyQuery2");
}

void DlgMoneyQuery::setCaText()
{
    const std::int32_t* expiry = control_.kernel().CertExpiry;
    // The first value is the date and the second the time. If either is zero the label keeps its
    // text; a disconnect clears it in OnBusEvent().
    if (expiry[0] == 0 || expiry[1] == 0)
        return;
    caLabel_->setText(QStringLiteral("%1：%2 %3")
                          .arg(Main(kCaExpiry),
                               QString::fromStdU16String(FormatDate8(static_cast<std::uint32_t>(expiry[0]))),
                               QString::fromStdU16String(FormatHHMMSS(static_cast<std::uint32_t>(expiry[1])))));
}

// The box always has just an OK button; the second argument adds flags such as the warning icon.
void DlgMoneyQuery::message(int textNo, unsigned buttons)
{
    platform::messageBox(this, Main(textNo).toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK | buttons);
}

// Here the argument is the full set of buttons and flags, with nothing added, and the result tells
// which button the user pressed.
int DlgMoneyQuery::ask(int textNo, unsigned buttons)
{
    return platform::messageBox(this, Main(textNo).toStdU16String(),
                                COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption), buttons);
}

// The single entry for what bars, pop-ups, timers and the control send to this window. The senders
// know only a window handle, so wParam and lParam carry the rest, and the answer is 0 for handled
// and unknown messages alike.
platform::LRESULT DlgMoneyQuery::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case WM_BAR_SYMTREE: OnBarSymTree(); return 0;
    case WM_BAR_DETAIL: OnBarDetail(); return 0;
    case WM_BAR_SEND: OnSendOrder(); return 0;
    case WM_BAR_KINDCHANGE: OnBarKindChange(); return 0;
    case WM_BAR_ENDFIND: OnBarEndFind(); return 0;
    case WM_BAR_STOCKMODE: OnBarStockMode(); return 0;
    case WM_BAR_STOCKMODE2: OnBarQuantityCheck(); return 0;
    case WM_BAR_SYMTEXT: OnSymbolListRequest(); return 0;
    case WM_SYM_PICKED: OnSymbolPicked(); return 0;
    case WM_PRICE_PICKED: OnPricePicked(); return 0;
    case WM_BIDASK_SHOWN: OnBidAskShown(); return 0;
    // lParam is the address of the edit field itself, so the sender must pass a QLineEdit that is
    // alive during the call.
    case WM_BAR_PRICEEDIT: OnPriceEdited(reinterpret_cast<QLineEdit*>(lParam)); return 0;
    case WM_BAR_PRICEFOCUS: return 0;
    case WM_ORDER_PRESETCHANGED: OnLotRanges(); return 0;
    case platform::WM_TIMER:
        if (wParam == 0)
            OnTimer();
        return 0;
    case WM_COMMAND:
        switch (wParam) {
        case COrdaxisApp::kCmdEnter: OnKeyEnter(); break;
        case COrdaxisApp::kCmdRight: OnKeyRight(); break;
        case COrdaxisApp::kCmdLeft: OnKeyLeft(); break;
        case COrdaxisApp::kCmdDown: OnKeyDown(); break;
        default: break;
        }
        return 0;
    case platform::WM_BUSEVENT:
        if (lParam)
            OnBusEvent(*reinterpret_cast<const platform::BusEvent*>(lParam));
        return 0;
    default: return 0;
    }
}

// The list shows again once the reports stop pouring in (at most one since the last tick).
void DlgMoneyQuery::OnTimer()
{
    const int count = control_.kernel().ReportRows.GetCount();
    // If the count goes from 40 to 60 in a second, the reports are still arriving and the busy
    // line stays. At 61 on the next tick the difference is 1 and the list shows. A count that fell
    // gives a negative difference and also passes as settled.
    if (count - lastReportCount_ <= 1) {
        busy_->hide();
        if (CurrentPage() == IDC_PAGE_REPORTS)
            reportList_->show();
    }
    // Stored on each tick, settled or not, so the next comparison covers one interval only.
    lastReportCount_ = count;
}

void DlgMoneyQuery::OnBusEvent(const platform::BusEvent& record)
{
    switch (record.Type) {
    case BUS_ORD_CONNECT: {
        const auto* connectRecord = platform::busRecord<ConnectRecord>(record);
        if (!connectRecord)
            return;
        const auto& connect = *connectRecord;
        // A code of -1 empties the window as after a logout, and 0 marks the login. Other codes
        // change nothing.
        if (connect.code == -1) {
            COrdaxisApp::instance().loggedIn = false;
            // Selectors and accountCopies_ must be cleared together, since the items hold indexes
            // into the copies. UpdateBarAvailability() comes after them, finds no selection and
            // marks the bars not ready.
            accounts_->clear();
            markets_->clear();
            reportList_->DeleteAllItems();
            rowsFromBottom_.clear();
            placeOf_.clear();
            caLabel_->clear();
            accountCopies_.clear();
            symList_->hide();
            bidAsk_->hide();
            UpdateBarAvailability();
        } else if (connect.code == 0) {
            // Only the flag is set at this point; the accounts follow with BUS_ORD_REFRESH, and
            // ReloadAccounts() does nothing unless the flag is set.
            COrdaxisApp::instance().loggedIn = true;
        }
        return;
    }
    case BUS_ORD_REPORT: {
        // A new report is added as a row only while the reports page is open. The other pages can
        // let it pass, because OnReportPage() reloads the reports on return.
        const int page = CurrentPage();
        if (page == IDC_PAGE_ACCOUNT) {
            reportList_->setEnabled(false);
            browser_->setEnabled(true);
        } else if (page == IDC_PAGE_REPORTS) {
            browser_->setEnabled(false);
            reportList_->setEnabled(true);
            const auto* report = platform::busRecord<tagORDERREPORT>(record);
            if (report && report->lType != 'S') {
                AddReportRow(*report);
                fitColumn(columnOfType(reportcell::kSymbol));   // the commodity column follows its texts
                widenColumnsToTexts();
            }
        } else if (page == IDC_PAGE_POSITIONS) {
            browser_->setEnabled(false);
            reportList_->setEnabled(true);
        }
        return;
    }
    case BUS_ORD_REFRESH:
        // The accounts come first because they settle the market that the reports page then works
        // with. The window turns to the reports page whichever page was open.
        ReloadAccounts();
        OnReportPage();
        return;
    case BUS_ORD_CERTEXPIRY:
        setCaText();
        return;
    case platform::BUS_QUOTENOTICE:
        OnQuoteNotice(record);
        return;
    case platform::BUS_QUOTE:
        OnLivePrice(record);
        return;
    case BUS_ORD_RISKLIST1:
    case BUS_ORD_RISKLIST2:
        OnPositionsRefreshed(record.Type);
        return;
    case BUS_ORD_ACTIVE:
        if (const auto* active = platform::busRecord<ActiveEventRecord>(record); active && active->Type == 520)
            OnUnitNotice(*active);
        return;
    case BUS_ORD_DLGCLOSED:
        // A new column order is taken over at once only on the reports page; from another page it
        // is picked up when OnReportPage() next runs.
        if (CurrentPage() == IDC_PAGE_REPORTS)
            OnReportPage();
        return;
    default: return;
    }
}

// The trading unit of the stock bar's symbol, from the order library's risk notice.
void DlgMoneyQuery::OnUnitNotice(const ActiveEventRecord& record)
{
    // The text is kept, not just shown, so that applyUnitNotice() can match it against the symbol
    // in the bar at the time it runs.
    unitNotice_ = record.Msg.view();
    applyUnitNotice();
}

void DlgMoneyQuery::applyUnitNotice()
{
    const _SYMINFO* symbol = symInfoAt(stock_->symbolCombo(), stock_->symbolCombo()->currentIndex());
    if (!symbol || unitNotice_.empty())
        return;
    const std::optional<UnitNotice> notice = ReadUnitNotice(unitNotice_);
    // A notice that cannot be read, or that belongs to another symbol than the one in the bar,
    // leaves the label as it was.
    if (!notice || !NoticeIsFor(*notice, QString::fromStdU16String(symbol->Symbol), symbol->Exch, symbol->sExch))
        return;
    stock_->unitLabel()->setText(
        UnitLabelText(*notice, Main(kTradeUnit), Main(kShares), dataOf(stock_->tradeModeList()) == 'D'));
    stock_->unitLabel()->show();
}

// The ring of the focused field (or of the combo box whose edit has the focus); null when none.
KtTabOrder* DlgMoneyQuery::ringOf(QWidget*& focused)
{
    focused = QApplication::focusWidget();
    if (!focused)
        return nullptr;
    // An editable combo box gives the focus to its inner line edit, while the ring holds the combo
    // box. The parent is therefore tried second, and focused is rewritten to the widget that the
    // ring knows.
    for (QWidget* w : {focused, focused->parentWidget()}) {
        if (!w)
            continue;
        for (KtTabOrder& ring : rings_)
            if (ring.IndexOf(w) >= 0) {
                focused = w;
                return &ring;
            }
    }
    return nullptr;
}

void DlgMoneyQuery::OnKeyEnter()
{
    COrdaxisApp& module = COrdaxisApp::instance();
    // With the symbol list open, Enter first takes the chosen symbol. The method then goes on, so
    // the same key press can also move the focus.
    if (symList_->isVisible()) {
        symList_->hide();
        OnSymbolPicked();
    }
    // Set further down when Enter clicked the button named 230. The next Enter is swallowed here
    // and only clears the flag, so one click is not followed at once by another.
    if (module.keyFlags[0]) {
        module.keyFlags[0] = 0;
        return;
    }
    QWidget* focused = nullptr;
    KtTabOrder* ring = ringOf(focused);
    if (!ring)
        return;
    // The ring is set to the widget that really has the focus, since a mouse click may have moved
    // it; FocusNext() below then starts from the right field.
    ring->FocusWindow(focused);
    // The release of an Enter that took a message box away finds the focus where the box left it,
    // often on the button that raised it: it only ends the message, or the box would come back.
    // A box raised by what this Enter does marks the message for the next one.
    if (module.sendMessageFlag == 1) {
        module.sendMessageFlag = 0;
        return;
    }
    // On a button Enter clicks and the focus stays; on any other field it moves on to the next
    // one.
    if (auto* pressed = qobject_cast<QPushButton*>(focused)) {
        pressed->click();
        if (pressed->objectName() == QLatin1String("230"))
            module.keyFlags[0] = 1;
    } else {
        ring->FocusNext();
    }
}

void DlgMoneyQuery::OnKeyRight()
{
    QWidget* focused = nullptr;
    if (KtTabOrder* ring = ringOf(focused)) {
        ring->FocusWindow(focused);
        ring->FocusNext();
    }
}

void DlgMoneyQuery::OnKeyLeft()
{
    QWidget* focused = nullptr;
    if (KtTabOrder* ring = ringOf(focused)) {
        ring->FocusWindow(focused);
        ring->FocusPrev();
    }
}

void DlgMoneyQuery::OnKeyDown()
{
    if (symList_->isVisible()) {
        symList_->activateWindow();
        return;
    }
    QLineEdit* price = marketCode_ == 'T'   ? futures_->priceEdit()
                       : marketCode_ == 'F' ? options_->priceEdit()
                                            : stock_->priceEdit();
    // The down key opens the price pop-up only from the price field of the current market's bar;
    // in other fields this method does nothing.
    if (QApplication::focusWidget() != price)
        return;
    if ((marketCode_ == 'S' || marketCode_ == 'E') && !stock_->detailButton()->isEnabled())
        return;
    // OnBidAskShown() also answers WM_BIDASK_SHOWN; here its result is used. It runs before
    // m_hInfo is read, and the pop-up is placed only if both tests pass.
    if (OnBidAskShown() && bidAsk_->m_hInfo != 0)
        placeBidAsk();
}

} // namespace ordaxis
