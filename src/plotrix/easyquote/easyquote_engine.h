#pragma once
// EasyQuoteEngine: the easy quote board of a chart control, a column of quote tiles of which
// one page is shown. Tiles keep the order the host listed the symbols in; an index sorted by
// registration finds the tile of a quote update by binary search, so an update costs
// O(log n) and redraws only its tile.
//
// Drawing goes into the board's own bitmap; every rectangle drawn "to the target" is handed
// to `show` (the control marks it for the next screen refresh). Plain object owned by the
// chart control; everything runs on the control's UI thread.

#include "plotrix/easyquote/easyquote_tile.h"

#include "basic/langtext.h"
#include "basic/numberformat.h"
#include "platform/dc.h"

#include <QFont>
#include <QPalette>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plotrix {

class EasyQuoteEngine {
public:
    EasyQuoteEngine();
    EasyQuoteEngine(const EasyQuoteEngine&) = delete;
    EasyQuoteEngine& operator=(const EasyQuoteEngine&) = delete;

    // Receives every rectangle drawn to the target.
    std::function<void(const QRect&)> show;
    // A click on a tile's bid or ask button: the symbol, the price and the field (6 or 7).
    std::function<void(int64_t hInfo, double price, uint16_t field)> itemCheck;

    void setPixelRatio(qreal ratio) { pixelRatio_ = ratio; }
    void setPalette(const QPalette& palette) { palette_ = palette; }
    // The control's client rectangle, told before every paint.
    void setClient(const QRect& client) { client_ = client; }
    void copyTo(QPainter& screen, const QRect& rect) const { bitmap_.copyTo(screen, rect); }
    const QImage& bitmap() const { return bitmap_.image(); }

    // Tiles. AddTile refuses a symbol that already has one.
    bool AddTile(int64_t hInfo, int64_t registration);
    // Removes the tiles from the front, handing each one's registration to `close`.
    void RemoveAll(const std::function<void(int64_t)>& close);
    void RebuildIndex();
    // The index of the registration's tile, or -1.
    int FindTile(int64_t registration) const;
    int count() const { return int(tiles_.size()); }
    EasyQuote& tile(int i) { return *tiles_[size_t(i)]; }

    // Layout and drawing.
    void LayOut(bool target);
    void SetFirst(int first, bool target);
    void RedrawTile(int index, bool target);
    void Click(int x, int y);
    int pageSize() const { return pageSize_; }
    void setPageSize(int size) { pageSize_ = size; }
    int first() const { return first_; }
    // The first tile's size times the page, 0 by 0 without tiles.
    QSize pageExtent() const;
    // Sets the button style of every tile.
    void setFlatButtons(bool flat);

    // The first tile's skin; the board font follows a loaded one.
    bool SaveColFont(const std::u16string& path) const;
    bool LoadColFont(const std::u16string& path);
    const QFont& boardFont() const { return boardFont_; }

private:
    struct IndexEntry {
        int64_t registration;
        int tile;
    };
    // The area the bitmap must cover: the client and the page.
    QRect drawArea() const;
    void drawTile(platform::Dc& dc, EasyQuote& t, bool target);

    std::vector<std::unique_ptr<EasyQuote>> tiles_;
    std::vector<IndexEntry> index_;
    int pageSize_ = 1;
    int first_ = 0;
    QFont boardFont_;
    KtNumberFormat nf_;
    KtLangText texts_;
    std::array<std::u16string, 4> labels_;
    platform::OffscreenBitmap bitmap_;
    qreal pixelRatio_ = 1.0;
    QPalette palette_;
    QRect client_;
    platform::Dc* dc_ = nullptr; // the open drawing context, while drawing
};

} // namespace plotrix
