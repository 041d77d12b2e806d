// The strategy window's account, commodity and position panel: the account box, the choice of
// the commodity (the quick-symbol buttons and the hidden commodity box), the set-up of a new
// commodity with its ladder, the position with its profit and loss, and the quantity range.
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/strategy/dlg_query_stock.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/quick_info.h"
#include "ordaxis/windows/quick_sym_dlg.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "basic/numberformat.h"
#include "brokel/brokel.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <filesystem>

namespace ordaxis {

namespace {

// Quote fields that currentPrice tries in this order until one holds a value.
constexpr std::int16_t kPreferredPrice = 53, kLast = 4, kReference = 5;
constexpr int kMaxNameLength = 50;
// Lot range for Exch 1. The futures and options ranges come from the presets through LoadLotRanges
// instead.
constexpr std::int32_t kStockLotMin = 1, kStockLotMax = 499;

// The account kind a market wants: 'T' securities, 'F' futures and options, 'S' any other.
char wantedAccountKind(std::uint16_t mExch)
{
    // The test for 1 comes first, so that market is 'T' whatever IsFuturesExchange would answer
    // for it.
    return mExch == 1 ? 'T' : IsFuturesExchange(mExch) ? 'F' : 'S';
}

// An 'M' account serves both 'T' and 'F' markets but not 'S'. For example, fits('M', 'F') is true,
// while fits('M', 'S') and fits('T', 'F') are false.
bool fits(char kind, char wanted)
{
    return kind == wanted || (kind == 'M' && wanted != 'S');
}

bool sameText(const CharBuf& a, std::string_view b)
{
    return a.view() == b;
}

// The first position record of a list that matches, or null.
template <class Record, class Match>
Record* firstMatch(ListBase<Record>& list, const Match& matches)
{
    // The result points into the list itself, so a change made through it, such as the last price
    // ShowPosition writes, lands in the stored record.
    for (int i = 0; i < list.GetCount(); ++i)
        if (matches(*list.GetAt(i)))
            return list.GetAt(i);
    return nullptr;
}

} // namespace

QString CDlgStrategyPrice::groupedCount(std::int64_t value) const
{
    // The formatter takes a double, which holds whole numbers exactly up to 2^53, so larger counts
    // could lose their last digits.
    return QString::fromStdU16String(KtNumberFormat::FormatFixed(0, static_cast<double>(value)));
}

// Asks before the strategies are dropped and returns true only for OK. The callers ask while the
// book still has levels and must leave everything unchanged on false.
bool CDlgStrategyPrice::confirmClearStrategies()
{
    COrdaxisApp::instance().sendMessageFlag = 1;
    return platform::messageBox(this, text(36).toStdU16String(), text(37).toStdU16String(), platform::MB_OKCANCEL) ==
           platform::IDOK;
}

// Treats the new row as a request: the box is first put back to the account in use, and moves to
// the new row only after the index is checked and any loss of strategies is confirmed. A refusal
// therefore needs no undo.
void CDlgStrategyPrice::OnAccountChange(int index)
{
    const int old = m_AccountIndex;
    {
        // The signals are blocked so that putting the old row back is not taken for another
        // account change.
        const QSignalBlocker quiet(accounts_);
        accounts_->setCurrentIndex(old < accounts_->count() ? old : -1);
    }
    if (index < 0 || index >= accounts_->count())
        return;
    if (!book_->levels().empty() && !confirmClearStrategies())
        return;
    accounts_->setCurrentIndex(index);
    m_AccountIndex = index;
    // Each row carries the address of its account record as an integer. The pointer must be set
    // before ShowPosition, which matches positions against m_pAccount.
    m_pAccount = reinterpret_cast<tagSETACCOUNTEVENT*>(accounts_->itemData(index).value<quintptr>());
    ShowPosition();
    DeleteAllStrategies();
    if (m_pQueryStock)
        m_pQueryStock->Refill();
    WriteLog(logText(1).replace(QStringLiteral("%s"), accounts_->currentText()).toStdU16String());
    SyncQuickOrder(1);
}

void CDlgStrategyPrice::LoadQuickSymbols()
{
    // All buttons get the placeholder first, so the early returns below leave no caption from an
    // earlier load.
    for (QAbstractButton* b : ui_.quickSymbols)
        b->setText(QStringLiteral("- -"));
    const std::string folder = control_.dataRoot() + "Order/QuickSym/";
    // The error_code overload does not throw when the folder can't be made. The load is still
    // tried, and if it fails the buttons keep their placeholders.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!LoadQuickInfoFile(control_.kernel(), platform::toWide(folder + "QuickSym.dat", platform::CP_UTF8)) ||
        !m_SymbolAux.object())
        return;
    const ListBase<_KT_QUICKINFO>& records = control_.kernel().QuickList;
    int button = 0;
    // Fills the buttons from the end of the list. With 5 records, button 0 shows record 4 and
    // button 1 record 3; once the buttons run out, the earliest records are left off. A record
    // without a quote handle still takes up a button, with the placeholder as its caption.
    for (int i = records.GetCount() - 1; i >= 0 && button < kQuickButtons; --i, ++button) {
        const _KT_QUICKINFO& r = *records.GetAt(i);
        const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r.mExch, r.sExch, r.Symbol);
        m_SymbolAux.put_Handle(hInfo);
        const std::u16string name = hInfo != 0 ? std::u16string(m_SymbolAux.get_Name()) : std::u16string();
        ui_.quickSymbols[std::size_t(button)]->setText(name.empty() ? QStringLiteral("- -") : QString::fromStdU16String(name));
    }
}

