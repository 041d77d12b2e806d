/*
 * Sets the strategyWindows factory: each call makes a new StrategyFamily for the control it is
 * given.
 */
#include "ordaxis/strategy/register_strategy.h"

#include "ordaxis/strategy/strategy_family.h"

namespace ordaxis {

void RegisterStrategyWindows(OrderWindowFactories& table)
{
    table.strategyWindows = [](COrdaxisCtrl& owner) { return std::make_unique<StrategyFamily>(owner); };
}

} // namespace ordaxis
