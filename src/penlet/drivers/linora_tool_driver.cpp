/*
 * Turns a host's typed calls into dispatch calls on the tool object. A method wraps its arguments
 * in Variants, in the order the tool's member takes them, sends them through call() and converts
 * the reply back to a plain type. The object is borrowed: nothing here holds or frees it, so a
 * host must attach another object, or none, before the current one is destroyed.
 */
#include "penlet/drivers/linora_tool_driver.h"

namespace penlet {

using platform::Variant;

namespace {

// The receiver reads the memory behind the number, so that memory has to stay valid at least until
// the call returns.
std::int64_t addressValue(const void* p)
{
    return std::int64_t(reinterpret_cast<std::intptr_t>(p));
}

} // namespace

Variant LinoraToolDriver::call(platform::DISPID id, std::initializer_list<Variant> args) const
{
    return tool_ ? tool_->call(id, args) : Variant();
}

void LinoraToolDriver::SetHandle(std::int64_t window) const
{
    call(linoratool::kSetHandle, {Variant(window)});
}

// `rect` is the address of two rectangles back to back, plot first and outer second, and `data`
// that of `count` bar records. LinoraTool copies both during the call.
void LinoraToolDriver::SetDrawLineData(std::int64_t rect, std::uint32_t index, double width, std::int64_t data,
                                       std::uint32_t count, double maximum, double minimum) const
{
    call(linoratool::kSetDrawLineData,
         {Variant(rect), Variant(index), Variant(width), Variant(data), Variant(count), Variant(maximum), Variant(minimum)});
}

void LinoraToolDriver::SetAuxInfo(const void* record, std::uint32_t size) const
{
    call(linoratool::kSetAuxInfo, {Variant(addressValue(record)), Variant(size)});
}

void LinoraToolDriver::CreatLine(std::uint32_t tool) const
{
    call(linoratool::kCreatLine, {Variant(tool)});
}

// The list comes first here but second in GetInfo, GetItemAuxInfo and GetLineName. Both are 32-bit
// numbers, so a swapped pair compiles and picks another line.
void LinoraToolDriver::DeleteLine(std::uint32_t list, std::uint32_t index) const
{
    call(linoratool::kDeleteLine, {Variant(list), Variant(index)});
}

// LinoraTool answers -1 for a list number it does not know, which becomes a huge bound if taken as
// unsigned.
std::int32_t LinoraToolDriver::GetLineCount(std::uint32_t list) const
{
    return std::int32_t(call(linoratool::kGetLineCount, {Variant(list)}).toInt64());
}

bool LinoraToolDriver::PutIsDef() const
{
    return tool_ ? call(linoratool::kPutIsDef, {}).toBool() : true;
}

std::int64_t LinoraToolDriver::GetInfo(std::uint32_t index, std::uint32_t list) const
{
    return call(linoratool::kGetInfo, {Variant(index), Variant(list)}).toInt64();
}

std::int64_t LinoraToolDriver::GetItemAuxInfo(std::uint32_t index, std::uint32_t list) const
{
    return call(linoratool::kGetItemAuxInfo, {Variant(index), Variant(list)}).toInt64();
}

std::u16string LinoraToolDriver::GetLineName(std::uint32_t index, std::uint32_t list) const
{
    return call(linoratool::kGetLineName, {Variant(index), Variant(list)}).toBstr();
}

void LinoraToolDriver::SetWidthCol(std::uint32_t width, platform::COLORREF color) const
{
    call(linoratool::kSetWidthCol, {Variant(width), Variant(color)});
}

void LinoraToolDriver::SetFontCol(const platform::LOGFONTW* font, platform::COLORREF color) const
{
    call(linoratool::kSetFontCol, {Variant(addressValue(font)), Variant(color)});
}

bool LinoraToolDriver::PtInLine() const
{
    return call(linoratool::kPtInLine, {}).toBool();
}

void LinoraToolDriver::EditLine() const
{
    call(linoratool::kEditLine, {});
}

void LinoraToolDriver::SetTypeCol(std::uint8_t kind, platform::COLORREF color) const
{
    call(linoratool::kSetTypeCol, {Variant(kind), Variant(color)});
}

bool LinoraToolDriver::LoadFile(const std::u16string& file) const
{
    return call(linoratool::kLoadFile, {Variant(file)}).toBool();
}

bool LinoraToolDriver::SaveFile(const std::u16string& file) const
{
    return call(linoratool::kSaveFile, {Variant(file)}).toBool();
}

} // namespace penlet
