// The button cells of the position list: a click hands the position to an order panel of the
// grid order window (or of the order and account window when no grid order window is open),
// filled so that one more click closes it.
#include "brokel/brokel.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "quonda/drivers/symbol_row.h"
#include "ordaxis/order-report/report_texts.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <cstdio>

namespace ordaxis {

namespace {

// Trade kinds and order types of the securities panel.
constexpr int kOddLot = 1007, kRegular = 1005, kCash = 1009, kMargin = 1011, kShort = 1012;
// Tabs of the grid order window.
constexpr int kSecuritiesTab = 1003, kFuturesTab = 1004, kOptionsTab = 1005, kEmergingTab = 1006;
// Futures and options panel controls.
constexpr int kSingle = 1044, kSpread = 1045, kCombined = 1090, kAutomatic = 474, kOpen = 1047, kClose = 1048,
              kDayTrade = 1049, kBuyCommand = 247, kSellCommand = 248;

QString priceText(double price, int decimals)
{
    // A price of 0 means none is known, and the price box is then left empty instead of offering
    // 0.
    if (price == 0)
        return QString();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*lf", decimals, price);
    return QString::fromLatin1(buffer);
}

platform::Bstr wideSymbol(std::string_view symbol)
{
    return platform::Bstr(platform::toWide(std::string(symbol)));
}

} // namespace

void COrderReportDlg::OnPositionCommand(int row, int column)
{
    // The record comes untyped, and the layout on screen decides which struct it is read as, so
    // the list's layout and its records have to change together.
    void* record = positionRecord(row);
    if (!record)
        return;
    const bool futures = positions_->layout() == positionheader::Layout::FuturesPositions;
    const int kind = futures ? static_cast<tagSETOPENINTERESTEVENTOPTION*>(record)->kind
                             : static_cast<tagSETOPENINTERESTEVENTSTOCK*>(record)->kind;
    // From here on kind alone decides: 2 goes to FillStockPanel and 3 to FillFuturesPanel, and
    // each casts the record to its own struct. A record's kind therefore has to agree with its
    // struct.
    if (kind != 2 && kind != 3)
        return;
    const OrderWindowFactories& windows = control_.windowFactories();
    // Either factory may be unset, and either may return null. Without a grid order window the
    // click falls through to the order and account form below, and without that one it does
    // nothing.
    if (GridOrderPanels* grid = windows.gridOrderWindow ? windows.gridOrderWindow(control_) : nullptr) {
        if (kind == 2)
            FillStockPanel(*grid, column, row);
        else
            FillFuturesPanel(*grid, column, row);
        return;
    }
    MoneyQueryPositionForm* money = windows.moneyQuery ? windows.moneyQuery(control_, control_.bus().orderPanel() != 0) : nullptr;
    if (!money)
        return;
    money->show();
    // The market is chosen before the form is filled, and the input bar command for that same
    // market runs last, on the filled form.
    money->SelectMarket(kind == 2 ? 'S' : 'T');
    money->FillFromPosition(*positionList_, column, row, kind == 3);
    money->RunInputBarCommand(kind == 2 ? 'S' : 'T', 229);
}

bool COrderReportDlg::ReadCommodity(std::int64_t hInfo, PanelCommodity& commodity)
{
    // The symbol driver is bound on first use and reused afterwards. An hInfo of 0 fails before
    // any binding, and on failure the caller's commodity is left untouched.
    if (hInfo == 0 || (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite())))
        return false;
    const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
    commodity.handle = hInfo;
    commodity.exch = row.mExch;
    commodity.sExch = row.sExch;
    commodity.name = QString::fromStdU16String(row.name);
    commodity.symbol = QString::fromStdU16String(row.symbol);
    return true;
}

void COrderReportDlg::PutCommodityInPanel(GridOrderPanels& grid, PanelKind panel, const PanelCommodity& commodity)
{
    if (panel == PanelKind::Futures) {
        // Only the futures panel distinguishes spread contracts. The flag goes in with the
        // commodity, and the matching command then runs so that the panel's mode agrees with it.
        const bool spread = IsSpreadContract(commodity.exch, commodity.sExch);
        grid.PutCommodity(panel, commodity, spread);
        grid.RunCommand(panel, spread ? kSpread : kSingle);
        grid.ClearFlag(panel);
        return;
    }
    grid.PutCommodity(panel, commodity, false);
    grid.FocusSymbol(panel);
}

