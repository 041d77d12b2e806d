// The sub-chart pane's texts: the caption strip (title, parameters and the values at the
// cursor bar, or the market-data series' own items) and the value label at the cursor.

#include "plotrix/subchart/indicators.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "platform/dc_shapes.h"

#include <array>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::Dc;

namespace {

// Indexed by m_Calc.m_TitleNo. The order matches the indicator ids used in kOffered, for example 7
// for BOLL and 21 for OSC.
constexpr std::array<const char16_t*, 22> kTitles = {u"VOL", u"DMA", u"PSY",  u"WR",   u"MTM", u"CCI", u"ROC", u"BOLL",
                                                     u"VR",  u"BRAR", u"EMV", u"MACD", u"KDJ", u"RSI", u"DMI", u"TRIX",
                                                     u"FSL", u"OBV", u"CR",   u"SAR",  u"AMO", u"OSC"};

// The line names of all indicators in one run. m_Calc.m_NameBase is the first entry of the current
// one and line k uses base + k: base 22 gives DIF, DEA and MACD. A new name in the middle would
// shift the bases of those after it.
constexpr std::array<const char16_t*, 51> kLabels = {
    u"VOL",  u"VOL",  u"DIF",   u"AMA", u"PSY",    u"PSYMA", u"WR1",  u"WR2",  u"MTM",  u"MAMTM", u"CCI",
    u"ROC",  u"MAROC", u"BOLL", u"UPPER", u"LOWER", u"VR",   u"MAVR", u"BR",   u"AR",   u"EMV",   u"MAEMV",
    u"DIF",  u"DEA",  u"MACD",  u"K",   u"D",      u"J",     u"RSI1", u"RSI2", u"RSI3", u"PDI",   u"MDI",
    u"ADX",  u"ADXR", u"TRIX",  u"MATRIX", u"SWL", u"OBV",   u"MAOBV", u"CR1", u"CR2",  u"CR3",   u"CR4",
    u"CR5",  u"SAR",  u"AMO",   u"AMO", u"AMO",    u"OSC",   u"MAOSC"};

std::u16string number(int64_t v) { return QString::number(v).toStdU16String(); }
// A zero is a real value here and prints as 0; only the missing mark becomes "--".
std::u16string statText(int64_t v) { return v == kNoStatValue ? u"--" : number(v); }

// The markers a range carries before it is known.
bool unknownBound(double v) { return v == -9.255963134931783e61 || v == 1e-6; }

} // namespace

// Returns an empty list whenever the view, range, bars or lines are not usable, and DrawCaption
// then leaves the strip untouched. Otherwise the id selects one of three builders.
std::vector<Indicators::CaptionItem> Indicators::captionItems()
{
    if (!m_View || !m_Range || !m_BarData || !linesReady())
        return {};
    const int32_t F = m_View->StartIndex;
    if (F < 0 || F > m_BarCount)
        return {};
    const int64_t bar = shownBar();
    // bar counts from the start of the data, a from the first point of the lines. StartIndex may
    // equal the bar count; for window-based lines a is then -1 and the caption stays empty.
    const int64_t a = visibleIndexed() ? bar - F : bar;
    if (a < 0 || bar < 0)
        return {};
    // The range is kept in the price notation while the line values are decimal, so it is
    // converted before the two are compared.
    const double hi = toDecimal(m_Range->Max), lo = toDecimal(m_Range->Min);
    if (m_LineType >= ScMarketFirst)
        return marketCaption(bar);
    if (m_LineType == ScVOL || m_LineType == ScAMO)
        return volumeCaption(lo, hi);
    return indicatorCaption(a, lo, hi);
}

