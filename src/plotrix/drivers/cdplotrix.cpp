#include "plotrix/drivers/cdplotrix.h"

#include "plotrix/drivers/plotrix_dispids.h"

namespace plotrix {

using platform::Variant;

CDPlotrix::CDPlotrix(QWidget* parent) : ControlWrapper(kClsid, parent) {}

void CDPlotrix::SetAppType(std::int32_t appTypeBits)
{
    invokeMethod(kChartSetAppType, {Variant(appTypeBits)});
}

std::int64_t CDPlotrix::GetHandle()
{
    return invokeMethod(kChartGetHandle).toInt64();
}

void CDPlotrix::SetQuoteOcxHandle(std::int64_t quondaWindow)
{
    invokeMethod(kChartSetQuoteOcxHandle, {Variant(quondaWindow)});
}

void CDPlotrix::Refresh()
{
    invokeMethod(kChartRefresh);
}

std::uint32_t CDPlotrix::GetBkColor()
{
    return static_cast<std::uint32_t>(invokeMethod(kChartGetBkColor).toInt64());
}

} // namespace plotrix
