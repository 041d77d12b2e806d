#pragma once
// The chart controls of the risk window and the buy/sell radar: each window creates its charts
// as children bound to the data centre and drives each through one Aux object.

#include "tessel/shell/controls/cdplotrix.h"

#include "platform/dispatch.h"
#include "platform/message_bus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tessel {

// The chart Aux objects by class id.
constexpr char16_t kQuoteListAuxClsid[] = u"{A8AA2F2F-7C5F-4DC8-9213-2BBE3576F366}";
constexpr char16_t kDrawTickAuxClsid[] = u"{E216679E-AED7-48D5-9F92-A73C80B6799C}";
constexpr char16_t kContestAuxClsid[] = u"{6A50209B-BA6F-4C2E-8961-777D075B1DA7}";
constexpr char16_t kDetailQuoteAuxClsid[] = u"{8260A6F8-0C2A-4C66-9CD9-A70A3E25266E}";

// A shown chart control named `name` with the control id, its panes chosen by `appType` and
// bound to the data-centre window at `quondaWindow` (0: none).
CDPlotrix* MakeChart(QWidget* parent, std::u16string_view name, int id, std::int32_t appType,
                     std::int64_t quondaWindow);
// An Aux object of the class bound to the chart; null when the class is not registered.
std::unique_ptr<platform::Dispatch> MakeChartAux(const char16_t* clsid, CDPlotrix* chart);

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
