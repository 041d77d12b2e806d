#include "plotrix/panes/drawforeg.h"

#include "plotrix/common/fontzoom.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plotrix {

using platform::Dc;

// What the label passes share of one frame drawing.
struct DrawForeg::Axis {
    RectL pane;
    int w = 0, h = 0;        // extent of "-999999"
    int axisRight = 0;
    int plotBottom = 0;
    int H = 0;               // plot height
    int minGap = 15;         // closest two labels may be
    int reserved = 0;        // bottom rows kept for the scale marker
    double t = 1;            // multiplier applied to small ranges
    double s = 1;            // divisor applied to large ranges
    double M = 0, m = 0, span = 0;
    bool windowValid = false;
    double rangeMax = 0, rangeMin = 0; // the range as stored
};

DrawForeg::DrawForeg()
{
    KtFillTexts(m_ForegText, {
        {u"X%d", u"X%d万", u"X%d萬"},
        {u"X%d", u"X%d亿", u"X%d億"},
        {u"12", u"12月", u"12月"},
        {u"2000", u"2000年", u"2000年"},
    });
}

void DrawForeg::DrawPane(bool background)
{
    if (!m_View || !m_MemDC)
        return;
    // The frame draws first: a client area larger than the desktop grows the shared image.
    m_MemDC->ensureSize(QSize(m_View->PaneRect.right, m_View->PaneRect.bottom));
    if (background)
        fillBackground();
    memDc().setTextColor(color(0, 2));
    memDc().setBkColor(color(0, 3));
    DrawBar(nullptr);
}

void DrawForeg::DrawBar(_KLINEDATA*)
{
    if (!m_View || !m_Range || !m_MemDC)
        return;
    if (m_DrawItemProc && !callHook(nullptr, 0))
        return;
    _CHARTVIEW& v = *m_View;
    if (m_Range->Max < 10)
        v.PriceFormat.valueRecord.decimals = 3;
    Dc& dc = memDc();
    const QFont savedFont = dc.font();
    Axis a;
    a.pane = v.PaneRect;
    const QSize probe = textExtent(dc, QStringLiteral("-999999"));
    a.w = probe.width();
    a.h = probe.height();
    if (a.pane.height() < 1)
        return;
    a.rangeMax = m_Range->Max;
    a.rangeMin = m_Range->Min;
    a.M = toDecimal(a.rangeMax);
    a.m = toDecimal(a.rangeMin);
    a.windowValid = windowInData() && v.Length >= 1;
    if (a.M < a.m || !a.windowValid || !std::isfinite(a.M) || !std::isfinite(a.m))
        a.M = a.m = 0;

    // Small spans are scaled up by a power of ten until they span at least 10 units.
    a.span = a.M - a.m;
    if (a.span < 10) {
        while (a.span * a.t < 10 && a.t < 1e9)
            a.t *= 10;
        if (a.t >= 1e9) {
            a.t = 1;
            a.M = 0.00001;
            a.span = a.M - a.m;
        } else if (a.t > 1) {
            a.M *= a.t;
            a.m *= a.t;
            a.span *= a.t;
        }
    }
    // Large spans are divided down, and the labels carry the scale marker.
    if (a.span == 0)
        a.span = 0.1;
    else
        while (a.span >= 1000000) {
            a.span /= 10;
            a.s *= 10;
        }
    double d = 1;
    if (a.span >= 10) {
        d = 10;
        while (a.span / d >= 10)
            d *= 10;
    }
    double step = d * std::trunc(a.span / d);
    if (step == 0)
        step = a.span;
    const int spacing = std::clamp(a.pane.height() / 3, 20, 60);

    a.axisRight = a.pane.right - a.w - a.pane.left - 10;
    a.plotBottom = a.pane.bottom - (m_LineType == FrameWithDateLine ? a.h + 2 : 0);
    v.PlotRect = {a.pane.left, a.pane.top, a.axisRight, a.plotBottom};
    dc.setBkMode(platform::BkMode::Transparent);
    drawAxisLine(QRect(QPoint(a.axisRight, 0), QPoint(a.axisRight, a.plotBottom)));
    if (m_LineType == MonthLines)
        DrawSeparators(false);
    else if (m_LineType == MonthAndYearLines)
        DrawSeparators(true);

    a.minGap = std::max(15, a.h);
    a.reserved = a.s > 1 ? a.h + 2 : 0;
    a.H = a.plotBottom - a.pane.top;
    if (spacing < a.H) {
        // The first divisor of the step whose grid spacing is at most the target.
        for (int c = 1; c < 1000000; ++c) {
            const bool divides = c > step || std::fmod(step, double(c)) == 0;
            if (divides && truncToInt(a.H * (step / c) / a.span) <= spacing) {
                step /= c;
                break;
            }
        }
    } else {
        step = a.span;
    }
    drawLabels(a, step);
    if (a.s > 1)
        drawScaleMarker(a);
    dc.setFont(savedFont);
}

