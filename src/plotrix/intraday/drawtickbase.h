#pragma once
// DrawTickBase: the base of every intraday pane. On top of the K-line pane it holds what the
// panes of one intraday chart share: the minute arrays of the main and the reference symbol,
// the average price per minute, the layout grid, the volume range and the two range-changed
// flags, and the TickAux drivers of both symbols. The main price pane owns the arrays; the
// chart control hands their addresses to the other panes with the intraday pane commands.
//
// Geometry: minute point i of a cell lies at x = left + (i + d) * w + w / 2 with
// w = cell width / m_BarCount and d the start offset of a symbol that opens later than the
// other one; a price v lies at y = (bottom - 3) - (v - min) * h / (max - min) with h the
// cell's height less 3 pixels at each end. Every price becomes a pixel through priceY(), which
// keeps a NaN, an infinity or an empty range from reaching an integer.

#include "quonda/drivers/tick_aux_driver.h"
#include "plotrix/intraday/tickgrid.h"
#include "plotrix/panes/drawkline.h"

#include "quonda/history/hisrecords.h"

#include <cfloat>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace plotrix {

using ::_HISDATA;

// Intraday pane command codes: a get code returns an address, its set code takes one.
namespace tickcmd {
constexpr uint32_t GetMinData = 0x20000006, GetCurMinute = 0x20000007, GetAvgData = 0x20000009,
                   GetMainTick = 0x2000000a, GetCellGrid = 0x2000000c, GetRangeChanged = 0x2000000d,
                   GetVolRange = 0x2000000f, SetMinData = 0x20000015, SetCurMinute = 0x20000016,
                   SetAvgData = 0x20000018, SetMainTick = 0x20000019, SetCellGrid = 0x2000001b,
                   SetRangeChanged = 0x2000001c, SetVolRange = 0x2000001e;
} // namespace tickcmd

class DrawTickBase : public DrawKLine {
public:
    DrawTickBase();
    ~DrawTickBase() override;

    int16_t DoCommand(uint32_t command, int64_t in, int64_t out) override;
    // The chart's resources, with the intraday chart's own default entries: the reference-price
    // line (3, 5), the time labels (5, 3) and the volume bars (6, 0), which the K-line family
    // leaves black, are drawn visibly on the black background. A loaded skin replaces them.
    bool CreateMemDC() override;

    // Applies a trade to the main symbol's current minute, its average and the ranges.
    void UpdateLastMinute(const _HISDATA& tick);
    // Applies a trade to the reference symbol's current minute and the price range.
    void UpdateRefLastMinute(const _HISDATA& tick);
    // Replace the owned minute arrays by copies of `count` records.
    void CopyMinutes(int32_t count, const _HISDATA* records);
    void CopyRefMinutes(int32_t count, const _HISDATA* records);
    // Replaces the owned average array by a copy of `count` values.
    void CopyAverages(int32_t count, const double* values);
    // Grows the owned minute and average arrays to at least `count` entries: the new minutes
    // follow the last one a minute apart, without prices or averages. True when an array
    // moved (the panes that share it must take it again).
    bool ReserveMinutes(int32_t count);
    // A new layout grid (caption, price and volume rows, axis columns) and volume range.
    void ResetGrid();

    // Local hour (0..23) or minute (0..59) of a time in seconds; -1 when it cannot be converted.
    static int GetLocalHour(int64_t time);
    static int GetLocalMinute(int64_t time);
    // The time of minute slot i: the reference's record while the reference opens earlier
    // (the main record 15 slots back past the reference's minutes), else the main record.
    int64_t slotTime(int i) const;
    // A half-hour mark: its x and its minute slot.
    struct HalfHourMark {
        int x;
        int slot;
    };
    // Every half-hour mark of a cell starting at `left` with slots `w` wide, thinned to one
    // per 45 pixels: a closer mark is dropped together with the slot after it.
    std::vector<HalfHourMark> halfHourMarks(int left, double w) const;
    // The band of the price cell from `back` slots before the newest minute's point to one
    // slot after it: what the newest segments of the chart cover. Nothing without a cell.
    std::optional<QRect> newestStrip(int back) const;

