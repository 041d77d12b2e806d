// The quick-order window's symbol binding: the registration of the chosen symbol, the list of
// its prices from limit-up to limit-down (the steps of automatic spreading), the header values
// with their colours, and the marks of the account's working orders on the panels' ladders.
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/ladder_prices.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "platform/codepage.h"

#include "basic/numberformat.h"
#include "ordaxis/core/report_index.h"

#include <QLabel>
#include <QTabWidget>

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <cmath>
#include <cstdlib>

namespace ordaxis {

namespace {

constexpr std::uint16_t kBothKinds = 0xFFFF;
constexpr std::int16_t kOpen = 1, kHigh = 2, kLow = 3, kReference = 4, kComparison = 5, kVolume = 8, kLimitUp = 43,
                       kLimitDown = 44;
constexpr platform::COLORREF kBlack = 0, kRed = 0x0000FF, kGreen = 0x066B01;   // RGB(1, 107, 6)

bool hasValue(double v)
{
    return !std::isnan(v);
}

// The report states whose quantities the marks count.
bool countedState(std::int32_t state)
{
    switch (state) {
    case 1: case 2: case 4: case 8: case 528: case 544: case 576: case 2048: case 0x40000: case 0x80000: return true;
    default: return false;
    }
}

} // namespace

std::int32_t DlgQuickOrder::BindSymbol(std::int64_t hInfo)
{
    m_LadderPrices.clear();
    // The symbol bound is the one a quote notice binds again while its limits are unknown.
    m_hInfo = hInfo;
    symbolAux_.put_Handle(hInfo);
    if (m_hRegQuote != 0)
        control_.CloseSymbol(m_hRegQuote, kBothKinds);
    m_hRegQuote = hInfo != 0 ? control_.RegSymbol2(hInfo, kBothKinds) : 0;
    control_.WatchQuotes(platform::handleToInt(messageWindow()), {m_hRegQuote});
    quoteAux_.put_Handle(m_hRegQuote);
    if (TicketPanel* panel = panels_[std::max(0, tabs_->currentIndex())])
        panel->m_hRegQuote = m_hRegQuote;
    const std::vector<double> steps = symbolAux_.GetFmtprc();
    double reference = quoteAux_.GetData(kReference);
    m_LimitUp = quoteAux_.GetData(kLimitUp);
    m_LimitDown = quoteAux_.GetData(kLimitDown);
    m_Decimals = symbolAux_.get_DeciamlPoint();
    if (!hasValue(reference))
        reference = quoteAux_.GetData(kComparison);
    if (!hasValue(reference))
        return -1;
    m_PriceSteps = steps;
    m_LadderPrices = BuildLadderPrices(m_PriceSteps, reference, {m_LimitUp, m_LimitDown, m_Decimals});
    RefreshHeader();
    return 0;
}

void DlgQuickOrder::RefreshHeader()
{
    TicketPanel* panel = panels_[std::max(0, tabs_->currentIndex())];
    quoteAux_.put_Handle(m_hRegQuote);
    const double values[] = {quoteAux_.GetData(kOpen), quoteAux_.GetData(kHigh), quoteAux_.GetData(kLow)};
    const double comparison = quoteAux_.GetData(kComparison);
    const double volume = quoteAux_.GetData(kVolume);
    symbolAux_.put_Handle(m_hInfo);
    const int decimals = symbolAux_.get_DeciamlPoint();
    const std::int32_t decp = symbolAux_.get_Decp();
    const auto format = [&](double v, int places) {
        if (decp == 10 || decp == 0 || places == 0)
            return QString::fromStdU16String(KtNumberFormat::FormatFixed(places, v));
        KtNumberFormat formatter;
        KtFormatValue r{kOpen, v, static_cast<std::uint8_t>(places), static_cast<std::uint8_t>(symbolAux_.get_FmtDeciamlPoint()),
                        static_cast<std::uint8_t>(decp)};
        char16_t out[kKtNumberTextMax] = {};
        return QString::fromUtf16(formatter.FormatValue(out, kKtNumberTextMax, &r));
    };
    const int ids[] = {TicketPanel::IDC_OPEN, TicketPanel::IDC_HIGH, TicketPanel::IDC_LOW};
    platform::COLORREF* colours[] = {&panel->m_OpenColor, &panel->m_HighColor, &panel->m_LowColor};
    for (int id : {TicketPanel::IDC_OPEN, TicketPanel::IDC_HIGH, TicketPanel::IDC_LOW, TicketPanel::IDC_VOLUME})
        panel->valueStatic(id)->setText(QStringLiteral("-"));
    for (int i = 0; i < 3; ++i) {
        if (!hasValue(values[i]) || !hasValue(comparison))
            continue;
        panel->valueStatic(ids[i])->setText(format(values[i], decimals));
        *colours[i] = IsPriceEqual(values[i], comparison, m_Decimals) ? kBlack : values[i] > comparison ? kRed : kGreen;
    }
    if (hasValue(volume))
        panel->valueStatic(TicketPanel::IDC_VOLUME)->setText(format(volume, 0));
    panel->applyValueColours();
}

TicketPanel* DlgQuickOrder::panelOfMarket(std::int64_t hInfo)
{
    symbolAux_.put_Handle(hInfo);
    if (symbolAux_.get_Exch() == 1)
        return panels_[0];
    return symbolAux_.get_Poc().empty() ? panels_[1] : panels_[2];
}

// The walk goes through the control's order-group index: the reports of one branch, account,
// symbol and market, so its cost follows that symbol's orders, not the day's.
void DlgQuickOrder::ShowMarks(const _KT_SYMINFO* row)
{
    if (!row || panels_[0]->tradingKindBox()->currentIndex() < 0)
        return;
    const std::int64_t hInfo = GetHInfo(*row, false);
    symbolAux_.put_Handle(hInfo);
    if (panels_[0]->tradingKindBox()->currentData().toInt() == 'D') {
        const std::int32_t unit = static_cast<std::int32_t>(symbolAux_.get_Unit());
        panels_[0]->rangeLabel()->setText(QStringLiteral("%1%2~%3").arg(text(13)).arg(1).arg(unit - 1));
        panels_[0]->lotSpin()->setRange(1, unit - 1);
    }
    m_OrderMarks.clear();
    TicketPanel* panel = panelOfMarket(hInfo);
    for (const tagPRINCEINFO& mark : panel->m_Marks)
        panel->SetSize(mark.price, 0, mark.buy);
    panel->m_Marks.clear();
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    const std::string code = platform::toNarrow(row->Symbol);
    const auto at = control_.kernel().SymbolGroupIndex.find(
        GroupKeyOf(account->BranchNo.view(), account->Account.view(), code, row->Exch));
    if (at == control_.kernel().SymbolGroupIndex.end())
        return;
    const ListBase<tagORDERREPORT*>& group = *control_.kernel().SymbolGroups.GetAt(at->second);
    std::int64_t walkRegistration = 0;
    symbolAux_.put_Handle(hInfo);
    m_Unit = static_cast<std::int32_t>(symbolAux_.get_Unit());
    // The marks are summed first and each is set on the ladder once, with its total: the sizes
    // shown are those of one SetSize per report, without a ladder refresh per report.
    std::unordered_map<std::string_view, std::size_t> markOf[2];   // price text -> mark, by side
    std::vector<double> markPrices;
    for (int i = 0; i < group.GetCount(); ++i) {
        const tagORDERREPORT& report = **group.GetAt(i);
        if (report.symbol2.view() != "--")
            continue;
        const char side = report.BuySell == 'B' ? 'B' : 'S';
        if (walkRegistration == 0) {
            walkRegistration = control_.RegSymbol2(hInfo, kBothKinds);
            for (TicketPanel* p : panels_)
                p->m_hRegQuote = walkRegistration;
            quoteAux_.put_Handle(walkRegistration);
        }
        if (!countedState(report.reporttype))
            continue;
        const std::string_view priceText = report.tprice.view();
        auto& index = markOf[side == 'B' ? 0 : 1];
        auto at = index.find(priceText);
        if (at == index.end()) {
            double price = 0;
            if (priceText == "D0")
                price = quoteAux_.GetData(kLimitDown);
            else if (priceText == "M0")
                price = quoteAux_.GetData(kLimitUp);
            else
                std::from_chars(priceText.data(), priceText.data() + priceText.size(), price);
            m_OrderMarks.push_back({std::string(priceText), 0, side});
            markPrices.push_back(price);
            at = index.emplace(priceText, m_OrderMarks.size() - 1).first;   // the report's text outlives the walk
        }
        // What still works: a cancelled or filled order marks nothing, a lowered one what is left.
        m_OrderMarks[at->second].qty += report.uqty;
    }
    for (std::size_t m = 0; m < m_OrderMarks.size(); ++m) {
        const tagQUICKORDERNUMBER& mark = m_OrderMarks[m];
        const std::int32_t lots = m_Unit > 0 ? mark.qty / m_Unit : mark.qty;
        panel->SetSize(markPrices[m], lots, mark.side == 'B');
        if (lots != 0)
            panel->m_Marks.push_back({markPrices[m], mark.side == 'B'});
    }
    if (walkRegistration != 0)
        control_.CloseSymbol(walkRegistration, kBothKinds);
}

} // namespace ordaxis
