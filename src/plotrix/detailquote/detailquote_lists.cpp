// The detail quote's paged lists: the day's ticks newest first, and the price-volume
// breakdown highest price first. A new tick scrolls the tick list by one row (one copy inside
// the bitmap) and draws only that row; the price-volume list finds a price by binary search.
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/detailquote/detailquote_layout.h"

#include "plotrix/common/draw_scope.h"
#include "plotrix/common/quotetext.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using namespace detaillayout;

namespace {

// Flag bits of a tick record: at the bid ("S"); outside the running volume.
constexpr uint8_t kAtBid = 0x01, kOutside = 0x04;

bool outside(const _HISDATA& t)
{
    return (t.Flags & kOutside) != 0;
}

} // namespace

bool DetailQuoteEngine::passesFilter(const _HISDATA& t) const
{
    // Sub type 1 lists the ticks outside the running volume; every other one the rest.
    return subType == 1 ? outside(t) : !outside(t);
}

int DetailQuoteEngine::activeCount() const
{
    if (iType & kTickList)
        return int(ticks_.size());
    if (iType & kPriceList)
        return int(prices_.size());
    return 0;
}

// Two lines go to the header and footer, and a partly filled last page still counts, hence the
// rounding up. With h_ 200 and a line height of 20 there are 10 - 2 = 8 rows, and 17 entries need
// (17 + 7) / 8 = 3 pages. A page count of 0 means nothing can be shown, for lack of entries or of
// room.
void DetailQuoteEngine::recomputePaging()
{
    rowsPerPage_ = lineHeight_ > 0 ? h_ / lineHeight_ - 2 : 0;
    const int n = activeCount();
    pageCount_ = n == 0 || rowsPerPage_ < 1 ? 0 : (n + rowsPerPage_ - 1) / rowsPerPage_;
}

void DetailQuoteEngine::SetTickFormat(uint8_t decimals, uint8_t fracDigits, uint8_t fracDenominator)
{
    tickFormat_.decimals = decimals;
    tickFormat_.fracDigits = fracDigits;
    tickFormat_.fracDenominator = fracDenominator;
    tickFormat_.nFieldID = fracDenominator != 0 ? 4 : 0;
}

// Replaces the list that the current type shows. A null pointer changes nothing, so emptying the
// list takes a valid pointer with a count of 0.
void DetailQuoteEngine::SetTicks(const _HISDATA* records, int32_t count)
{
    if (records == nullptr)
        return;
    count = std::max(count, 0);
    // Taken from the last record before any filtering, because AppendTick measures new ticks
    // against it and shareText divides by it.
    lastRunning_ = count > 0 ? records[count - 1].Volume : 0;
    if (iType & kTickList) {
        ticks_.clear();
        ticks_.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            if (passesFilter(records[i]))
                ticks_.push_back(records[i]);
    } else if (iType & kPriceList) {
        prices_.clear();
        for (int32_t i = 0; i < count; ++i) {
            const _HISDATA& t = records[i];
            if (outside(t))
                continue;
            auto it = std::find_if(prices_.begin(), prices_.end(), [&t](const PriceItem& p) { return p.price == t.Close; });
            if (it == prices_.end())
                it = prices_.insert(prices_.end(), PriceItem{t.Close, 0, 0});
            it->volume += t.TickVol;
            it->count += 1;
        }
        // Ascending order is what the binary search in AppendTick relies on; highest price first
        // on screen comes from firstShown counting down from the end.
        std::sort(prices_.begin(), prices_.end(), [](const PriceItem& a, const PriceItem& b) { return a.price < b.price; });
    }
    page_ = 1;
    recomputePaging();
}