void CDlgStrategyPrice::OnQuickSymbolSetup()
{
    // The old dialog is destroyed before the new one is built. With the assignment alone, the new
    // one would be constructed while the old one still existed.
    m_pSetQuickSym.reset();
    m_pSetQuickSym = std::make_unique<CSetQuickSym>(control_, CSetQuickSym::IDD, this);
    m_pSetQuickSym->setStrategyMode(true);
    m_pSetQuickSym->open();
}

// Finds the record behind a button by its caption, not by its position, then sends it through
// SelectCommodity and OnCommodityChange like any other choice of commodity.
void CDlgStrategyPrice::OnQuickSymbol(int index)
{
    const ListBase<_KT_QUICKINFO>& records = control_.kernel().QuickList;
    if (!book_->levels().empty() && records.GetCount() > 0 && !confirmClearStrategies())
        return;
    DeleteAllStrategies();
    book_->kind = kNoStrategy;
    book_->off = true;
    checkKindRadio(kNoStrategy);
    ShowKindControls();
    // The caption and the names below are cut to the same length, because a name of 60 characters
    // cut on one side only would never match.
    const QString caption = ui_.quickSymbols[std::size_t(index)]->text().left(kMaxNameLength);
    for (int i = 0; i < records.GetCount(); ++i) {
        const _KT_QUICKINFO& r = *records.GetAt(i);
        const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), r.mExch, r.sExch, r.Symbol);
        if (hInfo == 0 || !m_SymbolAux.object())
            continue;
        m_SymbolAux.put_Handle(hInfo);
        const std::u16string name = m_SymbolAux.get_Name();
        if (QString::fromStdU16String(name).left(kMaxNameLength) != caption)
            continue;
        _KT_SYMINFO entry;
        entry.Symbol = r.Symbol;
        entry.Exch = m_SymbolAux.get_Exch();
        entry.sExch = m_SymbolAux.get_sExch();
        entry.Unit = static_cast<std::int32_t>(m_SymbolAux.get_Unit());
        entry.Name = name;
        entry.hInfo = hInfo;
        // The row must be selected first, since OnCommodityChange takes its commodity from the
        // current row of the box.
        SelectCommodity(entry);
        OnCommodityChange();
        ui_.heads.buyStrategies->setText(text(17));
        ui_.heads.sellStrategies->setText(text(17));
        return;
    }
}

// Selects the row with the same symbol and both exchange codes, or adds one at the top. The name
// plays no part in the comparison, so a commodity already in the box is not added twice under
// another name.
void CDlgStrategyPrice::SelectCommodity(const _KT_SYMINFO& entry)
{
    for (int i = 0; i < commodities_->count(); ++i) {
        const auto* e = reinterpret_cast<const _KT_SYMINFO*>(commodities_->itemData(i).value<quintptr>());
        if (e && e->Symbol == entry.Symbol && e->Exch == entry.Exch && e->sExch == entry.sExch) {
            commodities_->setCurrentIndex(i);
            return;
        }
    }
    // The row stores only the address of the entry, while m_Commodities owns it. Holding it by
    // unique_ptr keeps that address valid when the vector grows; entries held by value would move
    // and leave the rows dangling.
    m_Commodities.push_back(std::make_unique<_KT_SYMINFO>(entry));
    commodities_->insertItem(0, QString::fromStdU16String(entry.Symbol + u" " + entry.Name),
                             symRowData(m_Commodities.back().get()));
    commodities_->setCurrentIndex(0);
}

