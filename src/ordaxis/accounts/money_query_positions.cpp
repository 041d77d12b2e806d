// The position and profit-estimate pages of the order-and-account window: the rows of the
// chosen account's positions with their live prices, the estimate's summary row, the bus
// records that refresh them, and the button cells that load a closing order into a bar.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-report/position_cells.h"
#include "ordaxis/order-report/summary_strip.h"

#include "basic/controls/explorer.h"
#include "basic/controls/kt_headerctrl.h"
#include "basic/controls/wn_static.h"
#include "basic/ktregistry.h"
#include "brokel/brokel.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace ordaxis {

namespace {

using namespace mqtext;
using positionheader::Layout;

// These ids are the labels buildSummaryRow makes. The export button is left out because it is a
// push button and gets its own code there. IDC_TOTAL_END must stay in the list, since
// layOutEstimate uses its entry without a null test.
constexpr int kSummaryIds[] = {PositionListPage::IDC_TOTAL_BLANK,     PositionListPage::IDC_TOTAL_ODD_TEXT,
                               PositionListPage::IDC_TOTAL_ODD,       PositionListPage::IDC_TOTAL_STOCK_TEXT,
                               PositionListPage::IDC_TOTAL_STOCK,     PositionListPage::IDC_TOTAL_MARGIN_TEXT,
                               PositionListPage::IDC_TOTAL_MARGIN,    PositionListPage::IDC_TOTAL_SHORT_TEXT,
                               PositionListPage::IDC_TOTAL_SHORT,     PositionListPage::IDC_GRAND_TOTAL_TEXT,
                               PositionListPage::IDC_GRAND_TOTAL,     PositionListPage::IDC_TOTAL_END};

// A position record's kind is its first field: 2 a securities position, 3 a futures one.
constexpr std::int32_t kStockRecord = 2, kFuturesRecord = 3;
// Copies only the leading four bytes, so a list row can be tested before it is cast to either
// record type. A null record gives 0, which matches neither kind, so callers then do nothing.
std::int32_t recordKind(const void* record)
{
    std::int32_t kind = 0;
    if (record)
        std::memcpy(&kind, record, sizeof kind);
    return kind;
}

platform::Bstr wideCode(const CharBuf& symbol)
{
    return platform::Bstr(platform::toWide(std::string(symbol.view())));
}

// A zero price gives empty text, so the bar's price field is left blank instead of showing a price
// of nothing. A price of 12.5 with 2 decimals gives "12.50".
QString priceText(double price, int decimals)
{
    if (price == 0)
        return QString();
    char text[64];
    // The floor of 0 matters because printf treats a negative precision as if none were given and
    // would print six decimals.
    std::snprintf(text, sizeof text, "%.*lf", std::max(0, decimals), price);
    return QString::fromLatin1(text);
}

} // namespace

// Fills the summary_ map that showSummary, summaryControl and layOutEstimate work from, so it has
// to run before them. Everything starts hidden and stays so until showSummary(true).
void DlgMoneyQuery::buildSummaryRow()
{
    summaryStrip_ = new SummaryStrip(*positionList_, this);
    summaryStrip_->hide();
    for (int id : kSummaryIds) {
        auto* label = new basic::CWnStatic(summaryStrip_->row());
        label->setObjectName(QString::number(id));
        label->hide();
        summary_[id] = label;
    }
    // The cast to QLabel is valid for these ids because the loop above stored a label under each.
    // The export button, which is not a label, enters the map later.
    for (int id : {PositionListPage::IDC_TOTAL_ODD_TEXT, PositionListPage::IDC_TOTAL_STOCK_TEXT,
                   PositionListPage::IDC_TOTAL_MARGIN_TEXT, PositionListPage::IDC_TOTAL_SHORT_TEXT})
        static_cast<QLabel*>(summary_[id])->setText(Main(kSubtotal));
    for (int id : {PositionListPage::IDC_TOTAL_ODD, PositionListPage::IDC_TOTAL_STOCK, PositionListPage::IDC_TOTAL_MARGIN,
                   PositionListPage::IDC_TOTAL_SHORT, PositionListPage::IDC_GRAND_TOTAL})
        static_cast<QLabel*>(summary_[id])->setText(QStringLiteral("--"));
    static_cast<QLabel*>(summary_[PositionListPage::IDC_GRAND_TOTAL_TEXT])->setText(Main(kGrandTotal));
    auto* exportButton = new QPushButton(Main(kExport), summaryStrip_->row());
    exportButton->setObjectName(QString::number(PositionListPage::IDC_EXPORT));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this the Enter
    // key could start an export.
    exportButton->setAutoDefault(false);
    exportButton->hide();
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    summary_[PositionListPage::IDC_EXPORT] = exportButton;
}

