/*
 * Keeps the minute data of an intraday chart current and maps minutes and prices to pixels for the
 * panes that draw it. Trades enter through the two update methods, which change the current
 * minute's record in place, widen the range behind m_Range and raise m_RangeChanged when an end
 * moves. The copy, reserve and reset methods allocate what the owning pane frees in its
 * destructor, while DoCommand passes addresses to and from other panes. Painting starts from
 * plotOf, whose cell, step and range priceY and newestStrip turn into rows and columns.
 */
#include "plotrix/intraday/drawtickbase.h"

#include "plotrix/panes/palette.h"
#include "plotrix/panes/pane_pointer.h"
#include "plotrix/panes/pane_text.h"
#include "plotrix/common/fontzoom.h"
#include "plotrix/common/localclock.h"
#include "plotrix/common/quotetext.h"

#include "platform/dc_shapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace plotrix {

namespace {

// The window thread's clock: one system conversion per day of minutes labelled.
LocalClock& localClock()
{
    // Each thread gets its own instance, created at first use, so threads that label times at once
    // do not share one clock.
    static thread_local LocalClock clock;
    return clock;
}

// Frees `array` and makes it a new copy of `count` elements (null for none).
template <class T>
void replaceArray(T*& array, int32_t count, const T* source)
{
    // The old array goes before the copy is made, so `source` must not point into it. The pointer
    // stays null when the count is not positive or there is no source.
    delete[] array;
    array = nullptr;
    if (count > 0 && source) {
        array = new T[size_t(count)];
        std::copy_n(source, count, array);
    }
}

} // namespace

DrawTickBase::DrawTickBase() : m_MainTick(quonda::TickAuxDriver::create()), m_RefTick(quonda::TickAuxDriver::create()) {}

DrawTickBase::~DrawTickBase()
{
    // Panes that took these addresses through DoCommand point at the same memory, so only the pane
    // with m_IsOwner set may free it; a second delete would corrupt the heap.
    if (!m_IsOwner)
        return;
    delete[] m_AvgData;
    delete[] m_MinData;
    delete[] m_RefMinData;
    delete m_CellGrid;
    delete[] m_VolRange;
    m_AvgData = nullptr;
    m_MinData = nullptr;
    m_RefMinData = nullptr;
    m_CellGrid = nullptr;
    m_VolRange = nullptr;
}

// Set codes come in two kinds: the arrays, the grid and the volume range are taken by pointer and
// stay shared, while the current minute and the range-changed flag are copied, so a later change
// by the sender is not seen until the code is sent again. For the copied ones a null `in` changes
// nothing.
int16_t DrawTickBase::DoCommand(uint32_t command, int64_t in, int64_t out)
{
    using namespace tickcmd;
    switch (command) {
    case GetMinData: putPanePointer(out, m_MinData); return 0;
    case GetCurMinute: putPanePointer(out, &m_CurMinute); return 0;
    case GetAvgData: putPanePointer(out, m_AvgData); return 0;
    case GetMainTick: putPanePointer(out, &m_MainTick); return 0;
    case GetCellGrid: putPanePointer(out, m_CellGrid); return 0;
    case GetRangeChanged: putPanePointer(out, &m_RangeChanged); return 0;
    case GetVolRange: putPanePointer(out, m_VolRange); return 0;
    case SetMinData: m_MinData = paneAddress<_HISDATA>(in); return 0;
    case SetCurMinute:
        if (in)
            std::memcpy(&m_CurMinute, paneAddress<void>(in), sizeof m_CurMinute);
        return 0;
    case SetAvgData: m_AvgData = paneAddress<double>(in); return 0;
    case SetMainTick:
        if (in)
            m_MainTick = *paneAddress<quonda::TickAuxDriver>(in);
        return 0;
    case SetCellGrid: m_CellGrid = paneAddress<TickGrid>(in); return 0;
    case SetRangeChanged:
        if (in)
            m_RangeChanged = *paneAddress<uint8_t>(in);
        return 0;
    case SetVolRange: m_VolRange = paneAddress<double>(in); return 0;
    default: break;
    }
    DrawKLine::DoCommand(command, in, out);
    return 0;
}

