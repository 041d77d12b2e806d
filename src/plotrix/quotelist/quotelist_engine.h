#pragma once
// QuoteListEngine: the paged real-time quote table of a chart control. One row per symbol and
// one column per quote field (the list layout), or an option T-quote: calls on the left,
// strikes in a centre column, puts mirrored on the right.
//
// Drawing goes into the panel's own off-screen bitmap. An update draws only the cells whose
// values changed and hands each drawn rectangle to `show` (the control marks it for the next
// screen refresh, so Qt repaints once per frame); a full paint draws the whole panel. Values
// stay numbers in the cells and become texts only while a cell is drawn.
//
// Plain object owned by the chart control; everything runs on the control's UI thread.

#include "plotrix/common/cell_source.h"
#include "plotrix/common/records.h"
#include "plotrix/quotelist/quotelist_livecopy.h"

#include "basic/controls/text_cache.h"
#include "basic/langtext.h"
#include "basic/numberformat.h"
#include "platform/dc.h"
#include "platform/image_list.h"
#include "platform/logfont.h"

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plotrix {

class QuoteListEngine {
public:
    using Cells = std::vector<_QUOTEDATAN_S>;
    struct Item {
        int32_t row = -1;
        uint8_t side = 1; // 1 the left (call or list) side, 0 the right (put) side
    };
    using PaintHook = void (*)(int forced, void* user, int reserved);

    // Commands of DoCommand.
    enum Command : int32_t {
        kShowToolBar = 16, kRowHeight = 17, kTLayout = 23, kHeaderBorders = 24, kCellGrid = 25,
        kFlashBorder = 26, kEmbossHot = 27, kEmbossFlash = 28, kFixedColumns = 30,
        kAddPair = 0x10000001, kNothing = 0x10000002, kAddColumn = 0x10000003, kMakeCentre = 0x10000004,
        kAddRow = 0x10000005, kPutMonth = 0x10000006, kCallMonth = 0x10000007, kFindRow = 0x10000008,
        kDrawCurrent = 0x10000009, kSelectedSymbol = 0x1000000A, kHotCell = 0x1000000B, kClearRows = 0x1000000C,
        kSaveField = 0x1000000D, kLoadField = 0x1000000E, kClearAll = 0x1000000F, kRowSymbols = 0x10000010,
        kSaveReport = 0x10000011, kSaveColFont = 0x10000013, kLoadColFont = 0x10000014, kToolBar = 0x10000015,
        kCentreOnPrice = 0x10000016, kLiveCopy = 0x10000019,
    };
    enum ToolCommand { kLeft = 0, kRight = 1, kPrev = 2, kNext = 3, kZoomIn = 4, kZoomOut = 5 };

    QuoteListEngine();
    ~QuoteListEngine();
    QuoteListEngine(const QuoteListEngine&) = delete;
    QuoteListEngine& operator=(const QuoteListEngine&) = delete;

    // Receives every rectangle drawn "to the target": the control marks it for the screen.
    std::function<void(const QRect&)> show;
    // Told when a row is queued for the next paint; the control may hold the paint back a
    // little, so that one paint takes the updates of several quote batches, and asks
    // queuedCells() what to mark when it lets the paint come. When not set, `show` receives
    // the queued row's cells at once.
    std::function<void()> rowsQueued;
    // The bitmap the control copies to the screen.
    const QImage& bitmap() const { return bitmap_.image(); }
    void setPixelRatio(qreal ratio)
    {
        pixelRatio_ = ratio;
        drawnCells_.clear();
    }
    // Copies a rectangle of the bitmap to the screen.
    void copyTo(QPainter& screen, const QRect& rect) const { bitmap_.copyTo(screen, rect); }
    // The palette the system colours (frames, toolbar) come from: the control's own.
    void setPalette(const QPalette& palette) { palette_ = palette; }

    void setPaintHook(PaintHook hook, void* user) { hook_ = hook, hookUser_ = user; }

    // Drawing.
    void Paint(const QRect* rect, bool target);
    void DrawRow(const Item* item, bool target, bool full, bool endingFlash);
    // Ends the flashes of the rows flashed since the last end: drawn now, or, for a row queued
    // for the next paint (target only), when DrawQueuedRows draws it.
    void EndFlash(bool target);
    // A quote update of the current row, drawn at the next paint: its changed cells are drawn
    // once by DrawQueuedRows, however many updates the row got in between (a busy row gets
    // several per frame). A row off the page is settled at once, as DrawRow does.
    void QueueCurrentRow();
    // Draws the queued rows to the target (the control calls it as a paint begins).
    void DrawQueuedRows();
    bool hasQueuedRows() const { return !queued_.empty(); }
    // The cells DrawQueuedRows will draw, as they stand: the changed, flashing and hot cells of
    // the queued rows on the page.
    QRegion queuedCells() const;

    // Rows and columns.
    void AddRow(const _SYMLISTA* left, const _SYMLISTA* right, uint8_t strikeDecimals, double strike);
    Cells* FindRow(int64_t hInfo);
    void AddColumn(const _FIELDN& column, const _FIELDN* right = nullptr);
    void MakeCentreColumn(uint8_t kind, _FIELDN& column);
    void AddBackgroundPair(platform::COLORREF first, platform::COLORREF second);
    void ClearRows();
    bool ClearAll();

    // Values: refreshes every cell of the current item's row from the source.
    void UpdateCurrentRow(CellSource& source);

    // Pointer, selection, paging, zoom, toolbar.
    void MouseAt(int x, int y, unsigned keys, bool target);
    void SelectRow(int row, bool target);
    void MoveToPage(int page, bool target, bool recompute);
    void ZoomFonts(int step);
    void ToolBarCommand(int command, bool target);
    int CentreOnPrice(double price);

    // Skin editing: a font description replaced in place (its font is made again only by
    // ApplySkin), and new base colours and background pairs, after which the fonts are made again.
    void SetFontDescription(int index, const platform::LOGFONTW& font);
    void ApplySkin(std::vector<platform::COLORREF> colors, std::vector<_DCOLOR> pairs);

    // The live copy of the titles and the first shown rows to the clipboard.
    void SetLiveCopy(bool on);
    LiveCopy* liveCopy() const { return liveCopy_.get(); }

    // Files.
    bool SaveColFont(const std::u16string& path) const;
    bool LoadColFont(const std::u16string& path);
    bool SaveField(const std::u16string& path) const;
    bool LoadField(const std::u16string& path);
    bool SaveReport(const std::u16string& path) const;

    // Lookups.
    const _SYMLISTA* SelectedSymbol() const;
    _QUOTEDATAN_S* HotCell();
    std::pair<const _SYMLISTA*, const _SYMLISTA*> RowSymbols(int row) const;
    bool IsOnDataCell(int x, int y) const;
    int64_t RegistrationOf(int64_t hInfo) const;

    int16_t DoCommand(int32_t command, int64_t in, int64_t out);

    // The registrations of the shown rows (kept here for the control's events; made by the facade).
    std::map<int64_t, int64_t>& registrations() { return registrations_; }

    // State the facade and the control read and set.
    struct Switches {
        bool showToolBar = true;
        bool toolBarCmd = true;
        bool overToolBar = false;
        bool tLayout = true;
        bool headerBorders = true;
        bool cellGrid = false;
        bool flashBorder = true;
        bool embossHot = true;
        bool embossFlash = false;
        bool foChDspLine = false;
        bool foChNoFlash = false;
        bool foChFontCh = false;
        bool firstSelectionDone = true;
        bool recompute = false;
        bool busy = false;
    } sw;
    float fontFactors[3] = {1.0f, 1.0f, 2.0f}; // height, width, weight of the changed fonts

    int selectedRow() const { return selRow_; }
    uint8_t selectedSide() const { return selSide_; }
    void setSelection(int row, uint8_t side) { selRow_ = row, selSide_ = side; }
    Item currentItem() const { return current_; }
    Item hotItem() const { return {hotRow_, hotSide_}; }
    int hotColumn() const { return hotCol_; }
    int rowCount() const { return rowCount_; }
    int pageCount() const { return pageCount_; }
    int currentPage() const { return curPage_; }
    int firstRow() const { return firstRow_; }
    int rowsPerPage() const { return rowsPerPage_; }
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int h) { rowHeight_ = h; }
    int atTheMoneyRow() const { return atmRow_; }
    const QRect& panel() const { return panel_; }
    std::u16string className() const { return std::u16string(fieldText(className_)); }
    void setClassName(std::u16string_view name) { copyText(className_, name); }

    const std::vector<_FIELDN>& columns(uint8_t side) const { return side == 1 ? colsA_ : colsB_; }
    std::vector<_FIELDN>& columns(uint8_t side) { return side == 1 ? colsA_ : colsB_; }
    const _FIELDN& centreColumn() const { return centre_; }
    const std::vector<Cells>& cellRows(uint8_t side) const { return side == 1 ? cellsA_ : cellsB_; }
    std::vector<Cells>& cellRows(uint8_t side) { return side == 1 ? cellsA_ : cellsB_; }
    const std::vector<_SYMLISTA>& symbols(uint8_t side) const { return side == 1 ? symA_ : symB_; }
    const Cells& centreCells() const { return centreCells_; }
    const std::vector<platform::COLORREF>& textColors() const { return colors_; }
    const std::vector<_DCOLOR>& pairs() const { return pairs_; }
    const std::vector<platform::LOGFONTW>& logFonts() const { return logFonts_; }
    const std::vector<uint16_t>& fixedColumns() const { return fixed_; }
    int flashQueueSize() const { return int(flashQueue_.size()); }
    int toolBarHeight() const { return toolBarHeight_; }
    // The text of a cell as it is drawn.
    std::u16string CellText(const _QUOTEDATAN_S& cell, const _FIELDN& column, const _SYMLISTA* symbol);
    KtLangText& texts() { return texts_; }
    // The page counter of the toolbar: "1/3 #120" beside icon buttons, "Page1/3 commodity120"
    // beside text buttons, the class name in brackets after it.
    std::u16string PageCounterText();

private:
    struct Geometry;
    // What the live copy is handed: the page at a repaint, a copied row at its update.
    LiveCopy::Page copyPage() const;
    LiveCopy::Row copyRow(int row) const;
    bool copiedRow(int row) const;
    // Drawing pieces (quotelist_paint.cpp).
    platform::Dc* beginDraw();
    void measure(platform::Dc& dc);
    int drawHeaders(platform::Dc& dc, int side, int x);
    void drawRowInto(platform::Dc& dc, const Item& item, bool target, bool full, bool endingFlash);
    // Hands `mark` the cells of a queued row that drawRowInto will draw.
    void markCellsToDraw(const Item& item, const std::function<void(const QRect&)>& mark) const;
    // How a data cell is drawn, decided before anything is drawn: drawCell draws from it (and the
    // text) alone, so with the cell's rectangle it names the cell's pixels. No padding: its bytes
    // are part of what a drawn cell remembers.
    struct CellLook {
        enum Part : uint16_t { kFrame = 1, kBar = 2, kHot = 4, kLimit = 8, kEmboss = 16, kRight = 32 };
        platform::COLORREF fillTop, fillBottom;
        platform::COLORREF frameTopLeft, frameBottomRight;
        platform::COLORREF barLeft, barRight;
        platform::COLORREF hotTop, hotBottom;
        platform::COLORREF limitFill, limitTopLeft, limitBottomRight;
        platform::COLORREF ink, embossInk;
        uint16_t font; // index * 2, plus 1 in the changed set
        uint16_t parts;
    };
    struct CellState {
        bool selected, hot, flashing, changeBar, atm, odd;
    };
    CellLook cellLook(const _FIELDN& col, const _QUOTEDATAN_S& cell, double prevClose, double limitUp, double limitDown,
                      CellState state, int fontIndex, bool changedSet) const;
    void drawCell(platform::Dc& dc, const QRect& r, const CellLook& look, const QString& text);
    void drawStrikeCell(platform::Dc& dc, int row, int x, int top, bool target);
    void drawToolBar(platform::Dc& dc, bool target);
    void drawToolButton(platform::Dc& dc, int index, bool pressed, bool target);
    int toolBarTop() const;
    bool iconToolBar() const;
    void layoutPaging();
    // The pages the rows fill at the rows per page of the last layout. Kept as the rows come and
    // go, so that a page command given before the next paint pages through the rows as they are.
    void countPages();
    void drawTwoRows(int a, int b, bool target);
    int sideLeft(uint8_t side) const;
    int shownWidth(uint8_t side) const;
    int headerRows() const { return sw.tLayout ? 2 : 1; }
    void drawNoOptions(platform::Dc& dc);

    // Fonts and colours.
    const QFont& font(int index, bool changed = false) const;
    platform::COLORREF sys(platform::SysColor which) const { return platform::sysColor(which, palette_); }
    const QFontMetrics& metrics(int index, bool changed = false) const;
    platform::COLORREF color(int index) const;
    const _DCOLOR& pair(int index) const;
    void makeFonts();
    int titleWidth(uint8_t side, size_t column);
    void setDefaultSkin();
    void zeroWidths();
    void makeToolImages();

    Cells newCells(uint8_t side) const;
    // Empties the symbols, cells and row maps and resets the paging state.
    void emptyRows();

    KtNumberFormat nf_;
    KtLangText texts_;
    platform::OffscreenBitmap bitmap_;
    qreal pixelRatio_ = 1.0;
    QPalette palette_;
    platform::Dc* dc_ = nullptr; // the open drawing context, while drawing
    PaintHook hook_ = nullptr;
    void* hookUser_ = nullptr;

    std::vector<_SYMLISTA> symA_, symB_;
    std::map<int64_t, int> rowMapA_, rowMapB_;
    std::map<int64_t, int64_t> registrations_;
    std::vector<_FIELDN> colsA_, colsB_;
    _FIELDN centre_{};
    std::vector<Cells> cellsA_, cellsB_;
    Cells centreCells_;
    Item current_;
    std::vector<Item> flashQueue_;
    std::vector<Item> queued_;   // rows updated since the last paint, each once
    std::vector<Item> flashEnding_; // queued rows whose flash ends when they are drawn
    // Whether the row (by row and side) is among the items.
    static bool holds(const std::vector<Item>& items, const Item& item);
    std::vector<QRect> buttons_;
    int hotButton_ = -1;

    std::vector<platform::LOGFONTW> logFonts_;
    std::vector<QFont> fonts_, changedFonts_;
    std::vector<QFontMetrics> metrics_, changedMetrics_;
    // Per font: the width of the spacing text; per column: the width of its title (measured with
    // the row height, so a cell is measured against them without measuring them again).
    std::vector<int> spacing_, changedSpacing_;
    std::vector<int> titleWidthA_, titleWidthB_;
    // Cell texts shaped once: a quote update draws and measures the same few prices and sizes
    // again and again, and shaping them was most of an update's cost.
    basic::TextCache cellTexts_;
    // What each data cell of the page was last drawn as (its place, look and text), so that a
    // flashing cell whose quote did not change since is not drawn nor copied to the screen again
    // at each update of its row (under a busy stream, one drawn cell in seven was such).
    struct DrawnCell {
        std::u16string drawn; // empty when unknown
        bool targeted = false; // drawn to the target
        bool settled = false;  // drawn in its flash after the change: the next update redraws it alike
    };
    std::vector<DrawnCell> drawnCells_;
    std::u16string cellKey_; // a cell's place, look and text, built without a new allocation
    // Where a shown cell's DrawnCell is kept; SIZE_MAX for a cell off the page.
    size_t drawnIndex(int row, uint8_t side, size_t column) const;
    // Whether drawing the cell again would draw it as it stands on the screen.
    bool stillShown(const Item& item, size_t column, const _QUOTEDATAN_S& cell, bool hot) const;
    QFont mainFont_;
    std::vector<platform::COLORREF> colors_;
    std::vector<_DCOLOR> pairs_;
    platform::ImageList toolImages_;
    std::vector<uint16_t> fixed_{0, 1};

    QRect panel_;
    int rowHeight_ = 0;
    int toolBarHeight_ = 0;
    int centreWidth_ = 0;
    int firstRow_ = 0;
    int rowCount_ = 0;
    int pageCount_ = 0;
    int curPage_ = 0;
    int rowsPerPage_ = 0;
    int selRow_ = 0;
    uint8_t selSide_ = 1;
    int hotRow_ = -1;
    uint8_t hotSide_ = 1;
    int hotCol_ = -1;
    int atmRow_ = -1;
    double atmPrice_ = 0;
    bool repaintAll_ = false;
    char16_t className_[50] = {};
    std::unique_ptr<LiveCopy> liveCopy_;
};

} // namespace plotrix
