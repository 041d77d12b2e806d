/*
 * Sends the chart control's calls by dispatch number; the numbers must stay in step with the
 * control. GetBkColor reads 64 bits and keeps the low 32 as an unsigned colour.
 */
#include "tessel/shell/controls/cdplotrix.h"

namespace tessel {

using platform::Variant;

CDPlotrix::CDPlotrix(QWidget* parent) : ControlWrapper(kClsid, parent) {}

void CDPlotrix::SetAppType(std::int32_t appTypeBits)
{
    invokeMethod(4, {Variant(appTypeBits)});
}

std::int64_t CDPlotrix::GetHandle()
{
    return invokeMethod(6).toInt64();
}

void CDPlotrix::SetQuoteOcxHandle(std::int64_t quondaWindow)
{
    invokeMethod(7, {Variant(quondaWindow)});
}

std::uint32_t CDPlotrix::GetBkColor()
{
    return static_cast<std::uint32_t>(invokeMethod(12).toInt64());
}

} // namespace tessel
