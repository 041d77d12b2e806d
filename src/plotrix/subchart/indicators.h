#pragma once
// Indicators: the sub-chart pane under a K-line chart. It shows one indicator at a time, a
// technical indicator (VOLUME, MACD, KDJ, RSI, ...) or one of the eight daily market-data
// series, over the same bars and window as the price chart: its lines, sticks, columns and
// marks, the price bars under BOLL and SAR, the volume and amount sticks, the caption strip
// with the title, parameters and values at the cursor bar, and the value label at the cursor
// on the pane's price column.
//
// The calculation is SubChartCalc's (ids 0 to 21) and MarketData's (22 to 29). Lines are
// drawn bar by bar into the shared memory image; the cursor label goes onto the screen image
// and is removed by copying its rectangle back from the memory image.

#include "plotrix/indicators/subchart.h"
#include "plotrix/panes/drawkline.h"
#include "plotrix/panes/indcaption.h"
#include "plotrix/subchart/marketdata.h"

#include <vector>

namespace plotrix {

class Indicators : public DrawKLine {
public:
    Indicators();
    ~Indicators() override;

    // The current indicator (m_LineType, 0 to 29) over the visible bars, and the pane's range.
    void CalcRange(bool reset) override;
    void DrawPane(bool erase) override;
    void DrawBar(_KLINEDATA* bar) override;
    platform::Dc* DrawCaption(platform::Dc* dc) override;
    // Moves the cursor (mode 0) or drags the window (mode 1), then draws the value label at
    // the cursor height on `dc`, the screen image.
    void DrawCursorInfo(platform::Dc& dc, int32_t x, int32_t y, int mode);
    // The value label at the cursor height alone (the previous one put back from the memory
    // image first).
    void DrawCursorLabel(platform::Dc& dc);

    void DrawPriceBar(_KLINEDATA* bar);
    void DrawVolumeBar(_KLINEDATA* bar);
    void DrawAmountBar(_KLINEDATA* bar);

    // One item of the caption strip, drawn right after the previous one (the market-data
    // series leave 5 pixels between items).
    struct CaptionItem {
        std::u16string text;
        platform::COLORREF ink;
    };
    std::vector<CaptionItem> captionItems();

    IndParamSet& params() { return m_Calc.m_Params; }
    const IndLineSet& lines() const { return m_Calc.m_Lines; }
    bool calculated() const { return m_Calc.m_Calculated != 0; }

    KtLangText m_Texts;
    std::vector<_INDCAP> m_Captions;
    int32_t m_CaptionRight = 0;
    MarketData m_MarketData; // written by the indicator facade on every full load
    int32_t m_CycleType = 0; // the chart's cycle (15 minute bars)
    RectL m_CursorLabel;     // where the cursor value label was last drawn

private:
    struct Scale;
    Scale scale(bool fromZero) const;
    // The lines' segments into this bar, pen (2, k), from threshold T of each line on.
    void drawLines(const Scale& s, int64_t i, int64_t d, std::span<const int32_t> P);
    void drawMacdStick(const Scale& s, int64_t i);
    void drawSar(const Scale& s, const _KLINEDATA& bar, int64_t i);
    void drawStick(const Scale& s, const _KLINEDATA& bar, double value, bool amount);
    // The market-data series (22 to 29).
    void drawMarketBar(const Scale& s, const _KLINEDATA& bar, int64_t i, int64_t d);
    std::vector<CaptionItem> marketCaption(int64_t bar);
    std::vector<CaptionItem> volumeCaption(double lo, double hi);
    std::vector<CaptionItem> indicatorCaption(int64_t a, double lo, double hi);
    // The value of line k at bar i (absolute index), NaN without a point.
    double value(int line, int64_t i) const;
    bool visibleIndexed() const;
    // Lines of the current indicator from a completed calculation.
    bool linesReady() const;
    int64_t shownBar() const;

    SubChartCalc m_Calc;
    std::vector<int32_t> m_P; // the parameters of the last calculation
    int32_t m_LinesFor = -1;  // the indicator the lines were computed for
};

} // namespace plotrix