void CDlgStrategyPrice::setTradeKindLabels(bool securities)
{
    ui_.quantityCaption->setText(text(securities ? 61 : 60));
    const int captions[] = {securities ? 54 : 23, securities ? 55 : 21, securities ? 56 : 24};
    for (int i = 0; i < 3; ++i) {
        QRadioButton* radio = ui_.tradeKinds[std::size_t(i)];
        radio->setText(text(captions[i]));
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // while the state is set; otherwise setChecked(false) could be ignored.
        radio->setAutoExclusive(false);
        radio->setChecked(i == 0);
        radio->setAutoExclusive(true);
    }
    ui_.tradeKinds[3]->setVisible(securities);
    ui_.cash.caption->setVisible(securities);
    for (const PositionRow* row : {&ui_.cash, &ui_.margin, &ui_.shortSale}) {
        row->leftSide->setVisible(securities);
        row->rightSide->setVisible(securities);
    }
    // For other markets these two labels carry fixed texts, which is why ShowPosition writes to
    // them only for Exch 1 and leaves them out of its general reset.
    ui_.cash.left->setText(securities ? QStringLiteral("--") : text(77));
    ui_.cash.right->setText(securities ? QStringLiteral("--") : text(78));
    ui_.margin.caption->setText(text(securities ? 81 : 79));
    ui_.shortSale.caption->setText(text(securities ? 82 : 80));
    LayoutControls();   // the radios' widths follow their new captions
}

// Sets the panel up for the current row of the commodity box. The order matters: the account is
// fitted to the market, then the symbol's properties are read, then the lot range that depends on
// them is chosen, and the ladder is built last.
void CDlgStrategyPrice::OnCommodityChange()
{
    const int selected = commodities_->currentIndex();
    if (selected < 0)
        return;
    quantitySpin_->setValue(1);
    m_pCommodity = reinterpret_cast<_KT_SYMINFO*>(commodities_->itemData(selected).value<quintptr>());
    m_hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), m_pCommodity->Exch, m_pCommodity->sExch,
                                        m_pCommodity->Symbol);
    MV_GetRiskData(m_pCommodity->Exch, m_pCommodity->sExch, platform::toNarrow(m_pCommodity->Symbol).c_str());
    if (accounts_->currentIndex() < 0)
        return;
    const char wanted = wantedAccountKind(m_pCommodity->Exch);
    // The current account stays if it can trade this market, so an 'M' account is kept for Exch 1
    // or futures. Otherwise the first account of exactly the wanted kind is taken; if there is
    // none, the selection stays as it was.
    if (!m_pAccount || !fits(m_pAccount->AccountType, wanted)) {
        for (int i = 0; i < accounts_->count(); ++i) {
            const auto* a = reinterpret_cast<const tagSETACCOUNTEVENT*>(accounts_->itemData(i).value<quintptr>());
            if (a && a->AccountType == wanted) {
                accounts_->setCurrentIndex(i);
                // Kept in step with the box, because OnAccountChange puts the box back to this
                // index.
                m_AccountIndex = i;
                break;
            }
        }
    }
    // Read again from the box, as the loop above may have moved the selection.
    m_pAccount = reinterpret_cast<tagSETACCOUNTEVENT*>(accounts_->currentData().value<quintptr>());
    const bool securities = m_pCommodity->Exch == 1;
    tradeKind_->show();
    setTradeKindLabels(securities);
    ui_.closePosition->setText(text(securities ? 47 : 22));
    ui_.trailingClose->setText(text(securities ? 48 : 49));
    book_->sendPriceKind = 0;
    checkSendPriceRadio(0);
    if (m_SymbolAux.object()) {
        m_SymbolAux.put_Handle(m_hInfo);
        // A symbol whose get_Poc text is not empty counts as an option. This must be settled
        // before the lot range is chosen below.
        m_IsOption = !std::u16string(m_SymbolAux.get_Poc()).empty();
        m_Decimals = m_SymbolAux.get_DeciamlPoint();
        ui_.name->setText(QString::fromStdU16String(m_SymbolAux.get_Name()));
    }
    LoadLotRanges();
    m_LotMin = securities ? kStockLotMin : m_IsOption ? m_OptLotMin : m_FutLotMin;
    m_LotMax = securities ? kStockLotMax : m_IsOption ? m_OptLotMax : m_FutLotMax;
    quantitySpin_->setRange(m_LotMin, m_LotMax);
    quantitySpin_->setValue(m_LotMin);
    quantity_->setText(QString::number(m_LotMin));
    // The order texts, the remembered cells, the totals and the strategies belong to the former
    // commodity and are cleared together, before the ladder is built for the new one.
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        list_->SetItemText(row, StrategyLadder::kBuyOrders, QString());
        list_->SetItemText(row, StrategyLadder::kSellOrders, QString());
    }
    orderCells_.clear();
    for (QPushButton* b : {ui_.totals.buyOrders, ui_.totals.sellOrders})
        b->setText(QStringLiteral("0"));
    m_Strategies.clear();
    ladder_->clearLastPriceText();
    list_->setFocus();
    // Must precede the refresh of the five levels, since it moves the quote registration to the
    // new symbol.
    BuildLadder(m_hInfo);
    ladder_->RefreshFiveLevels([this](std::int16_t f) { return quoteField(f); });
    // Log text 2 serves as the format, so it must hold an integer conversion and then a %s, in
    // that order. asprintf reads the %s argument as UTF-8, and the temporaries behind both
    // pointers live until the end of the statement.
    const QString line = QString::asprintf(logText(2).toUtf8().constData(), int(m_pCommodity->Exch),
                                           QString::fromStdU16String(m_pCommodity->Symbol + m_pCommodity->Name)
                                               .toUtf8()
                                               .constData());
    WriteLog(line.toStdU16String());
    SyncQuickOrder(1);
    SyncQuickOrder(0);
}

