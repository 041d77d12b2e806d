#pragma once
// PositionListPage: the rows of a position list (list 1369 of the order windows) built from the
// trading control's position records for one account: the stock positions, the futures and
// options positions and the profit estimate, their quote registrations, their live prices
// (found by bisection in the control's pointer lists sorted by registration), the profit totals,
// the summary row under the list and the estimate's workbook. The order report window and the
// order-and-account window each keep one over their own list.
//
// It forgets every record pointer (and closes the records' registrations) when the control is
// about to empty the position lists it shows; the window rebuilds on the next position refresh.

#include "basic/controls/kt_listctrl.h"
#include "basic/langtext.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-report/position_cells.h"
#include "ordaxis/order-report/position_header.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/xls_writer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace ordaxis {

class COrdaxisCtrl;
class SummaryStrip;

class PositionListPage : public PositionListsListener {
public:
    // The summary controls under the estimate (the same ids in both windows).
    enum : int {
        IDC_TOTAL_BLANK = 564, IDC_TOTAL_ODD_TEXT = 566, IDC_TOTAL_ODD = 562, IDC_TOTAL_STOCK_TEXT = 567,
        IDC_TOTAL_STOCK = 576, IDC_TOTAL_MARGIN_TEXT = 568, IDC_TOTAL_MARGIN = 569, IDC_TOTAL_SHORT_TEXT = 570,
        IDC_TOTAL_SHORT = 571, IDC_GRAND_TOTAL_TEXT = 572, IDC_GRAND_TOTAL = 573, IDC_TOTAL_END = 574,
        IDC_EXPORT = 565
    };
    static constexpr platform::COLORREF kShadeWhite = 0xFFFFFF, kShadeGrey = 0xF9F9F9;

    // window: whose header texts the list takes.
    PositionListPage(COrdaxisCtrl& control, basic::KtListCtrl& list, positionheader::Window window);
    ~PositionListPage() override;
    PositionListPage(const PositionListPage&) = delete;
    PositionListPage& operator=(const PositionListPage&) = delete;

    // The account whose positions get rows; none: no row is made.
    void SetAccount(std::string_view branch, std::string_view account);
    void ClearAccount() { hasAccount_ = false; }
    bool matches(const CharBuf& branch, const CharBuf& account) const;

    positionheader::Layout layout() const { return layout_; }
    // Rebuilds the list's columns for the layout (headers from the shared header texts).
    void BuildHeader(positionheader::Layout layout);
    // Empties the list's rows and the row map; the next row takes the white shade.
    void ClearRows();
    void RestartShade() { shade_ = true; }
    // The currency cell of a profit row in the home currency (a symbol without currency).
    void SetHomeCurrencyText(QString text) { homeCurrency_ = std::move(text); }
    bool shade() const { return shade_; }

    // One row of a position of the chosen account (nothing for another account, a symbol
    // without registration or handle, or a stock of unit 0): the stock and profit rows go in at
    // the top or are refreshed in place; a futures row keeps its place or is appended (a
    // combination is always appended). allShown false skips combinations and expired contracts.
    void FillStockRow(tagSETOPENINTERESTEVENTSTOCK& record);
    void FillProfitRow(tagSETOPENINTERESTEVENTSTOCK& record);
    void FillFuturesRow(tagSETOPENINTERESTEVENTOPTION& record, bool allShown);
    // Sorts the control's pointer list of the stock (or futures) positions by registration.
    void SortLookUps(bool stock);
    // Closes the registrations the records of these lists hold.
    void CloseRegistrations(bool stock, bool futures);

    // A quote of a registration: the rows of its records in the layout `shown` are rewritten
    // (nothing when the list holds another layout). True when profit rows changed.
    bool OnQuote(std::int64_t registration, positionheader::Layout shown);

    // The record of a row (a stock or a futures record by the layout), null past the rows.
    void* record(int row) const;
    const std::vector<void*>& rows() const { return rows_; }

    // Every column but the closing one as wide as its widest text (header included) + padding;
    // a group caption wider than its columns widens them until it fits. The measure and padding
    // stay for the live quotes: a text a quote writes that outgrows its column widens it.
    void FitColumns(const std::function<int(const QString&)>& measure, int padding);

    // The profit totals of columns 3, 7, 10 and 13 and their sum, written into their statics
    // (controlById: the window's control of an id).
    void ShowTotals(const std::function<QWidget*(int)>& controlById);
    double total(int which) const { return totals_[static_cast<std::size_t>(which)]; }
    // Places the summary row in `strip` (the controls are its row's children) right under the
    // list: the first row of statics 30 high, each under its columns; then, 30 to 30 + height2
    // under it, the export button under column 0, the grand-total caption under columns 1-7 and
    // the grand total under 8-13. Returns the right edge of column 13 in the row.
    int PlaceSummary(SummaryStrip& strip, const std::function<QWidget*(int)>& controlById, int height2);

    // The estimate's workbook: header, a row per position of the chosen account, subtotals and
    // the grand total; false (nothing written) without an account.
    bool WriteWorkbook(platform::xls::Workbook& book, const QString& subtotal, const QString& grandTotal);
    // Saves the workbook (through a temporary file beside the path, renamed over it); on failure
    // says why and that a file already there was left as it was. False when it failed.
    static bool SaveWorkbook(QWidget* owner, const platform::xls::Workbook& book, const QString& path);
    // The save dialog for the workbook, offering `name`; the chosen path, or nothing when the
    // user cancelled.
    static std::optional<std::string> ChooseWorkbookFile(QWidget* owner, const QString& name);
    // Says that no account is chosen and nothing was saved.
    static void TellNoAccount(QWidget* owner);

    // The header texts (summary table).
    QString headerText(int n);

    // PositionListsListener.
    void OnPositionsEmptying(char listKind) override;

private:
    bool prepareRegistration(std::int64_t& hQuote, std::int64_t& hInfo, std::uint16_t mExch, const CharBuf& symbol);
    bool readSymbol(std::int64_t hInfo, positioncell::SymbolInfo& symbol);
    double readPrice(std::int64_t hQuote, bool futures);
    int placeStockRow(void* record);
    int stockRow(tagSETOPENINTERESTEVENTSTOCK& record, positioncell::SymbolInfo& symbol, std::uint32_t& unit);
    void shadeRow(int row);
    // live: a quote's texts, which widen a column they outgrow.
    template <int N>
    void writeRow(int row, const positioncell::Row<N>& cells, bool live = false);
    void widenToText(int column, const QString& text);
    void writeExportRow(tagSETOPENINTERESTEVENTSTOCK& record, platform::xls::Sheet& sheet);
    void computeTotals();

    COrdaxisCtrl& control_;
    basic::KtListCtrl& list_;
    KtLangText headerTexts_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    positionheader::Layout layout_ = positionheader::Layout::StockPositions;
    bool hasAccount_ = false;
    std::string branch_, account_;
    // Entry i is the record of row i; the profit values of row i's columns 3, 7, 10, 13 beside.
    std::vector<void*> rows_;
    std::vector<std::array<double, 4>> profitValues_;
    std::array<double, 5> totals_{};
    bool shade_ = true;
    std::function<int(const QString&)> measure_;
    int padding_ = 0;
    QString homeCurrency_ = QStringLiteral("--");
};

} // namespace ordaxis
