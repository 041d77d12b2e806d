#pragma once
// DrawInd: the overlay indicator pane. It draws the lines of one overlay indicator (moving
// averages, bands, channels, SAR dots) over the K-line chart of the same bars, writes the
// caption line with the indicator's parameters and its values at the cursor bar, and marks,
// for MA and MA2, the first bar of each average's window with two small triangles that follow
// the cursor. The calculation is OverlayCalc's; this pane adds the drawing and the texts.
//
// Lines and caption go into the shared memory image; the cursor triangles go onto the screen
// image the control passes, and the strips they covered are restored from the memory image,
// so moving the cursor never redraws the chart.

#include "plotrix/indicators/overlay.h"
#include "plotrix/panes/drawkline.h"
#include "plotrix/panes/indcaption.h"

#include <vector>

namespace plotrix {

class DrawInd : public DrawKLine {
public:
    DrawInd();
    ~DrawInd() override;

    // Recomputes the current indicator's lines over the visible bars (m_LineType selects it),
    // its own range and, with m_ShareRange, the chart's range.
    void CalcRange(bool reset) override;
    void DrawPane(bool erase) override;
    // The part of every line that ends at this bar.
    void DrawBar(_KLINEDATA* bar) override;
    platform::Dc* DrawCaption(platform::Dc* dc) override;
    // The cursor marks of MA and MA2 at window position (x, y) on the screen image `dc`; with
    // `recalc` the cursor bar is derived from the view's cursor x first.
    void DrawCursor(int32_t x, int32_t y, platform::Dc& dc, bool recalc);

    // One item of the caption line after the symbol texts: a label and the value at the cursor
    // bar ("--" where there is none) in the line's colour; the title has no value.
    struct CaptionItem {
        std::u16string label;
        std::u16string value;
        platform::COLORREF ink;
    };
    std::vector<CaptionItem> captionItems();

    // The indicator's parameter store, as the dialog and the parameter file use it.
    IndParamSet& params() { return m_Calc.m_Params; }
    const IndLineSet& lines() const { return m_Calc.m_Lines; }

    KtLangText m_Texts;
    std::vector<_INDCAP> m_Captions;
    int32_t m_CursorMarkX = -1;
    int32_t m_CursorMarkY = -1;
    RectL m_TopStrip;    // the cursor-mark strips last drawn on the screen, window coordinates
    RectL m_BottomStrip;

private:
    // The lines are drawn with the rules of the indicator they were computed for, and only
    // when that is still the current one.
    const IndicatorDef* currentDef() const;
    bool hasPoint(const IndicatorDef& def, int line, int64_t barIndex) const;
    double pointAt(const IndicatorDef& def, int line, int64_t barIndex) const;
    void drawSar(const _KLINEDATA& bar, int64_t a, double x, double slot, double min, double max);
    void drawLines(const IndicatorDef& def, int64_t a, double x, double slot, double min, double max);
    // The value text of a line at a bar: "--" without a point or outside the own range.
    std::u16string valueText(const IndicatorDef& def, int line, int64_t barIndex, double ownMin, double ownMax) const;
    int drawItem(platform::Dc& dc, int x, int y, const std::u16string& text, platform::COLORREF ink);
    void restoreStrips(platform::Dc& dc);

    OverlayCalc m_Calc;
    std::vector<int32_t> m_P; // the parameters of the last calculation
};

} // namespace plotrix