// Uses find, not the index operator, so an unknown id gives null and adds no empty entry to the
// map, which showSummary would then dereference.
QWidget* DlgMoneyQuery::summaryControl(int id) const
{
    const auto it = summary_.find(id);
    return it == summary_.end() ? nullptr : it->second;
}

void DlgMoneyQuery::showSummary(bool shown)
{
    for (auto& [id, w] : summary_)
        w->setVisible(shown);
    summaryStrip_->setVisible(shown);
}

// Hands the selected account to the position rows, or clears theirs when none is selected. The
// page builders call it before filling rows, and ExportEstimate calls it before writing the
// workbook.
void DlgMoneyQuery::choosePositionsAccount()
{
    if (const tagSETACCOUNTEVENT* a = selectedAccount())
        positions_->SetAccount(a->BranchNo.view(), a->Account.view());
    else
        positions_->ClearAccount();
}

// Both lists wear the window's font: the report list's measures (kept by digit places) serve;
// a live quote measures the texts it writes.
int DlgMoneyQuery::positionTextWidth(const QString& text)
{
    return textWidth(text);
}

// Sets both flags, where the page builders set one: the second after filling stock rows, the first
// after filling futures rows.
void DlgMoneyQuery::closePositionRegistrations()
{
    positions_->CloseRegistrations(true, true);
}

// Rebuilds the whole page from the kernel's position lists instead of patching rows, so the
// refresh and notice handlers can call it again at will. If leaveReportsPage refuses, it returns
// before changing any control.
void DlgMoneyQuery::OnPositionPage()
{
    if (!leaveReportsPage())
        return;
    button(IDC_PAGE_POSITIONS)->setChecked(true);
    LayoutAndTotals();
    enableReportControls(false);
    showSummary(false);
    browser_->hide();
    browser_->setEnabled(false);
    reportList_->hide();
    reportList_->setEnabled(false);
    // The list stays hidden while its header, rows and column widths change, and is shown again at
    // the end.
    positionList_->hide();
    positionList_->setEnabled(true);
    // Clearing comes before the account test, so with no account or no market chosen the page
    // shows no rows from an earlier one.
    positions_->ClearRows();
    notes_->show();
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (account && markets_->currentIndex() >= 0) {
        const char kind = account->AccountType, market = marketCode_;
        choosePositionsAccount();
        TradeKernel& k = control_.kernel();
        // A 'T' account shows stock positions and an 'F' account futures positions, whatever the
        // market. An 'M' account goes by the market code: with 'E' it passes this test and fails
        // the futures one, with 'F' the reverse.
        if (kind == 'T' || (kind == 'M' && market != 'T' && market != 'F')) {
            positions_->BuildHeader(Layout::StockPositions);
            positions_->ClearRows();
            for (int i = 0; i < k.StockPositions.GetCount(); ++i)
                positions_->FillStockRow(*k.StockPositions.GetAt(i));
            // Sorting waits until the last row is in. The estimate page ends with the same two
            // calls and flags, as its rows come from the same StockPositions list.
            positions_->SortLookUps(true);
            positions_->CloseRegistrations(false, true);
        }
        if (kind == 'F' || (kind == 'M' && market != 'S' && market != 'E')) {
            std::int32_t showDouble = 1;
            // A failed read sets the value back to 1, so FillFuturesRow gets false only when a
            // zero is stored.
            if (!KtRegistry(u"Order\\Link").ReadInt(u"ShowDoubleOrder", showDouble))
                showDouble = 1;
            positions_->BuildHeader(Layout::FuturesPositions);
            positions_->ClearRows();
            for (int i = 0; i < k.FuturesPositions.GetCount(); ++i)
                positions_->FillFuturesRow(*k.FuturesPositions.GetAt(i), showDouble != 0);
            positions_->SortLookUps(false);
            positions_->CloseRegistrations(true, false);
        }
        // minimumSizeHint adds this height to the list's, so a change here also moves the window's
        // smallest size.
        positionList_->header().headerHeight = standard_ ? 80 : 150;
    }
    positions_->FitColumns([this](const QString& t) { return positionTextWidth(t); }, 12);
    // Laid out a second time because the header height and the rows were set after the first call.
    LayoutAndTotals();
    positionList_->show();
}

