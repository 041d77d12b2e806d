/*
 * Forwards typed calls to the chart control by the rows of plotrixctrl_ids.h, wrapping each
 * argument in a Variant.
 */
#include "plotrix/drivers/cdplotrix.h"

namespace plotrix {

using platform::Variant;

CDPlotrix::CDPlotrix(QWidget* parent) : ControlWrapper(kClsid, parent) {}

void CDPlotrix::SetAppType(std::int32_t appTypeBits)
{
    invokeMethod(plotrixctrl::kSetAppType, {Variant(appTypeBits)});
}

std::int64_t CDPlotrix::GetHandle()
{
    return invokeMethod(plotrixctrl::kGetHandle).toInt64();
}

void CDPlotrix::SetQuoteOcxHandle(std::int64_t quondaWindow)
{
    invokeMethod(plotrixctrl::kSetQuoteOcxHandle, {Variant(quondaWindow)});
}

void CDPlotrix::Refresh()
{
    invokeMethod(plotrixctrl::kRefresh);
}

std::uint32_t CDPlotrix::GetBkColor()
{
    // Cut to the low 32 bits, so a colour that arrives as -1 reads as 0xFFFFFFFF.
    return static_cast<std::uint32_t>(invokeMethod(plotrixctrl::kGetBkColor).toInt64());
}

} // namespace plotrix