// Moves the quote registration to hInfo and rebuilds the ladder from that symbol's price steps and
// decimals. The handle must be put into m_SymbolAux first, because everything read from it below
// refers to that symbol.
int CDlgStrategyPrice::BuildLadder(std::int64_t hInfo)
{
    m_SymbolAux.put_Handle(hInfo);
    // The old registration is closed before its handle is overwritten, as it could not be closed
    // afterwards. A zero hInfo leaves m_hRegQuote at 0, for which currentPrice returns 0.
    if (m_hRegQuote != 0)
        control_.CloseSymbol(m_hRegQuote, 0xFFFF);
    m_hRegQuote = hInfo != 0 ? control_.RegSymbol2(hInfo, 0xFFFF) : 0;
    control_.WatchQuotes(platform::handleToInt(messageWindow()), {m_hRegQuote});
    m_InTrading = readSession();
    m_PriceSteps = m_SymbolAux.GetFmtprc();
    const KtFormatValue format = PriceRecordOf(m_SymbolAux.get_DeciamlPoint(), m_SymbolAux.get_FmtDeciamlPoint(),
                                               m_SymbolAux.get_Decp());
    m_Decimals = m_SymbolAux.get_DeciamlPoint();
    ladder_->setPriceFormat(format, m_Decimals);
    const int built = ladder_->Build(m_PriceSteps, [this](std::int16_t f) { return quoteField(f); });
    // The position is redrawn from here only when Build returned 0 and the ladder has rows; any
    // other result just goes back to the caller.
    if (built == 0 && ladder_->rowCount() > 0)
        ShowPosition();
    return built;
}

double CDlgStrategyPrice::currentPrice() const
{
    if (m_hRegQuote == 0)
        return 0;
    // NaN marks a field without a value. If the first field is NaN and the second holds 101.5, the
    // result is 101.5. A field that holds 0 is returned as it is, and the profit methods then
    // treat it as no price.
    for (std::int16_t field : {kPreferredPrice, kLast, kReference})
        if (const double v = quoteField(field); !std::isnan(v))
            return v;
    return 0;
}

