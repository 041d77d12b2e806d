#pragma once
// ForExcQuoteEngine: the forex panel of a chart control, a one-symbol dealing tile. A title bar
// with the symbol and the time of the last quote, two value boxes under "Stop" and
// "Limit(Profit)", a row with the "Tr.Stop", "100K" and "1M" toggles, two more value boxes,
// and at the bottom a "Sell" button with the first ask, a "Buy" button with the first bid
// and the spread between them in pips. The last digits of a price are drawn large, and a
// button shows the direction of its last move until the control's one-second timer clears it.
//
// Everything is laid out from the client rectangle. Drawing goes into the panel's own bitmap;
// a price change redraws only its button and the spread box and hands their bounds to `show`.

#include "platform/dc.h"
#include "platform/logfont.h"

#include <QFont>
#include <QPainterPath>
#include <QRect>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace plotrix {

class ForExcQuoteEngine {
public:
    static constexpr int kColorCount = 42;
    enum Side { kSell = 0, kBuy = 1 };
    enum Tick : uint8_t { kAtRest = 0, kRose = 1, kFell = 2 };
    enum Toggle { kTrailingStop = 0, kLot100K = 1, kLot1M = 2 };
    // Hit test answers.
    enum Hit { kNothing = 0, kTrailingStopHit = 1, kLot100KHit = 2, kLot1MHit = 3, kSellHit = 4, kBuyHit = 5 };

    ForExcQuoteEngine();

    std::function<void(const QRect&)> show;
    void setPixelRatio(qreal ratio) { pixelRatio_ = ratio; }
    void setClient(const QRect& client) { client_ = client; }
    void copyTo(QPainter& screen, const QRect& rect) const { bitmap_.copyTo(screen, rect); }
    const QImage& bitmap() const { return bitmap_.image(); }

    // Draws into the bitmap: kind 0 every part, 1 the Sell button, 2 the Buy button, 3 the
    // title, 4 the spread box, 7 the toggle row.
    void DrawParts(int kind, bool target);

    // A new price of a side: its tick state from the old one, the spread; redraws the side's
    // button and the spread box when `target`.
    void SetPrice(double value, Side side, bool target);
    // Puts every moved button back at rest.
    void ClearTicks(bool target);
    // Which part is under a point; a press of exactly the left button (keys 1) with a target
    // switches the toggle under it.
    int HitTest(int x, int y, unsigned keys, bool target);

    // The symbol shown and its decimals: prices then keep their last three digits apart.
    void SetSymbol(const std::u16string& code, int decimals);
    void SetTime(const std::u16string& text);
    // The title's time text of an hhmmss time.
    static std::u16string TimeText(int64_t hhmmss);

    double price(Side side) const { return price_[side]; }
    double spread() const { return spread_; }
    Tick tick(Side side) const { return tick_[side]; }
    bool toggle(Toggle t) const { return toggles_[t]; }
    const std::u16string& symbol() const { return symbol_; }
    const std::u16string& time() const { return time_; }
    const std::array<platform::COLORREF, kColorCount>& colors() const { return colors_; }

    // A big price split into the head, the big part (two digits) and the tail (one digit);
    // a text too short to split is all head.
    struct BigPrice {
        std::u16string head, big, tail;
    };
    BigPrice SplitPrice(double value) const;
    std::u16string SpreadText() const;
    // The rectangle of the toggle, as last laid out.
    QRect toggleRect(Toggle t) const { return toggleRects_[t]; }
    QPainterPath buttonShape(Side side) const { return buttonShape(side, true); }

private:
    struct Geometry;
    Geometry geometry() const;
    QPainterPath buttonShape(Side side, bool raised) const;
    void drawPart(platform::Dc& dc, int part);
    void drawBackground(platform::Dc& dc);
    void drawTitle(platform::Dc& dc);
    void drawButton(platform::Dc& dc, Side side);
    void drawSpread(platform::Dc& dc);
    void drawValueBox(platform::Dc& dc, const QRect& r);
    void drawToggles(platform::Dc& dc);
    void drawBigPrice(platform::Dc& dc, double value, QRect r, platform::COLORREF colour);
    void drawArrow(platform::Dc& dc, const QRect& upper, bool up);
    QRect partBounds(int part) const;
    void layoutToggles();

    std::array<platform::COLORREF, kColorCount> colors_{};
    std::vector<platform::LOGFONTW> logFonts_;
    std::vector<QFont> fonts_;
    std::u16string symbol_ = u"NoName";
    std::u16string time_ = u"00:00:00";
    double price_[2] = {std::nan(""), std::nan("")};
    double spread_ = std::nan("");
    Tick tick_[2] = {kAtRest, kAtRest};
    int decimals_ = 0;
    int bigEnd_ = 255; // 255: prices are drawn whole
    double scale_ = 0;
    bool toggles_[3] = {false, false, false};
    bool raised_ = true;
    int offset_ = 1;
    std::array<QRect, 3> toggleRects_;
    QRect client_;
    platform::OffscreenBitmap bitmap_;
    qreal pixelRatio_ = 1.0;
    platform::Dc* dc_ = nullptr;
};

} // namespace plotrix
