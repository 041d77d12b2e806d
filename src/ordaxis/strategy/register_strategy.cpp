#include "ordaxis/strategy/register_strategy.h"

#include "ordaxis/strategy/dlg_strategy_price.h"

namespace ordaxis {

void RegisterStrategyWindows(OrderWindowFactories& table)
{
    table.strategyWindow = [](COrdaxisCtrl& owner, const std::u16string& number) {
        return std::unique_ptr<QWidget>(std::make_unique<CDlgStrategyPrice>(owner, number));
    };
}

} // namespace ordaxis