void CDlgStrategyPrice::ShowPosition()
{
    if (accounts_->currentIndex() < 0 || !m_pAccount)
        return;
    for (QLabel* l : {ui_.margin.left, ui_.margin.right, ui_.profit.left, ui_.profit.right, ui_.shortSale.left, ui_.shortSale.right})
        l->setText(QStringLiteral("--"));
    // The stored copies are cleared as well as the labels, so that without a matching record no
    // figures of the former commodity or account remain.
    m_StockPosition.BuyStockBalanceToday = m_StockPosition.SellStockBalanceToday = 0;
    m_StockPosition.StockMatchPrice = m_StockPosition.lastPrice = 0;
    m_FuturePosition.OILongToday = m_FuturePosition.OIShortToday = 0;
    m_FuturePosition.MatchLongPrice = m_FuturePosition.MatchShortPrice = m_FuturePosition.lastPrice = 0;
    m_FuturePosition.hInfo = 0;
    if (!m_pCommodity) {
        applyTextColours();
        return;
    }
    const std::string symbol = platform::toNarrow(m_pCommodity->Symbol);
    // Generic, because it is used on both the stock and the futures list, whose record types
    // differ. An 'M' account accepts positions of any account type; the others need the same type.
    const auto matches = [&](const auto& r) {
        return sameText(r.Symbol, symbol) && r.mExch == m_pCommodity->Exch && sameText(r.Account, m_pAccount->Account.view()) &&
               sameText(r.BranchNo, m_pAccount->BranchNo.view()) &&
               (m_pAccount->AccountType == 'M' || r.AccountType == m_pAccount->AccountType);
    };
    const double price = currentPrice();
    // A count in lots, shown only while its source is not 0 and it makes at least one lot.
    const auto show = [this](QLabel* label, std::int64_t source, std::int64_t lots) {
        label->setText(source != 0 && lots >= 1 ? groupedCount(lots) : QStringLiteral("--"));
    };
    if (m_pCommodity->Exch == 1) {
        ui_.cash.left->setText(QStringLiteral("--"));
        ui_.cash.right->setText(QStringLiteral("--"));
        if (tagSETOPENINTERESTEVENTSTOCK* found = firstMatch(control_.kernel().StockPositions, matches)) {
            tagSETOPENINTERESTEVENTSTOCK& r = *found;
            // Written into the record in the kernel's list as well as into the panel's own copy.
            r.lastPrice = price;
            m_StockPosition.lastPrice = price;
            m_StockPosition.BuyStockBalanceToday = r.BuyStockBalanceToday;
            m_StockPosition.SellStockBalanceToday = r.SellStockBalanceToday;
            m_StockPosition.StockMatchPrice = r.StockMatchPrice;
            // Balances are divided by 1000 to give whole lots, and the rest is dropped: (5000 +
            // 1000 - 2000) / 1000 shows 4, while a result of 800 makes 0 lots and shows dashes.
            // The first operand is widened to 64 bits before the sum.
            show(ui_.cash.left, r.BuyStockBalanceToday, (std::int64_t(r.BuyStockBalanceToday) + r.StockMatchSell - r.StockTrustSell) / 1000);
            show(ui_.cash.right, r.SellStockBalanceToday, (std::int64_t(r.SellStockBalanceToday) + r.StockMatchBuy - r.StockTrustBuy) / 1000);
            show(ui_.margin.left, r.FinaBalanceYesterday, (std::int64_t(r.FinaBalanceYesterday) - r.FinaTrustSell) / 1000);
            show(ui_.margin.right, r.FinaMatchBuy, (std::int64_t(r.FinaMatchBuy) - r.SecuTrustSell) / 1000);
            show(ui_.shortSale.left, r.SecuBalanceYesterday, (std::int64_t(r.SecuBalanceYesterday) - r.SecuTrustBuy) / 1000);
            show(ui_.shortSale.right, r.SecuMatchSell, (std::int64_t(r.SecuMatchSell) - r.FinaTrustBuy) / 1000);
            // Runs after the copy is filled, since the profit is worked out from it. A balance
            // below 1000 in size counts as not held.
            ShowStockProfit(m_StockPosition, ui_.profit.left, r.BuyStockBalanceToday / 1000 != 0);
            ShowStockProfit(m_StockPosition, ui_.profit.right, r.SellStockBalanceToday / 1000 != 0);
        }
    } else {
        if (tagSETOPENINTERESTEVENTOPTION* found = firstMatch(control_.kernel().FuturesPositions, matches)) {
            tagSETOPENINTERESTEVENTOPTION& r = *found;
            r.lastPrice = price;
            m_FuturePosition.lastPrice = price;
            m_FuturePosition.OILongToday = r.OILongToday;
            m_FuturePosition.OIShortToday = r.OIShortToday;
            m_FuturePosition.MatchLongPrice = r.MatchLongPrice;
            m_FuturePosition.MatchShortPrice = r.MatchShortPrice;
            // ShowFutureProfit reads the multiplier through this handle, so a record without its
            // own falls back to the selected commodity's.
            m_FuturePosition.hInfo = r.hInfo != 0 ? r.hInfo : m_hInfo;
            show(ui_.margin.left, r.OILongToday, r.OILongToday);
            show(ui_.margin.right, r.OIShortToday, r.OIShortToday);
            show(ui_.shortSale.left, std::int64_t(r.MatchLongPrice), std::int64_t(r.MatchLongPrice));
            show(ui_.shortSale.right, std::int64_t(r.MatchShortPrice), std::int64_t(r.MatchShortPrice));
            ShowFutureProfit(m_FuturePosition, ui_.profit.left, r.OILongToday != 0);
            ShowFutureProfit(m_FuturePosition, ui_.profit.right, r.OIShortToday != 0);
        }
    }
    applyTextColours();
}

