/*
 * Keeps the panel's state and turns updates, pointer events and skin changes into drawing. The
 * constructor gives each cell its field code and an empty value, and SetSize derives the grid that
 * drawing and hit testing share. StoreCell reports whether a value changed, so that DrawItem need
 * only repaint that cell into the bitmap left by the last Draw. Draw rebuilds the whole panel from
 * the mode word. The skin and zoom methods rebuild the fonts but do not draw, so a Draw has to
 * follow them.
 */
#include "plotrix/detailquote/detailquote_engine.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/draw_scope.h"
#include "plotrix/common/fitted_text.h"
#include "plotrix/common/fontzoom.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/common/skinpayload.h"

#include "basic/langtext_rows.h"
#include "platform/gdi.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::rgb;

namespace {

// The quote field of every quote cell; a negative entry holds an integer.
constexpr int32_t kCellFields[DetailQuoteEngine::kCellCount] = {
    4,    -8,   -48,  18,   1,    27,   19,   2,    43,   -10,  3,    44,                   // statistics
    256,  257,  258,  259,  260,  -261, -262, -263, -264, -265,                              // bids
    266,  267,  268,  269,  270,  -271, -272, -273, -274, -275,                              // asks
    -307, 306,  308,  -309, -311, 310,  312,  -313,                                          // derived
    5,                                                                                       // reference
};

// The position is the number passed to color(), and skins are saved in the same order, so entries
// must not be moved. Values are 0xBBGGRR: number 13, 0x0000FF, is red and marks a rise; number 14
// is green and marks a fall.
constexpr COLORREF kDefaultColors[DetailQuoteEngine::kColorCount] = {
    0xFFFFFF, 0xFFFFFF, 0xF2F2F2, 0xAAAAAA, 0xF4F4FF, 0xF4F4FF, 0xFFF2EE, 0xFFF2EE, 0xF9F9F9,
    0xE5E5E5, 0xACACAC, 0x9080FB, 0xF4A080, 0x0000FF, 0x00AA00, 0x000000, 0xFFFFFF, 0xAAAAAA,
    0xFFFFFF, 0xF4F4FF, 0xFFFFFF, 0xFFF2EE, 0x00F9F9, 0x00E5FF, 0x000000, 0x000000,
};

// Rows are addressed by position through text(n): 2 to 13 must follow the order of cells 0 to 11,
// and 57 replaces the price of a market order. The assertion below checks the count, not the
// order.
constexpr KtTextRow kTexts[] = {
    {u"Bid", u"委   买", u"委   買"},
    {u"Ask", u"委   卖", u"委   賣"},
    {u"Price", u"成交价", u"成交價"},
    {u"Vol", u"成交量", u"成交量"},
    {u"Prev Vol", u"昨   量", u"昨   量"},
    {u"Chg", u"涨   跌", u"漲   跌"},
    {u"Open", u"开盘价", u"開盤價"},
    {u"Avg", u"均   价", u"均   價"},
    {u"Chg%", u"涨跌幅", u"漲跌幅"},
    {u"High", u"最高价", u"最高價"},
    {u"Limit+", u"涨停价", u"漲停價"},
    {u"Vol", u"撮合量", u"撮合量"},
    {u"Low", u"最低价", u"最低價"},
    {u"Limit-", u"跌停价", u"跌停價"},
    {u"Deriv. Bid", u"衍生买", u"衍生買"},
    {u"Deriv. Ask", u"衍生卖", u"衍生賣"},
    {u"Time", u"时间", u"時間"},
    {u"Bid", u"买进", u"買進"},
    {u"Ask", u"卖出", u"賣出"},
    {u"Price", u"成交", u"成交"},
    {u"Vol", u"单量", u"單量"},
    {u"Ttl Vol", u"总量", u"總量"},
    {u"Price", u"价格", u"價格"},
    {u"Order", u"笔数", u"筆數"},
    {u"Vol", u"成交量", u"成交量"},
    {u"Percentage%", u"比例%", u"比例%"},
    {u"Chart", u"图示", u"圖示"},
    {u"S", u"S", u"S"},
    {u"B", u"B", u"B"},
    {u"Prev", u"上一页", u"上一頁"},
    {u"Next", u"下一页", u"下一頁"},
    {u"Pending Buy[TWSE]", u"委买[市]", u"委買[市]"},
    {u"Pending Sell[TWSE]", u"委卖[市]", u"委賣[市]"},
    {u"Match Ttl[TWSE]", u"成交[市]", u"成交[市]"},
    {u"Diff", u"买卖差", u"買賣差"},
    {u"Ratio", u"比  值", u"比  值"},
    {u"Pending Buy[OTC]", u"委买[柜]", u"委買[櫃]"},
    {u"Pending Sell[OTC]", u"委卖[柜]", u"委賣[櫃]"},
    {u"Match Ttl[OTC]", u"成交[柜]", u"成交[櫃]"},
    {u"Diff", u"买卖差", u"買賣差"},
    {u"Ratio", u"比  值", u"比  值"},
    // Units after a figure: the English words need a space before them.
    {u" lots", u"手", u"張"},
    {u" orders", u"笔", u"筆"},
    {u" avg", u"均", u"均"},
    {u"Rise/Fall", u"涨/跌", u"漲/跌"},
    {u"Flat", u"平  盘", u"平  盤"},
    {u"Pending", u"未成交", u"未成交"},
    {u"Limit+", u"涨  停", u"漲  停"},
    {u"Limit-", u"跌  停", u"跌  停"},
    {u"TAIEX", u"加权指数", u"加權指數"},
    {u"GTSM", u"柜台指数", u"櫃檯指數"},
    {u"Pending Buy", u"委  买", u"委  買"},
    {u"Pending Sell", u"委  卖", u"委  賣"},
    {u"Match Ttl", u"成  交", u"成  交"},
    {u"Diff", u"买卖差", u"買賣差"},
    {u"Ratio", u"比  值", u"比  值"},
    {u"---", u"", u""},
    {u"---", u"市价", u"市價"},
};
static_assert(std::size(kTexts) == 58);

// The market cells' field codes: both markets' cells, then ten groups of twelve.
constexpr int16_t kMarketHead[44] = {5,  4, 19, 11, 12, 11, 12, 8, 10, 2, 3,  8,  10, 1,  4,  5,  4,  19, 11, 12, 11, 12,
                                     8, 10, 2,  3,  8,  10, 1,  4, 8,  8, 31, 32, 22, 30, 2, 3, 8, 10, 1, 4, 55, 56};

} // namespace

