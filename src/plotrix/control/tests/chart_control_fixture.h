#pragma once
// A chart control showing a K-line chart, loaded the way the K-line facade loads one: the bars
// go into the price frame and are handed to the other panes through SendCommand, the bar copy
// for the drawing lines is filled, and the layout is marked ready. Events are recorded.

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/control/tests/exchange_clock.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/subchart/indicators.h"
#include "plotrix/panes/tests/chart_fixture.h"


#include "platform/classtable.h"
#include "platform/tests/gui_test_app.h"

#include <QImage>

#include <memory>
#include <vector>

namespace controltest {

using plotrix::CPlotrixCtrl;
using plotrix::ChartPanes;

// Every event the control fires, with its arguments.
struct Fired {
    platform::DISPID id;
    std::vector<platform::Variant> args;
};

class Recorder : public platform::EventSink {
public:
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        events.push_back({id, std::vector<platform::Variant>(args.begin(), args.end())});
    }
    std::vector<Fired> of(platform::DISPID id) const
    {
        std::vector<Fired> out;
        for (const Fired& f : events)
            if (f.id == id)
                out.push_back(f);
        return out;
    }
    std::vector<Fired> events;
};

struct KLineControl {
    std::unique_ptr<CPlotrixCtrl> ctrl;
    Recorder events;
    std::vector<plotrix::_KLINEDATA> bars;

    explicit KLineControl(QSize size = QSize(800, 480), int32_t appType = 0x3D0)
    {
        platform::testing::ensureGuiApp();
        ctrl = std::make_unique<CPlotrixCtrl>();
        ctrl->resize(size);
        ctrl->SetAppType(appType);
        ctrl->advise(&events);
    }

    plotrix::DrawForeg& frame() { return *ctrl->charts().foreg(); }
    plotrix::DrawKLine& kline() { return *ctrl->charts().kline(); }
    plotrix::_CHARTVIEW& view() { return *frame().m_View; }

    // Loads `count` day bars and shows `length` slots from `start` (a sub-chart shows MACD).
    void load(int count, int start, int length)
    {
        using namespace plotrix::panecmd;
        bars = panetest::dayBars(count);
        frame().SetBars(count, bars.data());
        int64_t data = 0;
        ctrl->SendCommand(ChartPanes::Foreg, GetBarData, 0, addr(&data));
        for (int32_t bit :
             {ChartPanes::Foreg, ChartPanes::KLine, ChartPanes::DateBar, ChartPanes::Query, ChartPanes::SubChart}) {
            if (bit != ChartPanes::Foreg)
                ctrl->SendCommand(bit, ShareBarData, data, 0);
            ctrl->SendCommand(bit, SetBarCount, addr(&count), 0);
            if (plotrix::DrawKLine* pane = ctrl->charts().pane(bit))
                pane->m_TotalCount = count;
        }
        ctrl->m_BarCopy.clear();
        for (const plotrix::_KLINEDATA& b : bars)
            ctrl->m_BarCopy.push_back({b.Open, b.High, b.Low, b.Close, plotrix::barTimeToTime64(b.Time)});
        view().PriceFormat.valueRecord.decimals = 2;
        view().StartIndex = start;
        view().Length = length;
        view().CursorIndex = start;
        if (plotrix::DrawKLine* k = ctrl->charts().kline())
            k->CalcRange(true);
        if (plotrix::DrawKLine* sub = ctrl->charts().pane(ChartPanes::SubChart)) {
            sub->m_LineType = plotrix::ScMACD;
            sub->CalcRange(true);
        }
        frame().AdjustRange(-1, 1);
        ctrl->m_LayoutReady = 1;
        ctrl->Invalidate();
    }

    // A paint of the whole control, as the screen shows it.
    QImage paint() { return ctrl->grab().toImage(); }
};

} // namespace controltest
