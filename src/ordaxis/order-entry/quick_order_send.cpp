// The quick-order window's sends: a ladder click (an order at the clicked price, spread over
// further prices when spreading is on, or the cancellation of the working orders at that
// price), the stock limit buttons, the futures and options market buttons and the cancel-all
// buttons. Every order goes through the trading control with OrderInfo "H" and Info "AB";
// around each send the control's confirmation variant says the window's layout.
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/ticket_panel.h"

#include "platform/codepage.h"

#include <QCheckBox>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ordaxis {

namespace {

// Numbers given to message(): the first when the symbol's unit is 0, the second when a spread
// order would leave the ladder or pass a price limit.
constexpr int kCannotTrade = 9, kSpreadLimit = 18;

// Fixed decimals, a negative count taken as 0: 12.5 with 2 decimals gives "12.50". The rounding
// also removes the tiny excess that ladder prices carry from their walk.
std::string priceText(double price, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*lf", decimals < 0 ? 0 : decimals, price);
    return text;
}

// The lists keep a character code as item data. Without a chosen item the data is invalid and the
// result is the null character.
char itemChar(const QComboBox* box)
{
    return static_cast<char>(box->currentData().toInt());
}

std::string itemText(const QComboBox* box)
{
    return box->currentData().toByteArray().toStdString();
}

// The market buttons' time in force by the list's index: IOC for the first two, FOK for the third.
TimeInForce marketTimeInForce(int index)
{
    // No selection (-1) or an index above 2 gives None.
    return index == 0 || index == 1 ? TimeInForce::IOC : index == 2 ? TimeInForce::FOK : TimeInForce::None;
}

// What the futures and options market buttons send alike: the side of the button used last, at
// the market, with the panel's lots, effect and time in force.
void fillMarketOrder(OrderTicket& t, const TicketPanel& panel, OpenClose effect, DayTrade dayTrade, int tif)
{
    // The lot size is not touched here; in these sends only stock orders set one.
    t.openClose = effect;
    t.dayTrade = dayTrade;
    t.side = panel.m_MarketBuy ? Side::Buy : Side::Sell;
    t.timeInForce = marketTimeInForce(tif);
    t.priceKind = PriceKind::Market;
    t.price = "S0";
    t.lots = panel.lots();
    t.info = "AB";
}

} // namespace

std::int32_t DlgQuickOrder::sendVariant() const
{
    return control_.bus().quickPanel() ? 1 : 2;
}

// The common gate of the sends: account, lot range, lists, row and symbol handle are checked in
// turn, and null means that nothing may be sent. On success symbolAux_ stays on the row's symbol,
// and callers read its unit and decimals from there.
_KT_SYMINFO* DlgQuickOrder::sendRow(TicketPanel* panel)
{
    if (!selectedAccount())
        return nullptr;
    // Cleared first, so that the flag read after CheckLots() is not one left by an earlier send.
    panel->m_LotRangeError = 0;
    CheckLots();
    if (panel->m_LotRangeError)
        return nullptr;
    if (!panel->listsChosen())
        return nullptr;
    _KT_SYMINFO* row = panel->currentRow();
    if (!row)
        return nullptr;
    const std::int64_t hInfo = GetHInfo(*row, true);
    if (hInfo == 0)
        return nullptr;
    symbolAux_.put_Handle(hInfo);
    return row;
}

