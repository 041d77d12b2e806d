#pragma once
// COrderReportDlg: the order report window. A child of the window its host names, it shows for
// one trading account at a time the immediate reports of the trading control (the report list
// with its filters and mass cancels), follows logins, account refreshes and order reports
// through the control's bus, and zooms and changes skin with the host's bus records. Its
// background, zoom level and skin are kept under Order\NineDlgConfig.

#include "basic/controls/kt_listctrl.h"
#include "basic/langtext.h"
#include "ordaxis/core/order_panels.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-report/position_cells.h"
#include "ordaxis/order-report/position_header.h"
#include "ordaxis/order-report/position_list_page.h"
#include "ordaxis/windows/accounting_dlg.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/dc.h"
#include "platform/xls_writer.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace basic {
class WnButton;
}

namespace platform {
class TimerClock;
}

namespace ordaxis {

class COrdaxisCtrl;
class DialogWindow;
class SummaryStrip;

class COrderReportDlg : public QWidget {
public:
    // Control ids.
    enum : int {
        IDC_ACCOUNT = 203,
        IDC_MARKET = 645,
        IDC_PAGE_REPORTS = 243,
        IDC_PAGE_POSITIONS = 244,
        IDC_PAGE_ACCOUNT = 226,
        IDC_PAGE_PROFIT = 240,
        IDC_CANCEL_BUY = 264,
        IDC_CANCEL_ALL = 239,
        IDC_CANCEL_SELL = 2002,
        IDC_CANCEL_CHECKED = 245,
        IDC_FILLED = 385,
        IDC_UNFILLED = 210,
        IDC_ORDERS = 542,
        IDC_ERRORS = 212,
        IDC_ORDER_KIND = 550,
        IDC_REPORT_LIST = 522,
        IDC_POSITION_LIST = 1369,
        IDC_LOADING = 598,
        IDC_LOGIN_NOTICE = 541,
        IDC_NOTES = 539,
        IDC_STOCK_ACCOUNTS = 1012,
        IDC_FUTURES_ACCOUNTS = 1013,
        IDC_EXPORT = 565,
        // The totals under the profit page.
        IDC_TOTAL_BLANK = 564,
        IDC_TOTAL_ODD_TEXT = 566,
        IDC_TOTAL_ODD = 562,
        IDC_TOTAL_STOCK_TEXT = 567,
        IDC_TOTAL_STOCK = 576,
        IDC_TOTAL_MARGIN_TEXT = 568,
        IDC_TOTAL_MARGIN = 569,
        IDC_TOTAL_SHORT_TEXT = 570,
        IDC_TOTAL_SHORT = 571,
        IDC_GRAND_TOTAL_TEXT = 572,
        IDC_GRAND_TOTAL = 573,
        IDC_TOTAL_END = 574,
        IDC_LABEL = -1,
    };
    static constexpr platform::UINT_PTR kLoadingTimer = 0;
    static constexpr platform::COLORREF kBuyFill = 0xF2EEFD;
    static constexpr platform::COLORREF kSellFill = 0xFFF4EB;

    // One account of the account combo: a copy of the control's record.
    struct AccountEntry {
        std::string branchNo, account, name, id;
        char kind = ' ';
        std::int32_t idCmt = 0, typeOrder = 0;
    };

    // The window and its initialisation; a null parent makes it a window of its own.
    COrderReportDlg(COrdaxisCtrl& control, QWidget* parent, platform::TimerClock* clock = nullptr);
    // Saves the background, zoom and skin (and the column order when it changed), then leaves
    // the control's bus.
    ~COrderReportDlg() override;

    // The handle the host embeds: the window's message window.
    platform::HWND handle() const;
    // A control by its id (null for an unknown id).
    QWidget* control(int id) const;
    basic::KtListCtrl& reportList() const { return *reportList_; }
    QComboBox& accountCombo() const { return *accountCombo_; }
    QComboBox& marketCombo() const { return *marketCombo_; }
    QComboBox& orderKindCombo() const { return *orderKindCombo_; }
    basic::WnButton& filterBox(int id) const;
    const std::vector<AccountEntry>& accounts() const { return accounts_; }
    // The records of the list's rows, top to bottom.
    const tagORDERREPORT* rowReport(int row) const;

