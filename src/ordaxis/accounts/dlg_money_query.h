#pragma once
// DlgMoneyQuery: the order-and-account window. On top the account and market choice and the
// certificate's expiry; below them the input bar of the chosen market (stock, futures or
// options) and the one-click price buttons; then the page buttons and the lower area: the
// immediate reports of the chosen account (filters, mass cancels, the change and detail
// dialogs of a row) or the broker's account web page. It sends through the trading control,
// follows the control's bus (login, reports, account refresh, certificate expiry), is driven
// from the keyboard by the control's Enter and arrow commands, and takes the prices a user
// clicks in the quote views.
//
// One window per COM order object; closing only hides it. Its layout (standard or large print)
// is fixed when it is made.

#include "basic/controls/kt_listctrl.h"
#include "basic/langtext.h"
#include "ordaxis/core/account_windows.h"
#include "ordaxis/core/order_panels.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/order_ticket.h"
#include "ordaxis/core/tab_order.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/account_host.h"
#include "ordaxis/order-entry/sym_info.h"
#include "ordaxis/order-report/position_list_page.h"
#include "ordaxis/windows/quota_dlg.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace basic {
class CExplorer1;
}

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class CQuotaDlg;
class Dlg_SymBidAsk;
class Dlg_SymInfo;
class DlgSOStock;
class DlgSimpleChioce;
class DlgSimpleOpition;
class InputBar;
class PriceButton;
class SummaryStrip;

class DlgMoneyQuery : public QDialog, public MoneyQueryWindow, public AccountHost, public OrderSentListener {
public:
    enum : int {
        IDD = 206, IDD_LARGE = 304,
        IDC_GROUP = 350, IDC_ACCOUNT = 203, IDC_MARKET = 218, IDC_SETTING = 220, IDC_MULTI_ACCOUNT = 400,
        IDC_CA = 401, IDC_LIMIT_UP = 337, IDC_LIMIT_DOWN = 339, IDC_STOCK_MARKET = 396, IDC_MARKET_PRICE = 395,
        IDC_RANGE = 1069, IDC_PAGE_REPORTS = 264, IDC_PAGE_POSITIONS = 312, IDC_PAGE_ACCOUNT = 239,
        IDC_PAGE_ESTIMATE = 240, IDC_PAGE_QUOTA = 241, IDC_CANCEL_BUYS = 381, IDC_CANCEL_SELLS = 382,
        IDC_CANCEL_ALL = 245, IDC_CANCEL_CHECKED = 246, IDC_ORDER_CLASS = 550, IDC_FILLED = 385,
        IDC_UNFILLED = 210, IDC_ORDERS = 542, IDC_ERRORS = 212, IDC_REPORT_LIST = 1368, IDC_POSITION_LIST = 1369,
        IDC_BROWSER = 282, IDC_BUSY = 598, IDC_NOTES = 539
    };
    // Sent to the control's window with the market code.
    static constexpr platform::UINT WM_ORD_ACCQUERY = platform::WM_USER + 263;
    // The clicked price that asks for a market order on the stock bar.
    static constexpr double kMarketPrice = 2.2250738585072014e-308;
    static constexpr platform::COLORREF kBuyRow = 0xF2EDFD;    // RGB(253,237,242)
    static constexpr platform::COLORREF kOtherRow = 0xFFF4EB;  // RGB(235,244,255)

    // standard: the standard layout (the control's order-panel flag set), else large print.
    DlgMoneyQuery(COrdaxisCtrl& control, bool standard, QWidget* parent = nullptr);
    ~DlgMoneyQuery() override;

    platform::HWND messageWindow() const;
    bool standardLayout() const { return standard_; }

    // MoneyQueryWindow.
    bool ReloadsOnMarketState() const override { return CurrentPage() == IDC_PAGE_REPORTS; }
    void ReloadReports() override;
    int PointValueOrder(std::int64_t hInfo, std::int32_t type, double price) override;
    void OnSendOrder() override;
    // AccountHost.
    const tagSETACCOUNTEVENT* selectedAccount() const override;
    // OrderSentListener: the bar is reset while the window is visible.
    void OnOrderSent(std::int32_t result, std::string_view info, bool direct) override;

