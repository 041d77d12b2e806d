#pragma once
// An intraday chart as the chart control wires it: the main price pane as master with its
// grid, a reference pane sharing its resources, minutes loaded the way the facade loads them,
// and a recording stand-in for the data centre's TickAux (its clock, minute count and running
// average) so each test sets the moment it draws at. Free of the test framework, so the
// benchmarks draw the same chart.

#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickaxes.h"
#include "plotrix/intraday/drawtickcapbar.h"
#include "plotrix/intraday/drawtickdatebar.h"
#include "plotrix/intraday/drawtickind.h"
#include "plotrix/intraday/drawtickvolaxes.h"

#include "platform/dc_shapes.h"
#include "platform/dispatch.h"
#include "quonda/drivers/dispids.h"

#include <QImage>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace intradaytest {


using plotrix::_HISDATA;


// Stands in for a TickAux: Handle, MinuteCount, Time and GetAvg at their dispatch numbers.
class TickAuxStandIn : public platform::Dispatch {
public:
    TickAuxStandIn()
    {
        addProperty(quonda::tickaux::kHandle, [this] { return platform::Variant(handle); }, nullptr);
        addProperty(quonda::tickaux::kMinuteCount, [this] { return platform::Variant(minuteCount); }, nullptr);
        addProperty(quonda::tickaux::kTime, [this] { return platform::Variant(time); }, nullptr);
        addProperty(quonda::tickaux::kSymbol, [this] { return platform::Variant(std::u16string_view(symbol)); }, nullptr);
        addProperty(quonda::tickaux::kName, [this] { return platform::Variant(std::u16string_view(name)); }, nullptr);
        addProperty(quonda::tickaux::kRsts, [this] { return platform::Variant(std::u16string_view(status)); }, nullptr);
        addMethod(quonda::tickaux::kGetData, 1, [this](platform::Args a) {
            const auto f = fields.find(int(a[0].toInt64()));
            return platform::Variant(f != fields.end() ? f->second : std::nan(""));
        });
        addMethod(quonda::tickaux::kGetAvg, 2, [this](platform::Args a) {
            volume += a[1].toDouble();
            sum += a[0].toDouble() * a[1].toDouble();
            return platform::Variant(volume > 0 ? sum / volume : 0.0);
        });
    }
    int64_t handle = 1;
    std::map<int, double> fields; // quote fields by number; others are not numbers
    int32_t minuteCount = 0;
    int64_t time = 0;
    double sum = 0, volume = 0;
    std::u16string symbol = u"1101", name = u"Demo", status;
};

constexpr int64_t kOpen = 1718673000; // a weekday 09:10 local-agnostic start, whole minutes

inline double nan() { return std::nan(""); }

// A weekday at hh:mm local time, so half-hour marks fall where a trading day has them.
inline int64_t localOpen(int hour = 9, int minute = 30)
{
    std::tm t{};
    t.tm_year = 124, t.tm_mon = 5, t.tm_mday = 18, t.tm_hour = hour, t.tm_min = minute, t.tm_isdst = -1;
    return std::mktime(&t);
}

// `count` minutes from `start`; the first `traded` carry prices on a wave around `base`.
inline std::vector<_HISDATA> minutes(int count, int traded, double base = 10.0, int64_t start = kOpen)
{
    std::vector<_HISDATA> out(static_cast<size_t>(count), _HISDATA{});
    double close = base;
    for (int i = 0; i < count; ++i) {
        _HISDATA& m = out[size_t(i)];
        m.Time = start + int64_t(i) * 60;
        if (i >= traded) {
            m.Open = m.High = m.Low = m.Close = nan();
            continue;
        }
        const double open = close;
        close = std::round((base + std::sin(i * 0.05) * base * 0.02 + std::cos(i * 0.31) * base * 0.004) * 100) / 100;
        m.Open = open;
        m.Close = close;
        m.High = std::max(open, close) + 0.01;
        m.Low = std::min(open, close) - 0.01;
        m.Volume = 1000 + uint32_t(i * 37 % 900) * 10;
    }
    return out;
}

struct BaseChart {
    std::shared_ptr<TickAuxStandIn> mainAux = std::make_shared<TickAuxStandIn>();
    std::shared_ptr<TickAuxStandIn> refAux = std::make_shared<TickAuxStandIn>();
    plotrix::DrawTick main;
    plotrix::DrawTick ref;
    std::vector<double> averages;

