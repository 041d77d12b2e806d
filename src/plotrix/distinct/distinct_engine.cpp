/*
 * Paints a quote panel of six columns by twelve rows into a bitmap and keeps the value behind each
 * cell. Update reads the fields from a CellSource, stores those that changed and calls DrawItem
 * for each; DrawItem works out dependent values through derive, asks LookOf for colours and text,
 * and paints the cell. Draw repaints the whole panel. The book on the left is common to both
 * layouts, while futures() chooses which statistics fill the right side. SetSize must come before
 * drawing, because the cell positions are taken from its measures.
 */
#include "plotrix/distinct/distinct_engine.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/draw_scope.h"
#include "plotrix/common/fitted_text.h"
#include "plotrix/common/fontzoom.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/common/skinpayload.h"

#include "basic/langtext_rows.h"

#include <cmath>
#include <iterator>
#include <span>

namespace plotrix {

using platform::rgb;

namespace {

// Colour roles.
enum : int {
    // Indices into colors_. A saved skin stores its colours in this order, so renumbering a role
    // would give existing skin files the wrong colours.
    BackTop = 0, BackBottom = 1, HeadTop = 2, HeadBottom = 3, BidTop = 4, BidBottom = 5, AskTop = 6, AskBottom = 7,
    Rise = 10, Fall = 11, TextColor = 12, GridPen = 15, OddTop = 18, OddBottom = 19, LabelTop = 20, LabelBottom = 21,
    EvenTop = 22, EvenBottom = 23, HotTop = 24, HotBottom = 25,
};

struct ItemDef {
    // The number the CellSource is asked for. Codes may repeat: 4 feeds both item 24 and item 48,
    // one for each layout.
    int16_t code;
    // Decides which member of the item's value is in use, price or integer, and so how it is
    // compared and shown.
    uint8_t kind;
};
constexpr uint8_t P = kPriceCell, I = kIntegerCell;

// Field code and kind of every item, in item order.
constexpr ItemDef kItems[DistinctQuoteEngine::kItemCount] = {
    {256, P}, {257, P}, {258, P}, {259, P}, {260, P},                       // 0-4 bid prices
    {261, I}, {262, I}, {263, I}, {264, I}, {265, I},                       // 5-9 bid sizes
    {266, P}, {267, P}, {268, P}, {269, P}, {270, P},                       // 10-14 ask prices
    {271, I}, {272, I}, {273, I}, {274, I}, {275, I},                       // 15-19 ask sizes
    {306, P}, {307, I}, {308, P}, {309, I},                                 // 20-23 derived bid, ask
    {4, P}, {18, P}, {19, P}, {48, I}, {5, P}, {9, I},                      // 24-29 futures left
    {1, P}, {2, P}, {3, P}, {8, I}, {53, P}, {28, I},                       // 30-35 futures right
    {55, I}, {31, I}, {509, P}, {50, I},                                    // 36-39 bid side
    {56, I}, {32, I}, {510, P}, {51, I},                                    // 40-43 ask side
    {505, I}, {508, I}, {511, P}, {514, I},                                 // 44-47 differences
    {4, P}, {18, P}, {19, P}, {27, P}, {10, I}, {48, I}, {40, I},           // 48-54 securities left
    {1, P}, {2, P}, {3, P}, {5, P}, {334, P}, {8, I}, {41, I},              // 55-61 securities right
    {523, P}, {524, P}, {525, P}, {526, I},                                 // 62-65 odd lots
};
// The blank a caption keeps from each side of its cell.
constexpr int kLabelInset = 2;
// In the order of the enum below, which indexes refs_ by the same positions.
constexpr int16_t kRefCodes[3] = {44, 43, 5}; // limit down, limit up, reference price
enum : int { LimitDown = 0, LimitUp = 1, Reference = 2 };

// Items worked out by derive from their neighbours: the two averages (38, 42) and the four
// differences (44 to 47). Update must not read these from the source, or it would overwrite the
// computed values.
bool derivedItem(int i)
{
    return i == 38 || i == 42 || (i >= 44 && i <= 47);
}

bool inRange(int i, int first, int last)
{
    return i >= first && i <= last;
}

QString intText(int64_t v)
{
    // Keeps the low 32 bits and reads them as signed: 4294967295 is shown as -1 and 4294967301 as
    // 5.
    return QString::number(int32_t(uint32_t(uint64_t(v))));
}

} // namespace

DistinctQuoteEngine::DistinctQuoteEngine()
{
    // A caption's position is its number in drawLabels, so a row added in the middle shifts those
    // after it. Rows 0 to 11, 13 to 16 and 36 to 38 serve the futures layout, rows 17 to 35 the
    // securities layout.
    KtFillTexts(texts_, {
        {u"Price", u"成交", u"成交"}, {u"Chg", u"涨跌", u"漲跌"}, {u"Chg%", u"幅度", u"幅度"},
        {u"Prev Vol", u"昨量", u"昨量"}, {u"Prev Settle", u"昨结算", u"昨結算"}, {u"OI", u"未平仓", u"未平倉"},
        {u"Open", u"开盘", u"開盤"}, {u"High", u"最高", u"最高"}, {u"Low", u"最低", u"最低"},
        {u"Ttl Vol", u"总量", u"總量"}, {u"Settle", u"今结算", u"今結算"}, {u"Settle Day", u"结算日", u"結算日"},
        {u"Bid           Ask        Diff", u"买\t\t\t卖\t\t\t差", u"買\t\t\t賣\t\t\t差"},
        {u"Lots", u"口数", u"口數"}, {u"Order", u"笔数", u"筆數"}, {u"Avg", u"均值", u"均值"},
        {u"Ratio", u"成笔", u"成筆"}, {u"Price", u"成交", u"成交"}, {u"Chg", u"涨跌", u"漲跌"},
        {u"Chg%", u"幅度", u"幅度"}, {u"Avg", u"均价", u"均價"}, {u"Vol", u"单量", u"單量"},
        {u"Prev Vol", u"昨量", u"昨量"}, {u"Trade on Bid", u"内盘", u"內盤"}, {u"Open", u"开盘", u"開盤"},
        {u"High", u"最高", u"最高"}, {u"Low", u"最低", u"最低"}, {u"Prev Close", u"昨收", u"昨收"},
        {u"Amplitude", u"振幅", u"振幅"}, {u"Ttl Vol", u"总量", u"總量"}, {u"Trade on ask", u"外盘", u"外盤"},
        {u"Odd Lots", u"零    股    交    易", u"零\t   股    交    易"}, {u"Pending Buy", u"委买", u"委買"},
        {u"Match Ttl", u"成交", u"成交"}, {u"Pending Sell", u"委卖", u"委賣"}, {u"Vol", u"成交量", u"成交量"},
        {u"Bid", u"买", u"買"}, {u"Ask", u"卖", u"賣"}, {u"Diff", u"差", u"差"},
    });
    // One colour per role, in the order of the enum above: entry 10 is red for a rise, 11 green
    // for a fall.
    colors_ = {rgb(255, 255, 255), rgb(255, 255, 255), rgb(225, 238, 238), rgb(225, 238, 238), rgb(255, 244, 244),
               rgb(255, 244, 244), rgb(238, 242, 255), rgb(238, 242, 255), rgb(251, 128, 144), rgb(128, 160, 244),
               rgb(255, 0, 0),     rgb(0, 170, 0),     rgb(0, 0, 0),       rgb(255, 255, 255), rgb(170, 170, 170),
               rgb(172, 172, 172), rgb(224, 224, 238), rgb(224, 224, 238), rgb(249, 249, 249), rgb(229, 229, 229),
               rgb(245, 243, 224), rgb(245, 243, 224), rgb(255, 255, 255), rgb(255, 255, 255), rgb(164, 164, 84),
               rgb(164, 164, 84)};
    logFonts_ = {PanelFont(16, 400), PanelFont(16, 700)};
    makeFonts();
    for (int i = 0; i < kItemCount; ++i) {
        items_[size_t(i)].nFieldID = kItems[i].code;
        items_[size_t(i)].kind = kItems[i].kind;
    }
    for (int i = 0; i < 3; ++i)
        refs_[size_t(i)].nFieldID = kRefCodes[i];
}

void DistinctQuoteEngine::makeFonts()
{
    // Must run after any change to logFonts_, because drawing uses the ready font_ and never looks
    // at logFonts_. It is built from the first entry alone.
    font_ = platform::toQFont(logFonts_[0]);
}

void DistinctQuoteEngine::SetSize(int cx, int cy)
{
    size_ = QSize(cx, cy);
    cellWidth_ = cx / 6.0;
    cellHeight_ = cy / 12.0;
}

// Maps an item number to its cell. HitTest holds the reverse mapping for the prices in column 0,
// so the two must change together.
QRect DistinctQuoteEngine::ItemRect(int i) const
{
    // Bids run down from row 7 and asks run up from row 6, which puts the best levels next to each
    // other in the middle. Item 0 lands on row 7, item 10 on row 6 and item 14 on row 2.
    if (i < 20) {
        const int col = (i / 5) % 2;            // prices in column 0, sizes in column 1
        const int level = i % 5;
        const int row = i < 10 ? 7 + level : 6 - level;
        QRect r = cell(col, row, col + 1, row + 1);
        // Leaves a pixel free for the vertical line at x(1), which would otherwise be painted over
        // whenever a size changes.
        if (col == 1)
            r.setLeft(x(1) + 1);
        return r;
    }
    // Items 20 and 21 take row 1, items 22 and 23 the row above it.
    if (i < 24) {
        const int col = (i - 20) % 2, row = i < 22 ? 1 : 0;
        QRect r = cell(col, row, col + 1, row + 1);
        if (col == 1)
            r.setLeft(x(1) + 1);
        if (row == 1) // stops above the line under the derived rows
            r.setBottom(y(2) - 2);
        return r;
    }
    if (i < 36) { // futures statistics: columns 3 and 5, rows 0-5
        const int col = i < 30 ? 3 : 5, row = (i - 24) % 6;
        return cell(col, row, col + 1, row + 1);
    }
    // Each group of four fills one column: item 45 gives column 3 + 9 / 4 = 5 and row 8 + 1 = 9.
    // The inset keeps the cell's fill off the grid lines.
    if (i < 48) { // futures lower block: columns 3, 4, 5, rows 8-11, inset
        const int col = 3 + (i - 36) / 4, row = 8 + (i - 36) % 4;
        return cell(col, row, col + 1, row + 1).adjusted(1, 1, -1, -1);
    }
    if (i < 62) { // securities statistics: columns 3 and 5, rows 0-6
        const int col = i < 55 ? 3 : 5, row = (i - 48) % 7;
        return cell(col, row, col + 1, row + 1);
    }
    // Odd lots: two rows high, inset.
    const int col = i < 64 ? 3 : 5, row = i % 2 == 0 ? 8 : 10;
    return cell(col, row, col + 1, row + 2).adjusted(1, 1, -1, -1);
}

// Colours a price against the limits and the reference price. At a limit the cell gets a solid
// fill with the text in the background colour; otherwise only the text colour changes. With a
// reference of 100 and an upper limit of 110, 110 is filled in the rise colour and 105 is just
// written in it. A NaN price fails each comparison and keeps the normal text colour. Callers must
// set the ordinary fill first, as this one replaces it.
void DistinctQuoteEngine::limitRule(double v, Look& look) const
{
    const double down = refs_[LimitDown].value.price, up = refs_[LimitUp].value.price;
    const bool atUp = std::fabs(v - up) < 1e-8, atDown = std::fabs(v - down) < 1e-8;
    if (atUp || atDown) {
        look.text = colors_[BackTop];
        look.fillTop = look.fillBottom = colors_[atUp ? Rise : Fall];
        return;
    }
    const double ref = refs_[Reference].value.price;
    look.text = colors_[v > ref ? Rise : v < ref ? Fall : TextColor];
}

// A null result from FormatPrice becomes an empty string. The QString makes its own copy, so the
// text outlives the local buffer.
QString DistinctQuoteEngine::priceText(int index) const
{
    char16_t buffer[64] = {};
    const char16_t* text = FormatPrice(nf_, buffer, std::size(buffer), &items_[size_t(index)]);
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

// Works out rectangle, colours and text for one item without painting or changing anything. The
// branches test ranges in rising order, so each relies on the earlier ones having taken the lower
// numbers.
DistinctQuoteEngine::Look DistinctQuoteEngine::LookOf(int i) const
{
    Look look;
    look.rect = ItemRect(i);
    look.text = colors_[TextColor];
    const _QUOTEDATAN_S& it = items_[size_t(i)];
    const double price = it.value.price;
    const int64_t n = it.value.integer;
    const auto fill = [&](int top, int bottom) {
        look.fillTop = colors_[size_t(top)];
        look.fillBottom = colors_[size_t(bottom)];
    };
    // Stripes follow the row and not the item number, so the two statistics columns match: items
    // 48 and 55 are both row 0.
    const auto statsFill = [&](int row) { row % 2 == 0 ? fill(EvenTop, EvenBottom) : fill(OddTop, OddBottom); };
    // For changes against the previous price: the sign picks colour and arrow. Zero and NaN match
    // neither test and keep the normal colour without an arrow.
    const auto change = [&](bool arrows, const QString& suffix) {
        QString prefix;
        if (price > 0) {
            look.text = colors_[Rise];
            prefix = arrows ? QStringLiteral("▲") : QString();
        } else if (price < 0) {
            look.text = colors_[Fall];
            prefix = arrows ? QStringLiteral("▼") : QString();
        }
        look.label = prefix + priceText(i) + suffix;
    };

    if (i < 24 && it.kind == kPriceCell) { // book prices
        const bool head = i >= 20, bid = i < 5;
        fill(head ? HeadTop : bid ? BidTop : AskTop, head ? HeadBottom : bid ? BidBottom : AskBottom);
        limitRule(price, look);
        // Comes after limitRule so that the highlight covers a limit fill too; the text colour
        // limitRule chose stays.
        if (i == hot_) {
            look.highlighted = true;
            fill(HotTop, HotBottom);
        }
        look.label = priceText(i);
    } else if (i < 24) { // book sizes
        const bool head = i >= 20, bid = i < 10;
        fill(head ? HeadTop : bid ? BidTop : AskTop, head ? HeadBottom : bid ? BidBottom : AskBottom);
        // The second test catches a size whose low 32 bits are all ones, such as 4294967295, which
        // intText would print as -1.
        const bool none = n <= 0 || uint32_t(uint64_t(n)) == 0xFFFFFFFFu;
        look.label = none ? QStringLiteral("--") : intText(n);
    } else if (i < 36 || inRange(i, 48, 61)) { // statistics of either layout
        statsFill(i < 36 ? (i - 24) % 6 : (i - 48) % 7);
        const bool securities = i >= 48;
        if (i == 25 || i == 49) {
            change(true, QString());
        } else if (i == 26 || i == 50) {
            change(false, QStringLiteral("%"));
        } else if (i == 59) { // amplitude: without a reference price there is none
            look.label = std::isfinite(price) ? priceText(i) + QStringLiteral("%") : QStringLiteral("--");
        } else if (it.kind == kPriceCell) {
            limitRule(price, look);
            look.label = priceText(i);
        } else {
            // A zero counts as missing in the securities layout but is shown as 0 in the futures
            // one.
            const bool none = n == kNoInteger || (securities && n == 0);
            look.label = none ? QStringLiteral("--") : intText(n);
        }
    } else if (i < 48) { // futures lower block
        fill(BackTop, BackBottom);
        // Averages and their difference are quotients, so they get three fixed decimals and not
        // the symbol's price format: 10 lots in 3 orders shows 3.333.
        if (i == 38 || i == 42 || i == 46)
            look.label = QString::asprintf("%0.3f", price);
        else if (i == 44 || i == 45 || i == 47 || n != kNoInteger)
            look.label = intText(n);
        else
            look.label = QStringLiteral("--");
    } else { // odd lots
        fill(BackTop, BackBottom);
        if (it.kind == kPriceCell) {
            limitRule(price, look);
            look.label = priceText(i);
        } else {
            look.label = n == 0 || n == kNoInteger ? QStringLiteral("--") : intText(n);
        }
    }
    return look;
}

void DistinctQuoteEngine::drawLook(platform::Dc& dc, const Look& look)
{
    // Equal ends need no gradient; limit cells, whose two ends limitRule makes the same, take this
    // path.
    if (look.fillTop == look.fillBottom)
        dc.fillSolidRect(look.rect, look.fillTop);
    else
        FillGradient(dc, look.rect, look.fillTop, look.fillBottom, true);
    if (look.highlighted)
        dc.draw3dRect(look.rect, platform::sysColor(platform::SysColor::ButtonHighlight, palette_),
                      platform::sysColor(platform::SysColor::ButtonShadow, palette_));
    dc.setTextColor(look.text);
    dc.drawText(look.label, look.rect, platform::dt::Right | platform::dt::VCenter | platform::dt::SingleLine);
}

// Stores and repaints only on a real change, so redrawing an input does not repaint results that
// stayed the same. The DrawItem call goes no deeper than this, because derive has no branch for
// the items stored here.
void DistinctQuoteEngine::storeDerived(int index, double value, bool target)
{
    _QUOTEDATAN_S& it = items_[size_t(index)];
    if (std::fabs(value - it.value.price) <= 1e-7)
        return;
    it.value.price = value;
    DrawItem(index, target);
}

// The overload for whole numbers compares exactly. The argument's type selects it, so callers cast
// their difference to int64_t.
void DistinctQuoteEngine::storeDerived(int index, int64_t value, bool target)
{
    _QUOTEDATAN_S& it = items_[size_t(index)];
    if (value == it.value.integer)
        return;
    it.value.integer = value;
    DrawItem(index, target);
}

// Brings the values that depend on item i up to date. With 120 lots (36) in 40 orders (37), item
// 38 becomes 3.0; if item 42 is 2.5, item 46 becomes 0.5.
void DistinctQuoteEngine::derive(int i, bool target)
{
    const auto integer = [this](int k) { return items_[size_t(k)].value.integer; };
    // No orders gives an average of 0 and avoids a division by zero.
    const auto average = [&](int lots, int orders) {
        return integer(orders) > 0 ? double(integer(lots)) / double(integer(orders)) : 0.0;
    };
    // Reads the stored averages, so it has to run after storeDerived has written item 38 or 42.
    const auto difference = [&] { storeDerived(46, items_[38].value.price - items_[42].value.price, target); };
    if (i == 36 || i == 37) {
        storeDerived(38, average(36, 37), target);
        difference();
        // The subtraction is done unsigned because it then wraps on overflow, where signed
        // overflow would be undefined.
        if (i == 36)
            storeDerived(44, int64_t(uint64_t(integer(36)) - uint64_t(integer(40))), target);
        else
            storeDerived(45, int64_t(uint64_t(integer(37)) - uint64_t(integer(41))), target);
    } else if (i == 40 || i == 41) {
        storeDerived(42, average(40, 41), target);
        difference();
        if (i == 40)
            storeDerived(44, int64_t(uint64_t(integer(36)) - uint64_t(integer(40))), target);
        else
            storeDerived(45, int64_t(uint64_t(integer(37)) - uint64_t(integer(41))), target);
    } else if (i == 39 || i == 43) {
        storeDerived(47, int64_t(uint64_t(integer(39)) - uint64_t(integer(43))), target);
    } else if (i >= 56 && i <= 58) {
        // The amplitude is computed from high, low and the previous close, not streamed: it
        // follows them.
        DrawItem(59, target);
    }
}

// Repaints one cell and, through derive, the cells that depend on it. With target set, each
// painted rectangle is also passed to show.
void DistinctQuoteEngine::DrawItem(int i, bool target)
{
    // Items of the layout not in use are skipped because their cells lie over the same columns.
    // Update has stored their values by then, so a later Draw in the other layout finds them.
    if (i < 0 || i >= kItemCount || (inRange(i, 24, 47) && !futures()) || (i >= 48 && futures()))
        return;
    DrawScope scope(bitmap_, QRect(QPoint(0, 0), size_.expandedTo(QSize(1, 1))), pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    // Computed at each draw, so whatever was stored in item 59 is replaced. High 105, low 95 and a
    // previous close of 100 give 10 percent; NaN makes LookOf show two dashes.
    if (i == 59) { // the amplitude follows high, low and the reference price (none without one)
        const double ref = items_[58].value.price;
        items_[59].value.price =
            ref != 0 ? (items_[56].value.price - items_[57].value.price) * 100 / ref : std::nan("");
    }
    derive(i, target);
    dc.setFont(font_);
    const Look look = LookOf(i);
    drawLook(dc, look);
    if (target && show)
        show(look.rect);
}

void DistinctQuoteEngine::drawLabels(platform::Dc& dc)
{
    dc.setTextColor(colors_[TextColor]);
    // Holds the captions of the latest pass only, each with its room and the width DrawFittedText
    // returned.
    drawnLabels_.clear();
    // A caption wider than its cell (the cells are as wide in every language, and many English
    // captions are longer than the Chinese ones) is drawn smaller, never cut at the cell's edges.
    const auto label = [&](int text, const QRect& r) {
        const QString caption = QString::fromUtf16(texts_.GetText(text));
        const QRect room = r.adjusted(kLabelInset, 0, -kLabelInset, 0);
        const int width =
            DrawFittedText(dc, caption, room, platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
        drawnLabels_.push_back({caption, room, width});
    };
    if (futures()) {
        // Caption k and caption 6 + k share row k, in columns 2 and 4, each directly left of the
        // value column it names.
        for (int k = 0; k < 6; ++k) {
            label(k, cell(2, k, 3, k + 1));
            label(6 + k, cell(4, k, 5, k + 1));
        }
        for (int k = 0; k < 3; ++k)
            label(36 + k, cell(3 + k, 7, 4 + k, 8));
        for (int k = 0; k < 4; ++k)
            label(13 + k, cell(2, 8 + k, 3, 9 + k));
    } else {
        for (int k = 0; k < 7; ++k) {
            label(17 + k, cell(2, k, 3, k + 1));
            label(24 + k, cell(4, k, 5, k + 1));
        }
        // One heading across columns 2 to 5. The four captions below are two rows high, like the
        // odd lot cells beside them.
        label(31, cell(2, 7, 6, 8));
        label(32, cell(2, 8, 3, 10));
        label(33, cell(2, 10, 3, 12));
        label(34, cell(4, 8, 5, 10));
        label(35, cell(4, 10, 5, 12));
    }
}

void DistinctQuoteEngine::drawGrid(platform::Dc& dc)
{
    dc.setPen(colors_[GridPen]);
    const int right = size_.width(), bottom = size_.height();
    static constexpr int kFuturesRows[] = {6, 7, 8, 9, 10, 11}, kSecuritiesRows[] = {7, 8, 10, 12};
    for (int r : futures() ? std::span<const int>(kFuturesRows) : std::span<const int>(kSecuritiesRows))
        dc.line({x(2), y(r)}, {right, y(r)});
    dc.line({x(2), 0}, {x(2), bottom});
    // The verticals between value columns start below the upper statistics. The securities layout
    // begins one row lower, since its row 7 holds a single caption that a line would cut through.
    const int from = futures() ? 7 : 8;
    for (int c : {3, 4, 5})
        dc.line({x(c), y(from)}, {x(c), bottom});
}

// Paints from back to front: background, book, caption columns, captions, grid, then the right
// side's values. The background has to come first because it covers the whole bitmap.
void DistinctQuoteEngine::Draw(bool target)
{
    const QRect panel(QPoint(0, 0), size_.expandedTo(QSize(1, 1)));
    DrawScope scope(bitmap_, panel, pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    dc.setFont(font_);
    FillGradient(dc, panel, colors_[BackTop], colors_[BackBottom], true);
    dc.setPen(colors_[GridPen]);
    dc.line({x(1), 0}, {x(1), size_.height()});
    dc.line({x(0), y(2) - 1}, {x(2), y(2) - 1});
    // Passes false so that single cells are not shown one by one; the finished panel goes out once
    // at the end.
    for (int i = 0; i < 24; ++i)
        DrawItem(i, false);
    const int labelBottom = futures() ? 6 : 7;
    FillGradient(dc, cell(2, 0, 3, labelBottom), colors_[LabelTop], colors_[LabelBottom], true);
    FillGradient(dc, cell(4, 0, 5, labelBottom), colors_[LabelTop], colors_[LabelBottom], true);
    drawLabels(dc);
    drawGrid(dc);
    // Drawing these also runs derive, which fills in averages and differences from values stored
    // while the other layout was in use.
    for (int i = futures() ? 24 : 48; i < (futures() ? 48 : kItemCount); ++i)
        DrawItem(i, false);
    if (target && show)
        show(panel);
}

// Finds the price under the pointer and moves the highlight to it. Only column 0 reacts; any other
// position gives -1 and clears the highlight. With rows 30 high, y = 250 is row 8, hence item 1,
// and y = 190 is row 6, hence item 10.
void DistinctQuoteEngine::HitTest(int px, int py, bool target)
{
    int selected = -1;
    if (px >= 0 && double(px) <= cellWidth_ && py >= 0 && cellHeight_ > 0) {
        const int r = int(py / cellHeight_);
        if (r >= 7 && r <= 11)
            selected = r - 7;
        else if (r == 0)
            selected = 22;
        else if (r == 1)
            selected = 20;
        else if (r >= 2 && r <= 6)
            selected = 16 - r;
    }
    // Moving within the same cell stops here, so it repaints nothing.
    if (selected == drawnHot_)
        return;
    const int before = drawnHot_;
    // Must be set before the repaints below: LookOf compares with hot_, so the old cell would
    // otherwise be drawn highlighted again.
    hot_ = drawnHot_ = selected;
    if (before >= 0)
        DrawItem(before, target);
    if (selected >= 0)
        DrawItem(selected, target);
}

void DistinctQuoteEngine::ZoomFonts(int delta, bool target)
{
    // Both fonts are zoomed, including the one not used for drawing here, so a saved skin keeps
    // them in step.
    for (platform::LOGFONTW& lf : logFonts_)
        ZoomLogFont(lf, delta);
    makeFonts();
    Draw(target);
}

// Reads the fields from the source and repaints just the cells whose value changed.
void DistinctQuoteEngine::Update(CellSource& source, uint16_t exchange, uint8_t decimals, bool target)
{
    // A new exchange repaints the whole panel first, so the single cells drawn below land on a
    // complete background.
    if (exchange != exchange_) {
        exchange_ = exchange;
        Draw(target);
    }
    // Refreshed before the items, since limitRule judges the prices drawn below against these.
    for (_QUOTEDATAN_S& ref : refs_) {
        const double v = source.data(int16_t(ref.nFieldID));
        if (std::fabs(v - ref.value.price) > 1e-7) {
            ref.value.price = v;
            ref.decimals = decimals;
        }
    }
    for (int i = 0; i < kItemCount; ++i) {
        if (derivedItem(i))
            continue;
        _QUOTEDATAN_S& it = items_[size_t(i)];
        const double v = source.data(int16_t(it.nFieldID));
        if (it.kind == kPriceCell) {
            const double old = it.value.price;
            // NaN never equals itself, so the case of both being NaN is tested separately; without
            // it an empty price cell would be repainted on each call.
            const bool same = (std::isnan(v) && std::isnan(old)) || (!std::isnan(v) && !std::isnan(old) && std::fabs(v - old) <= 1e-8);
            if (same)
                continue;
            it.value.price = v;
        } else {
            // Out of the 64-bit range there is no whole number to keep: no value.
            const int64_t n = std::isnan(v) || !(std::fabs(v) < 9.2e18) ? kNoInteger : int64_t(v);
            // The fraction was cut off above, so a move from 12.2 to 12.9 is still 12 and repaints
            // nothing.
            if (n == it.value.integer)
                continue;
            it.value.integer = n;
        }
        it.decimals = decimals;
        // Drawn after the value is stored, because derive reads it from items_. A new lot count in
        // item 36 thus also refreshes 38, 44 and 46 where they change.
        DrawItem(i, target);
    }
}

bool DistinctQuoteEngine::SaveColFont(const std::u16string& path) const
{
    if (colors_.empty() && logFonts_.empty())
        return false;
    return ColFontFile::Save(path, ColourFontPayload(colors_, logFonts_));
}

// Reads into local lists first, so a file that fails to load leaves the current skin as it was.
// Nothing is repainted; the new skin shows at the next Draw.
bool DistinctQuoteEngine::LoadColFont(const std::u16string& path)
{
    std::vector<platform::COLORREF> colors;
    std::vector<platform::LOGFONTW> fonts;
    if (!LoadColourFontFile(path, kColorCount, colors, fonts, kFontCount))
        return false;
    setSkin(colors, fonts);
    return true;
}

void DistinctQuoteEngine::setSkin(const std::vector<platform::COLORREF>& colors,
                                  const std::vector<platform::LOGFONTW>& fonts)
{
    // Roles index colors_ without a bounds check, so a list that is too short is ignored as a
    // whole and the present skin stays.
    if (colors.size() < kColorCount || fonts.size() < kFontCount)
        return;
    colors_ = colors;
    logFonts_ = fonts;
    makeFonts();
}

} // namespace plotrix
