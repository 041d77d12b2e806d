#pragma once
// A sub-chart as the chart control lays out an indicator chart: the price frame as master and
// the sub-chart pane wired to its resources with pane commands, bars loaded as the facades
// load them.

#include "plotrix/panes/tests/chart_fixture.h"
#include "plotrix/subchart/indicators.h"

namespace subtest {

using namespace panetest;

struct SubChart {
    plotrix::DrawForeg frame;
    plotrix::Indicators pane;

    explicit SubChart(QSize client)
    {
        platform::testing::ensureGuiApp();
        using namespace plotrix::panecmd;
        frame.DoCommand(DoCreateMemDc, 0, 0);
        frame.DoCommand(DoCreateView, 0, 0);
        share(frame, GetMemDc, pane, ShareMemDc);
        share(frame, GetView, pane, ShareView);
        share(frame, GetRange, pane, ShareRange);
        share(frame, GetColors, pane, ShareColors);
        share(frame, GetPens, pane, SharePens);
        share(frame, GetBrushes, pane, ShareBrushes);
        share(frame, GetFonts, pane, ShareFonts);
        frame.m_MemDC->ensureSize(client);
        view().PaneRect = {0, 0, client.width(), client.height()};
        view().PlotRect = view().PaneRect;
        view().PriceFormat.valueRecord.decimals = 2;
    }

    plotrix::_CHARTVIEW& view() { return *frame.m_View; }
    plotrix::ValueRange& range() { return *frame.m_Range; }
    const QImage& image() const { return frame.m_MemDC->image(); }

    void load(const std::vector<_KLINEDATA>& bars, int start, int length)
    {
        using namespace plotrix::panecmd;
        frame.SetBars(int32_t(bars.size()), bars.data());
        share(frame, GetBarData, pane, ShareBarData);
        const int32_t count = int32_t(bars.size());
        frame.DoCommand(SetBarCount, addr(&count), 0);
        pane.DoCommand(SetBarCount, addr(&count), 0);
        pane.m_TotalCount = count;
        view().StartIndex = start;
        view().Length = length;
    }

    // Calculates indicator `id` and paints the pane.
    const QImage& show(uint8_t id)
    {
        pane.m_LineType = id;
        pane.CalcRange(true);
        pane.DrawPane(true);
        return image();
    }
    _KLINEDATA* bars() { return pane.m_BarData; }
};

} // namespace subtest