    // The pages and the combos.
    void ShowReportsPage();
    void OnAccountSelect();
    void OnMarketSelect();
    int CurrentPage() const;
    // Fills the account and market combos from the control's accounts, selects item 0 of both
    // and runs the account change.
    void FillAccounts();
    // The securities-accounts (1012, kind 'T') and futures-accounts (1013, kind 'F') commands:
    // the account combo gets the accounts of that kind only.
    void ShowAccountsOfKind(char kind);

    // The report list.
    void BuildReportColumns();
    void ReloadReports();
    void AddReportRow(const tagORDERREPORT& report);
    bool IsReportShown(const tagORDERREPORT& report);
    void RestoreColumnOrder();
    void SaveColumnOrder();
    // The right click on the list: the column editor, then the column order counts as changed.
    void OnColumnEditor();
    bool columnOrderChanged() const { return columnOrderChanged_; }
    // The column type shown in a list column (-1 for the closing column).
    int columnType(int listColumn) const;
    // The list column of a column type (-1 when it is not shown).
    int listColumnOf(int type) const;

    // The positions and profit pages (position_pages.cpp).
    void ShowPositionsPage();
    void ShowProfitPage();
    basic::KtListCtrl& positionList() const { return *positionList_; }
    positionheader::Layout positionLayout() const { return positions_->layout(); }
    // The record of a position list row (a stock or a futures position record, by the layout).
    void* positionRecord(int row) const;
    // The profit page's totals of columns 3, 7, 10 and 13 and their sum, as last laid out.
    double profitTotal(int which) const { return positions_->total(which); }
    // A quote of a registration: the rows of its position record are rewritten.
    void OnPositionQuote(std::int64_t registration);
    // The page layout: the lists, the totals cells and the notes.
    void LayOutPages();

    // The position list's button cells (position_commands.cpp): the position goes to an order
    // panel of the grid order window, or to the order and account window without one.
    void OnPositionCommand(int row, int column);
    void FillStockPanel(GridOrderPanels& grid, int column, int row);
    void FillFuturesPanel(GridOrderPanels& grid, int column, int row);
    // The commodity of a symbol handle; false for a handle of 0.
    bool ReadCommodity(std::int64_t hInfo, PanelCommodity& commodity);
    void PutCommodityInPanel(GridOrderPanels& grid, PanelKind panel, const PanelCommodity& commodity);

    // The export of the profit page (report_export.cpp): the save dialog, then the workbook
    // written through a temporary file beside the chosen one.
    void OnExport();
    // Fills the workbook; false (nothing to save) without a chosen account.
    bool WriteWorkbook(platform::xls::Workbook& book);

    // The account page (report_account.cpp).
    void ShowAccountPage();
    // Navigates the account window to the chosen account's page.
    void NavigateAccountPage();
    // The address of an account's page from one family of Order\Link values ("SEC", "OPT");
    // none when the base address is no http(s) address or the template is unknown.
    std::optional<QString> BuildAccountLink(const char16_t* family, const tagSETACCOUNTEVENT& account);
    CAccounting* accountWindow() const { return accountWindow_; }

    // The mass cancels and the list's button cells.
    void OnCancelAllBuy() { CancelAllOfSide('B', IDC_CANCEL_BUY); }
    void OnCancelAllSell() { CancelAllOfSide('S', IDC_CANCEL_SELL); }
    void OnCancelAll() { CancelAllOfSide(' ', IDC_CANCEL_ALL); }
    void OnCancelChecked();
    void OnListCommand(int row, int column);

    // Zoom and skin.
    void ZoomLayout(int step);
    void ApplySkin(int skin);
    int zoomLevel() const { return zoom_; }
    int skin() const { return skin_; }
    platform::COLORREF background() const { return background_; }
    const QFont& listFont() const { return listFont_; }
    // The timer's clock (tests give a manual one).
    void setClock(platform::TimerClock* clock);

