#pragma once
// DrawKLine: the K-line (candlestick) pane, and the base of every other chart pane. It adds to
// the shared resources the shared view and value range, and implements the operations the
// chart control programs against: the value range over the visible bars and its margins, the
// drawing of the bars in six line types with the high and low marks and the last-close line,
// the caption of the bar under the cursor, the cursor and the drag, the volume text, the
// pane commands and the colour-and-font files.
//
// Prices in the bars and the range are in the symbol's price notation (fractions for
// fraction-quoted symbols); every computation converts them to decimal first. Prices become
// pixels only through yOf(), which keeps a NaN or an infinity from reaching an integer.

#include "plotrix/panes/chartview.h"
#include "plotrix/panes/drawmap.h"
#include "plotrix/panes/paint_batch.h"

#include "basic/controls/text_cache.h"
#include "basic/langtext.h"

#include <QSize>

#include <optional>
#include <string>

namespace plotrix {

// Pane command codes.
namespace panecmd {
constexpr uint32_t GetDcHandle = 1, GetBarCount = 2, GetRange = 3, GetView = 4, GetBarData = 5, GetMemDc = 6,
                   GetColors = 7, GetLineType = 8, GetFonts = 9, GetSubLineType = 10, GetSymbolName = 11,
                   ShareBrushes = 12, GetPens = 13, GetBrushes = 14, SetDcHandle = 16, SetBarCount = 17,
                   ShareRange = 18, ShareView = 19, ShareBarData = 20, ShareMemDc = 21, ShareColors = 22,
                   SetLineType = 23, ShareFonts = 24, SetSubLineType = 25, SetSymbolName = 26, SharePens = 27;
constexpr uint32_t DoDrawPane = 0x10000001, DoCalcRange = 0x10000002, DoAdjustRange = 0x10000003,
                   DoDrawCaption = 0x10000004, DoCreateMemDc = 0x10000005, DoFreeResources = 0x10000007,
                   DoFreeView = 0x10000008, DoCreateView = 0x10000009, DoLoadDataFile = 0x10000011;
} // namespace panecmd

class DrawKLine : public DrawMap {
public:
    // K-line line types.
    enum : uint8_t { HollowCandles = 0, FilledCandles = 1, Bars = 2, CloseLine = 3, CloseDots = 4, TowerLine = 5 };
    // Line types of the price frame (and of AdjustRange).
    enum : uint8_t { FrameWithDateLine = 18, FrameAlone = 19 };

    DrawKLine();
    ~DrawKLine() override;

    virtual void CalcRange(bool reset);
    virtual void DrawPane(bool background);
    virtual bool LoadColFont(const std::u16string& path);
    virtual bool SaveColFont(const std::u16string& path);
    virtual void DrawBar(_KLINEDATA* bar);
    // The caption strip of the bar under the cursor; null draws into the memory DC.
    virtual platform::Dc* DrawCaption(platform::Dc* dc);
    // Caption item 0..5 of a bar: its label and the open, high, low or close in the price
    // format, or the volume or amount as a grouped whole number ("--" when missing).
    std::u16string captionItem(int item, const _KLINEDATA& bar);
    virtual int16_t DoCommand(uint32_t command, int64_t in, int64_t out);
    virtual void DrawCursorMark() {}
    // The volume text with its unit into `text` (64 characters), and its extent.
    virtual QSize FormatVolume(QSize* size, double value, char16_t* text);

    // A new zeroed range and view, the two default fonts, font 0 selected into the memory DC.
    void CreateView();
    void FreeView();
    // Widens the range by `head` pixels above and `foot` below (-1: a text line plus 8).
    void AdjustRange(int16_t head, int16_t foot);
    // Mode 0 moves the cursor to (x, y); mode 1 drags the view from where the cursor was.
    void SetCursor(int32_t x, int32_t y, int mode);
    // Draws text in (x, y, x + width, one line), shrinking the font a pixel at a time until it
    // fits; "..." and -1 when it would have to go below 7 pixels.
    int FitText(platform::Dc& dc, int x, int y, const std::u16string& text, int width, unsigned format);

