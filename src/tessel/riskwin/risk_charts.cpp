#include "tessel/riskwin/risk_charts.h"

#include "tessel/frame/bus_records.h"

#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "plotrix/drivers/aux_ids.h"
#include "plotrix/drivers/contestaux_ids.h"
#include "plotrix/drivers/drawtickaux_ids.h"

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

std::unique_ptr<platform::Dispatch> MakeChartAux(const char16_t* clsid, plotrix::CDPlotrix* chart)
{
    std::unique_ptr<platform::Dispatch> aux = platform::ClassTable::process().create(clsid);
    if (aux && chart)
        aux->put(plotrix::aux::kOcxHandle, platform::Variant(chart->GetHandle()));
    return aux;
}

void ShowOne(platform::Dispatch* aux, platform::DISPID setSymList, const std::int64_t& handle)
{
    if (aux)
        aux->call(setSymList, {platform::Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&handle))),
                               platform::Variant(std::int32_t(1))});
}

void PassTick(platform::Dispatch* tick, platform::Dispatch* contest, const platform::BusEvent& event)
{
    const auto* r = platform::busRecord<HisRecord>(event);
    if (!r)
        return;
    const std::initializer_list<platform::Variant> args{platform::Variant(r->hRegHis), platform::Variant(r->pData)};
    if (tick)
        tick->call(plotrix::drawtickaux::kTickChange, args);
    if (contest)
        contest->call(plotrix::contestaux::kTickChange, args);
}

platform::LRESULT OnBusMessage(platform::UINT msg, platform::LPARAM lParam,
                               const std::function<void(const platform::BusEvent&)>& onBus)
{
    if (msg != platform::WM_BUSEVENT)
        return 0;
    if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
        onBus(*event);
    return 1;
}

} // namespace tessel