// The sign in the table only marks integers and is stripped here: cell 1 is stored as -8 and
// yields field 8. An index out of range yields 0.
int32_t DetailQuoteEngine::CellField(int index)
{
    return index >= 0 && index < kCellCount ? std::abs(kCellFields[index]) : 0;
}

bool DetailQuoteEngine::IsIntegerCell(int index)
{
    return index >= 0 && index < kCellCount && kCellFields[index] < 0;
}

DetailQuoteEngine::DetailQuoteEngine()
    : colors_(std::begin(kDefaultColors), std::end(kDefaultColors)),
      logFonts_{PanelFont(16, 400), PanelFont(16, 700)}
{
    KtFillTexts(texts_, kTexts);
    for (int i = 0; i < kCellCount; ++i) {
        _QUOTEDATAN_S& c = cells[size_t(i)];
        c.nFieldID = CellField(i);
        c.kind = IsIntegerCell(i) ? kIntegerCell : kPriceCell;
        // No value until the first update: "--" rather than a zero price.
        if (c.kind == kIntegerCell)
            c.value.integer = kNoInteger;
        else
            c.value.price = std::nan("");
        c.decimals = 2;
    }
    market.resize(kMarketCellCount);
    // From cell 44 on, the twelve group fields repeat: cell 57 takes entry (57 - 44) % 12 = 1,
    // which is field 32.
    for (int i = 0; i < kMarketCellCount; ++i)
        market[size_t(i)].nFieldID = i < 44 ? kMarketHead[i] : kDetailGroupFields[(i - 44) % 12];
    market[30].kind = market[31].kind = kIntegerCell;
    tickFormat_.nFieldID = 4;
    tickFormat_.decimals = 2;
    makeFonts();
}