// The first item is the bar's own volume or amount, then one item follows per average line, its
// name joined with its parameter, as in " VOL5:1200".
std::vector<Indicators::CaptionItem> Indicators::volumeCaption(double lo, double hi)
{
    const int64_t bar = shownBar();
    const _KLINEDATA& b = m_BarData[bar];
    std::u16string lead;
    if (m_LineType == ScAMO)
        lead = u"AMO:" + formatText(u"%.2f", b.Amount);
    else if (GetIndexSymbolType(m_SymbolCode) == 2)
        // A volume or turnover is a whole amount, whatever decimals the prices show.
        lead = u"VOL:" + KtNumberFormat::FormatFixed(0, m_CycleType == 15 ? b.Amount : double(b.Volume) * 1000);
    else
        lead = u"VOL:" + (b.Volume == kMissingVolume ? std::u16string(u"--") : number(b.Volume));
    std::vector<CaptionItem> items{{lead, color(0, 2)}};
    const int count = subChartCatalogue()[m_LineType].LineCount;
    for (int k = 0; k < count && k < int(m_P.size()); ++k) {
        const double v = value(k, bar);
        // An average over 5 bars has its first full value at bar 4, so earlier bars show "--". A
        // NaN from value fails both comparisons and gives "--" as well.
        const bool shown = v >= lo && v <= hi && bar >= m_P[k] - 1;
        const int label = m_Calc.m_NameBase + k;
        items.push_back({u" " + std::u16string(label < int(kLabels.size()) ? kLabels[label] : u"") + number(m_P[k]) +
                             u":" + (shown ? KtNumberFormat::FormatFixed(0, v) : u"--"),
                         color(2, k)});
    }
    return items;
}

std::vector<Indicators::CaptionItem> Indicators::indicatorCaption(int64_t a, double lo, double hi)
{
    const int id = m_LineType;
    const int title = m_Calc.m_TitleNo;
    std::vector<CaptionItem> items{
        {std::u16string(title >= 0 && title < int(kTitles.size()) ? kTitles[title] : u"") + u"(", color(0, 2)}};
    // Each parameter is an item of its own, closed by a comma or by the final bracket: 12, 26 and
    // 9 for MACD join up as "MACD(12,26,9)".
    for (size_t k = 0; k < m_P.size(); ++k)
        items.push_back({number(m_P[k]) + (k + 1 < m_P.size() ? u"," : u")"), color(0, 2)});
    const int64_t bar = shownBar();
    // Tests the first parameter against the position in the line, not the bar number. With 9 the
    // points 0 to 7 are early and print "--" even if they hold a number; the three ids below are
    // exempt.
    const bool early = !m_P.empty() && a < m_P[0] - 1;
    const bool showsEarly = id == ScMACD || id == ScOBV || id == ScSAR;
    const int count = subChartCatalogue()[id].LineCount;
    for (int k = 0; k < count; ++k) {
        const double v = value(k, bar);
        const int label = m_Calc.m_NameBase + k;
        const std::u16string name = u" " + std::u16string(label < int(kLabels.size()) ? kLabels[label] : u"");
        // A value outside the pane's range counts as missing too, as does NaN, which fails both
        // comparisons.
        if (v >= lo && v <= hi && (!early || showsEarly))
            items.push_back({name + u": " + priceText(v), color(2, k)});
        else
            items.push_back({name + u":--", color(2, k)});
    }
    return items;
}