    DrawItemInfo m_DrawItem;
    uint64_t m_DrawItemData = 0;
    DrawItemProc m_DrawItemProc = nullptr;
    KtLangText m_LangText;
    _CHARTVIEW* m_View = nullptr;
    ValueRange* m_Range = nullptr;
    uint8_t m_LineType = 0;
    uint16_t m_SubLineType = 0;
    std::optional<QFont> m_CaptionFont;
    std::optional<QFont> m_SavedFont;
    char16_t m_SymbolName[260] = {};
    char16_t m_SymbolCode[260] = {};
    int32_t m_DragStart = 0;
    RectL* m_CellRect = nullptr;
    int32_t m_CellWord = 0;
    int32_t m_SelStartX = 0;
    int32_t m_SelStartY = 0;
    uint8_t m_CursorShown = 0;
    uint8_t m_ShareRange = 0;
    uint32_t m_DrawStart = 0;
    uint32_t m_DrawLength = 0;
    double m_OwnMax = 0;
    double m_OwnMin = 0;
    uint8_t m_IsShowDown = 0;
    uint8_t m_VolumeX1000 = 0;
    int32_t m_LastValid = 0;

protected:
    // Whether the view, range, bars and memory DC needed for drawing are all there.
    bool canDraw() const;
    bool windowInData() const;
    // Prices in decimal and the price text of a value in price notation.
    double toDecimal(double v) const;
    double toNotation(double v) const;
    std::u16string priceText(double v) const;
    // Pixel row of a decimal value between `min` and `max` in the plot (truncated); values
    // that are not numbers or lie far outside give a row just outside the plot.
    int yOf(double v, double min, double max) const;
    double slotWidth() const;
    // The range in decimal.
    double rangeMax() const;
    double rangeMin() const;
    platform::Dc& memDc() const { return m_MemDC->dc(); }
    // Fills (0, 0, PaneRect.right, PaneRect.bottom) with the background gradient.
    void fillBackground();
    // Calls the per-bar hook with the record filled; false when it skips the bar.
    bool callHook(_KLINEDATA* bar, double x);
    // A font like `lf`'s face with the given character width and height.
    static QFont narrowFont(const QFont& base, int charWidth, int height);
    // Text measured and drawn through the texts this pane keeps shaped: labels, marks and
    // tags repeat from paint to paint, and shaping them again was most of their cost.
    QSize textExtent(const platform::Dc& dc, const QString& text) { return m_Texts.extent(dc, text); }
    void drawText(platform::Dc& dc, const QString& text, const QRect& r, unsigned format);
    // The same over `filled`, which holds nothing but `background`: the text is copied from a
    // picture of it kept from earlier paints where that gives the very same pixels.
    void drawTextOnFill(platform::Dc& dc, const QString& text, const QRect& r, unsigned format,
                        platform::COLORREF background, const QRect& filled);
    // A price bar at x: the high-low line, with wide slots the open and close ticks.
    void drawOhlcBar(const _KLINEDATA& bar, int x, int half, bool wide, double min, double max);
    // A solid piece of a bar: gathered while DrawPane batches, else filled at once.
    void fillPiece(const QRect& r, platform::COLORREF c);

    // While DrawPane walks the bars, their pieces are gathered here and drawn per pen and
    // colour after the last bar (not while a per-bar hook draws between the bars).
    PaintBatch m_Batch;

private:
    void drawCandle(const _KLINEDATA& bar, int x, int half, bool wide, double min, double max);
    void drawCloseLine(const _KLINEDATA& bar, int index, int j, int x, double min, double max, bool dots);
    void drawTower(const _KLINEDATA& bar, int index, int x, int half, bool wide, double min, double max);
    void drawMark(bool high, int index, double value, double min, double max);
    void drawLastClose(double min, double max);

    basic::TextCache m_Texts;
};

} // namespace plotrix