std::u16string DetailQuoteEngine::text(int n) const
{
    return texts_.GetText(n);
}

// Must run after every change to logFonts_, since drawing uses the QFont copies. The line height
// comes from font 0, and the paging is recomputed with it.
void DetailQuoteEngine::makeFonts()
{
    fonts_.clear();
    for (const platform::LOGFONTW& lf : logFonts_)
        fonts_.push_back(platform::toQFont(lf));
    lineHeight_ = QFontMetrics(fonts_.front()).height() + 6;
    recomputePaging();
}

bool DetailQuoteEngine::StoreCell(int index, double value)
{
    _QUOTEDATAN_S& c = cells[size_t(index)];
    if (c.kind == kIntegerCell) {
        const int64_t v = std::isnan(value) ? kNoInteger : int64_t(value);
        if (v == c.value.integer)
            return false;
        c.value.integer = v;
        return true;
    }
    const double old = c.value.price;
    // NaN differs even from itself, so without the second test a cell that stays empty would count
    // as changed on each update.
    if (old == value || (std::isnan(old) && std::isnan(value)))
        return false;
    c.value.price = value;
    return true;
}

// The row height depends on the mode word as it stands now, so switching a board variant on or off
// needs another SetSize. Cell sizes stay fractional to keep rounding from adding up: a height of
// 300 gives rows of 27.27, and row 4 starts at 109 instead of 108.
void DetailQuoteEngine::SetSize(int cx, int cy)
{
    w_ = std::max(cx, 0);
    h_ = std::max(cy, 0);
    cw_ = w_ / 6.0;
    const bool variant = (iType & kMarketBoard) && (iType & (kListedBoard | kOtcBoard | kGroupBoard));
    rh_ = h_ / (variant ? 6.0 : 11.0);
    recomputePaging();
}