std::vector<Indicators::CaptionItem> Indicators::marketCaption(int64_t bar)
{
    const int id = m_LineType;
    const auto T = [&](int n) -> std::u16string {
        const char16_t* t = m_Texts.GetText(n);
        return t ? t : u"";
    };
    // r is null when the bar has no record. field and the reads below then yield kNoStatValue, so
    // the captions stay and their values become "--".
    _NHISDATA* r = m_MarketData.record(bar);
    const auto field = [&](int64_t _NHISDATA::*f) { return r ? r->*f : kNoStatValue; };
    // A difference of two fields: "--" when either is missing (or, for the trade series, when
    // it is zero).
    const auto difference = [&](int64_t buy, int64_t sell, bool zeroIsNone) -> std::u16string {
        // With 500 bought and 500 sold the trade series show "--", while the margin and short
        // balances show 0.
        if (buy == kNoStatValue || sell == kNoStatValue || (zeroIsNone && buy == sell))
            return u"--";
        return number(buy - sell);
    };
    std::vector<CaptionItem> items;
    switch (id) {
    case MsMarginBalance:
    case MsShortBalance: {
        const bool margin = id == MsMarginBalance;
        // The balance comes from the computed line, not from the record, and is cut to a whole
        // number.
        const double v = value(0, bar);
        const int64_t buy = field(margin ? &_NHISDATA::TMb : &_NHISDATA::TSb);
        const int64_t sell = field(margin ? &_NHISDATA::TMa : &_NHISDATA::TSa);
        items.push_back({T(margin ? 0 : 1) + u":" + (std::isfinite(v) ? number(int64_t(v)) : u"--"), color(0, 2)});
        items.push_back({T(7) + u":" + statText(buy), color(0, 0)});
        items.push_back({T(8) + u":" + statText(sell), color(0, 1)});
        items.push_back({T(12) + u":" + difference(buy, sell, false), color(0, 2)});
        break;
    }
    case MsForeignHoldings: {
        const int64_t issued = field(&_NHISDATA::Tiss), open = field(&_NHISDATA::Cish);
        std::u16string share = u"--";
        // The share is what remains of 100 percent after the open part: 1000 issued and 250 open
        // give 75. The fraction is cut off, and an issue of 0 is kept out of the division.
        if (issued != kNoStatValue && issued != 0 && open != kNoStatValue)
            share = number(int64_t(100 - double(open) / double(issued) * 100));
        items.push_back({T(2) + u":" + statText(field(&_NHISDATA::Fhsh)), color(0, 2)});
        items.push_back({T(9) + u":" + statText(issued), color(2, 0)});
        items.push_back({T(10) + u":" + share, color(2, 1)});
        items.push_back({T(11) + u":" + statText(open), color(2, 2)});
        break;
    }
    case MsTrust:
    case MsDealers:
    case MsInstitutions: {
        const int64_t buy = r ? *MarketData::buyField(id, *r) : kNoStatValue;
        const int64_t sell = r ? *MarketData::sellField(id, *r) : kNoStatValue;
        // Unlike statText, a zero on either side prints as "--" here.
        const auto trade = [](int64_t v) { return v == 0 || v == kNoStatValue ? std::u16string(u"--") : number(v); };
        // The three ids follow one another, as do texts 3, 4 and 5, so the offset from MsTrust
        // picks the title.
        items.push_back({T(id - MsTrust + 3), color(0, 2)});
        items.push_back({T(7) + u":" + trade(buy), color(0, 0)});
        items.push_back({T(8) + u":" + trade(sell), color(0, 1)});
        items.push_back({T(12) + u":" + difference(buy, sell, true), color(0, 2)});
        break;
    }
    case MsOpenInterest: {
        // Open interest is stored in the bar itself, so this item does not need a daily record.
        const uint32_t extra = m_BarData[bar].Extra;
        items.push_back({T(6) + u":" + (extra == kNoOpenInterest ? u"--" : number(extra)), color(2, 2)});
        break;
    }
    case MsRiskLight: {
        std::u16string level = u"--";
        if (const RiskLight* light = m_MarketData.light(bar)) {
            static const struct {
                const char* code;
                int text;
            } kLevels[] = {{"H", 35}, {"MH", 36}, {"ML", 38}, {"L", 39}};
            // 37 is the text for the middle level. It is the fallback, so a code that is not in
            // kLevels shows as the middle level as well.
            int text = 37;
            for (const auto& l : kLevels)
                if (light->level == l.code)
                    text = l.text;
            level = T(text);
        }
        items.push_back({T(34) + u":", color(2, 2)});
        items.push_back({level, color(2, 2)});
        break;
    }
    default:
        break;
    }
    return items;
}

// Draws on the given target or, for null, on the memory image, and returns the one used; the
// result is null when there is neither.
platform::Dc* Indicators::DrawCaption(platform::Dc* target)
{
    Dc* dcp = target ? target : (m_MemDC ? &memDc() : nullptr);
    if (!dcp || !m_View || m_View->StartIndex < 0 || m_View->StartIndex > m_BarCount || !calculated())
        return dcp;
    Dc& dc = *dcp;
    if (m_FontList && !m_FontList->empty())
        dc.setFont(m_FontList->front().font);
    const RectL& plot = m_View->PlotRect;
    const std::vector<CaptionItem> items = captionItems();
    // Leaves before the strip is filled, so without items the earlier contents of that area stay.
    if (items.empty())
        return dcp;
    dc.setBkMode(platform::BkMode::Transparent);
    const int h = dc.textExtent(QStringLiteral("99999")).height();
    // Clears the strip over the plot's full width, because the new texts may be shorter than the
    // previous ones.
    dc.fillSolidRect(QRect(plot.left, plot.top + 1, plot.width(), h), color(0, 3));
    const bool market = m_LineType >= ScMarketFirst;
    const int gap = market ? 5 : 0;
    int x = plot.left + (m_LineType == ScVOL || m_LineType == ScAMO ? 2 : 0);
    for (const CaptionItem& item : items) {
        const int width = dc.textExtent(qs(item.text)).width();
        // An item that does not fit is left out whole, yet x still advances past it, so no later,
        // shorter item can appear in its place.
        if (x + width < plot.right) {
            dc.setTextColor(item.ink);
            textOut(dc, x, plot.top + 1, item.text);
        }
        x += width;
        // Taken before the gap is added, so it is the end of the last text. It includes items that
        // were skipped and can therefore lie beyond the plot.
        m_CaptionRight = x;
        x += gap;
    }
    return dcp;
}

