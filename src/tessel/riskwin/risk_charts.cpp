/*
 * Builds chart controls with the Aux objects that drive them and carries bus records to the
 * latter. A control must exist before its Aux object is bound, because binding passes the
 * control's handle. OnBusMessage only unwraps a record for its callback, while PassTick reads one
 * and spreads it.
 */
#include "tessel/riskwin/risk_charts.h"

#include "tessel/frame/bus_records.h"

#include "platform/bus_record.h"

namespace tessel {

plotrix::CDPlotrix* MakeChart(QWidget* parent, std::u16string_view name, int id, std::int32_t appType, std::int64_t quondaWindow)
{
    auto* chart = new plotrix::CDPlotrix(parent);
    chart->Create(name, true, QRect(0, 0, 100, 100), parent, id);
    chart->show();
    chart->SetAppType(appType);
    chart->SetQuoteOcxHandle(quondaWindow);
    return chart;
}

void MakeChartAux(plotrix::PanelAuxDriver& aux, const char16_t* clsid, plotrix::CDPlotrix* chart)
{
    // With a null chart the object is created but stays unbound.
    if (aux.create(clsid) && chart)
        aux.put_OcxHandle(chart->GetHandle());
}

void PassTick(const plotrix::DrawTickAuxDriver& tick, const plotrix::ContestAuxDriver& contest,
              const platform::BusEvent& event)
{
    // An event that yields no HisRecord reaches neither object.
    const auto* r = platform::busRecord<HisRecord>(event);
    if (!r)
        return;
    tick.TickChange(r->hRegHis, r->pData);
    contest.TickChange(r->hRegHis, r->pData);
}

platform::LRESULT OnBusMessage(platform::UINT msg, platform::LPARAM lParam,
                               const std::function<void(const platform::BusEvent&)>& onBus)
{
    if (msg != platform::WM_BUSEVENT)
        return 0;
    // A null record pointer is passed over, yet the message still counts as handled.
    if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
        onBus(*event);
    return 1;
}

} // namespace tessel