// Adds one live tick without rebuilding the list. In the tick list it also updates the bitmap; in
// the price list it changes only the totals and leaves the redraw to the caller.
void DetailQuoteEngine::AppendTick(const _HISDATA& t, bool target)
{
    // A panel too small for a row still keeps the tick: it shows once the panel grows.
    if (!outside(t)) {
        // The running volume has to grow for a tick inside it to count: after 5000, a tick that
        // also says 5000 is dropped. Ticks outside the running volume skip this test and leave
        // lastRunning_ alone.
        if (t.Volume <= lastRunning_)
            return; // a repeated delivery adds nothing
        lastRunning_ = t.Volume;
    }
    const int before = pageCount_;
    if (iType & kTickList) {
        if (!passesFilter(t))
            return;
        ticks_.push_back(t);
        recomputePaging();
        if (pageCount_ == 0 || bitmap_.image().isNull())
            return;
        DrawScope scope(bitmap_, panel(), pixelRatio_, dc_);
        platform::Dc& dc = scope.dc();
        dc.setFont(fonts_.front());
        const int r = rowsPerPage_, lh = lineHeight_;
        if (r > 1) {
            // Rows 1 to r - 1 move down one row: one copy of the bitmap onto itself.
            const QImage& image = bitmap_.image();
            // QImage::copy takes device pixels while the painter works in logical ones, so only
            // the source rectangle is scaled. With a line height of 20, 8 rows and a ratio of 1.5,
            // the 140 logical pixels from y 20 are copied as 210 from y 30 and drawn at y 40. The
            // old last row drops out, and the separate copy keeps the overlapping source and
            // target apart.
            const qreal ratio = image.devicePixelRatio();
            const QRect rows(QPoint(0, qRound(lh * ratio)), QSize(qRound(w_ * ratio), qRound((r - 1) * lh * ratio)));
            const QImage moved = image.copy(rows);
            dc.painter().drawImage(QPoint(0, 2 * lh), moved);
        }
        page_ = std::clamp(page_, 1, pageCount_);
        // The new tick shifts later pages by one row too. With 18 ticks after the append, 8 rows
        // and page 2, index 18 - 8 - 1 = 9 goes in row 1, and index 8, which stood there before,
        // is now in row 2.
        const int index = firstShown();
        if (index >= 0)
            drawTickRow(dc, ticks_[size_t(index)], 1);
        if (target && show)
            show(QRect(0, lh, w_, std::max(r, 1) * lh));
        if (pageCount_ != before) {
            const QRect footer = drawFooter(dc);
            if (target && show)
                show(footer);
        }
    } else if (iType & kPriceList) {
        if (outside(t))
            return;
        // lower_bound gives either the entry for this price or the place where a new one keeps
        // prices_ sorted. Only a new price adds a row, so only then is the paging worked out
        // again.
        auto it = std::lower_bound(prices_.begin(), prices_.end(), t.Close,
                                   [](const PriceItem& p, double price) { return p.price < price; });
        if (it == prices_.end() || it->price != t.Close) {
            it = prices_.insert(it, PriceItem{t.Close, 0, 0});
            recomputePaging();
        }
        it->volume += t.TickVol;
        it->count += 1;
    }
}

// Walks back from the newest tick to the first one at or before the time, and turns its distance
// from the end into a page. With 20 ticks and 8 rows, index 9 is 10 ticks from the newest: 10 / 8
// + 1 = page 2. A result of 0 means no such tick or no room for rows.
int DetailQuoteEngine::FindPageOfTime(int64_t time) const
{
    if (rowsPerPage_ < 1)
        return 0;
    const int n = int(ticks_.size());
    for (int i = n - 1; i >= 0; --i)
        if (ticks_[size_t(i)].Time <= time)
            return (n - 1 - i) / rowsPerPage_ + 1;
    return 0;
}

// Index of the entry in the page's top row; the rows below count down from it. With 20 entries and
// 8 rows, page 3 starts at 20 - 16 - 1 = 3 and shows just 3 to 0, which is why the drawing loops
// also stop at index 0. Returns -1 when there are no pages.
int DetailQuoteEngine::firstShown() const
{
    if (pageCount_ == 0)
        return -1;
    return activeCount() - (std::clamp(page_, 1, pageCount_) - 1) * rowsPerPage_ - 1;
}

std::u16string DetailQuoteEngine::shareText(const PriceItem& item) const
{
    if (lastRunning_ == 0)
        return u"--";
    // The market indexes count their volume in thousands of the running volume's unit.
    const double volume = GetIndexSymbolType(symbol) == 2 ? item.volume / 1000.0 : double(item.volume);
    return QString::asprintf("%0.2f", volume * 100.0 / lastRunning_).toStdU16String();
}

