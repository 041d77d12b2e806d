/*
 * Turns typed C++ calls into dispatch calls on the two bar chart interfaces. Members whose ids
 * both interfaces share are called through the constants in plotrix::barchart. The others go
 * through the table ids_, which the constructor of each derived driver fills with its own
 * interface's ids, so one method body in the base class serves both. What only one interface
 * offers sits in its derived driver and uses that interface's constants directly.
 */
#include "plotrix/drivers/bar_chart_drivers.h"

namespace plotrix {

using platform::Variant;

void BarChartAuxDriver::SetSymList(std::int64_t handleArray, std::int32_t count) const
{
    method(plotrix::barchart::kSetSymList, {Variant(handleArray), Variant(count)});
}

void BarChartAuxDriver::DataChange(std::int64_t hRegHis, std::int64_t tick) const
{
    method(plotrix::barchart::kDataChange, {Variant(hRegHis), Variant(tick)});
}

// Both values travel as plain 64-bit integers; the driver neither looks behind them nor takes
// ownership of anything they refer to.
void BarChartAuxDriver::HistoryData(std::int64_t hRegHis, std::int64_t history) const
{
    method(plotrix::barchart::kHistoryData, {Variant(hRegHis), Variant(history)});
}

void BarChartAuxDriver::SetCycleType(std::uint8_t cycle, std::uint8_t sub) const
{
    method(plotrix::barchart::kSetCycleType, {Variant(cycle), Variant(sub)});
}

void BarChartAuxDriver::SetData(std::int64_t data, std::int32_t type, std::int32_t size) const
{
    method(plotrix::barchart::kSetData, {Variant(data), Variant(type), Variant(size)});
}

void BarChartAuxDriver::KeyDown(std::int64_t keyRecord) const
{
    method(plotrix::barchart::kKeyDown, {Variant(keyRecord)});
}

// The shared path of the four skin and indicator file calls, which differ only in their id. The
// outcome comes back through the by-reference integer, not as a return value; it starts at 0, so a
// call that writes nothing counts as failed.
bool BarChartAuxDriver::fileCall(platform::DISPID id, const platform::Bstr& file) const
{
    std::int32_t ok = 0;
    method(id, {Variant(file), Variant::byRef(&ok)});
    return ok != 0;
}

bool BarChartAuxDriver::LoadColFont(const platform::Bstr& file) const { return fileCall(ids_.loadColFont, file); }
bool BarChartAuxDriver::SaveColFont(const platform::Bstr& file) const { return fileCall(ids_.saveColFont, file); }
bool BarChartAuxDriver::SaveInd(const platform::Bstr& file) const { return fileCall(ids_.saveInd, file); }
bool BarChartAuxDriver::LoadInd(const platform::Bstr& file) const { return fileCall(ids_.loadInd, file); }

void BarChartAuxDriver::put_HistLong(std::int32_t bars) const
{
    put(ids_.histLong, Variant(bars));
}

std::pair<std::uint8_t, std::uint8_t> BarChartAuxDriver::GetCycleType() const
{
    // The by-reference Variants point at these locals, so they are good only for the length of
    // this call. If nothing is written back the result is {0, 0}.
    std::uint8_t cycle = 0, sub = 0;
    method(ids_.getCycleType, {Variant::byRef(&cycle), Variant::byRef(&sub)});
    return {cycle, sub};
}

void BarChartAuxDriver::put_MinInfo(std::uint32_t value) const
{
    put(ids_.minInfo, Variant(value));
}

void BarChartAuxDriver::SetBtnMove(bool on) const
{
    method(ids_.setBtnMove, {Variant(on)});
}

void BarChartAuxDriver::put_DrdType(std::uint16_t type) const
{
    put(ids_.drdType, Variant(type));
}

void BarChartAuxDriver::InterValBig(std::int32_t start, std::int32_t length) const
{
    method(ids_.interValBig, {Variant(start), Variant(length)});
}

void BarChartAuxDriver::SetInd(bool show) const
{
    method(ids_.setInd, {Variant(show)});
}

// Designated initializers must follow the order in which the table declares its members. An id
// left out here would still compile and be value-initialised, so a new member of the table needs
// an entry in both derived constructors.
DrawKLineAuxDriver::DrawKLineAuxDriver()
    : BarChartAuxDriver({.loadColFont = plotrix::drawklineaux::kLoadColFont,
                         .saveColFont = plotrix::drawklineaux::kSaveColFont,
                         .histLong = plotrix::drawklineaux::kHistLong,
                         .getCycleType = plotrix::drawklineaux::kGetCycleType,
                         .minInfo = plotrix::drawklineaux::kMinInfo,
                         .setBtnMove = plotrix::drawklineaux::kSetBtnMove,
                         .drdType = plotrix::drawklineaux::kDrdType,
                         .interValBig = plotrix::drawklineaux::kInterValBig,
                         .setInd = plotrix::drawklineaux::kSetInd,
                         .saveInd = plotrix::drawklineaux::kSaveInd,
                         .loadInd = plotrix::drawklineaux::kLoadInd})
{
}

// Takes the main style and an indicator style together; GetKLineType and GetIndLineType read one
// byte each through separate members. The indicator driver's SetLineType below has one argument
// only, so the two are not interchangeable.
void DrawKLineAuxDriver::SetLineType(std::uint8_t style, std::uint8_t indicator) const
{
    method(plotrix::drawklineaux::kSetLineType, {Variant(style), Variant(indicator)});
}

std::uint8_t DrawKLineAuxDriver::GetKLineType() const
{
    // Preset to 0, which is what the caller gets if the object writes nothing back.
    std::uint8_t type = 0;
    method(plotrix::drawklineaux::kGetKLineType, {Variant::byRef(&type)});
    return type;
}

std::uint8_t DrawKLineAuxDriver::GetIndLineType() const
{
    std::uint8_t type = 0;
    method(plotrix::drawklineaux::kGetIndLineType, {Variant::byRef(&type)});
    return type;
}

void DrawKLineAuxDriver::CheckPrLine() const
{
    method(plotrix::drawklineaux::kCheckPrLine);
}

bool DrawKLineAuxDriver::get_IsShowDown() const
{
    // A property read, so the value is the call's own result and needs no by-reference variable.
    return get(plotrix::drawklineaux::kIsShowDown).toBool();
}

void DrawKLineAuxDriver::put_IsShowDown(bool on) const
{
    put(plotrix::drawklineaux::kIsShowDown, Variant(on));
}

void DrawKLineAuxDriver::SetDrawDef(bool on) const
{
    method(plotrix::drawklineaux::kSetDrawDef, {Variant(on)});
}

// The same table with the ids of the other interface. Its constant for histLong is spelled
// kHisLong, so the names do not match one to one with the table above.
DrawIndAuxDriver::DrawIndAuxDriver()
    : BarChartAuxDriver({.loadColFont = plotrix::drawindaux::kLoadColFont,
                         .saveColFont = plotrix::drawindaux::kSaveColFont,
                         .histLong = plotrix::drawindaux::kHisLong,
                         .getCycleType = plotrix::drawindaux::kGetCycleType,
                         .minInfo = plotrix::drawindaux::kMinInfo,
                         .setBtnMove = plotrix::drawindaux::kSetBtnMove,
                         .drdType = plotrix::drawindaux::kDrdType,
                         .interValBig = plotrix::drawindaux::kInterValBig,
                         .setInd = plotrix::drawindaux::kSetInd,
                         .saveInd = plotrix::drawindaux::kSaveInd,
                         .loadInd = plotrix::drawindaux::kLoadInd})
{
}

void DrawIndAuxDriver::SetLineType(std::uint8_t indicator) const
{
    method(plotrix::drawindaux::kSetLineType, {Variant(indicator)});
}

std::uint8_t DrawIndAuxDriver::GetLineType() const
{
    std::uint8_t type = 0;
    method(plotrix::drawindaux::kGetLineType, {Variant::byRef(&type)});
    return type;
}

void DrawIndAuxDriver::SetCrossLine(std::int64_t byteAddress) const
{
    // The address goes over as an integer, so no type or lifetime is checked: the caller has to
    // keep the byte alive for as long as the object uses it.
    method(plotrix::drawindaux::kSetCrossLine, {Variant(byteAddress)});
}

void DrawIndAuxDriver::put_IsShowInd(bool on) const
{
    put(plotrix::drawindaux::kIsShowInd, Variant(on));
}

} // namespace plotrix
