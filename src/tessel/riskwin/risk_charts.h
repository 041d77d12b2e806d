#pragma once
// The chart controls of the risk window and the buy/sell radar: each window creates its charts
// as children bound to the data centre and drives each through one Aux object.

#include "plotrix/drivers/cdplotrix.h"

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
// An Aux object of the class bound to the chart; null when the class is not registered.
std::unique_ptr<platform::Dispatch> MakeChartAux(const char16_t* clsid, plotrix::CDPlotrix* chart);

// Hands one commodity to an Aux object's SetSymList (address of the handle, count 1).
void ShowOne(platform::Dispatch* aux, platform::DISPID setSymList, const std::int64_t& handle);

// A tick record (registration, tick data) to an intraday chart's and a strength strip's Aux
// objects; either may be null.
void PassTick(platform::Dispatch* tick, platform::Dispatch* contest, const platform::BusEvent& event);

// The message window of a chart window: a bus record goes to onBus (1), any other message is
// left alone (0).
platform::LRESULT OnBusMessage(platform::UINT msg, platform::LPARAM lParam,
                               const std::function<void(const platform::BusEvent&)>& onBus);

} // namespace tessel