// Shows the same stock records as the positions page, but in the profit layout and with the
// summary row. Without a login it only warns and returns, leaving the controls as they were.
void DlgMoneyQuery::OnEstimatePage()
{
    if (!COrdaxisApp::instance().loggedIn) {
        message(kPleaseLogin, platform::MB_ICONWARNING);
        return;
    }
    button(IDC_PAGE_ESTIMATE)->setChecked(true);
    wnd_->killTimer(0);
    busy_->hide();
    showSummary(true);
    enableReportControls(false);
    browser_->hide();
    browser_->setEnabled(false);
    reportList_->hide();
    reportList_->setEnabled(false);
    positionList_->hide();
    positionList_->setEnabled(true);
    notes_->hide();
    positions_->BuildHeader(Layout::Profit);
    positionList_->header().headerHeight = standard_ ? 80 : 150;
    positions_->ClearRows();
    choosePositionsAccount();
    TradeKernel& k = control_.kernel();
    for (int i = 0; i < k.StockPositions.GetCount(); ++i)
        positions_->FillProfitRow(*k.StockPositions.GetAt(i));
    positions_->FitColumns([this](const QString& t) { return positionTextWidth(t); }, 12);
    positions_->SortLookUps(true);
    positions_->CloseRegistrations(false, true);
    positionList_->show();
    // Comes last because the totals need the filled rows, and their places follow the fitted
    // column widths.
    LayoutAndTotals();
}

// The estimate is kept up only for market 'S'; any other code, 'E' included, leads to the reports
// page instead.
void DlgMoneyQuery::RefreshEstimatePage()
{
    if (marketCode_ != 'S') {
        OnReportPage();
        return;
    }
    browser_->setEnabled(false);
    positionList_->setEnabled(true);
    positionList_->hide();
    positions_->ClearRows();
    OnEstimatePage();
}

// The estimate page's list keeps 100 pixels free under it for the summary row: the totals
// directly under their columns, the export button, the grand total below them.
void DlgMoneyQuery::layOutEstimate()
{
    const QRect c = rect();
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 here and below. A
    // button ending at 119 puts the list at 130; in a window 600 high the list then gets 600 - 100
    // - 130 = 370 pixels, and never less than 0.
    const int top = button(IDC_CANCEL_BUYS)->geometry().bottom() + 1 + 10;
    positionList_->setGeometry(c.left() + 5, top, c.width() - 10, std::max(c.bottom() + 1 - 100 - top, 0));
    positions_->ShowTotals([this](int id) { return summaryControl(id); });
    const int right = positions_->PlaceSummary(*summaryStrip_, [this](int id) { return summaryControl(id); }, 40);
    // The end label takes what is left of the row: with a row 900 wide and the placed controls
    // ending at 760, it is 140 wide.
    summary_[PositionListPage::IDC_TOTAL_END]->setGeometry(right, 0, std::max(summaryStrip_->rowWidth() - right, 0), 70);
}

QSize DlgMoneyQuery::minimumSizeHint() const
{
    const int top = button(IDC_CANCEL_BUYS)->geometry().bottom() + 1 + 10;
    // Room for the header and two rows. With the top at 130, a header of 80, rows of 20 and a
    // frame of 1, the list needs 122 and the window 130 + 122 + 100 = 352.
    const int list = positionList_->header().headerHeight + 2 * positionList_->rowHeight() + 2 * positionList_->frameWidth();
    // The lists stretch to the window; the fixed controls end with the page buttons' row or a
    // bar's last field, and keep the lists' 5 pixels of margin after them.
    int right = button(IDC_CANCEL_CHECKED)->geometry().right() + 1;
    // A bar pointer may still be null when Qt asks for the size. childrenRect is in the bar's own
    // coordinates, so the bar's x is added.
    for (const QWidget* bar : std::initializer_list<const QWidget*>{stock_, futures_, options_})
        if (bar)
            right = std::max(right, bar->x() + bar->childrenRect().right() + 1);
    return {std::max(QDialog::minimumSizeHint().width(), right + 5), top + list + 100};
}

