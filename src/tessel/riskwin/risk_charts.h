#pragma once
// The chart controls of the risk window and the buy/sell radar: each window creates its charts
// as children bound to the data centre and drives each through one Aux object.

#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/panel_drivers.h"

#include "platform/dispatch.h"
#include "platform/message_bus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tessel {


// A shown chart control named `name` with the control id, its panes chosen by `appType` and
// bound to the data-centre window at `quondaWindow` (0: none).
plotrix::CDPlotrix* MakeChart(QWidget* parent, std::u16string_view name, int id, std::int32_t appType,
                     std::int64_t quondaWindow);
// A panel's Aux object of the class, bound to the chart; the driver holds nothing when the class
// is not registered.
void MakeChartAux(plotrix::PanelAuxDriver& aux, const char16_t* clsid, plotrix::CDPlotrix* chart);

// A tick record (registration, tick data) to an intraday chart's and a strength strip's Aux
// objects; either may hold nothing.
void PassTick(const plotrix::DrawTickAuxDriver& tick, const plotrix::ContestAuxDriver& contest,
              const platform::BusEvent& event);

// The message window of a chart window: a bus record goes to onBus (1), any other message is
// left alone (0).
platform::LRESULT OnBusMessage(platform::UINT msg, platform::LPARAM lParam,
                               const std::function<void(const platform::BusEvent&)>& onBus);

} // namespace tessel
