/*
 * Creates the strategy windows, drawing each one's number from those given back before counting
 * on, and tracks which window is current.
 */
#include "ordaxis/strategy/strategy_family.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/strategy/dlg_strategy_price.h"

namespace ordaxis {

StrategyFamily* StrategyFamily::of(COrdaxisCtrl& control)
{
    return dynamic_cast<StrategyFamily*>(control.strategyWindows());
}

std::unique_ptr<QWidget> StrategyFamily::makeWindow(std::size_t open)
{
    auto window = std::make_unique<CDlgStrategyPrice>(*this, nextNumber(open));
    current_ = window.get();
    return window;
}

void StrategyFamily::forget(const QWidget* window)
{
    if (current_ == window)
        current_ = nullptr;
}

std::u16string StrategyFamily::nextNumber(std::size_t open)
{
    // With nothing given back, the count of open windows decides: two open windows make the next
    // one "3".
    if (freeNumbers_.empty()) {
        const std::string count = std::to_string(open + 1);
        return std::u16string(count.begin(), count.end());
    }
    std::u16string number = *freeNumbers_.begin();
    freeNumbers_.erase(freeNumbers_.begin());
    return number;
}

} // namespace ordaxis