bool COrderReportDlg::commodityTradable(std::int64_t hInfo)
{
    // A driver that cannot be bound ends the click without a message; only a missing commodity is
    // reported to the user. After a true result symbolAux_ is bound, which the two fill methods
    // rely on when they read the symbol.
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return false;
    if (hInfo != 0)
        return true;
    control_.module().sendMessageFlag = 1;
    platform::messageBox(this, texts_.GetText(reporttext::kNotTradable));
    return false;
}

void COrderReportDlg::FillStockPanel(GridOrderPanels& grid, int column, int row)
{
    auto* r = static_cast<tagSETOPENINTERESTEVENTSTOCK*>(positionRecord(row));
    if (!r)
        return;
    const std::string symbol(r->Symbol.view());
    // The handle is looked up from the record's exchange and symbol at each click; 0 means the
    // symbol was not found, which commodityTradable turns into a message.
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r->mExch, 0xFFFF, wideSymbol(symbol));
    MV_GetRiskData(r->mExch, r->sExch, symbol.c_str());
    // An unknown commodity changes nothing in the order windows, the account choice included.
    if (!commodityTradable(hInfo))
        return;
    grid.SelectAccount(PanelKind::Securities, r->BranchNo.view(), r->Account.view(), r->AccountType);
    const positioncell::SymbolInfo info = positioncell::ReadSymbol(symbolAux_, hInfo);
    const int decimals = info.decimals;
    // The unit is made signed because the amounts below can be negative: in unsigned 32-bit
    // arithmetic, -1000 divided by 1000 would come out as 4294966 instead of -1.
    const std::int32_t u = static_cast<std::int32_t>(positioncell::LotUnit(info));
    grid.ShowTab(info.sExch == 4 ? kEmergingTab : kSecuritiesTab);
    // This return has to come before the divisions in the switch. The account and the tab have
    // already been changed by then.
    if (u == 0)
        return;
    std::int32_t quantity = 0;
    char side = 'S';
    int tradeKind = 0;
    // The cases are the columns that Stock gives a button. Long holdings are closed by selling and
    // short ones by buying. Column 1 counts shares and is not divided; the others are cut to whole
    // lots after the subtraction, so 2500 held less 600 on order is 1900 shares and 1 lot at a
    // unit of 1000.
    switch (column) {
    case 1: quantity = r->BitsBalanceToday; break;
    case 3: quantity = (r->StockBalanceYesterday - r->StockTrustSell) / u; tradeKind = kCash; break;
    case 10: quantity = (r->BuyStockBalanceToday - r->StockMatchBuy) / u; tradeKind = kCash; break;
    // Buy orders not yet filled reduce what is left to buy back: 4000 sold, 1000 filled and 3000
    // ordered leave 2000 shares, or 2 lots.
    case 11:
        quantity = (r->SellStockBalanceToday + r->StockMatchBuy - r->StockTrustBuy) / u;
        side = 'B';
        tradeKind = kCash;
        break;
    case 14: quantity = (r->FinaBalanceYesterday - r->FinaTrustSell) / u; tradeKind = kMargin; break;
    // Margin shares bought today are closed with a short sale, and column 24 closes today's short
    // sales with a margin buy, so the trade kind is the opposite of the column's own group.
    case 16: quantity = (r->FinaMatchBuy - r->SecuTrustSell) / u; tradeKind = kShort; break;
    case 20: quantity = (r->SecuBalanceYesterday - r->SecuTrustBuy) / u; side = 'B'; tradeKind = kShort; break;
    case 24: quantity = (r->SecuMatchSell - r->FinaTrustBuy) / u; side = 'B'; tradeKind = kMargin; break;
    default: return;
    }
    // Column 1 holds odd lots and needs the odd-lot order type; each other button trades regular
    // lots.
    const int orderType = column == 1 ? kOddLot : kRegular;
    grid.SetCheck(PanelKind::Securities, orderType, true);
    grid.RunCommand(PanelKind::Securities, orderType);
    PanelCommodity commodity;
    if (!ReadCommodity(hInfo, commodity))
        return;
    PutCommodityInPanel(grid, PanelKind::Securities, commodity);
    grid.SetPrice(PanelKind::Securities, priceText(r->lastPrice, decimals));
    // Odd lots leave tradeKind at 0, and the panel's trade kind then stays as it was.
    if (tradeKind != 0)
        grid.SetCheck(PanelKind::Securities, tradeKind, true);
    grid.SetSide(PanelKind::Securities, side);
    grid.SetLots(PanelKind::Securities, QString::number(quantity));
    grid.FocusPrice(PanelKind::Securities);
}