    // The selectors and pages.
    void ReloadAccounts();
    void OnAccountChange();
    void OnMarketChange();
    void OnReportPage();
    void OnAccountPage();
    // The positions of the chosen account (securities or futures and options by its kind and
    // the market) and the profit estimate of its securities positions (positions_pages.cpp).
    void OnPositionPage();
    void OnEstimatePage();
    // The estimate page again (for the securities market; the report page for the others).
    void RefreshEstimatePage();
    // The current page's list and browser enabled as the page needs, and its refresh.
    void ShowPageControls(int page);
    // A click on a button cell of a position row (of this window's list or the order report
    // window's; a row points at its position record) loads its closing order into a bar.
    void StockPositionToOrder(basic::KtListCtrl& list, int column, int row);
    void FuturesPositionToOrder(basic::KtListCtrl& list, int column, int row);
    // The window as the order report window hands it a clicked position.
    MoneyQueryPositionForm& positionForm() { return positionForm_; }
    // The estimate's workbook: the save dialog, then the workbook (false without an account).
    void OnExport();
    bool ExportEstimate(const QString& path);
    // The quota page in its own window, by the program's edition.
    void OnQuotaPage();
    CQuotaDlg* quotaWindow() const { return quota_; }
    // The quota page's address of an edition: https on port 443 of the host the settings name
    // (Order\Link QuotaHost, QuotaDemoHost); empty for another edition or no host.
    static QString QuotaPageAddress(const std::u16string& edition);
    int CurrentPage() const;
    char marketCode() const { return marketCode_; }

    // The report page.
    void AddReportRow(const tagORDERREPORT& report);
    void MassCancel(char side);
    void OnCancelChecked();
    // A right click on the report list: the column editor over the report page.
    void OnColumnEditor();
    // The report each row shows, top to bottom.
    const tagORDERREPORT* rowReport(int row) const;
    int columnOfType(int type) const { return type >= 0 && type < 18 ? columnOfType_[type] : -1; }

    // The bars' services.
    void ClearAfterOrder();
    void SendStockPriceButton(int button);
    void SendOneClickOrder(int button);
    std::int32_t GetSessionState();
    void OnPriceEdited(QLineEdit* edit);

    // Keyboard commands (Enter, Right, Left, Down released).
    void OnKeyEnter();
    void OnKeyRight();
    void OnKeyLeft();
    void OnKeyDown();

    // The account web page's address for the selected account and market (empty when none).
    QString accountPageAddress() const;

    // Controls, for the program and its tests.
    QComboBox* accountList() const { return accounts_; }
    QComboBox* marketList() const { return markets_; }
    QComboBox* orderClassList() const { return orderClass_; }
    QLabel* caLabel() const { return caLabel_; }
    QPushButton* button(int id) const;
    // Tall enough for the estimate page to show its list's header, two rows and the totals under
    // it, and wide enough for the row of page buttons and the bars' fields; a host that lays the
    // window out with others gives it at least this size.
    QSize minimumSizeHint() const override;
    QCheckBox* filterBox(int id) const;
    DlgSOStock* stockBar() const { return stock_; }
    DlgSimpleOpition* futuresBar() const { return futures_; }
    DlgSimpleChioce* optionsBar() const { return options_; }
    Dlg_SymInfo* symbolList() const { return symList_; }
    Dlg_SymBidAsk* bidAsk() const { return bidAsk_; }
    basic::KtListCtrl& reportList() const { return *reportList_; }
    basic::KtListCtrl& positionList() const { return *positionList_; }
    PositionListPage& positions() const { return *positions_; }
    // A static of the estimate's summary row (or the export button) by id.
    QWidget* summaryControl(int id) const;
    basic::CExplorer1* browser() const { return browser_; }
    QLabel* busyLabel() const { return busy_; }

private:
    class PositionForm : public MoneyQueryPositionForm {
    public:
        explicit PositionForm(DlgMoneyQuery& window) : window_(window) {}
        bool visible() const override { return window_.isVisible(); }
        void show() override { window_.show(); }
        void SelectMarket(char market) override;
        void FillFromPosition(basic::KtListCtrl& positions, int column, int row, bool futures) override;
        void RunInputBarCommand(char market, int command) override;