// Profit is the price difference times the balance: 3000 bought at 50 with a last price of 52
// gives 2 * 3000 = 6000. A missing price or a profit of exactly 0 shows dashes.
void CDlgStrategyPrice::ShowStockProfit(const tagSETOPENINTERESTEVENTSTOCK& r, QLabel* label, bool held)
{
    double profit = 0;
    if (held && r.lastPrice != 0 && r.StockMatchPrice != 0)
        profit = (r.lastPrice - r.StockMatchPrice) * (double(r.BuyStockBalanceToday) + r.SellStockBalanceToday);
    label->setText(profit != 0 ? QString::fromStdU16String(KtNumberFormat::FormatFixed(2, profit)) : QStringLiteral("--"));
}

void CDlgStrategyPrice::ShowFutureProfit(const tagSETOPENINTERESTEVENTOPTION& r, QLabel* label, bool held)
{
    if (!m_SymbolAux.object())
        return;
    double profit = 0;
    if (held && r.lastPrice != 0) {
        m_SymbolAux.put_Handle(r.hInfo);
        const double bet = m_SymbolAux.get_Bet();
        // Longs gain when the price rises and shorts when it falls, and both go into one sum. With
        // 2 long at 100, 1 short at 110, a last price of 105 and a multiplier of 50, this is (5 *
        // 2 + 5 * 1) * 50 = 750.
        profit = ((r.lastPrice - r.MatchLongPrice) * r.OILongToday + (r.MatchShortPrice - r.lastPrice) * r.OIShortToday) * bet;
        // m_SymbolAux is shared by the whole panel, so it is pointed back at the selected
        // commodity for whoever reads it next.
        m_SymbolAux.put_Handle(m_hInfo);
    }
    label->setText(profit != 0 && !std::isnan(profit) ? QString::fromStdU16String(KtNumberFormat::FormatFixed(2, profit))
                                                     : QStringLiteral("--"));
}

// Must run before OnCommodityChange picks m_LotMin and m_LotMax, which are copied from these
// fields.
void CDlgStrategyPrice::LoadLotRanges()
{
    const LotRange futures = PresetLotRange(LotMarket::Futures), options = PresetLotRange(LotMarket::Options);
    m_FutLotMax = futures.high;
    m_FutLotMin = futures.low;
    m_OptLotMax = options.high;
    m_OptLotMin = options.low;
}

// Accepts a whole number within the current lot range, both ends included. With 1 to 499, " 12 "
// passes, while "500", "abc" and an empty text fail. Without a commodity a failure returns false
// with no message.
bool CDlgStrategyPrice::CheckQuantityRange(const QString& quantityText)
{
    bool ok = false;
    const int n = quantityText.trimmed().toInt(&ok);
    if (ok && n >= m_LotMin && n <= m_LotMax)
        return true;
    if (m_pCommodity) {
        const QString head = text(m_pCommodity->Exch == 1 ? 70 : 3);
        message(head + QStringLiteral("%1~%2").arg(m_LotMin).arg(m_LotMax));
        quantity_->setFocus();
        // The field goes back to the lowest valid quantity with its text selected, so the next
        // digits typed replace it.
        quantity_->setText(QString::number(m_LotMin));
        quantity_->selectAll();
    }
    return false;
}

} // namespace ordaxis