// A reference of 0 stands for none known, and then prices get the neutral colour, as does a price
// within 1e-8 of the reference.
COLORREF DetailQuoteEngine::ListPriceColour(double value) const
{
    if (reference == 0 || std::fabs(value - reference) < 1e-8)
        return color(15);
    return value > reference ? color(13) : color(14);
}

bool DetailQuoteEngine::PageUp()
{
    if (!inListMode() || page_ <= 1)
        return false;
    --page_;
    return true;
}

bool DetailQuoteEngine::PageDown()
{
    if (!inListMode() || page_ >= pageCount_)
        return false;
    ++page_;
    return true;
}

// Only the upper end is checked; a page below 1 is clamped where the list is drawn.
bool DetailQuoteEngine::PutPage(int page)
{
    if (!inListMode() || page > pageCount_)
        return false;
    page_ = page;
    return true;
}

std::u16string DetailQuoteEngine::listVolume(double volume)
{
    // Field 10 scales the market indexes' volumes to units; every other symbol's is grouped.
    return VolumeText(nf_, volume, symbol, 10);
}

void DetailQuoteEngine::drawListFrame(platform::Dc& dc, int lastLine)
{
    const int lh = lineHeight_;
    const QRect header(0, 0, w_, lh);
    const QRect footer(0, h_ - lh, w_, lh);
    FillGradientRect(dc, header, color(2), color(8));
    FillGradientRect(dc, footer, color(2), color(8));
    dc.setPen(color(10));
    for (int c = 1; c <= lastLine; ++c)
        dc.line(QPoint(x(c), 0), QPoint(x(c), footer.top()));
    dc.line(QPoint(0, lh), QPoint(w_ - 1, lh));
    dc.line(QPoint(0, footer.top()), QPoint(w_ - 1, footer.top()));
}

// Fills its own background, because AppendTick calls it alone and the old page text must go first.
QRect DetailQuoteEngine::drawFooter(platform::Dc& dc)
{
    const int lh = lineHeight_;
    const QRect footer(0, h_ - lh, w_, lh);
    FillGradientRect(dc, footer, color(2), color(8));
    dc.setPen(color(10));
    dc.line(QPoint(0, footer.top()), QPoint(w_ - 1, footer.top()));
    dc.setTextColor(color(15));
    const QString pages = pageCount_ == 0 ? QStringLiteral("--/--") : QStringLiteral("%1/%2").arg(page_).arg(pageCount_);
    dc.drawText(pages, footer, kCentre);
    dc.drawText(QString::fromStdU16String(text(29)), QRect(QPoint(0, footer.top()), QPoint(x(1) - 1, footer.bottom())), kCentre);
    dc.drawText(QString::fromStdU16String(text(30)), QRect(QPoint(w_ - w_ / 6, footer.top()), footer.bottomRight()), kCentre);
    return footer;
}

void DetailQuoteEngine::drawTickRow(platform::Dc& dc, const _HISDATA& t, int row)
{
    const int lh = lineHeight_;
    const QRect line(0, row * lh, w_, lh);
    // The fill starts one pixel down to spare the rule that drawListFrame draws at y = lh, the top
    // edge of row 1. It wipes the column lines, so they are drawn again.
    FillGradientRect(dc, line.adjusted(0, 1, 0, 0), color(1), color(0));
    dc.setPen(color(10));
    for (int c = 1; c <= 5; ++c)
        dc.line(QPoint(x(c), line.top()), QPoint(x(c), line.bottom()));
    auto cell = [&](int c) { return QRect(QPoint(x(c) + kPad, line.top()), QPoint(x(c + 1) - kPad, line.bottom())); };
    dc.setTextColor(color(15));
    // Every value of a row is shrunk into its cell rather than cut: columns are a sixth of the
    // panel whatever it holds.
    const QString time = QDateTime::fromSecsSinceEpoch(t.Time).toString(QStringLiteral("H:mm:ss"));
    drawFitted(dc, time.toStdU16String(), cell(0), kLeft);
    const double prices[3] = {t.F6, t.F7, t.Close};
    for (int k = 0; k < 3; ++k) {
        _QUOTEDATAN_S f = tickFormat_;
        f.value.price = prices[k];
        dc.setTextColor(ListPriceColour(prices[k]));
        drawFitted(dc, priceText(f), cell(1 + k), kRight);
    }
    if (!indexFlag) {
        const bool atBid = t.Flags & kAtBid;
        dc.setTextColor(color(atBid ? 14 : 13));
        dc.drawText(QString::fromStdU16String(text(atBid ? 27 : 28)), cell(4), kLeft);
    }
    dc.setTextColor(color(15));
    drawFitted(dc, listVolume(t.TickVol), cell(4), kRight);
    const std::u16string running = subType == 1 ? std::u16string(u"--") : VolumeText(nf_, t.Volume, symbol, 8);
    drawFitted(dc, running, cell(5), kRight);
}