// One order of a ladder click at a price text; the click's panel gives everything else.
std::int32_t DlgQuickOrder::sendAt(TicketPanel* panel, const _KT_SYMINFO& row, const char* price, char side)
{
    // Dereferenced without a check: sendRow() must have succeeded before.
    const tagSETACCOUNTEVENT& account = *selectedAccount();
    OrderTicket t = TicketFor(account, row.Exch, row.sExch, platform::toNarrow(row.Symbol));
    t.side = Side{side};
    t.price = price;
    t.lots = panel->lots();
    t.info = "AB";
    if (panel->kind() == TicketPanel::kStock) {
        t.board = Board{itemChar(panel->tradingKindBox())};
        t.openClose = OpenClose{itemChar(panel->orderKindBox())};
        t.timeInForce = TimeInForce::ROD;
        // Uses the m_Unit that SendFromLadder() reads and checks for 0 before it comes here.
        t.lotSize = SharesPerLot(t.board, row.sExch, t.symbol, m_Unit);
    } else if (panel->kind() == TicketPanel::kFutures) {
        t.board = Board::Futures;
        t.openClose = OpenClose{itemChar(panel->positionKindBox())};
        // For futures the day-trade flag follows from the chosen effect; for options it is No.
        t.dayTrade = t.openClose == OpenClose::DayTrade ? DayTrade::Yes : DayTrade::No;
        // A text that TimeInForceOf() does not know becomes None.
        t.timeInForce = TimeInForceOf(itemText(panel->timeInForceBox())).value_or(TimeInForce::None);
        SetFuturesLegs(t);
    } else {
        t.board = Board::Options;
        t.openClose = OpenClose{itemChar(panel->positionKindBox())};
        t.dayTrade = DayTrade::No;
        t.timeInForce = TimeInForceOf(itemText(panel->timeInForceBox())).value_or(TimeInForce::None);
    }
    // A named object, so that the variant holds until Send() has returned.
    ConfirmationScope scope(control_, sendVariant());
    return control_.Send(t);
}

void DlgQuickOrder::SendFromLadder()
{
    // With no current tab the index is -1, and the first panel is used.
    TicketPanel* panel = panels_[std::max(0, tabs_->currentIndex())];
    _KT_SYMINFO* row = sendRow(panel);
    if (!row)
        return;
    const std::uint16_t flags = panel->m_ClickFlags;
    const double clicked = panel->m_ClickPrice;
    const int decimals = symbolAux_.get_DeciamlPoint();
    bool block = false;
    if (panel->kind() == TicketPanel::kStock) {
        m_Unit = static_cast<std::int32_t>(symbolAux_.get_Unit());
        if (m_Unit == 0) {
            message(kCannotTrade);
            return;
        }
        block = itemChar(panel->tradingKindBox()) == 'F';
    }
    const bool rightCancel = panel->rightCancelCheck()->isChecked();
    const bool onMarker = (flags & 0x10) || (flags & 0x400);
    // Two ways to cancel. Bit 4 together with a marker bit: 0x14 cancels buys, 0x404 sells. Or,
    // with the right-cancel box checked, exactly 0x28 or 0x48 for buys and 0x208 or 0x108 for
    // sells; the values are compared whole, so one more bit set no longer matches. This comes
    // before the order branch, so a marker click with bit 4 does not send an order.
    if ((onMarker && (flags & 4)) ||
        ((flags == 0x28 || flags == 0x208 || flags == 0x48 || flags == 0x108) && rightCancel)) {
        cancelAtPrice(*row, (flags & 0x10) || ((flags == 0x28 || flags == 0x48) && rightCancel));
        return;
    }
    // An order needs bit 4 and a side bit: 0x44 buys, 0x104 sells. With both side bits set it is a
    // buy.
    if (!(flags & 4) || !((flags & 0x40) || (flags & 0x100)))
        return;
    const char side = (flags & 0x40) ? 'B' : 'S';
    const std::string first = block ? std::string("S0") : priceText(clicked, decimals);
    // When the first order fails, the spread is not started.
    if (sendAt(panel, *row, first.c_str(), side) == -1)
        return;
    if (m_SpreadOn) {
        double p = clicked;
        // Starts at 1 because the clicked price was the first level: 3 levels send two further
        // orders.
        for (int level = 1; level < m_SpreadLevels; ++level) {
            double q = p;
            bool matched = false;
            for (std::size_t k = 0; k < m_LadderPrices.size(); ++k) {
                // Compared at the symbol's decimals, since ladder prices are running sums and may
                // differ from the clicked one in the last bits.
                if (!IsPriceEqual(m_LadderPrices[k], p, m_Decimals))
                    continue;
                // The ladder descends, so a buy moves to higher indexes and a sell to lower ones.
                // From index 10 with a gap of 2, buys go to 12 and 14, sells to 8 and 6.
                const std::ptrdiff_t j = side == 'B' ? std::ptrdiff_t(k) + m_SpreadGap : std::ptrdiff_t(k) - m_SpreadGap;
                // Ends the whole spread; the orders already sent stay.
                if (j < 0 || j >= std::ptrdiff_t(m_LadderPrices.size())) {
                    message(kSpreadLimit);
                    return;
                }
                q = m_LadderPrices[std::size_t(j)];
                // A price equal to the limit still passes, and a limit that is not a number sets
                // no bound.
                if (side == 'B' && !std::isnan(m_LimitDown) && q < m_LimitDown && !IsPriceEqual(q, m_LimitDown, m_Decimals)) {
                    message(kSpreadLimit);
                    return;
                }
                if (side == 'S' && !std::isnan(m_LimitUp) && q > m_LimitUp && !IsPriceEqual(q, m_LimitUp, m_Decimals)) {
                    message(kSpreadLimit);
                    return;
                }
                ConfirmationScope besideOpen(control_);
                besideOpen.allowBesideOpen();
                if (sendAt(panel, *row, priceText(q, decimals).c_str(), side) == -1)
                    return;
                matched = true;
            }
            // The next level counts from the price just sent. If p is not in the ladder it stays
            // as it is, and the remaining levels send nothing either.
            if (matched)
                p = q;
        }
    }
    if (OrderConfirmation* newest = control_.newestConfirmation())
        newest->SetTopmost(true);
}