void COrderReportDlg::FillFuturesPanel(GridOrderPanels& grid, int column, int row)
{
    auto* r = static_cast<tagSETOPENINTERESTEVENTOPTION*>(positionRecord(row));
    // Only the open long and short quantities have buttons in the futures row, so a click on
    // another column ends here before anything changes.
    if (!r || (column != 8 && column != 9))
        return;
    const std::int64_t hInfo =
        quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r->mExch, 0xFFFF, wideSymbol(r->Symbol.view()));
    if (!commodityTradable(hInfo))
        return;
    // The options panel gets its account from the record, whichever kind of contract this is; the
    // futures panel gets its own below from the dialog's selected account.
    grid.SelectAccount(PanelKind::Options, r->BranchNo.view(), r->Account.view(), r->AccountType);
    const quonda::SymbolRow symbol = quonda::ReadSymbolRow(symbolAux_, hInfo);
    const int decimals = symbol.decimals;
    // A contract counts as an option when the data centre gives it an option side; this alone
    // decides which tab and panel are filled.
    const bool option = !symbol.optionSide.empty();
    const std::int32_t quantity = column == 8 ? r->OILongToday : r->OIShortToday;
    // The order goes against the position: a long of 3 in column 8 becomes a sell of 3, a short of
    // 3 in column 9 a buy of 3.
    const char side = column == 8 ? 'S' : 'B';
    const AccountEntry* account = selectedAccount();
    // Without a selected account the filling stops here, after the options panel's account has
    // already been switched.
    if (!account)
        return;
    grid.SelectAccountNumber(PanelKind::Futures, account->account);
    PanelCommodity commodity;
    if (option) {
        grid.ShowTab(kOptionsTab);
        if (!ReadCommodity(hInfo, commodity))
            return;
        PutCommodityInPanel(grid, PanelKind::Options, commodity);
        grid.SetPrice(PanelKind::Options, priceText(r->lastPrice, decimals));
        grid.SetCheck(PanelKind::Options, kSingle, true);
        grid.SetCheck(PanelKind::Options, kCombined, false);
        grid.ClearFlag(PanelKind::Options);
        // Automatic and open are cleared and close is set, so the order is entered explicitly as a
        // closing one.
        grid.SetCheck(PanelKind::Options, kAutomatic, false);
        grid.SetCheck(PanelKind::Options, kOpen, false);
        grid.SetCheck(PanelKind::Options, kClose, true);
        grid.SetCheck(PanelKind::Futures, kSingle, true);
        grid.SetCheck(PanelKind::Futures, kSpread, false);
        grid.SetLots(PanelKind::Options, QString::number(quantity));
        // Here the side is chosen by running the buy or sell command; the securities panel uses
        // SetSide for it.
        grid.RunCommand(PanelKind::Options, side == 'B' ? kBuyCommand : kSellCommand);
        return;
    }
    grid.ShowTab(kFuturesTab);
    if (!ReadCommodity(hInfo, commodity))
        return;
    PutCommodityInPanel(grid, PanelKind::Futures, commodity);
    grid.SetPrice(PanelKind::Futures, priceText(r->lastPrice, decimals));
    // Same choice as for options: explicitly closing, neither automatic nor open, and with day
    // trade switched off as well.
    grid.SetCheck(PanelKind::Futures, kAutomatic, false);
    grid.SetCheck(PanelKind::Futures, kOpen, false);
    grid.SetCheck(PanelKind::Futures, kClose, true);
    grid.SetCheck(PanelKind::Futures, kDayTrade, false);
    grid.SetCheck(PanelKind::Futures, kSingle, true);
    grid.SetLots(PanelKind::Futures, QString::number(quantity));
    grid.RunCommand(PanelKind::Futures, side == 'B' ? kBuyCommand : kSellCommand);
    grid.FocusPrice(PanelKind::Futures);
}

} // namespace ordaxis
