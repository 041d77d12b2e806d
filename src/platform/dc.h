#pragma once
// A device context: the drawing state (text colour, background mode, pen, brush, font, clip)
// and drawing operations the owner-drawn controls use, over QPainter.
//
// Qt double-buffers every widget, so owner-drawn controls draw straight onto the widget (a Dc
// made on it inside paintEvent) and a repaint never shows half-drawn cells. An OffscreenBitmap
// is worth its copy only as a cache of content that is not redrawn on every paint: see
// LayeredBitmap for chart panes. Rectangles are QRect in logical pixels; a bitmap carries the
// screen's pixel ratio, so drawing stays sharp on high-DPI screens.

#include "platform/gdi.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <vector>

namespace platform {

// Text layout flags of Dc::drawText; combine with |.
namespace dt {
constexpr unsigned Left = 0x0;
constexpr unsigned Center = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned VCenter = 0x4;       // with SingleLine
constexpr unsigned Bottom = 0x8;        // with SingleLine
constexpr unsigned WordBreak = 0x10;
constexpr unsigned SingleLine = 0x20;
constexpr unsigned NoClip = 0x100;      // glyphs reaching past the rectangle are drawn whole
constexpr unsigned CalcRect = 0x400;    // measure only: the rectangle becomes the text's bounds
constexpr unsigned EndEllipsis = 0x8000;
} // namespace dt

enum class BkMode { Transparent = 1, Opaque = 2 };

// An off-screen bitmap kept between paints. It grows to the largest size asked for.
class OffscreenBitmap {
public:
    // Makes the bitmap at least `size` logical pixels large at the given pixel ratio and
    // returns it. Growing (or a new ratio) makes a new bitmap; otherwise the contents stay.
    QImage& prepare(QSize size, qreal pixelRatio = 1.0);
    const QImage& image() const { return image_; }
    // Copies `rect` of the bitmap to the same place on `screen`.
    void copyTo(QPainter& screen, const QRect& rect) const;

private:
    QImage image_;
};

class Dc {
public:
    // Draws on `device` (an off-screen bitmap or any paint device) until destroyed.
    explicit Dc(QPaintDevice* device);
    // Draws through a painter that is already active; the painter stays the caller's.
    explicit Dc(QPainter& painter);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    QPainter& painter() { return *painter_; }
    const QPainter& painter() const { return *painter_; }

    COLORREF setTextColor(COLORREF c);   // returns the previous colour
    COLORREF textColor() const { return textColor_; }
    COLORREF setBkColor(COLORREF c);
    BkMode setBkMode(BkMode mode);       // returns the previous mode
    BkMode bkMode() const { return bkMode_; }
    void setFont(const QFont& font);
    QFont font() const { return painter_->font(); }
    void setPen(COLORREF c, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void setNullPen();
    void setBrush(COLORREF c);
    void setNullBrush();

    void fillSolidRect(const QRect& r, COLORREF c);
    // A two-colour linear gradient over r: `from` at the top (vertical) or left edge,
    // `to` at the bottom or right edge.
    void fillGradient(const QRect& r, COLORREF from, COLORREF to, bool vertical);
    // One-pixel frame just inside r.
    void frameRect(const QRect& r, COLORREF c);
    // One-pixel frame: top and left in `topLeft`, bottom and right in `bottomRight`.
    void draw3dRect(const QRect& r, COLORREF topLeft, COLORREF bottomRight);
    void rectangle(const QRect& r);                  // current pen and brush
    void polygon(const QPolygon& points);            // current pen and brush
    void line(QPoint from, QPoint to);               // current pen, `to` included
    void drawImage(QPoint at, const QImage& image);

    // Draws text laid out in r by the dt flags, in the text colour (over the background colour
    // when the mode is Opaque). With dt::CalcRect nothing is drawn and r becomes the text's
    // bounds (left and top kept). Returns the height of the text.
    int drawText(const QString& text, QRect& r, unsigned format);
    int drawText(const QString& text, const QRect& r, unsigned format);
    QSize textExtent(const QString& text) const;

    // Clipping: replace, narrow to r, exclude r, or clip nothing.
    void setClipRect(const QRect& r);
    void intersectClipRect(const QRect& r);
    void excludeClipRect(const QRect& r);
    void clearClip();
    // Saves the whole state; restoreDc() goes back to the last saved one.
    void saveDc();
    void restoreDc();

private:
    struct State {
        COLORREF textColor;
        COLORREF bkColor;
        BkMode bkMode;
    };
    QPainter own_;
    QPainter* painter_;
    bool borrowed_;
    COLORREF textColor_ = 0;
    COLORREF bkColor_ = rgb(255, 255, 255);
    BkMode bkMode_ = BkMode::Opaque;
    std::vector<State> saved_;
};

} // namespace platform
