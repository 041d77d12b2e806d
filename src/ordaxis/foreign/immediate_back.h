#pragma once
// CImmediateBack: the immediate reports and positions of one foreign futures account, in a
// window its owner (the foreign ticket) makes hidden and shows on one of its two tabs. The
// reports tab lists the control's foreign order reports of the account, newest on top, with
// three state filters and a search by column; the positions tab lists the account's foreign
// positions with their live price, differences and floating profit. A click on a report's
// first cell changes the order, on its status cell shows the order's history.
//
// The window keeps to the control's GUI thread: the control's codes, the host's quotes and the
// search edit's Enter reach it as messages of its message window.

#include "ordaxis/core/price_text.h"
#include "ordaxis/core/trading_records.h"

#include "quonda/drivers/aux_drivers.h"

#include "basic/langtext.h"

#include "platform/gdi.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabBar;

namespace basic {
class DrawEditEnter;
class KtListCtrl;
}

namespace ordaxis {

class COrdaxisCtrl;
class DialogWindow;

// The window that owns a reports window and keeps a position display of its own, told when the
// control's futures positions were updated.
class ImmediateBackOwner {
public:
    virtual ~ImmediateBackOwner() = default;
    virtual void ShowPosition(const std::string& symbol, std::uint16_t mExch) = 0;
    virtual std::string currentSymbol() const = 0;
    virtual std::uint16_t currentExch() const = 0;
};

class CImmediateBack : public QDialog {
public:
    enum : int { IDD = 427, IDD_LARGE = 338 };
    enum Control : int {
        IDC_TABS = 421, IDC_LIST = 422, IDC_FILLED = 423, IDC_PENDING = 210, IDC_ERROR = 211,
        IDC_SEARCH_LABEL = 424, IDC_SEARCH_COLUMN = 425, IDC_EQUALS = 426, IDC_SEARCH = 427
    };
    static constexpr platform::UINT WM_REFRESH_REPORTS = platform::WM_USER + 294;
    static constexpr platform::UINT WM_SEARCH = platform::WM_USER + 297;   // the search edit's Enter
    static constexpr int kReportColumns = 14, kPositionColumns = 18;
    // The texts the window's code refers to.
    enum Text : int { kBadQuery = 10, kReportsTab = 11, kPositionsTab = 12, kLogin = 13, kChangeButton = 15,
                      kReportTitles = 15, kPositionTitles = 29, kBuy = 47, kSell = 48, kBlockPrice = 49,
                      kLimitUp = 50, kLimitDown = 51, kMarket = 52, kCombinations = 53 };
    static constexpr platform::COLORREF kUp = platform::rgb(255, 0, 0), kDown = platform::rgb(0, 153, 0),
                                        kCurrencyFill = platform::rgb(255, 255, 170);
    static constexpr int kSearchedColumns[10] = {1, 2, 3, 4, 5, 9, 10, 11, 12, 13};
    static constexpr int kClosingWidth = 10;   // the empty column after the last one

    // What a position row shows; an empty optional leaves the cell as it is.
    struct PositionCells {
        std::array<std::optional<QString>, kPositionColumns> text;
        std::array<std::optional<platform::COLORREF>, kPositionColumns> colour;
        bool currencyFill = false;
    };
    // The cells a price rewrites: 11 (the given price text, when not empty), the differences
    // 14 and 15 (each while its cost is not 0) and the floating profit 16, with `decimals`
    // decimals and the commodity's multiplier `bet`.
    static void QuoteCells(const tagSETOPENINTERESTEVENTOPTION& position, int decimals, double bet, double price,
                           PositionCells& cells, const QString& priceCell);

    // normalTemplate: 427 (10-point font), else 338 (16-point). Made hidden.
    CImmediateBack(COrdaxisCtrl& control, bool normalTemplate, QWidget* parent);
    ~CImmediateBack() override;

