#pragma once
// A K-line chart as the chart control lays it out: the price frame as master, the K-line pane
// and the date axis sharing its resources through pane commands; bars shared as the facades
// share them, and a paint in the control's order.

#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"

#include <cstdint>

namespace fuzz {

struct Chart {
    plotrix::DrawForeg frame;
    plotrix::DrawKLine kline;
    plotrix::DrawDateBar date;

    static std::int64_t addr(const void* p) { return std::int64_t(reinterpret_cast<std::intptr_t>(p)); }
    static void share(plotrix::DrawKLine& from, std::uint32_t get, plotrix::DrawKLine& to, std::uint32_t put)
    {
        std::int64_t p = 0;
        from.DoCommand(get, 0, addr(&p));
        to.DoCommand(put, p, 0);
    }

    Chart()
    {
        using namespace plotrix::panecmd;
        frame.DoCommand(DoCreateMemDc, 0, 0);
        frame.DoCommand(DoCreateView, 0, 0);
        for (plotrix::DrawKLine* pane : {static_cast<plotrix::DrawKLine*>(&kline), static_cast<plotrix::DrawKLine*>(&date)}) {
            share(frame, GetMemDc, *pane, ShareMemDc);
            share(frame, GetView, *pane, ShareView);
            share(frame, GetRange, *pane, ShareRange);
            share(frame, GetColors, *pane, ShareColors);
            share(frame, GetPens, *pane, SharePens);
            share(frame, GetBrushes, *pane, ShareBrushes);
            share(frame, GetFonts, *pane, ShareFonts);
        }
        std::uint8_t five = 5;
        date.DoCommand(SetLineType, addr(&five), 0);
        frame.m_MemDC->ensureSize(QSize(640, 360));
        frame.m_View->PaneRect = {0, 0, 640, 360};
        frame.m_View->PlotRect = frame.m_View->PaneRect;
        frame.m_LineType = plotrix::DrawKLine::FrameWithDateLine;
        date.m_LineType = plotrix::DrawDateBar::Days;
    }

    // The frame's bars shared into the panes, the last `length` shown, and one paint.
    void showAndPaint(int length)
    {
        using namespace plotrix::panecmd;
        const std::int32_t count = frame.m_BarCount;
        for (plotrix::DrawKLine* pane : {static_cast<plotrix::DrawKLine*>(&frame), static_cast<plotrix::DrawKLine*>(&kline),
                                         static_cast<plotrix::DrawKLine*>(&date)}) {
            if (pane != &frame)
                share(frame, GetBarData, *pane, ShareBarData);
            pane->DoCommand(SetBarCount, addr(&count), 0);
            pane->m_TotalCount = count;
        }
        frame.m_View->StartIndex = count > length ? count - length : 0;
        frame.m_View->Length = length;
        kline.CalcRange(true);
        frame.AdjustRange(-1, 1);
        frame.DrawPane(true);
        kline.DrawPane(false);
        date.m_LastValid = kline.m_LastValid;
        date.DrawPane(false);
    }
};

} // namespace fuzz