// The record's kind, not the page, decides which bar is loaded. The stock side is recoloured here
// because StockPositionToOrder sets the side without doing so; the futures method recolours its
// own bar.
void DlgMoneyQuery::onPositionCell(int row, int column)
{
    const std::int32_t kind = recordKind(positionList_->GetRowData(row));
    if (kind == kStockRecord) {
        StockPositionToOrder(*positionList_, column, row);
        stock_->UpdateSideColor();
        stock_->priceEdit()->setFocus();
    } else if (kind == kFuturesRecord) {
        FuturesPositionToOrder(*positionList_, column, row);
    }
}

void DlgMoneyQuery::PositionForm::SelectMarket(char market)
{
    window_.selectMarket(market);
    window_.OnMarketChange();
}

// The called methods test the record's kind themselves, so a flag that does not fit the row loads
// nothing.
void DlgMoneyQuery::PositionForm::FillFromPosition(basic::KtListCtrl& positions, int column, int row, bool futures)
{
    if (futures)
        window_.FuturesPositionToOrder(positions, column, row);
    else
        window_.StockPositionToOrder(positions, column, row);
}

// Only the side list's command (229) has work to do in a bar: its colour follows the side.
void DlgMoneyQuery::PositionForm::RunInputBarCommand(char market, int command)
{
    if (command != DlgSOStock::IDC_SIDE)
        return;
    // Markets 'S' and 'E' share the stock bar, so four market codes lead to three bars.
    if (market == 'S' || market == 'E')
        window_.stock_->UpdateSideColor();
    else if (market == 'T')
        window_.futures_->UpdateSideColor();
    else if (market == 'F')
        window_.options_->UpdateSideColor();
}