void Indicators::DrawCursorInfo(Dc& dc, int32_t x, int32_t y, int mode)
{
    if (!m_View)
        return;
    _CHARTVIEW& v = *m_View;
    SetCursor(x, y, mode);
    // The cursor may point past the last bar after a plain move, so it is pulled back before the
    // label is drawn. A drag (mode 1) leaves it as SetCursor set it.
    if (mode == 0 && v.CursorIndex >= m_BarCount)
        v.CursorIndex = m_BarCount - 1;
    DrawCursorLabel(dc);
}

void Indicators::DrawCursorLabel(Dc& dc)
{
    if (!m_View)
        return;
    _CHARTVIEW& v = *m_View;
    // Puts back what the previous label covered, from the memory image. The rectangle is then
    // cleared, so that an early return does not leave it to be copied again.
    if (m_MemDC)
        platform::copyRect(dc, m_MemDC->image(), m_CursorLabel.toQRect());
    m_CursorLabel = {};
    if (!m_Range)
        return;
    dc.saveDc();
    dc.setBkMode(platform::BkMode::Transparent);
    if (m_FontList && !m_FontList->empty())
        dc.setFont(m_FontList->front().font);
    double hi = toDecimal(m_Range->Max), lo = toDecimal(m_Range->Min);
    // A bound that is still a marker gives a span of 0, so the label does not show a value derived
    // from it.
    double span = unknownBound(m_Range->Max) || unknownBound(m_Range->Min) ? 0 : hi - lo, divisor = 1;
    // Catches the inverted range left by a reset. It also keeps an infinite span out of the loop
    // below, which dividing by 10 would not end.
    if (m_Range->Max < m_Range->Min || !std::isfinite(span))
        lo = span = 0;
    // Brings large ranges below 1000000: a span of 25000000 becomes 250000 with divisor 100. The
    // lower bound is divided by the same factor, so the label shows the value divided by 100.
    while (span >= 1000000) {
        span /= 10;
        divisor *= 10;
    }
    // Changes the shared view, not a local copy, so the cursor stays at the plot's bottom for
    // later readers as well.
    if (v.CursorY > v.PlotRect.bottom)
        v.CursorY = v.PlotRect.bottom;
    const int plotHeight = v.PlotRect.height();
    if (plotHeight != 0) {
        // Linear from the top down: with a plot height of 200, a cursor 50 pixels below the pane's
        // top, a span of 10 and a lower bound of 40 the value is 7.5 + 40 = 47.5.
        const double value = span * (plotHeight - (v.CursorY - v.PaneRect.top)) / plotHeight + lo / divisor;
        const std::u16string text = priceText(toNotation(value));
        const QSize extent = dc.textExtent(qs(text));
        const RectL box{v.PlotRect.right + v.PaneRect.left, v.CursorY - extent.height(), v.PaneRect.right - v.PaneRect.left,
                        v.CursorY + 1};
        const QFont font = dc.font();
        // Text wider than the price column gets a font with an equal share of the width for each
        // character. The test for empty text prevents a division by zero.
        if (extent.width() > box.width() && !text.empty())
            dc.setFont(narrowFont(font, box.width() / int(text.size()), extent.height()));
        dc.fillSolidRect(box.toQRect(), color(4, 1));
        dc.draw3dRect(box.toQRect(), color(4, 2), color(4, 2));
        dc.setTextColor(color(4, 0));
        dc.drawText(qs(text), box.toQRect(), platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
        dc.setFont(font);
        // Remembered only when a label was really drawn; the next call restores exactly this area.
        m_CursorLabel = box;
    }
    dc.restoreDc();
}

} // namespace plotrix
