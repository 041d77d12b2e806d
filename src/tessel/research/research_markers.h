#pragma once
// The research feed's markers on the K chart: the research window's K-line tab (KtKLineTab) hands
// its chart's OnDrawItem (event 11: the address of the draw-item record and the class type) to
// ResearchMarkers::OnDrawItem with the window's feed, and keeps the ResearchMarkers object (the
// stored price-axis range) for its life.
//
// - Class type 1 (the frame, before it draws): when the chart's range differs from the pair
//   stored last, its top is raised by a sixth of the span and the raised pair is stored, so
//   the room above the highest bar is made once per range, never piled up.
// - Class type 0 (one bar): above the bar's high, a green circle "S<n>" with the day's sell count
//   and above it a red circle "B<n>" with its buy count, each 24 x 24. A side without items
//   draws no circle (the buy circle then sits right above the high). A day without items, a
//   bar without a high and a range without height draw nothing.
//
// A circle is drawn by DrawDayMarkers once per count and font into a small image, which each bar
// then copies: a chart of 2,000 bars would otherwise lay out 4,000 texts on every repaint.

#include "tessel/research/research_feed.h"

#include "platform/dc.h"
#include "plotrix/indicators/value_range.h"
#include "plotrix/panes/chartview.h"

#include <QFont>
#include <QImage>
#include <QPoint>

#include <map>
#include <optional>
#include <utility>

namespace tessel::research {

constexpr int kMarkerSize = 24;
constexpr platform::COLORREF kSellFill = platform::rgb(102, 255, 102);
constexpr platform::COLORREF kSellPen = platform::rgb(102, 170, 102);
constexpr platform::COLORREF kSellText = platform::rgb(0, 0, 0);
constexpr platform::COLORREF kBuyFill = platform::rgb(255, 102, 102);
constexpr platform::COLORREF kBuyPen = platform::rgb(170, 102, 102);
constexpr platform::COLORREF kBuyText = platform::rgb(255, 255, 0);

// The price-axis range last stored (top, bottom); zero at first.
struct PriceAxisRange {
    double top = 0;
    double bottom = 0;
};

// Raises the range's top by a sixth of its span when it differs (bit for bit) from `stored`,
// and stores the raised pair. True when it raised.
bool RaisePriceAxis(plotrix::ValueRange& range, PriceAxisRange& stored);

// The pixel row of `value` in the record's plot area, or none for a range without height or a
// value that is not a number.
std::optional<int> MarkerRow(const plotrix::DrawItemInfo& info, const plotrix::ValueRange& range, double value);

// Draws the circles of `sides` on the Dc, the lowest one's box ending at `bottomCentre` (x the
// bar's centre, y the row of its high), in the Dc's font. Pen, brush, text colour and mode come
// back as they were.
void DrawDayMarkers(platform::Dc& dc, QPoint bottomCentre, SideCounts sides);

class ResearchMarkers {
public:
    // The K chart's OnDrawItem.
    void OnDrawItem(const plotrix::DrawItemInfo& info, int32_t classType, const ResearchFeed& feed);
    const PriceAxisRange& storedRange() const { return range_; }

private:
    void drawBar(const plotrix::DrawItemInfo& info, const ResearchFeed& feed);
    const QImage& sprite(platform::Dc& dc, SideCounts sides);

    PriceAxisRange range_;
    QFont spriteFont_;
    std::map<std::pair<int, int>, QImage> sprites_;
};

} // namespace tessel::research