    double m_RefPrice = 0;
    double m_BandHigh = 0;
    double m_BandLow = 0;
    double m_RangeMargin = 0;
    _HISDATA* m_MinData = nullptr;
    _HISDATA* m_RefMinData = nullptr;
    int32_t m_CurMinute = 0;
    double* m_AvgData = nullptr;
    // The entries the owned arrays hold (m_BarCount may run past the minutes of the symbol).
    int32_t m_MinCapacity = 0;
    int32_t m_AvgCapacity = 0;
    quonda::TickAuxDriver m_MainTick;
    TickGrid* m_CellGrid = nullptr;
    uint8_t m_RangeChanged = 0;
    uint8_t m_VolRangeChanged = 0;
    double* m_VolRange = nullptr; // {maximum, minimum}
    int32_t m_AxisCursorX = 0;
    int32_t m_AxisCursorY = 0;
    quonda::TickAuxDriver m_RefTick;
    double m_RefRatio = 0;
    double m_PrevClose = 0;
    double m_PrevAvg = 0;
    double m_FirstClose = 0;
    int64_t m_FirstTime = 0;
    uint8_t m_TickType = 0; // 1: a line through the closes; otherwise step bars

protected:
    // Where the minute points of a cell lie and how prices map to its rows.
    struct Plot {
        RectL cell;
        double w = 0;    // x step
        double min = 0;
        double max = 0;
        int top() const { return cell.top + 3; }
        int bottom() const { return cell.bottom - 3; }
        double span() const { return max - min; }
        bool flat() const { return !(span() != 0) || !std::isfinite(span()); }
        double x(double point) const { return cell.left + point * w + w / 2; }
    };
    // The plot of nested cell (row, column) over `points` minute points; nothing without a
    // grid, a range or such a cell.
    std::optional<Plot> plotOf(int row, int column, int points) const;
    // The row of price v; the middle of the plot when the range is empty or not finite.
    static int priceY(const Plot& p, double v);
    // Whole minutes by which `mine` opens after `other` (0 when it does not or either is null).
    static int startOffset(const _HISDATA* mine, const _HISDATA* other);
    // A range that any value widens: {-DBL_MAX, +DBL_MAX}.
    static ValueRange emptyRange() { return {-DBL_MAX, DBL_MAX}; }
    // The range's two ends widened by v (NaN widens nothing).
    void widen(double v);
    // The vertical half-hour grid lines of a cell (the view's slot width becomes the cell's).
    void drawHalfHourGrid(platform::Dc& dc, const RectL& cell);
    // The minute slot of the newest minute: its index from the view's start, moved right by
    // the minutes the main symbol opens after the reference symbol.
    int newestSlot() const;
    // Minute i's volume read as signed: a missing volume (all bits set) is negative.
    int32_t minuteVolume(int i) const { return int32_t(m_MinData[i].Volume); }
    // The volume chart cell; nothing unless the nested grid has it.
    std::optional<RectL> volumeCell() const { return nested(1, 1); }
    // Nested cell (row, column); nothing without a grid or such a cell.
    std::optional<RectL> nested(int row, int column) const;
    // A cell's background: the gradient when `erase`, then its frame; text transparent.
    void paintCell(platform::Dc& dc, const RectL& cell, bool erase);
    // Axis labels too wide for their cell: when the widest of `texts` (the first of equal
    // ones) is at least `limit` wide on `dc`, a font with narrower characters is selected, in
    // which the widest text is at most `room` wide. Returns the font to select again when the
    // labels are done.
    QFont selectNarrowFont(platform::Dc& dc, std::initializer_list<std::u16string> texts, int limit, int room) const;
    // The height of a label line.
    int labelHeight() const;
};

// Selects a font again when it goes out of scope.
class FontRestore {
public:
    FontRestore(platform::Dc& dc, QFont font) : dc_(dc), font_(std::move(font)) {}
    ~FontRestore() { dc_.setFont(font_); }
    FontRestore(const FontRestore&) = delete;
    FontRestore& operator=(const FontRestore&) = delete;

private:
    platform::Dc& dc_;
    QFont font_;
};

// The rectangle (left, top, right, bottom) with right and bottom excluded.
inline QRect ltrb(int left, int top, int right, int bottom) { return RectL{left, top, right, bottom}.toQRect(); }

} // namespace plotrix