void DrawForeg::drawAxisLine(const QRect& column)
{
    Dc& dc = memDc();
    const QPen& axis = pen(3, 0);
    // A plain one-pixel column goes through the batch, which writes it straight into the image
    // rows: as a painter fill that tall it was handed to Qt's worker threads on every paint.
    if (m_Batch.active() || axis.style() != Qt::SolidLine || axis.width() > 1 ||
        axis.brush().style() != Qt::SolidPattern) {
        platform::penLine(dc, axis, column.topLeft(), column.bottomRight());
        return;
    }
    dc.painter().setPen(axis); // the axis pen stays selected, as after a drawn line
    m_Batch.begin();
    m_Batch.fill(dc.painter(), column, axis.color());
    m_Batch.end(dc.painter());
}

void DrawForeg::drawLabels(const Axis& a, double step)
{
    Dc& dc = memDc();
    const double U = a.m / a.s;
    const auto rowOf = [&](double offset) { return a.plotBottom - truncToInt(offset * a.H / a.span) - a.pane.top; };
    // The step is at least the span over the plot's height in grid rows, so a walk visits a
    // few hundred values; the bound only guards against a range that is not a number.
    constexpr int kMaxRows = 100000;
    int last = a.H;
    double k = std::trunc(U / step) + 1;
    int rows = 0;
    for (double value = step * k; value < a.M / a.s && rows < kMaxRows; ++k, ++rows, value = step * k) {
        if (k < 0)
            continue; // below zero: the negative side labels these
        const int y = rowOf(value - U);
        if (last - y < a.minGap)
            continue;
        last = y;
        const bool zero = k == 0;
        dc.setTextColor(color(3, zero ? 2 : 1));
        platform::penLine(dc, pen(3, zero ? 9 : 10), QPoint(a.axisRight, y), QPoint(0, y));
        drawLabel(a, pen(3, value == 0 ? 2 : 0), value / a.t, y, a.axisRight + a.w + 9, false);
    }
    if (U >= 0)
        return;
    const int zeroRow = rowOf(-U);
    platform::penLine(dc, pen(3, 3), QPoint(a.axisRight, zeroRow + 1), QPoint(a.axisRight, a.plotBottom));
    last = zeroRow; // negative labels keep their distance from the zero line
    for (double k2 = 1; U < -(step * k2) && k2 <= kMaxRows; ++k2) {
        const int y = rowOf(-U - step * k2);
        if (y - last < a.minGap)
            continue;
        last = y;
        dc.setTextColor(color(3, 3));
        platform::penLine(dc, pen(3, 11), QPoint(a.axisRight, y), QPoint(0, y));
        drawLabel(a, pen(3, 3), -(step * k2) / a.t, y, a.axisRight + a.w + 10, true);
    }
}

