#pragma once
// The calls a host makes on a drawing-line tool object, by DISPID. Addresses travel as 64-bit
// integers. A driver without an object does nothing and answers 0 (no lines, defaults idle).

#include "penlet/drivers/linora_tool_ids.h"

#include "platform/dispatch.h"
#include "platform/gdi.h"

#include <cstdint>
#include <string>

namespace platform {
struct LOGFONTW;
}

namespace penlet {

class LinoraToolDriver {
public:
    explicit LinoraToolDriver(platform::Dispatch* tool = nullptr) : tool_(tool) {}
    void attach(platform::Dispatch* tool) { tool_ = tool; }
    platform::Dispatch* tool() const { return tool_; }

    void SetHandle(std::int64_t window) const;
    void SetDrawLineData(std::int64_t rect, std::uint32_t index, double width, std::int64_t data, std::uint32_t count,
                         double maximum, double minimum) const;
    void SetAuxInfo(const void* record, std::uint32_t size) const;
    void CreatLine(std::uint32_t tool) const;
    void DeleteLine(std::uint32_t list, std::uint32_t index) const;
    std::int32_t GetLineCount(std::uint32_t list) const;
    bool PutIsDef() const;
    // The line record's address; 0 when there is no such line.
    std::int64_t GetInfo(std::uint32_t index, std::uint32_t list) const;
    // The line's chart record's address; 0 when there is no such line or it has none.
    std::int64_t GetItemAuxInfo(std::uint32_t index, std::uint32_t list) const;
    std::u16string GetLineName(std::uint32_t index, std::uint32_t list) const;
    void SetWidthCol(std::uint32_t width, platform::COLORREF color) const;
    void SetFontCol(const platform::LOGFONTW* font, platform::COLORREF color) const;
    bool PtInLine() const;
    void EditLine() const;
    void SetTypeCol(std::uint8_t kind, platform::COLORREF color) const;
    bool LoadFile(const std::u16string& file) const;
    bool SaveFile(const std::u16string& file) const;

private:
    platform::Variant call(platform::DISPID id, std::initializer_list<platform::Variant> args) const;

    platform::Dispatch* tool_;
};

} // namespace penlet