    explicit BaseChart(QSize client = QSize(800, 480))
    {
        using namespace plotrix::panecmd;
        main.DoCommand(DoCreateMemDc, 0, 0);
        main.DoCommand(DoCreateView, 0, 0);
        main.ResetGrid();
        main.m_MainTick = quonda::TickAuxDriver(mainAux);
        main.m_RefTick = quonda::TickAuxDriver(refAux);
        wire(ref);
        resize(client);
    }

    void share(uint32_t get, uint32_t put, plotrix::DrawTickBase* to = nullptr)
    {
        int64_t p = 0;
        main.DoCommand(get, 0, int64_t(reinterpret_cast<intptr_t>(&p)));
        (to ? *to : static_cast<plotrix::DrawTickBase&>(ref)).DoCommand(put, p, 0);
    }

    // Another intraday pane on the master's drawing resources, grid and drivers.
    void wire(plotrix::DrawTickBase& pane)
    {
        using namespace plotrix::panecmd;
        for (auto [get, put] : {std::pair{GetMemDc, ShareMemDc}, {GetView, ShareView}, {GetRange, ShareRange},
                                {GetColors, ShareColors}, {GetPens, SharePens}, {GetBrushes, ShareBrushes},
                                {GetFonts, ShareFonts}})
            share(get, put, &pane);
        using namespace plotrix::tickcmd;
        share(GetCellGrid, SetCellGrid, &pane);
        share(GetMainTick, SetMainTick, &pane);
        share(GetVolRange, SetVolRange, &pane);
        pane.m_RefTick = main.m_RefTick;
    }

    // Another pane on the master's resources with the loaded minutes.
    void attach(plotrix::DrawTickBase& pane)
    {
        wire(pane);
        feed(pane);
    }

    // Hands the loaded minutes to another intraday pane.
    void feed(plotrix::DrawTickBase& pane)
    {
        using namespace plotrix::tickcmd;
        share(GetMinData, SetMinData, &pane);
        share(GetCurMinute, SetCurMinute, &pane);
        share(GetAvgData, SetAvgData, &pane);
        pane.m_RefMinData = main.m_RefMinData;
        pane.m_BarCount = main.m_BarCount;
        pane.m_TickType = main.m_TickType;
    }

    void resize(QSize client)
    {
        main.m_MemDC->ensureSize(client);
        main.m_View->PaneRect = {0, 0, client.width(), client.height()};
        main.m_CellGrid->Layout(main.m_View->PaneRect);
    }

    plotrix::RectL priceCell() const { return *main.m_CellGrid->nestedCell(0, 1); }

    // Loads the main (and, when given, the reference) minutes as the facade does.
    void load(const std::vector<_HISDATA>& mins, int current, int64_t clock,
              const std::vector<_HISDATA>* refMins = nullptr)
    {
        main.CopyMinutes(int32_t(mins.size()), mins.data());
        main.m_BarCount = int32_t(mins.size());
        main.m_CurMinute = current;
        mainAux->minuteCount = int32_t(mins.size());
        mainAux->time = clock;
        averages.assign(mins.size(), nan());
        main.CopyAverages(int32_t(averages.size()), averages.data());
        if (refMins) {
            main.CopyRefMinutes(int32_t(refMins->size()), refMins->data());
            refAux->minuteCount = int32_t(refMins->size());
            refAux->time = clock;
            main.m_RefRatio = mins[0].Close / (*refMins)[0].Close;
        }
        feed(ref);
        ref.m_RefRatio = main.m_RefRatio;
        main.m_View->StartIndex = 0;
        recalc();
    }

    void recalc()
    {
        main.CalcRange(true);
        ref.m_ShowLay = main.m_ShowLay;
        if (ref.m_ShowLay)
            ref.CalcRefRange();
    }

    // The control's paint of the price pane into the memory image.
    const QImage& paint()
    {
        main.m_MemDC->dc().fillSolidRect(QRect(QPoint(0, 0), main.m_MemDC->size()), main.m_ColList->at(0).at(3));
        main.DrawPane(true);
        ref.m_ShowLay = main.m_ShowLay;
        ref.DrawMarketLine();
        return main.m_MemDC->image();
    }

    QImage screen() const
    {
        const plotrix::RectL& pane = main.m_View->PaneRect;
        return main.m_MemDC->image().copy(0, 0, pane.right, pane.bottom);
    }
};