// The working orders of the selected account at the clicked price and side. Another account's
// orders at that price stay.
void DlgQuickOrder::cancelAtPrice(const _KT_SYMINFO& row, bool buy)
{
    // Needs a selected account, which sendRow() has checked for the caller.
    const tagSETACCOUNTEVENT& account = *selectedAccount();
    const double clicked = panels_[std::max(0, tabs_->currentIndex())]->m_ClickPrice;
    const std::string code = platform::toNarrow(row.Symbol);
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRows;
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        if (r.valid != 'Y' || r.BuySell != (buy ? 'B' : 'S') || r.Symbol.view() != code ||
            r.Account.view() != account.Account.view())
            continue;
        char* end = nullptr;
        const std::string price(r.tprice.view());
        const double value = std::strtod(price.c_str(), &end);
        // A text that does not start with a number, such as "M0", is skipped; otherwise its value
        // of 0 could match a clicked price of 0. The tolerance absorbs the rounding of summed
        // ladder prices.
        if (end == price.c_str() || std::fabs(value - clicked) >= 1e-6)
            continue;
        control_.CancelOrder(account.AccountType, account.BranchNo.text(), account.Account.text(), r.KeyNo.text(),
                             r.OrderSheet.text(), r.OrderNo.text(), static_cast<std::uint32_t>(r.bdate));
    }
}

// A stock order at a price code: "M0" buys, any other text sells. It uses the stock panel
// whichever tab is current.
void DlgQuickOrder::SendLimit(const char* price)
{
    TicketPanel* panel = panels_[0];
    _KT_SYMINFO* row = sendRow(panel);
    // A null price must stop here, because the string_view built from it below would be undefined.
    if (!row || !price)
        return;
    // Kept local, so m_Unit is left as it was.
    const std::int32_t unit = static_cast<std::int32_t>(symbolAux_.get_Unit());
    if (unit == 0) {
        message(kCannotTrade);
        return;
    }
    const tagSETACCOUNTEVENT& account = *selectedAccount();
    OrderTicket t = TicketFor(account, row->Exch, row->sExch, platform::toNarrow(row->Symbol));
    t.board = Board{itemChar(panel->tradingKindBox())};
    t.openClose = OpenClose{itemChar(panel->orderKindBox())};
    t.side = std::string_view(price) == "M0" ? Side::Buy : Side::Sell;
    t.price = price;
    t.timeInForce = TimeInForce::ROD;
    t.lots = panel->lots();
    t.lotSize = SharesPerLot(t.board, row->sExch, t.symbol, unit);
    t.info = "AB";
    ConfirmationScope scope(control_, sendVariant());
    control_.Send(t);
}

