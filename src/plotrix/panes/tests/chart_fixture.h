#pragma once
// A K-line chart as the chart control lays it out: the price frame as master, the K-line pane
// and the date axis wired to its resources through pane commands, bars loaded the way the
// facades load them, and a paint in the control's order.

#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/panes/pane_text.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace panetest {

using plotrix::_KLINEDATA;

inline int64_t addr(const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); }

// Gets a pointer from one pane and shares it into another.
inline void share(plotrix::DrawKLine& from, uint32_t get, plotrix::DrawKLine& to, uint32_t put)
{
    int64_t p = 0;
    from.DoCommand(get, 0, addr(&p));
    to.DoCommand(put, p, 0);
}

// A bar on a day (weekday computed), with open, high, low, close.
inline _KLINEDATA bar(int year, int month, int day, double open, double high, double low, double close,
                      uint32_t volume = 1000)
{
    _KLINEDATA b{};
    b.Open = open;
    b.High = high;
    b.Low = low;
    b.Close = close;
    b.Volume = volume;
    b.Amount = volume * close;
    b.Trend = plotrix::barTrend(open, close);
    b.Time.Year = uint16_t(year);
    b.Time.Month = uint16_t(month);
    b.Time.Day = uint16_t(day);
    plotrix::BarTime local;
    if (plotrix::time64ToBarTime(plotrix::barTimeToTime64(b.Time), local))
        b.Time.DayOfWeek = local.DayOfWeek;
    return b;
}

// `count` trading days from 2024-03-01 (weekends skipped) on a gentle wave around `base`.
inline std::vector<_KLINEDATA> dayBars(int count, double base = 10.0)
{
    std::vector<_KLINEDATA> bars;
    QDate date(2024, 3, 1);
    double close = base;
    for (int i = 0; bars.size() < size_t(count); ++i, date = date.addDays(1)) {
        if (date.dayOfWeek() > 5)
            continue;
        const double open = close;
        close = base + std::sin(i * 0.21) * base * 0.08 + std::cos(i * 0.07) * base * 0.03;
        close = std::round(close * 100) / 100;
        const double high = std::max(open, close) + base * 0.01 * (1 + i % 3);
        const double low = std::min(open, close) - base * 0.01 * (1 + (i + 1) % 3);
        bars.push_back(bar(date.year(), date.month(), date.day(), open, std::round(high * 100) / 100,
                           std::round(low * 100) / 100, close, 1000 + uint32_t(i * 37 % 900) * 100));
    }
    return bars;
}

struct Chart {
    plotrix::DrawForeg frame;
    plotrix::DrawKLine kline;
    plotrix::DrawDateBar date;

    explicit Chart(QSize client = QSize(640, 360))
    {
        platform::testing::ensureGuiApp();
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
        uint8_t five = 5;
        date.DoCommand(SetLineType, addr(&five), 0);
        resize(client);
        frame.m_LineType = plotrix::DrawKLine::FrameWithDateLine;
        date.m_LineType = plotrix::DrawDateBar::Days;
    }

    plotrix::_CHARTVIEW& view() { return *frame.m_View; }
    plotrix::ValueRange& range() { return *frame.m_Range; }

    void resize(QSize client)
    {
        frame.m_MemDC->ensureSize(client);
        view().PaneRect = {0, 0, client.width(), client.height()};
        view().PlotRect = view().PaneRect;
    }

    // Loads bars as the facades do and shows the last `length` slots from `start`.
    void load(const std::vector<_KLINEDATA>& bars, int start, int length)
    {
        using namespace plotrix::panecmd;
        frame.SetBars(int32_t(bars.size()), bars.data());
        const int32_t count = int32_t(bars.size());
        for (plotrix::DrawKLine* pane : {static_cast<plotrix::DrawKLine*>(&frame), static_cast<plotrix::DrawKLine*>(&kline),
                                         static_cast<plotrix::DrawKLine*>(&date)}) {
            if (pane != &frame)
                share(frame, GetBarData, *pane, ShareBarData);
            pane->DoCommand(SetBarCount, addr(&count), 0);
            pane->m_TotalCount = count;
        }
        view().StartIndex = start;
        view().Length = length;
        recalc();
    }

    void recalc()
    {
        kline.CalcRange(true);
        frame.AdjustRange(-1, 1);
    }

    // The control's paint: frame, K-line pane, date axis into the memory image.
    const QImage& paint()
    {
        frame.DrawPane(true);
        kline.DrawPane(false);
        date.m_LastValid = kline.m_LastValid;
        date.DrawPane(false);
        return frame.m_MemDC->image();
    }

    // The chart's client area of the memory image (the "screen" copy).
    QImage screen() const
    {
        const plotrix::RectL& pane = frame.m_View->PaneRect;
        return frame.m_MemDC->image().copy(0, 0, pane.right, pane.bottom);
    }
};

inline void saveArtefact(const QImage& image, const char* name)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    image.save(dir + "/" + name);
}

// Whether `image` shows `text` laid out in `rect` as the panes draw it: within `area` (the
// rectangle itself when none is given) the pixels of the ink colour are those the same text,
// font and flags give over a plain background of `background`.
inline bool showsText(const QImage& image, const QFont& font, const std::u16string& text, const QRect& rect,
                      unsigned flags, platform::COLORREF ink, platform::COLORREF background = 0, QRect area = QRect())
{
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(platform::toQColor(background));
    {
        platform::Dc dc(&expected);
        dc.setFont(font);
        dc.setBkMode(platform::BkMode::Transparent);
        dc.setTextColor(ink);
        dc.drawText(QString::fromStdU16String(text), rect, flags);
    }
    int inked = 0;
    area = (area.isValid() ? area : rect) & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool want = platform::testing::near(expected.pixel(x, y), ink, 10);
            if (want != platform::testing::near(image.pixel(x, y), ink, 10))
                return false;
            inked += want;
        }
    return inked > 0 || text.find_first_not_of(u' ') == std::u16string::npos;
}

// Sets the UI language for the panes made while it lives.
struct UiLanguage {
    explicit UiLanguage(const char* id) { setenv("TESSEL_UI_LANGUAGE", id, 1); }
    ~UiLanguage() { unsetenv("TESSEL_UI_LANGUAGE"); }
};

} // namespace panetest