// The board, the tick list and the price list each take the whole panel, in that order of
// precedence; the book, statistics and derived regions can be combined.
void DetailQuoteEngine::Draw(bool target)
{
    DrawScope scope(bitmap_, panel(), pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    dc.setFont(fonts_.front());
    dc.setPen(color(10));
    FillGradientRect(dc, panel(), color(1), color(0));
    if (iType & kMarketBoard) {
        drawBoard(dc);
    } else if (iType & kTickList) {
        drawTickList(dc);
    } else if (iType & kPriceList) {
        drawPriceList(dc);
    } else {
        if (iType & kBook)
            drawBook(dc);
        if (iType & kStatistics)
            drawStatistics(dc);
        if (iType & kDerived)
            drawDerived(dc);
    }
    if (target && show)
        show(panel());
}

// Repaints just this cell, plus the bars and totals for a size. A new limit or reference price
// also changes the colours of other cells, which takes a full Draw.
void DetailQuoteEngine::DrawItem(int index, bool target)
{
    if (index < 0 || index >= kReferenceCell || (iType & (kMarketBoard | kTickList | kPriceList)))
        return;
    DrawScope scope(bitmap_, panel(), pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    dc.setFont(fonts_.front());
    dc.setPen(color(10));
    QRect r;
    drawCell(dc, index, r);
    if (r.isEmpty())
        return;
    if (target && show)
        show(r);
    if (index >= 17 && index <= 31 && !(index >= 22 && index <= 26)) // a size: bars and totals follow
        drawBars(dc, target);
}

bool DetailQuoteEngine::OnMouse(int px, int py, unsigned keys, bool target)
{
    bool paged = false;
    // The footer is the bottom line of the panel. At a width of 600, clicks left of 100 page back
    // and clicks right of 500 page forward, and the page stays within 1 to pageCount_.
    if (inListMode() && keys == 0x1 && pageCount_ > 0 && py > h_ - lineHeight_) {
        if (px > 0 && px < w_ / 6 && page_ > 1) {
            --page_;
            paged = true;
        } else if (px > w_ - w_ / 6 && page_ < pageCount_) {
            ++page_;
            paged = true;
        }
        if (paged)
            Draw(target);
    }
    if (!(iType & kBook) || (iType & (kMarketBoard | kTickList | kPriceList)))
        return paged;
    const int hit = hitCell(px, py);
    if (hit == highlight)
        return paged;
    const int old = highlight;
    // Must be set before the redraw: drawPriceCell compares against it, and the old cell would
    // otherwise be painted as highlighted again.
    highlight = hit;
    for (int cell : {old, hit})
        if (cell >= 0 && !IsIntegerCell(cell))
            DrawItem(cell, target);
    return paged;
}

// Only the two price columns, 2 and 3, respond, and nothing from row 9 down does. The result is a
// price cell or -1.
int DetailQuoteEngine::hitCell(int px, int py) const
{
    const double W = cw_, H = rh_;
    const bool compact = iType & kCompact;
    if (!(2 * W < px && px < 4 * W && py < 9 * H && (compact || py > H)))
        return -1;
    const bool ask = px >= 3 * W;
    if (py < (compact ? 5 : 6) * H) {
        // The lower bound of 1 avoids a division by zero in a very low panel.
        const int rowHeight = std::max(int(H), 1);
        const int level = py / rowHeight - (compact ? 0 : 1);
        // Cutting the row height to whole pixels can push the quotient past the last level: at H =
        // 27.27 with a caption row, py = 163 gives 163 / 27 - 1 = 5, which is rejected.
        if (level < 0 || level > 4)
            return -1;
        return (ask ? 22 : 12) + level;
    }
    const bool stats = iType & kStatistics;
    const bool derived = iType & kDerived;
    // The derived prices lie in row 6 beside the statistics and in row 8 without them, matching
    // cellPlace; 33 is the bid and 34 the ask.
    if ((stats && derived && py >= 6 * H && py < 7 * H) || (derived && !stats && py >= 8 * H))
        return ask ? 34 : 33;
    return -1;
}

void DetailQuoteEngine::ZoomFonts(int delta)
{
    for (platform::LOGFONTW& lf : logFonts_)
        ZoomLogFont(lf, delta);
    makeFonts();
}

bool DetailQuoteEngine::SaveColFont(const std::u16string& path) const
{
    if (colors_.empty() && logFonts_.empty())
        return false;
    return ColFontFile::Save(path, ColourFontPayload(colors_, logFonts_));
}

bool DetailQuoteEngine::LoadColFont(const std::u16string& path)
{
    // Drawing uses all 26 colours and font 0.
    if (!LoadColourFontFile(path, kColorCount, colors_, logFonts_))
        return false;
    loadedColors_ = int(colors_.size());
    makeFonts();
    return true;
}

// Overwrites by position and never resizes, so color(n) and font 0 stay valid. Ten colours given
// replace numbers 0 to 9 and leave 10 to 25 alone.
void DetailQuoteEngine::SetSkin(const std::vector<COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts)
{
    for (size_t i = 0; i < colors.size() && i < colors_.size(); ++i)
        colors_[i] = colors[i];
    for (size_t i = 0; i < fonts.size() && i < logFonts_.size(); ++i)
        logFonts_[i] = fonts[i];
    makeFonts();
}

void DetailQuoteEngine::drawFitted(platform::Dc& dc, const std::u16string& t, const QRect& r, unsigned format)
{
    DrawFittedText(dc, QString::fromStdU16String(t), r, format);
}

void DetailQuoteEngine::label(platform::Dc& dc, const QRect& r, int n, COLORREF colour, COLORREF shadow, unsigned format)
{
    const std::u16string t = text(n);
    // The shadow goes first, one pixel down and right, so that the caption itself lies on top.
    dc.setTextColor(shadow);
    drawFitted(dc, t, r.translated(1, 1), format);
    dc.setTextColor(colour);
    drawFitted(dc, t, r, format);
}

} // namespace plotrix
