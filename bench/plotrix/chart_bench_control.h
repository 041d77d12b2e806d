/*
 * Builds a complete chart in one constructor: the frame pane takes the bars, the other panes are
 * pointed at its array, then the view and price range are set, and the control is shown last.
 * Slots past the filled count are spare capacity that the bar fill can append into.
 */
#pragma once
// A shown K-line chart control (application type 0x3D0) at 1920 x 1080, loaded as the K-line
// facade loads it, for the benchmarks that paint a whole chart.

#include "chart_bench_bars.h"

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/panes/drawforeg.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>
#include <vector>

namespace benchbars {

constexpr int kWidth = 1920, kHeight = 1080;

// The first `filled` of `bars` drawn; the rest wait for data.
struct Control {
    std::unique_ptr<plotrix::CPlotrixCtrl> ctrl = std::make_unique<plotrix::CPlotrixCtrl>();
    std::vector<_KLINEDATA> bars;

    Control(std::vector<_KLINEDATA> all, int filled) : bars(std::move(all))
    {
        using namespace plotrix;
        int capacity = int(bars.size());
        ctrl->resize(kWidth, kHeight);
        ctrl->SetAppType(0x3D0);
        // A NaN close marks a slot as still empty; with 2,500 bars and 2,000 filled, slots 2000 to
        // 2499 are blanked.
        for (int i = filled; i < capacity; ++i)
            bars[size_t(i)].Close = NAN;
        DrawForeg& frame = *ctrl->charts().foreg();
        frame.SetBars(capacity, bars.data());
        int64_t data = 0;
        ctrl->SendCommand(ChartPanes::Foreg, panecmd::GetBarData, 0, addr(&data));
        for (int32_t bit : {ChartPanes::Foreg, ChartPanes::KLine, ChartPanes::DateBar, ChartPanes::Query}) {
            if (bit != ChartPanes::Foreg)
                ctrl->SendCommand(bit, panecmd::ShareBarData, data, 0);
            // The command takes the address of the count, not the count itself.
            ctrl->SendCommand(bit, panecmd::SetBarCount, addr(&capacity), 0);
            ctrl->charts().pane(bit)->m_TotalCount = capacity;
        }
        ctrl->charts().kline()->m_LineType = DrawKLine::FilledCandles;
        ctrl->charts().querybar()->m_CrossLine = 1;
        for (int i = 0; i < filled; ++i)
            ctrl->m_BarCopy.push_back({bars[size_t(i)].Open, bars[size_t(i)].High, bars[size_t(i)].Low,
                                       bars[size_t(i)].Close, 0});
        _CHARTVIEW& v = *frame.m_View;
        v.PriceFormat.valueRecord.decimals = 2;
        v.StartIndex = 0;
        v.Length = filled;
        v.CursorIndex = filled / 2;
        ctrl->charts().kline()->CalcRange(true);
        frame.AdjustRange(-1, 1);
        ctrl->m_LayoutReady = 1;
        // An index, not a count: 2,000 filled bars give 1999. At least one bar must be filled, as
        // the last one is read below.
        ctrl->m_CurBarCount = filled - 1;
        // Minutes per bar, matching the 300-second step of makeMinuteBars.
        ctrl->m_CycleGap = 5;
        ctrl->m_LastBarTime = barTimeToTime64(bars[size_t(filled - 1)].Time);
        ctrl->show();
        // Handles the pending show events here, outside the timed loops.
        QCoreApplication::processEvents();
    }
};

} // namespace benchbars