void DlgQuickOrder::SendOptionsMarket()
{
    TicketPanel* panel = panels_[2];
    _KT_SYMINFO* row = sendRow(panel);
    if (!row)
        return;
    // Indexed by the position list's row. The last row sends an automatic effect with the
    // day-trade flag, and rows 1 and 2 stand the other way round than in the futures table, so the
    // tables cannot be shared.
    static constexpr OpenClose kEffects[] = {OpenClose::Automatic, OpenClose::Open, OpenClose::Close,
                                             OpenClose::Automatic};
    static constexpr DayTrade kDayTrade[] = {DayTrade::No, DayTrade::No, DayTrade::No, DayTrade::Yes};
    const int kind = panel->positionKindBox()->currentIndex();
    const int tif = panel->timeInForceBox()->currentIndex();
    // Guards both tables, which have four entries; -1 means that nothing is chosen.
    if (kind < 0 || kind > 3)
        return;
    OrderTicket t = TicketFor(*selectedAccount(), row->Exch, row->sExch, platform::toNarrow(row->Symbol));
    t.board = Board::Options;
    fillMarketOrder(t, *panel, kEffects[kind], kDayTrade[kind], tif);
    ConfirmationScope scope(control_, sendVariant());
    control_.Send(t);
}

void DlgQuickOrder::SendFuturesMarket()
{
    TicketPanel* panel = panels_[1];
    _KT_SYMINFO* row = sendRow(panel);
    if (!row || panel->legModeBox()->currentIndex() < 0)
        return;
    // Here the last row sets the day-trade effect as well as the flag, in step with what sendAt()
    // derives for a ladder click.
    static constexpr OpenClose kEffects[] = {OpenClose::Automatic, OpenClose::Close, OpenClose::Open,
                                             OpenClose::DayTrade};
    static constexpr DayTrade kDayTrade[] = {DayTrade::No, DayTrade::No, DayTrade::No, DayTrade::Yes};
    const int kind = panel->positionKindBox()->currentIndex();
    const int tif = panel->timeInForceBox()->currentIndex();
    if (kind < 0 || kind > 3)
        return;
    OrderTicket t = TicketFor(*selectedAccount(), row->Exch, row->sExch, platform::toNarrow(row->Symbol));
    t.board = Board::Futures;
    fillMarketOrder(t, *panel, kEffects[kind], kDayTrade[kind], tif);
    SetFuturesLegs(t);
    ConfirmationScope scope(control_, sendVariant());
    control_.Send(t);
}

// Cancels one side's orders for the symbol chosen in the given list, at any price. It does not go
// through sendRow(), so the lot range and the other lists do not matter.
void DlgQuickOrder::CancelSide(char side, QComboBox* box)
{
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRows;
    const tagSETACCOUNTEVENT* account = selectedAccount();
    // A null list gives a null row, which ends the call below.
    const _KT_SYMINFO* row = box ? symRowAt(box, box->currentIndex()) : nullptr;
    if (reports.GetCount() == 0 || !row || !account)
        return;
    const std::string code = platform::toNarrow(row->Symbol);
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        // The same "--" test as in ShowMarks(), and CanChangeOrder() leaves out orders that the
        // control does not let change.
        if (r.Account.view() != account->Account.view() || r.symbol2.view() != "--" || r.Symbol.view() != code ||
            r.BuySell != side || !control_.CanChangeOrder(r))
            continue;
        // The order is identified by the report's own fields, so nothing is taken from the panel.
        control_.CancelOrder(r.lType, r.BranchNo.text(), r.Account.text(), r.KeyNo.text(), r.OrderSheet.text(),
                             r.OrderNo.text(), static_cast<std::uint32_t>(r.bdate));
    }
}

} // namespace ordaxis
