// The customer's positions. Each position answer announces how many positions follow; each one
// is stored (or updates the stored one of its account, branch, symbol and market), asks the
// order library for its risk grade, and the last one tells the order windows that the answer is
// complete (4102, then 4114 for securities or 4115 for futures and options).

#include "brokel/brokel.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_bus.h"

#include "platform/codepage.h"

namespace ordaxis {

namespace {

// What one kind of position is kept in; the two kinds share the procedure below.
template <class Position>
struct PositionStore {
    std::int32_t& due;
    ListBase<Position>& owning;
    ListBase<Position*>& order;
    std::map<std::string, Position*>& index;
    std::int32_t kind;
    std::int32_t complete;        // the second notification
    std::uint16_t riskSubExchange;
};

// The fields a position text never fills, kept across an update.
template <class Position>
void keepOwnFields(Position& stored, const Position& update)
{
    const std::int64_t hInfo = stored.hInfo;
    const std::int32_t listIndex = stored.listIndex, listState = stored.listState;
    Position kept = update;
    kept.hInfo = hInfo;
    kept.listIndex = listIndex;
    kept.listState = listState;
    kept.hQuote = stored.hQuote;
    kept.lastPrice = stored.lastPrice;
    if constexpr (requires { stored.groupHead; })
        kept.groupHead = stored.groupHead;
    if constexpr (requires { stored.pendingqty; })
        kept.pendingqty = stored.pendingqty;
    stored = kept;
}

template <class Position>
void updatePosition(COrdaxisCtrl& control, PositionStore<Position> store, Position& position,
                    std::int32_t& riskAnswersDue)
{
    if (store.due <= 0)
        return;   // not part of an announced answer
    --store.due;
    position.kind = store.kind;
    const std::string symbol(position.Symbol.view());
    const std::string key = GroupKeyOf(position.BranchNo.view(), position.Account.view(), symbol, position.mExch);
    const auto found = store.index.find(key);
    if (found != store.index.end()) {
        keepOwnFields(*found->second, position);
    } else {
        Position* added = store.owning.Add();
        *added = position;
        added->hInfo = 0;
        added->listIndex = 0;
        added->listState = 0;
        *store.order.Add() = added;
        // Indexed even without a data centre, so that a later text updates this position
        // instead of adding a second one.
        store.index.emplace(key, added);
        if (!control.quoteSite())
            return;
        added->hInfo = control.VQGetHInfo(position.mExch, 0xFFFF, platform::Bstr(platform::toWide(symbol)), nullptr);
    }
    if (store.due == 0) {
        control.BroadcastBus(BUS_ORD_RISK, 0, 0);
        control.BroadcastBus(store.complete, 0, 0);
    }
    ++riskAnswersDue;   // before the query: a cached grade is answered inside the call
    MV_GetRiskData(position.mExch, store.riskSubExchange, symbol.c_str());
}

} // namespace

void TradeKernel::UpdateStockPosition(tagSETOPENINTERESTEVENTSTOCK& position)
{
    updatePosition(Owner,
                   PositionStore<tagSETOPENINTERESTEVENTSTOCK>{StockPositionsDue, StockPositions, StockPositionOrder,
                                                               StockPositionIndex, 2, BUS_ORD_RISKLIST1,
                                                               position.sExch},
                   position, RiskAnswersDue);
}

void TradeKernel::UpdateFuturesPosition(tagSETOPENINTERESTEVENTOPTION& position)
{
    const bool foreign = position.AccountType == 'S';
    position.kind = 3;
    updatePosition(Owner,
                   PositionStore<tagSETOPENINTERESTEVENTOPTION>{
                       FuturesPositionsDue, foreign ? FuturesPositionsS : FuturesPositions,
                       foreign ? FuturesPositionOrderS : FuturesPositionOrder, FuturesPositionIndex, 3,
                       BUS_ORD_RISKLIST2, 0xFFFF},
                   position, RiskAnswersDue);
}

} // namespace ordaxis
