#pragma once
// BarChartView: what the K-line view and the indicator view of a technical-analysis window
// share. Each hosts one bar chart driven by its Aux object and follows the other charts of its
// window: its cursor, keys and visible interval go out on the bus with the window's handle, and
// it applies those of the other charts of the same window (never of another window). While it
// applies a received cursor record it does not report its own cursor move, so that two linked
// charts never echo each other.
//
// Each period keeps its own indicator parameter file per view position: leaving a period saves
// it, entering one loads it (or the default file when there is none yet).

#include "plotrix/drivers/bar_chart_drivers.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/chart_func_bar.h"
#include "tessel/views/chart_periods.h"
#include "tessel/views/chart_view.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel {

// Shows the symbol's name (read through the application's SymbolAux, which it must hold) as the
// title of the view's quote window, or of its technical-analysis window.
void ShowSymbolTitle(const QWidget* view, bool inTechWindow, const platform::Bstr& name);

class BarChartView : public ChartView {
public:
    // The symbol handle and the two words that came with it in a symbol-change record.
    struct Symbol {
        std::int64_t hInfo = 0;
        std::int32_t word1 = 0, word2 = 0;
    };
    static_assert(sizeof(Symbol) == 16);

    std::int64_t symbol() const { return symbol_.hInfo; }
    ChartPeriod period() const;
    const BarCounts& barCounts() const { return counts_; }
    ChartFuncBar& funcBar() { return funcBar_; }
    platform::Dispatch* aux() const { return aux_.get(); }

    // A command of the view's menus or of its window's toolbars; false when not the view's.
    bool OnCmdMsg(int id) override { return OnCommand(id); }
    virtual bool OnCommand(int id) = 0;

protected:
    BarChartView(QWidget* parent, const ViewContext& context, plotrix::BarChartAuxDriver& driver);

    // The chart control with its application type and the Aux object of `clsid` bound to it.
    void createBarChart(std::int32_t appType, std::u16string_view clsid);
    // The symbol to start with: the window's pending technical-analysis symbol, else the one
    // stored for the position, else "999999" of main exchange 1, sub exchange 0. Shows it and
    // makes it the application's SymbolAux symbol; with `title` the frame shows its name.
    void chooseStartSymbol(bool title);
    void showSymbol(std::int64_t hInfo, bool title);
    // Puts the symbol into the application's SymbolAux; its sub exchange.
    std::uint16_t subExchangeOf(std::int64_t hInfo) const;
    // The skin of the position, else the default skin.
    void loadSkin(std::u16string_view kind);
    void saveSkin(std::u16string_view kind) const;

    // Bus records of linked charts: sends one to the charts of this window.
    void sendLinked(platform::BusType type, void* data, std::int32_t size = 0);
    // A symbol-change record for this view: of its own window, with a new handle. Copies it.
    bool takeSymbolRecord(platform::WPARAM wParam, const platform::BusEvent& event);
    // The records every bar chart applies alike: cursor, keys, toolbar toggles and interval of
    // its own window, and a layout drag; true when the record was one of them.
    bool applyLinked(platform::WPARAM wParam, const platform::BusEvent& event);
    // A history record: the bar count of the current period, then the history.
    void applyHistory(const platform::BusEvent& event);
    // A linked chart's period record of this window: the period is switched; false for another
    // window's record.
    bool applyLinkedPeriod(platform::WPARAM wParam, const platform::BusEvent& event, std::u16string_view defaultName);
    // The chart control's OnData, OnKeyDownData and OnInterValBig go out to the linked charts.
    void sinkLinkEvents();
    // Zoom in or out: the key record to the chart and to the linked charts.
    void zoom(int command);

    // The indicator parameter file of the current period.
    std::u16string indicatorFile() const;
    void saveIndicatorFile() const;
    // The file of the current period, else `defaultName` of the config folder.
    void loadIndicatorFile(std::u16string_view defaultName) const;
    // Leaves the current period for `to`: saves the period's indicator file, sets the bar count
    // and the period, loads the new period's file (or the default).
    void switchPeriod(ChartPeriod to, std::u16string_view defaultName);

    // Settings of the position (auxiliary data): one value of exactly sizeof(T) bytes.
    template <class T>
    bool loadSetting(std::u16string_view name, T& value) const
    {
        return app() && app()->state().loadAuxData(sizeof(T), name, windowNumber(), segmentNumber(), &value);
    }
    template <class T>
    void saveSetting(std::u16string_view name, const T& value) const
    {
        if (app())
            app()->state().saveAuxData(sizeof(T), name, windowNumber(), segmentNumber(), &value);
    }
    void saveSymbol() const;
    // The stored period of the position (both values must read), else the day.
    ChartPeriod loadPeriod(bool* read = nullptr) const;
    void savePeriod() const;
    // Off the bus, then the Aux object goes (before the chart control, a child widget).
    void release();
    std::int64_t symbolAddress() const { return std::int64_t(reinterpret_cast<std::intptr_t>(&symbol_.hInfo)); }
    platform::WPARAM ownWindowParam() const
    {
        return static_cast<platform::WPARAM>(platform::handleToInt(topWindow()));
    }

    plotrix::BarChartAuxDriver& driver_;
    std::unique_ptr<platform::Dispatch> aux_;
    ChartFuncBar funcBar_;
    BarCounts counts_;
    Symbol symbol_;
    bool echo_ = false;
    bool initialised_ = false;
};

} // namespace tessel
