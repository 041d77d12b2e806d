#pragma once
// DetailQuoteEngine: one symbol in depth inside a chart control. A 16-bit display-mode word
// picks the regions of one 6-column grid: the five-level book with its size bars and side
// totals, twelve day statistics, the derived (implied) best bid and ask, the tick list or the
// price-volume list (both paged), or the market statistics board of the whole market.
//
// Drawing goes into the engine's own bitmap; every rectangle drawn "to the target" is handed to
// `show` (the control marks it for the next screen refresh), so a quote update repaints only
// the cells whose values changed and a new tick scrolls the list by one copy of the bitmap.
// Plain object owned by the chart control; everything runs on the control's UI thread. The
// engine holds the registrations the facade makes; it never calls the data centre itself.
//
// The implementation is spread by region: detailquote_engine.cpp (state, skin, zoom, pointer),
// detailquote_book.cpp (book, statistics, derived rows), detailquote_lists.cpp (tick and
// price-volume lists), detailquote_board.cpp (market board).

#include "plotrix/common/records.h"

#include "quonda/history/hisrecords.h"

#include "basic/langtext.h"
#include "basic/numberformat.h"
#include "platform/dc.h"
#include "platform/logfont.h"

#include <QFont>
#include <QPalette>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plotrix {

// The field codes of one group of twelve market cells.
inline constexpr int16_t kDetailGroupFields[12] = {31, 32, 22, 30, 2, 3, 8, 10, 1, 4, 55, 56};

// One traded price of the price-volume list.
struct PriceItem {
    double price = 0;
    uint32_t volume = 0;
    uint32_t count = 0;
};

class DetailQuoteEngine {
public:
    static constexpr int kColorCount = 26;
    static constexpr int kFontCount = 2;
    static constexpr int kCellCount = 41;
    static constexpr int kMarketCellCount = 164;
    static constexpr int kMarketSlots = 17;
    // The cell that holds the reference price (not drawn).
    static constexpr int kReferenceCell = 40;

    // Bits of the display-mode word.
    enum Mode : uint16_t {
        kBook = 0x001, kStatistics = 0x002, kDerived = 0x004, kTickList = 0x008, kPriceList = 0x010,
        kHover = 0x020, kMarketBoard = 0x040, kRatioBar = 0x080, kCompact = 0x100, kListedBoard = 0x200,
        kOtcBoard = 0x400, kGroupBoard = 0x800,
    };
    // Bits of the market-order flags (quote field 38): the best bid or ask is a market-price order.
    static constexpr uint32_t kMarketBid = 0x10, kMarketAsk = 0x20;
    // The price a click on a market-price order reports: the smallest normal double.
    static constexpr double kMarketOrderPrice = 2.2250738585072014e-308;

    DetailQuoteEngine();
    DetailQuoteEngine(const DetailQuoteEngine&) = delete;
    DetailQuoteEngine& operator=(const DetailQuoteEngine&) = delete;

    // Receives every rectangle drawn to the target.
    std::function<void(const QRect&)> show;

    void setPixelRatio(qreal ratio) { pixelRatio_ = ratio; }
    void setPalette(const QPalette& palette) { palette_ = palette; }
    void copyTo(QPainter& screen, const QRect& rect) const { bitmap_.copyTo(screen, rect); }
    const QImage& bitmap() const { return bitmap_.image(); }

    // The quote field code of every quote cell, and whether it holds an integer.
    static int32_t CellField(int index);
    static bool IsIntegerCell(int index);

    // Geometry: stores the panel size and recomputes the grid and the list paging.
    void SetSize(int cx, int cy);
    // Everything the display-mode word selects, then one copy of the panel to the target.
    void Draw(bool target);
    // Redraws quote cell `index` (a book size also redraws the totals and every bar).
    void DrawItem(int index, bool target);
    // A click (keys with MK_LBUTTON) or a move (keys 0): the footer buttons page the lists, and
    // the pointer moves the book's highlight. True when the current page changed.
    bool OnMouse(int x, int y, unsigned keys, bool target);
    void ZoomFonts(int delta);

    // Stores one quote cell's new value: true when it differs from the stored one (an integer
    // cell takes the value as a 64-bit integer, all bits set when it is not a number).
    bool StoreCell(int index, double value);

    // The skin: 26 colours and 2 fonts in the container file. A file that cannot be read, or
    // holds fewer than 26 colours or no font, changes nothing.
    bool SaveColFont(const std::u16string& path) const;
    bool LoadColFont(const std::u16string& path);
    // Takes edited or copied colours and fonts (as many as given, up to the engine's own).
    void SetSkin(const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts);
    const std::vector<platform::COLORREF>& colors() const { return colors_; }
    const std::vector<platform::LOGFONTW>& logFonts() const { return logFonts_; }
    int lineHeight() const { return lineHeight_; }

    // Lists (detailquote_lists.cpp).
    void SetTicks(const _HISDATA* ticks, int32_t count);
    void AppendTick(const _HISDATA& tick, bool target);
    // The page that shows the newest tick not later than `time`; 0 when none.
    int FindPageOfTime(int64_t time) const;
    // Colour 13 above the reference price, 14 below it, 15 when equal or without a reference.
    platform::COLORREF ListPriceColour(double value) const;
    bool inListMode() const { return (iType & (kTickList | kPriceList)) != 0; }
    bool PageUp();
    bool PageDown();
    // The page put by the host: taken unless above the page count.
    bool PutPage(int page);
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    int rowsPerPage() const { return rowsPerPage_; }
    // The index of the entry in the first row of the current page (-1 for none): the lists
    // show their entries from there downward, newest tick or highest price first.
    int firstShown() const;
    // The share of a price's volume in the day's running volume ("--" without one).
    std::u16string shareText(const PriceItem& item) const;
    const std::vector<_HISDATA>& ticks() const { return ticks_; }
    const std::vector<PriceItem>& prices() const { return prices_; }
    uint32_t lastRunning() const { return lastRunning_; }
    void ClearRunning() { lastRunning_ = 0; }
    // The price-format record of list prices, from the symbol's format.
    void SetTickFormat(uint8_t decimals, uint8_t fracDigits, uint8_t fracDenominator);

