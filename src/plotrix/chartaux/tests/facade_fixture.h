#pragma once
// A chart control of either facade's kind with bars in place, and its facade attached to an
// unconnected data centre, for the facade calls that need no market.

#include "plotrix/chartaux/drawindaux.h"
#include "plotrix/chartaux/drawklineaux.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/control/tests/chart_control_fixture.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "quonda/auxobjects/auxobject.h"
#include "quonda/quondactrl.h"

#include "platform/timerclock.h"

#include <memory>

namespace chartauxtest {

using platform::Variant;

inline int64_t addr(const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); }

// The K-line chart's panes: K-line, frame, overlay, query bar, date axis.
constexpr int32_t kKLineChart = 0x3D0;
// The indicator chart's: frame, sub-chart, query bar.
constexpr int32_t kIndicatorChart = 0x160;

template <class Facade>
struct FacadeChart {
    platform::ManualClock clock;
    std::unique_ptr<quonda::CQuondaCtrl> dataCentre;
    std::unique_ptr<plotrix::CPlotrixCtrl> ctrl;
    std::unique_ptr<Facade> aux;
    std::vector<plotrix::_KLINEDATA> bars;

    explicit FacadeChart(int32_t appType, QSize size = QSize(900, 420))
    {
        platform::testing::ensureGuiApp();
        quonda::RegisterAuxClasses(platform::ClassTable::process());
        dataCentre = std::make_unique<quonda::CQuondaCtrl>(&clock);
        ctrl = std::make_unique<plotrix::CPlotrixCtrl>();
        ctrl->resize(size);
        ctrl->SetAppType(appType);
        ctrl->SetQuoteOcxHandle(addr(static_cast<platform::Dispatch*>(dataCentre.get())));
        aux = std::make_unique<Facade>();
        aux->put(plotrix::barchart::kOcxHandle, Variant(ctrl->GetHandle()));
    }
    ~FacadeChart()
    {
        aux.reset();
        ctrl.reset();
    }

    plotrix::DrawForeg& frame() { return *ctrl->charts().foreg(); }
    plotrix::_CHARTVIEW& view() { return *frame().m_View; }

    // `count` day bars handed over with SetKLineData, `length` slots shown from `start`.
    void load(int count, int start, int length)
    {
        bars = panetest::dayBars(count);
        aux->call(plotrix::barchart::kSetKLineData, {Variant(addr(bars.data())), Variant(count)});
        aux->call(plotrix::barchart::kSetStartLength, {Variant(start), Variant(length)});
        paint(); // laid out as on the screen
    }
    QImage paint() { return ctrl->grab().toImage(); }
};

} // namespace chartauxtest