// Turns the clicked cell into a closing order: account first, then symbol and market, then
// quantity, kind, side and price. If the symbol cannot be read it returns early, with the account
// already switched but the order fields not filled.
void DlgMoneyQuery::StockPositionToOrder(basic::KtListCtrl& list, int column, int row)
{
    void* record = list.GetRowData(row);
    if (recordKind(record) != kStockRecord)
        return;
    auto* r = static_cast<tagSETOPENINTERESTEVENTSTOCK*>(record);
    const auto [up, down] = PresetLotRange(LotMarket::Stock);
    if (stock_->tradeModeList()->currentIndex() == 1) {
        stock_->priceEdit()->setEnabled(true);
        stock_->detailButton()->setEnabled(true);
        stock_->detailButton()->show();
    }
    selectAccountOf(r->BranchNo.view(), r->Account.view(), r->AccountType);
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r->mExch, 0xFFFF, wideCode(r->Symbol));
    const std::string code(r->Symbol.view());
    MV_GetRiskData(r->mExch, r->sExch, code.c_str());
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return;
    _SYMINFO pick;
    if (!ReadSymbolInfo(pick, hInfo))
        return;
    selectMarket(pick.sExch == 4 ? 'E' : 'S');
    OnMarketChange();
    // The market is 'S' even when 'E' was just selected, since both use this bar. Loading follows
    // OnMarketChange so that the market switch cannot come after the new symbol.
    LoadSymbolIntoBar(pick, 'S');

    struct Order {
        std::int32_t shares;
        char kind;   // 0: the kind stays
        char side;   // 0: the side stays
    };
    // A column without a case keeps these zeros: the quantity becomes 0 and the kind and side stay
    // as they are. For column 3, a balance of 5000 less 2000 on order gives 3000 shares, kind '0',
    // side 'S'.
    Order o{0, 0, 0};
    switch (column) {
    case 1: o = {r->BitsBalanceToday, 0, 'S'}; break;
    case 3: o = {r->StockBalanceYesterday - r->StockTrustSell, '0', 'S'}; break;
    case 10: o = {r->StockMatchSell - r->StockTrustSell + r->BuyStockBalanceToday, '0', 'S'}; break;
    case 11: o = {r->StockMatchBuy - r->StockTrustBuy + r->SellStockBalanceToday, '0', 'B'}; break;
    case 14: o = {r->FinaBalanceYesterday - r->FinaTrustSell, '1', 'S'}; break;
    case 16: o = {r->FinaMatchBuy - r->SecuTrustSell, '2', 'S'}; break;
    case 20: o = {r->SecuBalanceYesterday - r->SecuTrustBuy, '2', 'B'}; break;
    case 24: o = {r->SecuMatchSell - r->FinaTrustBuy, '1', 'B'}; break;
    default: break;
    }
    const positioncell::SymbolInfo info = positioncell::ReadSymbol(symbolAux_, hInfo);
    const int decimals = info.decimals;
    const auto unit = static_cast<std::int32_t>(positioncell::LotUnit(info));
    std::int32_t quantity = 0;
    if (column == 1) {
        // Odd lots: shares, from 1 to one short of a lot.
        stock_->priceEdit()->setText(priceText(r->lastPrice, decimals));
        const int odd = stock_->tradeModeList()->findData(int('D'));
        // When the list has no entry holding 'D', the third entry is taken.
        stock_->tradeModeList()->setCurrentIndex(odd >= 0 ? odd : 2);
        stock_->orderKindList()->setCurrentIndex(0);
        // Odd lots allow only the first order kind, so the list is locked here and unlocked again
        // in the other branch.
        stock_->orderKindList()->setEnabled(false);
        stock_->priceEdit()->setEnabled(true);
        // The inner floor keeps the range valid when a lot is a single share: a unit of 1000 gives
        // 1 to 999, a unit of 1 gives 1 to 1.
        setLotLabel(kOdd, 1, std::max(unit - 1, 1));
        quantity = o.shares;
    } else {
        // Whole lots only: 3500 shares with a unit of 1000 give 3, and the rest is dropped. A unit
        // of 0 gives 0 instead of a division by zero.
        quantity = unit > 0 ? o.shares / unit : 0;
        stock_->priceEdit()->setText(priceText(r->lastPrice, decimals));
        stock_->tradeModeList()->setCurrentIndex(0);
        stock_->orderKindList()->setEnabled(true);
        setLotLabel(kLots, up, down);
    }
    // The kind is found by its stored data, not its position, and a kind the list lacks leaves the
    // choice alone. Column 1 has no kind, so its locked first entry stays.
    if (o.kind) {
        const int index = stock_->orderKindList()->findData(int(o.kind));
        if (index >= 0)
            stock_->orderKindList()->setCurrentIndex(index);
    }
    if (o.side)
        stock_->sideList()->setCurrentIndex(o.side == 'B' ? 0 : 1);
    stock_->stepper()->setPosition(quantity);
    stock_->quantityEdit()->setText(QString::number(quantity));
    stock_->priceEdit()->setFocus();
}

// Like the stock method, but the symbol decides between two bars: one with a non-empty Poc goes to
// the options bar as market 'F', any other to the futures bar as 'T'.
void DlgMoneyQuery::FuturesPositionToOrder(basic::KtListCtrl& list, int column, int row)
{
    void* record = list.GetRowData(row);
    if (recordKind(record) != kFuturesRecord)
        return;
    auto* r = static_cast<tagSETOPENINTERESTEVENTOPTION*>(record);
    selectAccountOf(r->BranchNo.view(), r->Account.view(), r->AccountType);
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r->mExch, 0xFFFF, wideCode(r->Symbol));
    // Binding is tried only with a usable handle and only if not yet done. Failure tells the user,
    // where the stock method returns silently.
    if (hInfo == 0 || (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))) {
        COrdaxisApp::instance().sendMessageFlag = 1;
        message(kNotTradable);
        return;
    }
    // The handle has to be set first, because the two reads below answer for the symbol it names.
    symbolAux_.put_Handle(hInfo);
    const int decimals = symbolAux_.get_DeciamlPoint();
    const bool option = !symbolAux_.get_Poc().empty();
    std::int32_t quantity = 0;
    int side = -1;
    // Closing reverses the position: a long one is sold (side 1), a short one bought back (side
    // 0). Other columns load quantity 0 and leave the side alone.
    if (column == 8) {
        quantity = r->OILongToday;
        side = 1;
    } else if (column == 9) {
        quantity = r->OIShortToday;
        side = 0;
    }
    _SYMINFO pick;
    if (!ReadSymbolInfo(pick, hInfo))
        return;
    const char market = option ? 'F' : 'T';
    LoadSymbolIntoBar(pick, market);
    selectMarket(market);
    // Set by hand because this path does not call OnMarketChange; showBar and
    // UpdateBarAvailability then bring the window into line.
    marketCode_ = market;
    // Both bars have the same fields; the open/close list's "close" entry differs.
    const auto fill = [&](auto* bar, int close) {
        bar->priceEdit()->setText(priceText(r->lastPrice, decimals));
        bar->stepper()->setPosition(quantity);
        bar->quantityEdit()->setText(QString::number(quantity));
        bar->openCloseList()->setCurrentIndex(close);
        if (side >= 0)
            bar->sideList()->setCurrentIndex(side);
        bar->priceEdit()->setFocus();
        bar->UpdateSideColor();
    };
    if (option)
        fill(options_, 2);
    else
        fill(futures_, 1);
    showBar(market);
    UpdateBarAvailability();
}