void DrawTickBase::UpdateLastMinute(const _HISDATA& tick)
{
    // Only a negative index is turned away, so m_CurMinute must already lie inside the array;
    // ReserveMinutes makes room for later minutes.
    if (!m_MinData || m_CurMinute < 0)
        return;
    const int c = m_CurMinute;
    _HISDATA& m = m_MinData[c];
    // The average and the close are saved here because both are overwritten below.
    if (m_AvgData)
        m_PrevAvg = m_AvgData[c];
    m_PrevClose = m.Close;
    m.Close = tick.Close;
    // A NaN high marks a minute without a trade, and its first price sets high and low.
    // Comparisons with NaN are false, so the two tests below would otherwise leave them NaN for
    // good.
    if (std::isnan(m.High))
        m.High = m.Low = m.Open = tick.Close;
    if (m.Close > m.High)
        m.High = m.Close;
    if (m.Close < m.Low)
        m.Low = m.Close;
    if (c > 0)
        m.Open = m_MinData[c - 1].Close; // a minute opens at the close of the one before
    m.Volume += tick.TickVol;
    if (m_AvgData)
        m_AvgData[c] = m_MainTick.GetAvg(tick.Close, int32_t(tick.TickVol));
    if (m_Range) {
        if (m.Close > m_Range->Max) {
            m_Range->Max = m.Close;
            m_RangeChanged = 1;
        }
        if (m.Close < m_Range->Min) {
            m_Range->Min = m.Close;
            m_RangeChanged = 1;
        }
    }
    // Unlike m_RangeChanged, which this method only raises, this flag is cleared first and speaks
    // for the latest trade alone.
    m_VolRangeChanged = 0;
    if (m_VolRange) {
        const double v = double(m.Volume);
        if (v > m_VolRange[0]) {
            m_VolRange[0] = v;
            m_VolRangeChanged = 1;
        }
        if (v < m_VolRange[1]) {
            m_VolRange[1] = v;
            m_VolRangeChanged = 1;
        }
    }
}

void DrawTickBase::UpdateRefLastMinute(const _HISDATA& tick)
{
    if (!m_RefMinData || m_CurMinute < 0)
        return;
    const int c = m_CurMinute;
    _HISDATA& r = m_RefMinData[c];
    r.Close = tick.Close;
    if (std::isnan(r.High) || r.Close > r.High)
        r.High = r.Close;
    if (std::isnan(r.Low) || r.Close < r.Low)
        r.Low = r.Close;
    if (c > 0)
        r.Open = m_RefMinData[c - 1].Close;
    // The range is in the main symbol's prices, so the reference price is scaled first: with a
    // ratio of 0.5 a close of 200 counts as 100.
    const double p = m_RefRatio * tick.Close;
    if (!m_Range || std::isnan(p))
        return;
    if (p > m_Range->Max) {
        m_Range->Max = p;
        m_RangeChanged = 1;
    }
    if (p < m_Range->Min) {
        m_Range->Min = p;
        m_RangeChanged = 1;
    }
}

void DrawTickBase::CopyMinutes(int32_t count, const _HISDATA* records)
{
    replaceArray(m_MinData, count, records);
    // The capacity is above zero exactly when the copy exists, which gives ReserveMinutes a last
    // record to continue from.
    m_MinCapacity = m_MinData != nullptr ? count : 0;
}

void DrawTickBase::CopyRefMinutes(int32_t count, const _HISDATA* records)
{
    replaceArray(m_RefMinData, count, records);
}

void DrawTickBase::CopyAverages(int32_t count, const double* values)
{
    replaceArray(m_AvgData, count, values);
    m_AvgCapacity = m_AvgData != nullptr ? count : 0;
}

// Frees the old arrays once they are copied, so it is for the owning pane. An array that does not
// exist yet is not created, and a count within the capacity changes nothing.
bool DrawTickBase::ReserveMinutes(int32_t count)
{
    bool moved = false;
    if (m_MinData != nullptr && count > m_MinCapacity) {
        auto* grown = new _HISDATA[size_t(count)];
        std::copy_n(m_MinData, m_MinCapacity, grown);
        const double none = std::nan("");
        for (int32_t i = m_MinCapacity; i < count; ++i) {
            grown[i] = _HISDATA{};
            // Each time builds on the record before it, so the loop must run upwards: after a last
            // minute at 6000 the new ones get 6060, 6120 and so on.
            grown[i].Time = grown[i - 1].Time + 60;
            // NaN rather than zero, because UpdateLastMinute recognises an untraded minute by its
            // NaN high.
            grown[i].Open = grown[i].High = grown[i].Low = grown[i].Close = none;
        }
        delete[] m_MinData;
        m_MinData = grown;
        m_MinCapacity = count;
        moved = true;
    }
    if (m_AvgData != nullptr && count > m_AvgCapacity) {
        auto* grown = new double[size_t(count)];
        std::copy_n(m_AvgData, m_AvgCapacity, grown);
        std::fill(grown + m_AvgCapacity, grown + count, std::nan(""));
        delete[] m_AvgData;
        m_AvgData = grown;
        m_AvgCapacity = count;
        moved = true;
    }
    return moved;
}