    // The room the controls that keep their place take (the page buttons, the mass cancels, the
    // filters, the notices), shown or not, so that the size does not change with the page; the
    // lists and the notes stretch into whatever the window has beyond it (the notes wrap to more
    // lines). A pane smaller than this scrolls the window.
    QSize minimumSizeHint() const override;
    // The height of the notes under the position list when their lines fit in it; they grow
    // taller in a narrow window or zoomed in.
    static constexpr int kNotesHeight = 65;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& record);
    void onHostRecord(const platform::BusEvent& record);
    void createControls();
    void readConfig();
    void writeConfig();
    void addMarket(char kind, int text);
    void selectMarket(char kind);
    void addAccount(const tagSETACCOUNTEVENT& account, int kindText);
    const AccountEntry* selectedAccount() const;
    char selectedMarket() const;
    void setRadioVisible(bool visible);
    void enableReportControls(bool enable);
    void onLoadingTimer();
    void onConnect(std::int32_t code);
    void layOutPage();
    // The loading notice keeps its place over the list where the trader sees it whole; in a pane
    // narrower than the window (scrolled) it moves across to the middle of the list's shown part.
    void placeNotice();
    // Whether a position's commodity can be handed to a panel: the symbol look-up exists and the
    // commodity was found (else the box "not tradable").
    bool commodityTradable(std::int64_t hInfo);
    void makeAccountWindow();
    // Position rows.
    void buildPositionHeader(positionheader::Layout layout);
    void clearPositionRows();
    // Names the chosen account to the position rows.
    void chooseAccountForPositions();
    void fitPositionColumns();
    void showTotals(bool visible);
    void applyTextColours();
    void CancelAllOfSide(char side, int command);
    bool confirm(int text, unsigned buttons);
    // Row writing.
    struct Commodity {
        bool found = false;
        QString name;
        int decimals = 0;
    };
    const Commodity& lookUp(const tagORDERREPORT& report, std::string_view symbol);
    bool passesCombos(const tagORDERREPORT& report) const;
    // Whether the report gets rows, with its commodities looked up.
    bool wanted(const tagORDERREPORT& report, const Commodity*& main, const Commodity*& leg);
    void writeRow(int row, const tagORDERREPORT& report, bool secondLeg, const Commodity& commodity);
    void setCell(int row, int column, const QString& text);
    void clearRows();
    void fitColumns();
    void fitColumn(int column);
    void widenColumnsToTexts();
    void remeasureColumns();
    int measure(const QString& text);
    QString text(int n);
    QString wide(std::string_view narrow);

    COrdaxisCtrl& control_;
    std::unique_ptr<DialogWindow> window_;
    KtLangText texts_, titles_;
    std::map<int, QWidget*> controls_;
    std::vector<AccountEntry> accounts_;
    quonda::SymbolAuxDriver symbolAux_;

    QComboBox* accountCombo_ = nullptr;
    QComboBox* marketCombo_ = nullptr;
    QComboBox* orderKindCombo_ = nullptr;
    basic::KtListCtrl* reportList_ = nullptr;
    basic::KtListCtrl* positionList_ = nullptr;
    SummaryStrip* summary_ = nullptr;   // the totals under the position list
    QLabel* loading_ = nullptr;
    QRect noticeHome_;   // the loading notice's place when the window shows whole
    QLabel* loginNotice_ = nullptr;

    // The rows' records from the bottom row up (rows go in at the top), and for each record
    // its place in that order: the row of a record is rowCount - 1 - place.
    std::vector<const tagORDERREPORT*> rowsFromBottom_;
    std::unordered_map<const tagORDERREPORT*, int> placeOf_;
    // The list column of each column type, -1 when not shown.
    int columnOfType_[18];
    std::vector<int> typeOfColumn_;
    // The widest text written into each column since the columns were built.
    std::vector<int> contentWidth_;
    // Text widths by text with its digits made '0' (digits are equally wide); texts outside
    // ASCII converted once; commodities looked up once per rebuild.
    std::unordered_map<std::u16string, int> widths_;
    std::unordered_map<std::string, QString> wideTexts_;
    std::unordered_map<std::string, Commodity> commodities_;

    std::unique_ptr<PositionListPage> positions_;
    std::int64_t lastQuote_ = 0;
    QPointer<CAccounting> accountWindow_;

    int skin_ = 0;
    platform::COLORREF background_ = 0xFFFFFF;
    int zoom_ = 0;
    bool filters_[4] = {true, true, true, true};   // filled, unfilled, error, orders
    char marketKind_ = 0;
    bool columnOrderChanged_ = false;
    QFont listFont_, noticeFont_;
};

} // namespace ordaxis
