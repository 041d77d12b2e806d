#pragma once
// The detached copy window: a top-level frame holding one chart control whose application
// type follows the copy type the opener set on the application (2 from the quote list).

#include "plotrix/drivers/cdplotrix.h"

#include <QMainWindow>
#include <QWidget>

#include <cstdint>

namespace tessel {

class TesselApp;

class FromCopyView : public QWidget {
public:
    // quondaWindow: the address of the application's data-centre wrapper.
    FromCopyView(TesselApp& app, std::int64_t quondaWindow, QWidget* parent = nullptr);

    void OnInitialUpdate();
    plotrix::CDPlotrix* chart() const { return chart_; }
    // The chart's application type for a copy type.
    static std::int32_t appTypeFor(std::int32_t copyType);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TesselApp& app_;
    std::int64_t quondaWindow_;
    plotrix::CDPlotrix* chart_ = nullptr;
};

class FromCopyWnd : public QMainWindow {
public:
    FromCopyWnd(TesselApp& app, std::int64_t quondaWindow);
    FromCopyView* view() const { return view_; }

private:
    FromCopyView* view_;
};

} // namespace tessel
