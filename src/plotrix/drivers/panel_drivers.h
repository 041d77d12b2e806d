#pragma once
// The hosts' typed calls on the chart control's quote panels: the intraday chart and its contest
// strip, the detail quote, the distinct quote, the intensity board, the price ladder and the
// option picker. Each panel's Aux object takes its commodity list, its skin file and its quote or
// tick at a member number of its own; one base holds the calls they share, given the rows of the
// panel's table, so each driver only names its rows and adds what is its own.

#include "platform/dispatch_driver.h"

#include "plotrix/drivers/contestaux_ids.h"
#include "plotrix/drivers/detailquoteaux_ids.h"
#include "plotrix/drivers/distinctquoteaux_ids.h"
#include "plotrix/drivers/drawtickaux_ids.h"
#include "plotrix/drivers/intensityaux_ids.h"
#include "plotrix/drivers/optselaux_ids.h"
#include "plotrix/drivers/snatchpriceaux_ids.h"

#include "platform/variant.h"

#include <cstdint>

namespace plotrix {

// Points any Aux object of the chart control (row 1 of every Aux table) at a chart control, its
// GetHandle; nothing without an object.
void AttachToChart(platform::Dispatch* object, std::int64_t chartControl);

class PanelAuxDriver : public platform::DispatchDriver {
public:
    // The rows of the calls the panels share; a panel without one of them gives {0, nullptr} and
    // that call does nothing.
    struct Ids {
        platform::DispMember setSymList, itemChange, zoomIn, zoomOut, loadColFont, saveColFont;
    };

    PanelAuxDriver(const Ids& ids, platform::Dispatch* object) : DispatchDriver(object), ids_(ids) {}

    // Creates the panel's object when the driver holds none and points it at a chart control;
    // false without the class (the driver then holds nothing and every call is a no-op).
    bool bind(const char16_t* clsid, std::int64_t chartControl);
    // The chart control (its GetHandle) the panel draws on.
    void put_OcxHandle(std::int64_t chartControl) const;
    // The panel shows the first `count` commodities of `handles`; the panel copies what it keeps.
    void SetSymList(const std::int64_t* handles, std::int32_t count) const;
    // A quote of a registration the panel shows.
    void ItemChange(std::int64_t quoteRegistration) const;
    // The panel's font one step larger or smaller.
    void ZoomIn() const;
    void ZoomOut() const;
    // False when the file is missing or is not a skin of the panel.
    bool LoadColFont(const platform::Bstr& file) const;
    bool SaveColFont(const platform::Bstr& file) const;

private:
    platform::Variant call(const platform::DispMember& member, std::initializer_list<platform::Variant> args) const;

    Ids ids_;
};

// The intraday chart (DrawTickAux).
class DrawTickAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = drawtickaux::kClsid;
    explicit DrawTickAuxDriver(platform::Dispatch* object = nullptr);
    // The reference commodity drawn over the chart.
    void SetMaketSymList(const std::int64_t* handles, std::int32_t count) const;
    // A live tick (or a completed load, with tick 0) of a tick registration.
    void TickChange(std::int64_t hRegHis, std::int64_t tick) const;
    // The price axis: 0 zoomed, 1 symmetric, 2 the limits.
    void SetLineType(std::uint8_t type) const;
    std::uint8_t GetLineType() const;
    // 0 bars, 1 a line.
    std::uint8_t get_DrawTickType() const;
    void put_DrawTickType(std::uint8_t type) const;
    // Toggles the average line.
    void AveLine() const;
    bool get_IsShowAve() const;
    void put_IsShowAve(bool on) const;
    bool get_IsShowLay() const;
    void put_IsShowLay(bool on) const;
    bool get_AutoExp() const;
    void put_AutoExp(bool on) const;
    // A field of the shown commodity's quote; the Variant's double (0 without an object).
    double GetData(std::int16_t field) const;
    void SetDrawDef(bool on) const;
};

// The contest strip under the intraday chart (ContestAux).
class ContestAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = contestaux::kClsid;
    explicit ContestAuxDriver(platform::Dispatch* object = nullptr);
    void TickChange(std::int64_t hRegHis, std::int64_t tick) const;
};

// The detail quote panel (DetailQuoteAux): the book, the ticks, the boards by type.
class DetailQuoteAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = detailquoteaux::kClsid;
    explicit DetailQuoteAuxDriver(platform::Dispatch* object = nullptr);
    // The board the panel shows and its sub-type (a board's own selection).
    std::uint16_t get_IType() const;
    void put_IType(std::uint16_t type) const;
    std::int32_t get_SubType() const;
    void put_SubType(std::int32_t type) const;
    void put_Page(std::int32_t page) const;
    void MovePageUp() const;
    void MovePageDown() const;
    // A live tick of the tick registration, and the registration's loaded ticks.
    void AddTick(std::int64_t hRegHis, std::int64_t tick) const;
    void SetTickList(std::int64_t hRegHis) const;
    // The times (seconds) of the first and the last tick of the list, and a move of the paged
    // list to the page holding a time.
    std::int64_t GetFirstDataTime() const;
    std::int64_t get_LastDataTime() const;
    void FindInTime(std::int64_t time) const;
};

// The distinct quote panel (DistinctQuoteAux).
class DistinctQuoteAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = distinctquoteaux::kClsid;
    explicit DistinctQuoteAuxDriver(platform::Dispatch* object = nullptr);
    std::uint16_t get_IType() const;
    void put_IType(std::uint16_t type) const;
};

// The intensity board (IntensityAux).
class IntensityAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = intensityaux::kClsid;
    explicit IntensityAuxDriver(platform::Dispatch* object = nullptr);
    void MovePrev() const;
    void MoveNext() const;
    void MovePageUp() const;
    void MovePageDown() const;
};

// The price ladder of the order windows (SnatchPriceAux).
class SnatchPriceAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = snatchpriceaux::kClsid;
    explicit SnatchPriceAuxDriver(platform::Dispatch* object = nullptr);
    // Whether the ladder keeps the last price in its middle row.
    bool get_AutoRoll() const;
    void put_AutoRoll(bool on) const;
    // The lots of the trader's own order at a price, on the buy or the sell side.
    void SetSize(double price, std::int32_t lots, bool buy) const;
};

// The option picker's strike table (OPTSelAux).
class OptSelAuxDriver : public PanelAuxDriver {
public:
    static constexpr const char16_t* kClsid = optselaux::kClsid;
    explicit OptSelAuxDriver(platform::Dispatch* object = nullptr);
};

} // namespace plotrix
