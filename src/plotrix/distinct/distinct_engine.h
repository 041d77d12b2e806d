#pragma once
// DistinctQuoteEngine: the one-commodity quote board, a fixed grid of 6 columns by 12 rows: the
// five-level book on the left, the day's statistics on the right, and below them either the
// bid and ask sides compared (futures, main exchange 2) or odd-lot trading (securities).
//
// Every value lives in one of 66 cells; an update stores the values that changed and redraws
// only their cells, handing each drawn rectangle to `show` (the control marks it for the next
// screen refresh). The whole board is drawn only on paint, on a layout change and on a font
// zoom. Plain object owned by the chart control; everything runs on the control's UI thread.

#include "plotrix/common/cell_source.h"
#include "plotrix/common/records.h"

#include "basic/langtext.h"
#include "basic/numberformat.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/logfont.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plotrix {

class DistinctQuoteEngine {
public:
    static constexpr int kItemCount = 66;
    static constexpr int kColorCount = 26;
    static constexpr int kFontCount = 1; // font 1 is carried but never drawn with
    static constexpr uint16_t kFuturesExchange = 2;
    // An integer cell's value when the data centre has none: all 64 bits set.
    static constexpr int64_t kNoInteger = -1;

    // How one cell is drawn: its fill (a gradient pair, or solid), its text and text colour.
    struct Look {
        QRect rect;
        platform::COLORREF fillTop = 0, fillBottom = 0;
        bool highlighted = false;
        platform::COLORREF text = 0;
        QString label;
    };

    DistinctQuoteEngine();
    DistinctQuoteEngine(const DistinctQuoteEngine&) = delete;
    DistinctQuoteEngine& operator=(const DistinctQuoteEngine&) = delete;

    // Receives every rectangle drawn to the target.
    std::function<void(const QRect&)> show;

    void setPixelRatio(qreal ratio) { pixelRatio_ = ratio; }
    void setPalette(const QPalette& palette) { palette_ = palette; }
    void SetSize(int cx, int cy);
    void copyTo(QPainter& screen, const QRect& rect) const { bitmap_.copyTo(screen, rect); }
    const QImage& bitmap() const { return bitmap_.image(); }

    void Draw(bool target);
    // Redraws one cell (items of the other layout draw nothing).
    void DrawItem(int index, bool target);
    // The cell of an item as drawn now (derived values as they stand).
    Look LookOf(int index) const;
    // The book price row under (x, y) lit, the one lit before drawn plain again.
    void HitTest(int x, int y, bool target);
    int hot() const { return hot_; }
    void ZoomFonts(int delta, bool target);

    // One quote update of the registration: the layout follows the main exchange, references
    // are stored, and every value cell that changed is stored and drawn. `decimals` is the
    // registration's decimal places.
    void Update(CellSource& source, uint16_t exchange, uint8_t decimals, bool target);

    bool futures() const { return exchange_ == kFuturesExchange; }
    const _QUOTEDATAN_S& item(int index) const { return items_[size_t(index)]; }
    _QUOTEDATAN_S& item(int index) { return items_[size_t(index)]; }
    _QUOTEDATAN_S& reference(int index) { return refs_[size_t(index)]; }
    // The rectangle of an item's cell.
    QRect ItemRect(int index) const;

    // A caption as the board last drew it: its text, the room it has in its cell and the width
    // it takes there.
    struct DrawnLabel {
        QString text;
        QRect room;
        int width = 0;
    };
    const std::vector<DrawnLabel>& drawnLabels() const { return drawnLabels_; }

    int64_t registration = 0;
    uint16_t iType = 0;

    // The colours and fonts as a skin container file; fewer than 26 colours or no font are
    // refused and change nothing.
    bool SaveColFont(const std::u16string& path) const;
    bool LoadColFont(const std::u16string& path);
    const std::vector<platform::COLORREF>& colors() const { return colors_; }
    const std::vector<platform::LOGFONTW>& fonts() const { return logFonts_; }
    void setSkin(const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts);

private:
    int x(int c) const { return int(c * cellWidth_); }
    int y(int r) const { return int(r * cellHeight_); }
    QRect cell(int c0, int r0, int c1, int r1) const { return QRect(QPoint(x(c0), y(r0)), QPoint(x(c1) - 1, y(r1) - 1)); }
    // Text colour and, at a limit, the solid fill of a price.
    void limitRule(double v, Look& look) const;
    QString priceText(int index) const;
    void drawLook(platform::Dc& dc, const Look& look);
    void drawLabels(platform::Dc& dc);
    void drawGrid(platform::Dc& dc);
    // Brings the derived values of the lower block up to date before `index` is drawn.
    void derive(int index, bool target);
    void storeDerived(int index, double value, bool target);
    void storeDerived(int index, int64_t value, bool target);
    void makeFonts();

    std::vector<DrawnLabel> drawnLabels_;
    std::array<_QUOTEDATAN_S, kItemCount> items_{};
    std::array<_QUOTEDATAN_S, 3> refs_{};
    std::vector<platform::COLORREF> colors_;
    std::vector<platform::LOGFONTW> logFonts_;
    QFont font_;
    KtLangText texts_;
    KtNumberFormat nf_;
    uint16_t exchange_ = kFuturesExchange;
    int hot_ = -1;
    int drawnHot_ = -1;
    QSize size_;
    double cellWidth_ = 0, cellHeight_ = 0;
    platform::OffscreenBitmap bitmap_;
    qreal pixelRatio_ = 1.0;
    QPalette palette_;
    platform::Dc* dc_ = nullptr; // the open drawing context, while drawing
};

} // namespace plotrix