    private:
        DlgMoneyQuery& window_;
    };

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnInitDialog();
    void buildControls();
    void fillAccounts();
    void AddAccountItem(const tagSETACCOUNTEVENT& account, int labelText);
    void AddMarketItem(char code, int labelText);
    void UpdateBarAvailability();
    void showBar(char market);
    void makeRoomUnderBars();
    void showStockButtons(bool shown);
    void showFuturesButtons(bool shown);
    void showEstimateControls(bool shown);
    void selectMarket(char code);
    void selectFirstAccountOf(char kind);
    void selectAccountOf(std::string_view branch, std::string_view account, char kind);
    void applyFirstAccount(bool refillModes);
    void setCaText();
    void enableReportControls(bool enable);
    void LayoutAndTotals();
    void OnBusEvent(const platform::BusEvent& record);
    void OnUnitNotice(const ActiveEventRecord& record);
    void applyUnitNotice();
    void OnQuoteNotice(const platform::BusEvent& record);
    void OnLivePrice(const platform::BusEvent& record);
    void OnPositionsRefreshed(std::int32_t code);
    void buildSummaryRow();
    void showSummary(bool shown);
    void layOutEstimate();
    void choosePositionsAccount();
    void onPositionCell(int row, int column);
    int positionTextWidth(const QString& text);
    // Leaving the position and estimate pages: the registrations of the positions are closed.
    void closePositionRegistrations();
    void OnTimer();
    void message(int textNo, unsigned buttons = 0);
    int ask(int textNo, unsigned buttons);
    void withVariant(const std::function<void()>& send);
    std::optional<OrderTicket> ticketFor(const _SYMINFO& symbol);
    void send(const OrderTicket& ticket);
    // Leaving the reports page: the timer stops; false (and the login message) without a login.
    bool leaveReportsPage();

    // Report page (money_query_reports.cpp).
    void SetupReportColumns();
    void AutoSizeColumns();
    void fitColumn(int column);
    void widenColumnsToTexts();
    int textWidth(const QString& text);
    int columnTextWidth(std::size_t column, const QString& text);
    void CaptureColumnOrder();
    // What a report must match to be listed, read from the selectors and boxes once a reload.
    struct ReportFilter {
        char orderClass = 'A';
        char market = 0;
        const tagSETACCOUNTEVENT* account = nullptr;
        bool filled = false, unfilled = false, errors = false, orders = false;
    };
    ReportFilter currentFilter() const;
    bool passesFilters(const tagORDERREPORT& report, const ReportFilter& filter);
    void writeReportRow(int row, const tagORDERREPORT& report, bool secondLeg);
    struct Commodity {
        QString name;
        int decimals = 0;
    };
    const Commodity& commodityOf(const tagORDERREPORT& report, std::string_view symbol);
    void onReportCell(int row, int column);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onBulkCancel(int button);
    void onFilterChanged();

