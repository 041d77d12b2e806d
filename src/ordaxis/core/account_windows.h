#pragma once
// The accounts-and-positions windows the control drives itself: the market-status window, which
// the control makes at the first market-state notice and shows without taking the activation,
// and the money-query window, which reloads its report list on a market state and takes the
// prices a user clicks in a chart. Those windows implement these interfaces and register here.

#include "ordaxis/core/trading_records.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace ordaxis {

class COrdaxisCtrl;

class ExchInfoWindow {
public:
    virtual ~ExchInfoWindow() = default;
    // Shows the notice's time and message.
    virtual void SetExchInfo(const tagSETEXCHINFOEVENT& record) = 0;
    virtual QWidget* widget() = 0;
};

// Makes the market-status window (owner the control) at its first use.
using ExchInfoFactory = std::function<std::unique_ptr<ExchInfoWindow>(COrdaxisCtrl& owner)>;

class MoneyQueryWindow {
public:
    virtual ~MoneyQueryWindow() = default;
    // Whether its "reload on market state" box is ticked.
    virtual bool ReloadsOnMarketState() const = 0;
    // Rebuilds its immediate-report list from the control's report list.
    virtual void ReloadReports() = 0;
    // Loads a clicked price into its order bar (type 1 buy, 2 sell, other no side); -1 when it
    // does not take them.
    virtual int PointValueOrder(std::int64_t hInfo, std::int32_t type, double price) = 0;
    // Its send command: checks the order bar and sends through the control.
    virtual void OnSendOrder() = 0;
};

} // namespace ordaxis
