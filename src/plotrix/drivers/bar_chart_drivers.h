#pragma once
// The views' calls on the two bar-chart Aux objects: the K-line chart's (DrawKLineAux) and the
// indicator sub-chart's (DrawIndAux). Both take the same members, some at different dispatch
// numbers; one driver with the rows of either table serves both, and each adds its own line-type
// members.

#include "platform/dispatch_driver.h"

#include "plotrix/drivers/drawindaux_ids.h"
#include "plotrix/drivers/drawklineaux_ids.h"

#include "platform/variant.h"

#include <cstdint>
#include <utility>

namespace plotrix {

class BarChartAuxDriver : public platform::DispatchDriver {
public:
    struct Ids {
        platform::DispMember loadColFont, saveColFont, histLong, getCycleType, minInfo, setBtnMove, drdType, interValBig,
            setInd, saveInd, loadInd;
    };

    explicit BarChartAuxDriver(const Ids& ids) : ids_(ids) {}

    // handleArray: the address of `count` 64-bit symbol handles; the first one is shown.
    void SetSymList(std::int64_t handleArray, std::int32_t count) const;
    void DataChange(std::int64_t hRegHis, std::int64_t tick) const;
    void HistoryData(std::int64_t hRegHis, std::int64_t history) const;
    void SetCycleType(std::uint8_t cycle, std::uint8_t sub) const;
    void SetData(std::int64_t data, std::int32_t type, std::int32_t size) const;
    // keyRecord: the address of a key record whose first int32 is the key code.
    void KeyDown(std::int64_t keyRecord) const;
    // False when the file is missing or is not a skin (or indicator) file.
    bool LoadColFont(const platform::Bstr& file) const;
    bool SaveColFont(const platform::Bstr& file) const;
    void put_HistLong(std::int32_t bars) const;
    // (CycleType, sCycleType); (0, 0) without an object.
    std::pair<std::uint8_t, std::uint8_t> GetCycleType() const;
    void put_MinInfo(std::uint32_t value) const;
    void SetBtnMove(bool on) const;
    void put_DrdType(std::uint16_t type) const;
    void InterValBig(std::int32_t start, std::int32_t length) const;
    void SetInd(bool show) const;
    bool SaveInd(const platform::Bstr& file) const;
    bool LoadInd(const platform::Bstr& file) const;

private:
    bool fileCall(platform::DISPID id, const platform::Bstr& file) const;

    Ids ids_;
};

class DrawKLineAuxDriver : public BarChartAuxDriver {
public:
    static constexpr const char16_t* kClsid = plotrix::drawklineaux::kClsid;
    DrawKLineAuxDriver();
    // Bar style 0 to 5 and the main-chart indicator 0 to 16.
    void SetLineType(std::uint8_t style, std::uint8_t indicator) const;
    std::uint8_t GetKLineType() const;
    std::uint8_t GetIndLineType() const;
    void CheckPrLine() const;
    bool get_IsShowDown() const;
    void put_IsShowDown(bool on) const;
    void SetDrawDef(bool on) const;
};

class DrawIndAuxDriver : public BarChartAuxDriver {
public:
    static constexpr const char16_t* kClsid = plotrix::drawindaux::kClsid;
    DrawIndAuxDriver();
    // The sub-chart indicator 0 to 29.
    void SetLineType(std::uint8_t indicator) const;
    std::uint8_t GetLineType() const;
    // byteAddress: the address of the cross-line switch byte.
    void SetCrossLine(std::int64_t byteAddress) const;
    void put_IsShowInd(bool on) const;
};

} // namespace plotrix
