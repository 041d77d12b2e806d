/*
 * Makes room above the K chart's bars and paints each day's sell and buy counts there. OnDrawItem
 * sends the frame call to RaisePriceAxis, which changes the chart's own range, and the bar call to
 * drawBar, which takes the day's counts from the feed, the row from MarkerRow and a ready image
 * from sprite. DrawDayMarkers does the real drawing, into the cached images. Between calls the
 * object keeps the last raised range and the image cache.
 */
#include "tessel/research/research_markers.h"

#include "platform/dc_shapes.h"
#include "platform/memory_dc.h"
#include "plotrix/indicators/bar.h"

#include <cmath>
#include <cstring>

namespace tessel::research {

namespace {

struct Circle {
    platform::COLORREF fill, pen, text;
    char letter;
};
constexpr Circle kSell{kSellFill, kSellPen, kSellText, 'S'};
constexpr Circle kBuy{kBuyFill, kBuyPen, kBuyText, 'B'};

void drawCircle(platform::Dc& dc, const QRect& box, const Circle& circle, int count)
{
    dc.setBrush(circle.fill);
    dc.setPen(circle.pen);
    platform::ellipse(dc, box);
    dc.setTextColor(circle.text);
    dc.drawText(QString(QChar(circle.letter)) + QString::number(count), box,
                platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
}

int circleCount(SideCounts sides) { return (sides.sells > 0) + (sides.buys > 0); }

// How many sprites of one font are kept before they are all made again: days rarely carry
// more than a handful of items, so this is reached only by a feed of unusual counts.
constexpr size_t kSpriteLimit = 256;

} // namespace

bool RaisePriceAxis(plotrix::ValueRange& range, PriceAxisRange& stored)
{
    const double pair[2] = {range.Max, range.Min};
    // Compares bytes, which relies on PriceAxisRange being two doubles, top first.
    if (std::memcmp(pair, &stored, sizeof pair) == 0)
        return false;
    // Max 112 and Min 100 become 114 and 100; the next call with that pair matches the stored one
    // and leaves it alone.
    range.Max += (range.Max - range.Min) / 6;
    stored = {range.Max, range.Min};
    return true;
}

std::optional<int> MarkerRow(const plotrix::DrawItemInfo& info, const plotrix::ValueRange& range, double value)
{
    const double span = range.Max - range.Min;
    // Written as a negation so that a NaN span is refused too.
    if (!(span > 0) || !std::isfinite(value))
        return std::nullopt;
    // With the plot from 10 to 210 and a range of 100 to 120, the value 115 falls on 210 - 0.75 *
    // 200 = row 60.
    const double row = info.PlotRect.bottom - (value - range.Min) / span * (info.PlotRect.bottom - info.PlotRect.top);
    // The limit keeps the conversion to int in range; a row outside the plot is still returned.
    if (!std::isfinite(row) || std::fabs(row) > 1e6)
        return std::nullopt;
    return int(row);
}

void DrawDayMarkers(platform::Dc& dc, QPoint bottomCentre, SideCounts sides)
{
    if (circleCount(sides) == 0)
        return;
    dc.saveDc();
    dc.setBkMode(platform::BkMode::Transparent);
    QRect box(bottomCentre.x() - kMarkerSize / 2, bottomCentre.y() - kMarkerSize, kMarkerSize, kMarkerSize);
    if (sides.sells > 0) {
        drawCircle(dc, box, kSell, sides.sells);
        box.translate(0, -kMarkerSize);
    }
    if (sides.buys > 0)
        drawCircle(dc, box, kBuy, sides.buys);
    dc.restoreDc();
}

void ResearchMarkers::OnDrawItem(const plotrix::DrawItemInfo& info, int32_t classType, const ResearchFeed& feed)
{
    if (classType == 1 && info.Range != 0)
        RaisePriceAxis(*reinterpret_cast<plotrix::ValueRange*>(info.Range), range_);
    else if (classType == 0)
        drawBar(info, feed);
}

void ResearchMarkers::drawBar(const plotrix::DrawItemInfo& info, const ResearchFeed& feed)
{
    if (info.hDC == 0 || info.Range == 0 || info.Bar == 0 || feed.empty())
        return;
    const auto& bar = *reinterpret_cast<const plotrix::_KLINEDATA*>(info.Bar);
    const SideCounts sides = feed.DaySides(DayKey(bar.Time));
    if (circleCount(sides) == 0)
        return;
    const std::optional<int> row = MarkerRow(info, *reinterpret_cast<const plotrix::ValueRange*>(info.Range), bar.High);
    if (!row)
        return;
    platform::Dc& dc = reinterpret_cast<platform::MemoryDc*>(info.hDC)->dc();
    const QImage& image = sprite(dc, sides);
    // With two circles the image is 48 high, so a high on row 60 puts its top at 12.
    dc.painter().drawImage(QPoint(int(info.X) - kMarkerSize / 2, *row - image.height()), image);
}

const QImage& ResearchMarkers::sprite(platform::Dc& dc, SideCounts sides)
{
    const QFont& font = dc.painter().font();
    // The key holds only the counts, so a new font empties the cache. Clearing comes before the
    // lookup, as it would leave the reference below dangling.
    if (font != spriteFont_ || sprites_.size() >= kSpriteLimit) {
        sprites_.clear();
        spriteFont_ = font;
    }
    QImage& image = sprites_[{sides.sells, sides.buys}];
    // operator[] adds a null image for a new pair, which marks it as still to be drawn.
    if (image.isNull()) {
        image = QImage(kMarkerSize, kMarkerSize * circleCount(sides), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        platform::Dc spriteDc(&image);
        spriteDc.setFont(font);
        DrawDayMarkers(spriteDc, QPoint(kMarkerSize / 2, image.height()), sides);
    }
    return image;
}

} // namespace tessel::research