    // Bars (money_query_bars.cpp, money_query_send.cpp).
    std::int64_t barSymbolHandle(const _SYMINFO*& symbol);
    const _SYMINFO* stockSymbol() const;
    const _SYMINFO* futuresSymbol() const;
    const _SYMINFO* optionsSymbol() const;
    bool ReadSymbolInfo(_SYMINFO& out, std::int64_t hInfo);
    void LoadSymbolIntoBar(const _SYMINFO& pick, char market);
    void ConfigureStockKinds(const _SYMINFO& pick, char mode, char kind);
    void FillStockOrderKinds(int mode);
    void FillTradeModes(bool withBlock, bool withOdd);
    void OnBarSymTree();
    void OnBarDetail();
    void OnBarEndFind();
    void OnBarKindChange();
    void OnBarStockMode();
    void OnBarQuantityCheck();
    void OnPositionFocus();
    void OnLotRanges();
    void OnSymbolListRequest();
    void OnSymbolPicked();
    void OnPricePicked();
    bool OnBidAskShown();
    void placeBidAsk();
    // The active bar's price field, and the symbol field the symbol list hangs under (none for
    // the options bar, which picks from its own lists).
    QLineEdit* priceField() const;
    QWidget* symbolField() const;
    // The window moved: the visible pop-ups are placed again under their fields.
    void OnMove();
    void setLotLabel(int textNo, std::int32_t minimum, std::int32_t maximum);
    void removeStockSymbol();
    _SYMINFO& keepSymbol(_SYMINFO record);
    KtTabOrder* ringOf(QWidget*& focused);
    void UpdateSymbolTip(QComboBox* combo);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

    COrdaxisCtrl& control_;
    bool standard_ = true;
    platform::MsgWnd* wnd_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    char marketCode_ = 0;
    std::vector<tagSETACCOUNTEVENT> accountCopies_;
    std::deque<_SYMINFO> symbols_;
    QComboBox* accounts_ = nullptr;
    QComboBox* markets_ = nullptr;
    QComboBox* orderClass_ = nullptr;
    QLabel* caLabel_ = nullptr;
    QLabel* busy_ = nullptr;
    QLabel* notes_ = nullptr;
    QButtonGroup* pages_ = nullptr;
    std::unordered_map<int, QPushButton*> buttons_;
    std::unordered_map<int, QCheckBox*> filters_;
    DlgSOStock* stock_ = nullptr;
    DlgSimpleOpition* futures_ = nullptr;
    DlgSimpleChioce* options_ = nullptr;
    Dlg_SymInfo* symList_ = nullptr;
    Dlg_SymBidAsk* bidAsk_ = nullptr;
    basic::KtListCtrl* reportList_ = nullptr;
    basic::KtListCtrl* positionList_ = nullptr;
    basic::CExplorer1* browser_ = nullptr;
    std::unique_ptr<PositionListPage> positions_;
    std::unordered_map<int, QWidget*> summary_;
    SummaryStrip* summaryStrip_ = nullptr;   // holds the summary_ controls under the position list
    QPointer<CQuotaDlg> quota_;
    std::int64_t lastQuote_ = 0;
    KtTabOrder rings_[3];   // stock, futures, options
    KtLangText reportTexts_, columnTitles_;

    // Rows of the report list from the bottom up, so that a row inserted at the top moves no
    // other row's entry; the index finds a report's first row without a walk.
    std::vector<const tagORDERREPORT*> rowsFromBottom_;
    std::unordered_map<const tagORDERREPORT*, int> placeOf_;
    std::vector<int> typeOfColumn_;
    int columnOfType_[18];
    std::unordered_map<std::string, Commodity> commodities_;
    std::string commodityKey_;   // the look-up key, kept to reuse its storage
    // The order library's last risk notice: a kept one comes back during the query, before the
    // clicked commodity is in the stock bar, and is read again once it is.
    std::string unitNotice_;
    std::vector<int> widest_;   // the widest text of each column since the last reload
    std::unordered_map<QString, int> widths_;
    QString widthKey_;           // the look-up key, kept to reuse its storage
    std::vector<std::pair<QString, int>> lastMeasured_;   // each column's last text and its width
    bool columnDragged_ = false;
    int lastReportCount_ = 0;

    std::int32_t oddLotMaximum_ = 999;
    bool priceGuard_ = false;
    // The estimate's totals follow the quotes once a frame, however many quotes come meanwhile.
    QTimer totalsTimer_;
    QPointer<QLineEdit> checkingPrice_;
    PositionForm positionForm_{*this};
};

} // namespace ordaxis
