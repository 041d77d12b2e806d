#pragma once
// ChartLines: the drawing-line tool a chart view binds to its chart control. It forwards the
// chart's geometry events to the tool, runs the Delete key, gives the tool the application's
// drawing defaults and the skin, deletes lines by state, type or trading date, and pops up the
// application's line menu over a selected line.

#include "penlet/drivers/linora_tool_driver.h"
#include "plotrix/drivers/cdplotrix.h"
#include "tessel/shell/app_settings.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace platform {
class Dispatch;
}

namespace tessel {

class CMainFrame;

class ChartLines {
public:
    ChartLines() = default;
    ~ChartLines();
    ChartLines(const ChartLines&) = delete;
    ChartLines& operator=(const ChartLines&) = delete;

    // Creates the tool over the chart's window; the Delete key in `owner` runs `onDelete`.
    void create(plotrix::CDPlotrix* chart, QWidget* owner, std::function<void()> onDelete);
    void release();
    const penlet::LinoraToolDriver& driver() const { return lines_; }

    std::uint16_t state(std::uint32_t index) const;
    std::uint32_t type(std::uint32_t index) const;
    // Deletes every shown line the test picks; a deleted line's successor is looked at next.
    void deleteShownIf(const std::function<bool(std::uint32_t index)>& pick) const;
    void deleteSelected() const;
    void deleteAll() const;

    void applyDefaults(const DrawingDefaults& defaults) const;
    void applySkin(std::int32_t skinType, std::uint32_t background) const;

    // Deletes, from the shown lines and then from all lines, each line whose chart record
    // carries a trading date other than `date`. Each list is walked once: a line the tool
    // declines to delete stays and the walk moves on. Nothing with a date of 0.
    void purgeOtherDates(std::int64_t date) const;

    // Over a selected line: pops the line menu up at the cursor, runs the chosen command and
    // answers true; false when the mouse is over no line.
    bool popUpLineMenu(CMainFrame* frame, const std::function<void(int)>& run) const;

private:
    std::unique_ptr<platform::Dispatch> tool_;
    penlet::LinoraToolDriver lines_;
};

} // namespace tessel