    // The owner's account (copied: the owner may refill its accounts while the window stays,
    // as it does after a new login) and, for the foreign window, the owner.
    void setAccount(const tagSETACCOUNTEVENT* account)
    {
        account_ = account ? std::optional<tagSETACCOUNTEVENT>(*account) : std::nullopt;
    }
    void setOwner(ImmediateBackOwner* owner) { owner_ = owner; }

    // The two pages; each checks the login first.
    void ShowReports();
    void ShowPositions();
    void RefreshReports();
    void FillReportRow(const tagORDERREPORT& report);
    void FillPositionRow(tagSETOPENINTERESTEVENTOPTION& position, bool first);
    void Search();
    void onListCommand(int row, int column);
    void toggleFilter(int control);   // IDC_FILLED, IDC_PENDING or IDC_ERROR
    // Selects a tab; with `load` the tab's page is loaded as a tab change does.
    void selectTab(int tab, bool load = true);

    platform::HWND messageWindow() const;
    bool normalTemplate() const { return normal_; }
    int currentTab() const;
    bool filled() const { return filled_; }
    bool pending() const { return pending_; }
    bool errors() const { return error_; }
    // The record of each list row, top to bottom.
    const std::vector<const void*>& rowRecords() const { return rows_; }
    QString text(int n) const;

    basic::KtListCtrl* list() const { return list_; }
    QCheckBox* filterBox(int control) const;
    QComboBox* searchColumn() const { return searchColumn_; }
    basic::DrawEditEnter* searchEdit() const { return searchEdit_; }
    QTabBar* tabs() const { return tabs_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A commodity as the rows show it, read from the data centre once.
    struct SymbolTexts {
        std::int64_t hInfo = 0;
        QString name, exchange, currency;
        int decimals = 0;
        double bet = 0;
        KtFormatValue price;   // the price record of its prices
    };
    void buildControls();
    bool checkLogin();
    void buildReportColumns();
    void buildPositionColumns();
    // Writes a cell and keeps its column's widest text; sizeColumns fits the columns to them.
    void setCell(int row, int column, const QString& text);
    int textWidth(const QString& text);
    void sizeColumns();
    bool passesFilters(std::int32_t state) const;
    // The commodity of a report the tab shows (the account's, passing the filters), or null.
    const SymbolTexts* shownSymbol(const tagORDERREPORT& r);
    const SymbolTexts* symbolOf(std::uint16_t mExch, std::string_view code);
    void writeReportCells(int row, const tagORDERREPORT& r, const SymbolTexts& symbol, bool secondLeg);
    void writePositionCells(int row, const PositionCells& cells);
    double quotePrice(std::int64_t registration) const;
    QString priceText(const SymbolTexts& symbol, double value);
    void closeRegistrations(bool stock);
    void onQuote(std::int64_t registration);
    void onBus(const platform::BusEvent& record);
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    int rowOf(const void* record) const;
    void clearRows();

    COrdaxisCtrl& control_;
    const bool normal_;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> wnd_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    NumberText numbers_;
    std::optional<tagSETACCOUNTEVENT> account_;
    ImmediateBackOwner* owner_ = nullptr;
    bool filled_ = true, pending_ = true, error_ = true;
    bool skipFirstSize_ = true;
    std::vector<const void*> rows_;   // the record of each row
    bool listHoldsReports_ = false;
    std::vector<int> widest_;   // the widest text of each column since the rows were emptied
    QHash<QString, int> widths_;   // measured texts, by their shape   // the columns are the reports' (else the positions')
    std::unordered_map<std::string, SymbolTexts> symbols_;   // by "<exchange> <code>"

    QTabBar* tabs_ = nullptr;
    basic::KtListCtrl* list_ = nullptr;
    QCheckBox* filters_[3] = {};   // 423, 210, 211
    QLabel* searchLabel_ = nullptr;
    QComboBox* searchColumn_ = nullptr;
    QLabel* equals_ = nullptr;
    basic::DrawEditEnter* searchEdit_ = nullptr;
};

} // namespace ordaxis