void DrawTickBase::ResetGrid()
{
    // The new grid and range replace freed ones, so panes that share them need the set codes
    // again.
    delete[] m_VolRange;
    m_VolRange = new double[2]{0, 0};
    delete m_CellGrid;
    m_CellGrid = new TickGrid;
}

int DrawTickBase::GetLocalHour(int64_t time)
{
    return localClock().hour(time);
}

int DrawTickBase::GetLocalMinute(int64_t time)
{
    return localClock().minute(time);
}

std::optional<DrawTickBase::Plot> DrawTickBase::plotOf(int row, int column, int points) const
{
    // Refusing zero points keeps the step finite; 240 points across 480 pixels give a step of 2.
    if (!m_CellGrid || !m_Range || points <= 0)
        return std::nullopt;
    const std::optional<RectL> cell = m_CellGrid->nestedCell(row, column);
    if (!cell)
        return std::nullopt;
    Plot p;
    p.cell = *cell;
    p.w = double(cell->width()) / points;
    p.max = m_Range->Max;
    p.min = m_Range->Min;
    return p;
}

// Rows grow downwards, so the distance from the minimum is taken off the bottom. In a cell from 0
// to 206 with a range of 10 to 20, the plot runs from 3 to 203 and 15 lands on 203 - 5 * 200 / 10
// = 103. Values outside the range are not clamped and land outside the plot.
int DrawTickBase::priceY(const Plot& p, double v)
{
    if (p.flat() || !std::isfinite(v))
        return (p.cell.bottom - 3 + p.cell.top) / 2;
    const double h = p.bottom() - p.top();
    return truncToInt(p.bottom() - (v - p.min) * h / p.span());
}

int DrawTickBase::startOffset(const _HISDATA* mine, const _HISDATA* other)
{
    // Reads the first record of both arrays, so neither may be empty. An opening at 4500 seconds
    // against 3600 gives 900 / 60 = 15.
    if (!mine || !other || mine[0].Time <= other[0].Time)
        return 0;
    return int((mine[0].Time - other[0].Time) / 60);
}

void DrawTickBase::widen(double v)
{
    if (std::isnan(v))
        return;
    // The range must exist, as callers are expected to check. Starting from emptyRange(), the
    // first value becomes both ends.
    m_Range->Max = std::max(m_Range->Max, v);
    m_Range->Min = std::min(m_Range->Min, v);
}

int64_t DrawTickBase::slotTime(int i) const
{
    if (m_RefMinData && m_MinData && m_RefMinData[0].Time < m_MinData[0].Time) {
        if (i < m_RefTick.MinuteCount())
            return m_RefMinData[i].Time;
        // With 300 reference minutes, slot 310 reads main record 295; an index outside the bars
        // gives -1.
        return i - 15 >= 0 && i - 15 < m_BarCount ? m_MinData[i - 15].Time : -1;
    }
    return m_MinData && i >= 0 && i < m_BarCount ? m_MinData[i].Time : -1;
}

std::vector<DrawTickBase::HalfHourMark> DrawTickBase::halfHourMarks(int left, double w) const
{
    std::vector<HalfHourMark> marks;
    if (!m_MinData || !m_View)
        return marks;
    const int start = m_View->StartIndex;
    // The first mark's distance is counted from x 0, not from the cell's edge. With left 50, w 1
    // and a view that starts on a half hour, slot 0 at x 50 is kept, slot 30 at 80 is dropped and
    // slot 60 at 110 is kept.
    int last = 0;
    for (int i = start; i < start + m_BarCount; ++i) {
        const int minute = GetLocalMinute(slotTime(i));
        if (minute != 0 && minute != 30)
            continue;
        const int x = left + truncToInt((i - start) * w + w / 2);
        if (x - last >= 45) {
            marks.push_back({x, i});
            last = x;
        } else {
            ++i; // the slot after a dropped mark is not looked at
        }
    }
    return marks;
}