    // The market board (detailquote_board.cpp): reads the market cells from the values of
    // each slot's symbol (`read(slot, field)`; `decimals(slot)` for the index values).
    void ReadMarketCells(const std::function<double(int slot, int16_t field)>& read,
                         const std::function<uint8_t(int slot)>& decimals);
    // The three figures of statistics row `row` (0 to 4) of a market (`base` is the market's
    // first cell: 3 listed, 18 over the counter, 32 + 12 k for group k), as drawn.
    struct BoardRow {
        double lots, orders, third;
    };
    BoardRow BoardFigures(int row, int market) const;
    // The symbols of the 17 market slots: code, main exchange, sub exchange.
    struct BoardSymbol {
        const char16_t* code;
        uint16_t exch;
        uint16_t sExch;
    };
    static const std::array<BoardSymbol, kMarketSlots>& MarketBoardSymbols();

    // Texts of the panel (58, by number).
    std::u16string text(int n) const;

    // State the facade and the control read and set.
    uint16_t iType = kBook | kStatistics;
    int32_t subType = 0;
    std::array<_QUOTEDATAN_S, kCellCount> cells{};
    std::vector<_QUOTEDATAN_S> market;
    std::array<int64_t, kMarketSlots> marketRegs{};
    int64_t hInfo = 0;
    int64_t regQuote = 0;
    int64_t regTick = 0;
    uint16_t exch = 0;
    uint16_t sExch = 0;
    std::u16string symbol;
    std::u16string name;
    double reference = 0;
    uint32_t marketFlags = 0;
    bool indexFlag = false;
    int highlight = -1;

private:
    QRect panel() const { return QRect(0, 0, std::max(w_, 1), std::max(h_, 1)); }
    int x(double c) const { return int(c * cw_); }
    int y(double r) const { return int(r * rh_); }
    QRect cellRect(int column, int row) const { return QRect(QPoint(x(column), y(row)), QPoint(x(column + 1) - 1, y(row + 1) - 1)); }
    platform::COLORREF color(int i) const { return colors_[size_t(i)]; }
    void makeFonts();
    void recomputePaging();

    // Book, statistics and derived rows (detailquote_book.cpp).
    void drawBook(platform::Dc& dc);
    void drawStatistics(platform::Dc& dc);
    void drawDerived(platform::Dc& dc);
    // Draws a cell onto its fill; `rect` receives where it lies (empty when it is not shown).
    void drawCell(platform::Dc& dc, int index, QRect& rect);
    QRect cellPlace(int index, platform::COLORREF& top, platform::COLORREF& bottom) const;
    void drawPriceCell(platform::Dc& dc, int index, const QRect& r, platform::COLORREF top, platform::COLORREF bottom);
    void drawBars(platform::Dc& dc, bool target);
    QRect drawTotals(platform::Dc& dc);
    int bookRows() const { return (iType & kCompact) ? 5 : 6; }
    bool totalsShown() const { return !((iType & kStatistics) && (iType & kDerived) && !(iType & kCompact)); }
    void label(platform::Dc& dc, const QRect& r, int n, platform::COLORREF colour, platform::COLORREF shadow,
               unsigned format = platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
    std::u16string priceText(const _QUOTEDATAN_S& cell);
    // Draws text in r, in a smaller font when the text is wider than r (the board's long
    // English captions and large figures in a narrow panel).
    void drawFitted(platform::Dc& dc, const std::u16string& text, const QRect& r, unsigned format);
    int hitCell(int x, int y) const;

    // Lists (detailquote_lists.cpp).
    void drawTickList(platform::Dc& dc);
    void drawPriceList(platform::Dc& dc);
    void drawListFrame(platform::Dc& dc, int lastLine);
    QRect drawFooter(platform::Dc& dc);
    void drawTickRow(platform::Dc& dc, const _HISDATA& t, int row);
    std::u16string listVolume(double volume);
    bool passesFilter(const _HISDATA& t) const;
    int activeCount() const;

    // Market board (detailquote_board.cpp).
    void drawBoard(platform::Dc& dc);
    void drawBoardRows(platform::Dc& dc, int firstRow, int market, int firstLabel);
    void drawIndexValue(platform::Dc& dc, const QRect& r, int valueCell, int refCell);
    std::u16string boardVolume(int cell, std::u16string_view code, int32_t field);

    std::vector<platform::COLORREF> colors_;
    int loadedColors_ = 0;
    std::vector<platform::LOGFONTW> logFonts_;
    std::vector<QFont> fonts_;
    int lineHeight_ = 22;
    mutable KtLangText texts_; // looks up only; its accessors are not const
    KtNumberFormat nf_;

    int w_ = 0, h_ = 0;
    double cw_ = 0, rh_ = 0;

    std::vector<_HISDATA> ticks_;
    std::vector<PriceItem> prices_;
    int rowsPerPage_ = 0;
    int pageCount_ = 0;
    int page_ = 1;
    uint32_t lastRunning_ = 0;
    _QUOTEDATAN_S tickFormat_{};

    platform::OffscreenBitmap bitmap_;
    qreal pixelRatio_ = 1.0;
    QPalette palette_;
    platform::Dc* dc_ = nullptr; // the open drawing context, while drawing
};

} // namespace plotrix