// Every pane of an intraday chart, painted in the chart control's order, and the repaint of
// one live tick as the chart's facade makes it: straight onto the window when no range
// widened, else a repaint of the whole chart.
struct FullChart : BaseChart {
    plotrix::DrawTickWall wall;
    plotrix::DrawTickLBar left;
    plotrix::DrawTickRBar right;
    plotrix::DrawTickDateBar times;
    plotrix::DrawTickInd average;
    plotrix::DrawTickVolWall volumeWall;
    plotrix::DrawTickVol volume;
    plotrix::DrawTickVolLBar volumeLeft;
    plotrix::DrawTickVolRBar volumeRight;
    plotrix::DrawTickCapBar caption;

    explicit FullChart(QSize client = QSize(960, 540)) : BaseChart(client)
    {
        for (plotrix::DrawTickBase* pane : panes())
            wire(*pane);
        volumeLeft.m_PricePane = volumeRight.m_PricePane = &main;
        average.IsShowAve = 1;
        main.m_View->PriceFormat.valueRecord.decimals = 2;
        main.m_TickType = 1;
    }

    std::vector<plotrix::DrawTickBase*> panes()
    {
        return {&wall, &left, &right, &times, &average, &volumeWall, &volume, &volumeLeft, &volumeRight, &caption};
    }

    // Loads a day with its running average (the stand-in's average goes on from it) and
    // sets every range.
    void loadDay(const std::vector<_HISDATA>& mins, int current, int64_t clock,
                 const std::vector<_HISDATA>* refMins = nullptr)
    {
        main.m_ShowLay = refMins ? 1 : 0;
        load(mins, current, clock, refMins);
        mainAux->sum = mainAux->volume = 0;
        for (int i = 0; i <= current; ++i) {
            mainAux->sum += mins[size_t(i)].Close * mins[size_t(i)].Volume;
            mainAux->volume += mins[size_t(i)].Volume;
            main.m_AvgData[i] = mainAux->sum / mainAux->volume;
        }
        for (plotrix::DrawTickBase* pane : panes()) {
            feed(*pane);
            pane->m_TickType = main.m_TickType;
        }
        ranges();
    }

    void ranges()
    {
        main.CalcRange(true);
        average.CalcRange(false);
        wall.CalcRange(false);
        if (ref.m_ShowLay)
            ref.CalcRefRange();
        volume.CalcRange(true);
    }

    // The whole chart into the memory image.
    const QImage& paintAll()
    {
        wall.DrawPane(true);
        left.DrawPane(true);
        right.DrawPane(true);
        times.DrawPane(true);
        main.DrawPane(false);
        ref.m_ShowLay = main.m_ShowLay;
        ref.DrawMarketLine();
        average.DrawPane(false);
        volumeWall.DrawPane(true);
        volume.DrawPane(false);
        volumeLeft.DrawPane(true);
        volumeRight.DrawPane(true);
        caption.DrawPane(true);
        return main.m_MemDC->image();
    }

    // Applies a trade to the current minute and repaints what it changed on `window`;
    // false when a range widened and the whole chart was painted again.
    bool tick(platform::Dc& window, const _HISDATA& trade)
    {
        main.UpdateLastMinute(trade);
        const int c = main.m_CurMinute;
        if (main.m_RangeChanged || main.m_VolRangeChanged) {
            ranges();
            paintAll();
            platform::copyRect(window, main.m_MemDC->image(), main.m_View->PaneRect.toQRect());
            main.m_RangeChanged = main.m_VolRangeChanged = 0;
            return false;
        }
        if (main.m_PrevClose != main.m_MinData[c].Close)
            main.DrawCursorMark(window);
        if (main.m_PrevAvg != main.m_AvgData[c])
            average.DrawCursorMark(window);
        volume.DrawCursorMark(window);
        platform::copyRect(window, main.m_MemDC->image(), caption.DrawChanged());
        for (auto [axis, column] : {std::pair<plotrix::DrawTickVolAxis*, int>{&volumeRight, 2}, {&volumeLeft, 0}}) {
            axis->m_LiveRefresh = 1;
            axis->DrawPane(true);
            axis->m_LiveRefresh = 0;
            if (axis->m_LmvShown)
                platform::copyRect(window, main.m_MemDC->image(), main.m_CellGrid->nestedCell(1, column)->toQRect());
        }
        return true;
    }
};

} // namespace intradaytest