void DetailQuoteEngine::drawTickList(platform::Dc& dc)
{
    drawListFrame(dc, 5);
    const int lh = lineHeight_;
    dc.setTextColor(color(15));
    for (int c = 0; c < 6; ++c) {
        std::u16string t = text(16 + c);
        if (subType == 1 && c >= 1 && c <= 3)
            t += text(56);
        drawFitted(dc, t, QRect(QPoint(x(c) + 1, 0), QPoint(x(c + 1) - 2, lh - 1)), kCentre);
    }
    if (pageCount_ != 0) {
        // Stored back, not just clamped for the lookup, so that the footer and the next page move
        // start from the page really shown.
        page_ = std::clamp(page_, 1, pageCount_);
        const int first = firstShown();
        for (int k = 0; k < rowsPerPage_ && first - k >= 0; ++k)
            drawTickRow(dc, ticks_[size_t(first - k)], k + 1);
    }
    drawFooter(dc);
}

void DetailQuoteEngine::drawPriceList(platform::Dc& dc)
{
    drawListFrame(dc, 4);
    const int lh = lineHeight_;
    dc.setTextColor(color(15));
    for (int c = 0; c < 4; ++c)
        drawFitted(dc, text(22 + c), QRect(QPoint(x(c) + 1, 0), QPoint(x(c + 1) - 2, lh - 1)), kCentre);
    drawFitted(dc, text(26), QRect(QPoint(x(4) + 1, 0), QPoint(w_ - 1, lh - 1)), kCentre);
    if (pageCount_ != 0) {
        page_ = std::clamp(page_, 1, pageCount_);
        // The largest volume is sought over the whole list, not just this page, so the bars keep
        // one scale while paging.
        uint32_t m = 0;
        for (const PriceItem& p : prices_)
            m = std::max(m, p.volume);
        const int first = firstShown();
        const int span = w_ - x(4);
        // Longest bar: the column's width less about 5 percent. A span of 110 gives 110 - 5 - 1 =
        // 104, and a price with half the largest volume gets a bar of 52.
        const int u = span - int(0.05 * (span - 1)) - 1;
        const int inset = int(0.15 * lh);
        for (int k = 0; k < rowsPerPage_ && first - k >= 0; ++k) {
            const PriceItem& p = prices_[size_t(first - k)];
            const QRect line(0, (k + 1) * lh, w_, lh);
            auto cell = [&](int c) { return QRect(QPoint(x(c) + kPad, line.top()), QPoint(x(c + 1) - kPad, line.bottom())); };
            _QUOTEDATAN_S f = tickFormat_;
            f.value.price = p.price;
            const COLORREF colour = ListPriceColour(p.price);
            dc.setTextColor(colour);
            drawFitted(dc, priceText(f), cell(0), kRight);
            dc.setTextColor(color(15));
            drawFitted(dc, QString::number(p.count).toStdU16String(), cell(1), kRight);
            drawFitted(dc, listVolume(p.volume), cell(2), kRight);
            drawFitted(dc, shareText(p), cell(3), kRight);
            if (m > 0) {
                const int length = int(double(u) * p.volume / m);
                const QRect bar(x(4) + 1, line.top() + inset, length, std::max(lh - 2 * inset, 1));
                if (length > 0) {
                    if (loadedColors_ == kColorCount)
                        dc.fillSolidRect(bar, colour);
                    else
                        FillGradientRect(dc, bar, colour, color(0));
                }
            }
        }
    }
    drawFooter(dc);
}

} // namespace plotrix