void DrawTickBase::drawHalfHourGrid(platform::Dc& dc, const RectL& cell)
{
    if (!m_View || m_BarCount <= 0)
        return;
    const double w = double(cell.width()) / m_BarCount;
    m_View->BarWidth = w;
    const QPen& grid = pen(3, 14);
    // Marks beside the frame get no line: with left 50 and w 2 the first slot's mark is at 51,
    // which is not greater than 51.
    for (const HalfHourMark& mark : halfHourMarks(cell.left, w))
        if (mark.x > cell.left + w / 2 && mark.x < cell.right - 3)
            platform::penLine(dc, grid, QPoint(mark.x, cell.top + 2), QPoint(mark.x, cell.bottom - 2));
}

int DrawTickBase::newestSlot() const
{
    // Minute 100 in a view from 0, with the main symbol opening 15 minutes later, is slot 115.
    return m_CurMinute - (m_View ? m_View->StartIndex : 0) + startOffset(m_MinData, m_RefMinData);
}

std::optional<QRect> DrawTickBase::newestStrip(int back) const
{
    const std::optional<Plot> p = plotOf(0, 1, m_BarCount);
    if (!p)
        return std::nullopt;
    // With left 100 and w 4, slot 10 lies at 142; two slots back the band runs from 134 to 146, 13
    // pixels with both ends counted.
    const double x = p->x(newestSlot());
    const int xl = truncToInt(x - back * p->w), xr = truncToInt(x + p->w);
    return QRect(xl, p->cell.top, xr - xl + 1, p->cell.height());
}

std::optional<RectL> DrawTickBase::nested(int row, int column) const
{
    return m_CellGrid ? m_CellGrid->nestedCell(row, column) : std::nullopt;
}

bool DrawTickBase::CreateMemDC()
{
    const bool created = DrawKLine::CreateMemDC();
    // The fixed indexes below need the full set of groups, and the pens are rebuilt after the
    // colours change. The base class's result is returned either way.
    if (m_ColList && m_ColList->size() == std::size(kColorGroupSizes)) {
        ColorGroups& c = *m_ColList;
        c[3][5] = 0xC0C0C0; // reference-price line: silver
        c[5][3] = 0xC0C0C0; // time labels: silver
        // Colours hold blue in the high byte and red in the low one, so this value is yellow, not
        // cyan.
        c[6][0] = 0x00FFFF; // volume bars: yellow
        RebuildPens();
    }
    return created;
}

void DrawTickBase::paintCell(platform::Dc& dc, const RectL& cell, bool erase)
{
    // The gradient comes before the frame, which it would otherwise cover; without `erase` the old
    // pixels stay.
    if (erase)
        FillGradientRect(dc, cell.toQRect(), color(1, 7), color(0, 3));
    dc.setBkMode(platform::BkMode::Transparent);
    dc.draw3dRect(cell.toQRect(), color(6, 6), color(6, 6));
}

// The previous font is returned even when nothing was narrowed, so a caller can restore it in
// every case, for instance with FontRestore.
QFont DrawTickBase::selectNarrowFont(platform::Dc& dc, std::initializer_list<std::u16string> texts, int limit, int room) const
{
    const QFont previous = dc.font();
    if (texts.size() == 0)
        return previous;
    const std::u16string* widest = texts.begin();
    int width = dc.textExtent(qs(*widest)).width();
    for (const std::u16string& t : texts) {
        const int w = dc.textExtent(qs(t)).width();
        if (w > width) {
            widest = &t;
            width = w;
        }
    }
    if (width < limit || widest->empty())
        return previous;
    const int n = int(widest->size());
    const int w5 = dc.textExtent(QStringLiteral("%0.2f")).width();
    const int charWidth = w5 / n + (w5 % n != 0 ? 1 : 0);
    const int firstHeight = dc.textExtent(qs(*texts.begin())).height();
    QFont narrowed = narrowFont(previous, charWidth, firstHeight * width / std::max(width, 1));
    // Digits are wider than the font's average character, which the character width narrows:
    // narrow on until the widest label fits its room rather than have its first digits cut.
    // The character width may also narrow more than the room asks: widen back to the widest
    // letters that still fit, never wider than the font's own.
    const auto measure = [&](const QFont& f) {
        // Measuring leaves the tried font selected, which is why the final one is selected again
        // after the fitting.
        dc.setFont(f);
        return dc.textExtent(qs(*widest)).width();
    };
    NarrowToFit(narrowed, room, 1, measure);
    WidenToFit(narrowed, room, previous.stretch() > 0 ? previous.stretch() : 100, measure);
    dc.setFont(narrowed);
    return previous;
}

// Measured in the font now selected in the memory context, so the result follows a font change
// there.
int DrawTickBase::labelHeight() const { return memDc().textExtent(QStringLiteral("%0.2f")).height(); }

} // namespace plotrix