void DrawForeg::drawLabel(const Axis& a, const QPen& tickPen, double labelValue, int y, int rightEdge, bool negative)
{
    Dc& dc = memDc();
    double label = toNotation(labelValue);
    const double max = toDecimal(a.rangeMax), min = toDecimal(a.rangeMin);
    if (max == min || std::fabs(max - min) < 0.00009)
        label = a.rangeMin;
    if (a.rangeMin > a.rangeMax)
        label = 0;
    const std::u16string text = priceText(label);
    const QString shown = qs(text);
    const QSize extent = textExtent(dc, shown);
    const int length = std::max<int>(int(text.size()), 1);
    const double quotient = double(a.w) / length;
    const int charWidth = negative ? truncToInt(quotient + (quotient > 4.5 ? 0.5 : 0)) : a.w / length;
    const QRect box(QPoint(a.axisRight + 5, y - a.h / 2), QPoint(rightEdge - 1, y - a.h / 2 + a.h - 1));
    std::optional<QFont> font; // kept only while a narrowed one stands in
    if (a.axisRight >= a.pane.right - extent.width() - 10) {
        font = dc.font();
        QFont narrowed = narrowFont(*font, charWidth, extent.height());
        // Digits are wider than the font's average character: narrow on until the label fits
        // right of the tick's end (the box's first column) rather than have its first digit cut.
        NarrowToFit(narrowed, box.width() - 1, 1, [&](const QFont& f) {
            dc.setFont(f);
            return textExtent(dc, shown).width();
        });
    }
    if (a.windowValid)
        platform::penLine(dc, tickPen, QPoint(a.axisRight, y), QPoint(a.axisRight + 5, y));
    else
        dc.painter().setPen(tickPen);
    if (box.top() + box.height() < a.H - a.reserved && box.top() > 0) {
        constexpr unsigned format = platform::dt::Right | platform::dt::VCenter | platform::dt::SingleLine;
        // Over a plain background (the frame has just cleared it) the label is copied from a
        // kept picture; the tick ends in the box's left column, which the copy must not touch.
        if (color(1, 7) == color(0, 3))
            drawTextOnFill(dc, shown, box, format, color(0, 3), box.adjusted(1, 0, 0, 0));
        else
            drawText(dc, shown, box, format);
    }
    if (font)
        dc.setFont(*font);
}

void DrawForeg::drawScaleMarker(const Axis& a)
{
    Dc& dc = memDc();
    std::u16string text;
    if (a.s > 9999) {
        const double tenThousands = a.s / 10000;
        text = tenThousands > 9999 ? formatText(m_ForegText.GetText(1), truncToInt(a.s / 100000000))
                                   : formatText(m_ForegText.GetText(0), truncToInt(tenThousands));
    } else {
        text = formatText(u"X%d", truncToInt(a.s));
    }
    const QSize extent = dc.textExtent(qs(text));
    const int bottom = a.H - 1;
    const QRect box(QPoint(a.axisRight + 2, bottom - extent.height() - 2), QPoint(a.axisRight + extent.width() + 5, bottom - 1));
    dc.fillSolidRect(box, color(4, 1));
    dc.frameRect(box, color(4, 2));
    dc.setTextColor(color(3, 4));
    dc.drawText(qs(text), box, platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
}

void DrawForeg::DrawSeparators(bool years)
{
    if (!m_View || !m_MemDC || !windowInData() || m_View->Length < 1 || !m_BarData)
        return;
    _CHARTVIEW& v = *m_View;
    Dc& dc = memDc();
    const int monthGap = dc.textExtent(QString::fromUtf16(m_ForegText.GetText(2))).width();
    const int yearGap = dc.textExtent(QString::fromUtf16(m_ForegText.GetText(3))).width();
    v.BarWidth = double(v.PlotRect.width()) / v.Length;
    const auto xOf = [&](int64_t i) { return truncToInt(double(i - v.StartIndex) * v.BarWidth); };
    int64_t lastMonthLine = v.StartIndex, lastYearLine = v.StartIndex;
    uint16_t month = m_BarData[v.StartIndex].Time.Month, year = m_BarData[v.StartIndex].Time.Year;
    const int64_t end = std::min<int64_t>(int64_t(v.StartIndex) + v.Length, m_BarCount);
    for (int64_t i = v.StartIndex; i < end && !std::isnan(m_BarData[i].Close); ++i) {
        const BarTime& t = m_BarData[i].Time;
        const int x = xOf(i);
        if (t.Month != month && x - xOf(lastMonthLine) > monthGap) {
            platform::penLine(dc, pen(3, 12), QPoint(x, 0), QPoint(x, v.PlotRect.bottom));
            month = t.Month;
            lastMonthLine = i;
        }
        if (years && t.Year != year && x - xOf(lastYearLine) > yearGap) {
            platform::penLine(dc, pen(3, 13), QPoint(x, 0), QPoint(x, v.PlotRect.bottom));
            year = t.Year;
            lastYearLine = i;
        }
    }
}

} // namespace plotrix
