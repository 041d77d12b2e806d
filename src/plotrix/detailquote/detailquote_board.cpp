// The market statistics board of the detail quote: pending buy and sell, matched totals, their
// difference and ratio, the rise/fall counts of the listed and the over-the-counter market (or
// of one statistics group) and the two market indexes, fed by 17 statistics symbols.
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/detailquote/detailquote_layout.h"

#include "plotrix/common/quotetext.h"

#include "platform/gdi.h"

#include <cmath>

namespace plotrix {

using platform::COLORREF;
using namespace detaillayout;

namespace {

// Where one market's figures sit among the market cells.
struct MarketCells {
    // Each member is an index into market, not a figure. Calculation and drawing are written once
    // against these names, and only the indexes change with the market shown.
    int buyLots, sellLots, buyOrders, sellOrders, matchLots, matchOrders;
    int rise, fall, flat, pending, limitUp, limitDown;
};

// market 0: the listed market; 1: over the counter; 2 + k: statistics group k.
MarketCells cellsOf(int market)
{
    // Both markets keep the same order, 15 cells apart: buy lots are cell 3 for the listed market
    // and cell 18 for the other.
    if (market < 2) {
        const int o = market == 0 ? 0 : 15;
        return {3 + o, 4 + o, 5 + o, 6 + o, 7 + o, 8 + o, 9 + o, 10 + o, 11 + o, 12 + o, 13 + o, 14 + o};
    }
    // Each group owns 12 cells from 32 on, so group 2 (market 4) starts at 56. The order counts
    // sit at the end of the block, at 10 and 11, not beside their lots as in the two markets; the
    // offsets must follow kDetailGroupFields, which fills the block in sequence.
    const int b = 32 + 12 * (market - 2);
    return {b, b + 1, b + 10, b + 11, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9};
}

// a / b, or no value when b is 0 (a figure without orders or lots has no average).
double ratio(double a, double b)
{
    // The NaN travels through the later subtractions and divisions and is turned into dashes only
    // when drawn. A NaN in b is not equal to 0, but the division then gives NaN as well.
    return b == 0 ? std::nan("") : a / b;
}

// Slot → (field, cell) of the six slots with their own tables.
struct Feed {
    // slot is a position in both MarketBoardSymbols and marketRegs; cell is a position in market.
    int slot;
    int16_t field;
    int cell;
};
// Slots 3 to 5 repeat slots 0 to 2 with the cells moved by 15, which is what cellsOf counts on.
// The exceptions are the two volumes, cells 30 and 31. Moving a cell here also means changing
// cellsOf or the fixed cell numbers in ReadMarketCells and drawBoard.
constexpr Feed kFeeds[] = {
    {0, 5, 0},   {0, 4, 1},   {0, 19, 2},  {0, 11, 3},  {0, 12, 4},  {0, 8, 30},
    {1, 11, 5},  {1, 12, 6},  {1, 8, 7},   {1, 10, 8},
    {2, 2, 9},   {2, 3, 10},  {2, 8, 11},  {2, 10, 12}, {2, 1, 13},  {2, 4, 14},
    {3, 5, 15},  {3, 4, 16},  {3, 19, 17}, {3, 11, 18}, {3, 12, 19}, {3, 8, 31},
    {4, 11, 20}, {4, 12, 21}, {4, 8, 22},  {4, 10, 23},
    {5, 2, 24},  {5, 3, 25},  {5, 8, 26},  {5, 10, 27}, {5, 1, 28},  {5, 4, 29},
};

} // namespace

// The position in this array is the slot number used everywhere else, so entries must not be
// reordered. Slots 7 to 16 are statistics groups 0 to 9; those from slot 12 on carry a 1 as third
// value, in step with drawBoard giving groups from 5 up the over-the-counter index. The array is
// built on the first call and lives until the program ends, so the reference may be kept.
const std::array<DetailQuoteEngine::BoardSymbol, DetailQuoteEngine::kMarketSlots>& DetailQuoteEngine::MarketBoardSymbols()
{
    static const std::array<BoardSymbol, kMarketSlots> symbols = {{
        {u"999999", 1, 0}, {u"899999", 1, 0}, {u"89999t", 1, 0}, {u"999998", 1, 1}, {u"899998", 1, 1},
        {u"89999o", 1, 1}, {u"8999t3", 1, 0}, {u"8999t1", 1, 0}, {u"8999t2", 1, 0}, {u"8999t3", 1, 0},
        {u"8999t4", 1, 0}, {u"8999t5", 1, 0}, {u"8999o1", 1, 1}, {u"8999o2", 1, 1}, {u"8999o3", 1, 1},
        {u"8999o4", 1, 1}, {u"8999o5", 1, 1},
    }};
    return symbols;
}

// Copies the current figures into market through the caller's two functions, both of which are
// asked by slot number. A slot whose entry in marketRegs is 0 is not read, and its cells keep what
// they held before.
void DetailQuoteEngine::ReadMarketCells(const std::function<double(int, int16_t)>& read,
                                        const std::function<uint8_t(int)>& decimals)
{
    auto store = [this](int cell, double v) {
        _QUOTEDATAN_S& c = market[size_t(cell)];
        // The cell's kind decides which member of value is written, and readers must use the same
        // one: boardVolume reads integer, BoardFigures and drawIndexValue read price. An integer
        // cannot hold NaN, so kNoInteger marks the missing value.
        if (c.kind == kIntegerCell)
            c.value.integer = std::isnan(v) ? kNoInteger : int64_t(v);
        else
            c.value.price = v;
    };
    for (const Feed& f : kFeeds)
        if (marketRegs[size_t(f.slot)] != 0)
            store(f.cell, read(f.slot, f.field));
    // Cells 1 and 16 hold the two index values (field 4 of slots 0 and 3). They are the cells
    // drawn through priceText, so they get the symbol's decimals.
    for (int slot : {0, 3})
        if (marketRegs[size_t(slot)] != 0)
            market[slot == 0 ? 1 : 16].decimals = decimals(slot);
    for (int slot = 7; slot < kMarketSlots; ++slot) {
        if (marketRegs[size_t(slot)] == 0)
            continue;
        // Slot 7 fills cells 32 to 43, slot 8 cells 44 to 55, and so on, the same blocks that
        // cellsOf works out from the market number.
        for (int j = 0; j < 12; ++j)
            store(32 + 12 * (slot - 7) + j, read(slot, kDetailGroupFields[j]));
    }
}

// Works out one row from the market cells without drawing. Rows 0 to 2 give lots, orders and lots
// per order for buy, sell and matched; the last two compare buy with sell. A missing figure or a
// zero divisor makes the dependent result NaN.
DetailQuoteEngine::BoardRow DetailQuoteEngine::BoardFigures(int row, int marketNo) const
{
    const MarketCells m = cellsOf(marketNo);
    auto v = [this](int cell) { return market[size_t(cell)].value.price; };
    switch (row) {
    case 0: return {v(m.buyLots), v(m.buyOrders), ratio(v(m.buyLots), v(m.buyOrders))};
    case 1: return {v(m.sellLots), v(m.sellOrders), ratio(v(m.sellLots), v(m.sellOrders))};
    case 2: return {v(m.matchLots), v(m.matchOrders), ratio(v(m.matchLots), v(m.matchOrders))};
    // With 600 lots in 200 orders to buy and 400 lots in 100 orders to sell, this row is 200, 100
    // and 3 - 4 = -1.
    case 3:
        return {v(m.buyLots) - v(m.sellLots), v(m.buyOrders) - v(m.sellOrders),
                ratio(v(m.buyLots), v(m.buyOrders)) - ratio(v(m.sellLots), v(m.sellOrders))};
    // The same figures give 600 / 400 = 1.5 and 200 / 100 = 2, then 1.5 / 2 = 0.75. That equals
    // the average buy order over the average sell order, 3 / 4.
    default: {
        const double lots = ratio(v(m.buyLots), v(m.sellLots));
        const double orders = ratio(v(m.buyOrders), v(m.sellOrders));
        return {lots, orders, ratio(lots, orders)};
    }
    }
}

std::u16string DetailQuoteEngine::boardVolume(int cell, std::u16string_view code, int32_t field)
{
    const int64_t v = market[size_t(cell)].value.integer;
    return v == kNoInteger ? std::u16string(u"--") : VolumeText(nf_, double(v), code, field);
}

void DetailQuoteEngine::drawIndexValue(platform::Dc& dc, const QRect& r, int valueCell, int refCell)
{
    const double v = market[size_t(valueCell)].value.price;
    const double ref = market[size_t(refCell)].value.price;
    COLORREF colour = color(15);
    // The neutral colour stays when there is no reference, when either price is NaN (the
    // comparison then fails) or when the two differ by less than 1e-8, so rounding noise does not
    // show as a rise or fall.
    if (ref != 0 && !std::isnan(v) && std::fabs(v - ref) >= 1e-8)
        colour = v > ref ? color(13) : color(14);
    dc.setTextColor(colour);
    drawFitted(dc, priceText(market[size_t(valueCell)]), r.adjusted(2, 0, -2, 0), kCentre);
}

// Draws five grid rows for one market, starting at firstRow. firstLabel is the text number of the
// first row's caption and the next four follow it. Within a row the backgrounds come first, since
// each fill would cover text drawn before it.
void DetailQuoteEngine::drawBoardRows(platform::Dc& dc, int firstRow, int marketNo, int firstLabel)
{
    const MarketCells m = cellsOf(marketNo);
    // Missing averages arrive as NaN and end here as dashes; the caller still appends the unit
    // text to them.
    auto figure = [](double v, int decimals) {
        if (std::isnan(v) || std::isinf(v))
            return std::u16string(u"--");
        return KtNumberFormat::FormatFixed(decimals, v);
    };
    auto count = [this, &figure](int cell) { return figure(market[size_t(cell)].value.price, 0); };
    for (int row = 0; row < 5; ++row) {
        const int gridRow = firstRow + row;
        if (row == 1 || row == 3)
            FillGradientRect(dc, QRect(QPoint(x(1), y(gridRow)), QPoint(w_ - 1, y(gridRow + 1) - 1)), color(9), color(8));
        // Must follow the gradient, which in row 3 runs across this cell too. Rows 3 and 4 hold
        // the limit-up and limit-down counts, drawn in colour 0 on these solid fills.
        if (row >= 3)
            dc.fillSolidRect(QRect(QPoint(x(5) + 1, y(gridRow) + 1), QPoint(w_ - 1, y(gridRow + 1) - 1)),
                             color(row == 3 ? 13 : 14));
        for (int col : {0, 4}) {
            const QRect r(QPoint(x(col) + 1, y(gridRow) + 1), QPoint(x(col + 1) - 1, y(gridRow + 1) - 1));
            FillGradientRect(dc, r, color(2), color(8));
            dc.draw3dRect(r, platform::sysColor(platform::SysColor::ButtonHighlight, palette_),
                          platform::sysColor(platform::SysColor::ButtonShadow, palette_));
        }
        label(dc, cellRect(0, gridRow).adjusted(2, 0, -2, 0), firstLabel + row, color(15), color(16));
        label(dc, cellRect(4, gridRow).adjusted(2, 0, -2, 0), 44 + row, color(15), color(16));
        const BoardRow f = BoardFigures(row, marketNo);
        // Row 4 holds ratios, so its lots and orders columns need two places; elsewhere they are
        // whole numbers. The third column has two places in every row.
        const int decimals = row == 4 ? 2 : 0;
        static constexpr int kTextColour[5] = {13, 14, 15, 15, 15};
        const COLORREF colour = color(kTextColour[row]);
        const std::u16string texts[3] = {figure(f.lots, decimals) + text(41), figure(f.orders, decimals) + text(42),
                                         figure(f.third, 2) + text(43)};
        for (int k = 0; k < 3; ++k) {
            COLORREF c = colour;
            if (row == 4 && k == 2) {
                // The second font is used when there is one, else the first. The first is selected
                // again after each figure, which the width measurements for column 5 depend on.
                dc.setFont(fonts_[fonts_.size() > 1 ? 1 : 0]);
                c = f.third > 0 ? color(13) : f.third < 0 ? color(14) : color(15);
            }
            dc.setTextColor(c);
            drawFitted(dc, texts[k], cellRect(1 + k, gridRow).adjusted(2, 0, -kPad, 0), kRight);
            dc.setFont(fonts_.front());
        }
        // Column 5: the counts (rise "/" fall in the first row).
        const QRect c5 = cellRect(5, gridRow).adjusted(0, 0, -kPad, 0);
        // The three parts have different colours, so they are placed from the right: fall flush
        // with the edge, the slash moved left by the width of fall, rise by both widths.
        if (row == 0) {
            const QString rise = QString::fromStdU16String(count(m.rise));
            const QString fall = QString::fromStdU16String(count(m.fall));
            const int fallWidth = dc.textExtent(fall).width();
            const int slashWidth = dc.textExtent(QStringLiteral("/")).width();
            dc.setTextColor(color(14));
            dc.drawText(fall, c5, kRight);
            dc.setTextColor(color(15));
            dc.drawText(QStringLiteral("/"), c5.adjusted(0, 0, -fallWidth, 0), kRight);
            dc.setTextColor(color(13));
            dc.drawText(rise, c5.adjusted(0, 0, -fallWidth - slashWidth, 0), kRight);
        } else {
            static constexpr int kCountColour[5] = {0, 15, 15, 0, 0};
            // The first entry here and in the colour table is only a filler, as row 0 takes the
            // other branch.
            const int cells5[5] = {0, m.flat, m.pending, m.limitUp, m.limitDown};
            dc.setTextColor(color(kCountColour[row]));
            dc.drawText(QString::fromStdU16String(count(cells5[row])), c5, kRight);
        }
    }
}

// Shows either one market or group in five rows or both markets in ten, with the index row
// beneath. iType makes the choice, and the listed flag wins over the over-the-counter one if both
// are set.
void DetailQuoteEngine::drawBoard(platform::Dc& dc)
{
    const bool variant = iType & (kListedBoard | kOtcBoard | kGroupBoard);
    const int indexRow = variant ? 5 : 10;
    dc.setPen(color(10));
    if (variant) {
        int marketNo = 0, firstLabel = 31;
        bool otcIndex = false;
        if (iType & kListedBoard) {
            marketNo = 0;
        } else if (iType & kOtcBoard) {
            marketNo = 1;
            firstLabel = 36;
            otcIndex = true;
        } else {
            // The clamp keeps the group inside the ten blocks that are filled: group 9 is market
            // 11, cells 140 to 151.
            const int group = std::clamp(subType, 0, 9);
            marketNo = 2 + group;
            firstLabel = 51;
            otcIndex = group >= 5;
        }
        drawBoardRows(dc, 0, marketNo, firstLabel);
        // The index row reaches down to the window's last pixel rather than to the next grid line,
        // so no strip is left unpainted below it.
        const QRect indexRect(QPoint(0, y(indexRow)), QPoint(w_ - 1, h_ - 1));
        FillGradientRect(dc, indexRect, color(6), color(0));
        dc.draw3dRect(indexRect, platform::sysColor(platform::SysColor::ButtonHighlight, palette_),
                      platform::sysColor(platform::SysColor::ButtonShadow, palette_));
        label(dc, cellRect(0, indexRow).adjusted(2, 0, -2, 0), otcIndex ? 50 : 49, color(15), color(16));
        // The first number is the index value, the second the reference that decides its colour.
        drawIndexValue(dc, cellRect(1, indexRow), otcIndex ? 16 : 1, otcIndex ? 15 : 0);
        // drawIndexValue leaves its rise or fall colour set, so the neutral one must be selected
        // again before the volume.
        dc.setTextColor(color(15));
        drawFitted(dc, boardVolume(otcIndex ? 31 : 30, otcIndex ? u"999998" : u"999999", 8),
                   cellRect(2, indexRow).adjusted(2, 0, -2, 0), kCentre);
    } else {
        drawBoardRows(dc, 0, 0, 31);
        drawBoardRows(dc, 5, 1, 36);
        const QRect indexRect(QPoint(0, y(indexRow)), QPoint(w_ - 1, h_ - 1));
        FillGradientRect(dc, indexRect, color(6), color(0));
        dc.draw3dRect(indexRect, platform::sysColor(platform::SysColor::ButtonHighlight, palette_),
                      platform::sysColor(platform::SysColor::ButtonShadow, palette_));
        label(dc, cellRect(0, indexRow).adjusted(2, 0, -2, 0), 49, color(15), color(16));
        drawIndexValue(dc, cellRect(1, indexRow), 1, 0);
        label(dc, cellRect(3, indexRow).adjusted(2, 0, -2, 0), 50, color(15), color(16));
        drawIndexValue(dc, cellRect(4, indexRow), 16, 15);
        dc.setTextColor(color(15));
        drawFitted(dc, boardVolume(30, u"999999", 10), cellRect(2, indexRow).adjusted(2, 0, -2, 0), kCentre);
        drawFitted(dc, boardVolume(31, u"999998", 10), cellRect(5, indexRow).adjusted(2, 0, -2, 0), kCentre);
        dc.setPen(color(10));
        for (int r : {5, 10})
            dc.line(QPoint(0, y(r)), QPoint(w_ - 1, y(r)));
    }
    // The column lines come last because the fills of the rows and of the index row would paint
    // over them.
    dc.setPen(color(10));
    for (int c = 0; c <= 5; ++c)
        dc.line(QPoint(x(c), 0), QPoint(x(c), h_ - 1));
    dc.line(QPoint(0, 0), QPoint(w_ - 1, 0));
}

} // namespace plotrix