// A data-centre notice that symbols arrived: futures positions without a handle get one, and the
// positions page is built again.
void DlgMoneyQuery::OnQuoteNotice(const platform::BusEvent& record)
{
    const auto* noticeRecord = platform::busRecord<platform::QuoteNoticeRecord>(record);
    if (!noticeRecord)
        return;
    const auto& notice = *noticeRecord;
    if (notice.MainType != 9 || notice.SubType != 16)
        return;
    ListBase<tagSETOPENINTERESTEVENTOPTION>& futures = control_.kernel().FuturesPositions;
    for (int i = 0; i < futures.GetCount(); ++i) {
        tagSETOPENINTERESTEVENTOPTION& r = *futures.GetAt(i);
        // Only positions still at handle 0 are looked up, so one that fails again is retried at
        // the next such notice.
        if (r.hInfo == 0)
            r.hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r.mExch, 0xFFFF, wideCode(r.Symbol));
    }
    // Only the positions page is rebuilt at once; the new handles stay in the kernel's records for
    // later builds.
    if (CurrentPage() == IDC_PAGE_POSITIONS)
        OnPositionPage();
}

// A quote: the rows of the positions with this registration on the estimate or positions page.
void DlgMoneyQuery::OnLivePrice(const platform::BusEvent& record)
{
    const auto* quote = quonda::quoteEvent(record);
    if (!quote || quote->mType != 1)
        return;
    // Kept before the account test, so the last registration is remembered even with no account
    // selected.
    lastQuote_ = quote->hRegQuote;
    if (!selectedAccount())
        return;
    const int page = CurrentPage();
    if (page == IDC_PAGE_ESTIMATE) {
        // OnQuote stands first so the rows are updated even while the timer runs. Starting a
        // running QTimer would restart it, and a steady flow of quotes could then put the totals
        // off without end.
        if (positions_->OnQuote(lastQuote_, Layout::Profit) && !totalsTimer_.isActive())
            totalsTimer_.start();
    } else if (page == IDC_PAGE_POSITIONS && positions_->layout() != Layout::Profit) {
        // Both pages share one list, and OnPositionPage builds no header without an account and
        // market, so the profit layout can still be in place here; the test above skips that case.
        positions_->OnQuote(lastQuote_, positions_->layout());
    }
}

// Brings the page in view up to date after new position data. The code matters only to the
// estimate page, which rebuilds for BUS_ORD_RISKLIST1 alone.
void DlgMoneyQuery::OnPositionsRefreshed(std::int32_t code)
{
    switch (CurrentPage()) {
    case IDC_PAGE_ACCOUNT:
        reportList_->setEnabled(false);
        browser_->setEnabled(true);
        break;
    case IDC_PAGE_ESTIMATE:
        if (code == BUS_ORD_RISKLIST1) {
            browser_->setEnabled(false);
            positionList_->setEnabled(true);
            // OnEstimatePage shows the list again at its end; if it stops at the login test, the
            // list stays hidden and empty.
            positionList_->hide();
            positions_->ClearRows();
            OnEstimatePage();
        }
        break;
    case IDC_PAGE_REPORTS:
        browser_->setEnabled(false);
        reportList_->setEnabled(true);
        break;
    case IDC_PAGE_POSITIONS:
        browser_->setEnabled(false);
        reportList_->setEnabled(true);
        reportList_->hide();
        OnPositionPage();
        break;
    default: break;
    }
}

} // namespace ordaxis
