/*
 * Draws with GDI-like calls on a QPainter, either one that the Dc opens on a device or one
 * borrowed from the caller. Pen, brush, font and clip live in the painter, while text colour,
 * background colour and background mode live in the Dc and are applied when text is drawn. The
 * offscreen bitmap is prepared, painted and then copied to the screen in blocks.
 */
#include "platform/dc.h"

#include "platform/gradient_fill.h"
#include "platform/plain_image.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace platform {

// Returns an image of at least this logical size, keeping the old one while it is large enough.
// Reused pixels are not cleared, so the caller must paint over whatever it will copy. A size of
// 100 x 50 at ratio 1.5 needs 150 x 75 pixels.
QImage& OffscreenBitmap::prepare(QSize size, qreal pixelRatio)
{
    const QSize need = (QSizeF(size.expandedTo(QSize(1, 1))) * pixelRatio).toSize();
    if (image_.isNull() || image_.devicePixelRatio() != pixelRatio || image_.width() < need.width()
        || image_.height() < need.height()) {
        QSize grown = need;
        // Growing keeps the larger of each dimension, so alternating sizes do not reallocate every
        // time: 150 x 75 followed by a need of 120 x 90 gives 150 x 90.
        if (!image_.isNull() && image_.devicePixelRatio() == pixelRatio)
            grown = grown.expandedTo(image_.size());
        image_ = QImage(grown, QImage::Format_RGB32);
        image_.setDevicePixelRatio(pixelRatio);
        image_.fill(Qt::white);
    }
    return image_;
}

void OffscreenBitmap::copyTo(QPainter& screen, const QRect& rect) const
{
    if (image_.isNull() || rect.isEmpty())
        return;
    const qreal ratio = image_.devicePixelRatio();
    // The source is in image pixels and the target in logical units: at ratio 2, a 30 x 40
    // rectangle at (10, 20) is read from (20, 40) as 60 x 80.
    const QRectF source(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
    // Clipped to the rectangle itself: under a widget's paint region of several rectangles the
    // painter would otherwise blend span by span through the whole region, about twenty times
    // slower than this plain block copy.
    screen.save();
    screen.setClipRect(rect, Qt::IntersectClip);
    screen.drawImage(QRectF(rect), image_, source);
    screen.restore();
}

Dc::Dc(QPaintDevice* device) : painter_(&own_), borrowed_(false)
{
    own_.begin(device);
    own_.setFont(QGuiApplication::font());
    own_.setPen(Qt::black);
    own_.setBrush(Qt::NoBrush);
}

Dc::Dc(QPainter& painter) : painter_(&painter), borrowed_(true)
{
    // Paired with the restore in the destructor, so the caller's painter gets back its pen, font
    // and clip.
    painter_->save();
}

Dc::~Dc()
{
    if (borrowed_)
        painter_->restore();
    else
        own_.end();
}

COLORREF Dc::setTextColor(COLORREF c)
{
    const COLORREF old = textColor_;
    textColor_ = c;
    return old;
}

COLORREF Dc::setBkColor(COLORREF c)
{
    const COLORREF old = bkColor_;
    bkColor_ = c;
    return old;
}

BkMode Dc::setBkMode(BkMode mode)
{
    const BkMode old = bkMode_;
    bkMode_ = mode;
    return old;
}

void Dc::setFont(const QFont& font) { painter_->setFont(font); }

void Dc::setPen(COLORREF c, int width, Qt::PenStyle style)
{
    QPen pen(toQColor(c), width, style);
    // A cosmetic pen keeps its width in pixels when the painter is scaled.
    pen.setCosmetic(true);
    painter_->setPen(pen);
}

void Dc::setNullPen() { painter_->setPen(Qt::NoPen); }
void Dc::setBrush(COLORREF c) { painter_->setBrush(toQColor(c)); }
void Dc::setNullBrush() { painter_->setBrush(Qt::NoBrush); }

void Dc::fillSolidRect(const QRect& r, COLORREF c) { painter_->fillRect(r, toQColor(c)); }

void Dc::fillGradient(const QRect& r, COLORREF from, COLORREF to, bool vertical)
{
    if (r.isEmpty())
        return;
    if (from == to)
        fillSolidRect(r, from);
    else
        fillTwoColourGradient(*painter_, r, from, to, vertical);
}

namespace {

// Fills the four edges of a frame, each in its colour, in order.
void fillEdges(QPainter& painter, const QRect (&edges)[4], const COLORREF (&colours)[4])
{
    QPoint shift;
    // When the painter gives access to its image, the pixels are written directly, with shift
    // moving the edges into image coordinates. Nothing else clips these writes, so the
    // intersection with the image's rectangle keeps them inside the buffer; an edge wholly outside
    // yields an empty rectangle and no rows.
    if (QImage* image = plainImage(painter, shift)) {
        uchar* bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        for (int i = 0; i < 4; ++i) {
            const QRgb pixel = qRgb(redOf(colours[i]), greenOf(colours[i]), blueOf(colours[i]));
            const QRect d = edges[i].translated(shift) & image->rect();
            for (int y = d.top(); y <= d.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride) + d.left();
                std::fill(row, row + d.width(), pixel);
            }
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        painter.fillRect(edges[i], toQColor(colours[i]));
}

} // namespace

void Dc::frameRect(const QRect& r, COLORREF c)
{
    if (r.isEmpty())
        return;
    fillEdges(*painter_,
              {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
               QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())},
              {c, c, c, c});
}

void Dc::draw3dRect(const QRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r.isEmpty())
        return;
    // The top and left edges stop one pixel short, leaving the top right and bottom left corners
    // to the bottomRight colour. In a 10 x 6 rectangle at the origin the top edge covers x 0 to 8
    // and the right edge takes x 9.
    fillEdges(*painter_,
              {QRect(r.left(), r.top(), r.width() - 1, 1), QRect(r.left(), r.top(), 1, r.height() - 1),
               QRect(r.right(), r.top(), 1, r.height()), QRect(r.left(), r.bottom(), r.width(), 1)},
              {topLeft, topLeft, bottomRight, bottomRight});
}

void Dc::rectangle(const QRect& r)
{
    // With a one-pixel pen, drawRect reaches one pixel past the given width and height. Shrinking
    // by one keeps a 10-pixel-wide rectangle on x 0 to 9.
    if (!r.isEmpty())
        painter_->drawRect(r.adjusted(0, 0, -1, -1));
}

void Dc::polygon(const QPolygon& points) { painter_->drawPolygon(points); }
void Dc::line(QPoint from, QPoint to) { painter_->drawLine(from, to); }
void Dc::drawImage(QPoint at, const QImage& image) { painter_->drawImage(at, image); }

namespace {

int qtFlags(unsigned format)
{
    int flags = 0;
    if (format & dt::Center)
        flags |= Qt::AlignHCenter;
    else if (format & dt::Right)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical centring and bottom alignment count only for a single line, and word breaking only
    // without one.
    if (format & dt::SingleLine) {
        flags |= Qt::TextSingleLine;
        if (format & dt::VCenter)
            flags |= Qt::AlignVCenter;
        else if (format & dt::Bottom)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & dt::WordBreak)
            flags |= Qt::TextWordWrap;
    }
    if (format & dt::NoClip)
        flags |= Qt::TextDontClip;
    return flags;
}

} // namespace

int Dc::drawText(const QString& text, QRect& r, unsigned format)
{
    const QFontMetrics metrics(painter_->font());
    QString shown = text;
    // Shortened before measuring, so CalcRect reports the size of the text with its ellipsis.
    if ((format & dt::EndEllipsis) && (format & dt::SingleLine))
        shown = metrics.elidedText(text, Qt::ElideRight, r.width());
    const int flags = qtFlags(format);
    if (format & dt::CalcRect) {
        // A single line is measured with practically no width limit; other text keeps the
        // rectangle's width, at least 1, because that is where it wraps.
        const int width = (format & dt::SingleLine) ? 0x3FFFFFFF : std::max(r.width(), 1);
        // Alignment is dropped for measuring, since centring in such a huge rectangle would move
        // the bounds far away. Only their size is used, and r keeps its top left corner.
        const int measure = (flags & ~(Qt::AlignVertical_Mask | Qt::AlignHorizontal_Mask)) | Qt::AlignLeft | Qt::AlignTop;
        const QRect bounds = metrics.boundingRect(QRect(r.left(), r.top(), width, 0x3FFFFFFF), measure, shown);
        r.setWidth(bounds.width());
        r.setHeight(bounds.height());
        return bounds.height();
    }
    // A single line needs no layout to know its height; the bounds are measured only when
    // the background is filled or the text wraps.
    int height = metrics.height();
    if (bkMode_ == BkMode::Opaque || !(format & dt::SingleLine)) {
        const QRect bounds = metrics.boundingRect(r, flags, shown);
        height = bounds.height();
        // Only the area behind the text is filled, and never outside r.
        if (bkMode_ == BkMode::Opaque)
            painter_->fillRect(bounds.intersected(r), toQColor(bkColor_));
    }
    // QPainter draws text in the pen's colour, so the pen for lines is set aside and put back.
    const QPen pen = painter_->pen();
    painter_->setPen(toQColor(textColor_));
    painter_->drawText(r, flags, shown);
    painter_->setPen(pen);
    return height;
}

int Dc::drawText(const QString& text, const QRect& r, unsigned format)
{
    // CalcRect resizes the rectangle it is given; here the change goes to the copy and only the
    // height comes back.
    QRect copy = r;
    return drawText(text, copy, format);
}

QSize Dc::textExtent(const QString& text) const
{
    const QFontMetrics metrics(painter_->font());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void Dc::setClipRect(const QRect& r) { painter_->setClipRect(r, Qt::ReplaceClip); }

void Dc::intersectClipRect(const QRect& r)
{
    // With clipping off there is nothing to intersect with, so the rectangle becomes the clip.
    painter_->setClipRect(r, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void Dc::excludeClipRect(const QRect& r)
{
    // Without a clip, the painter's whole window is the area from which the rectangle is cut.
    QRegion current = painter_->hasClipping() ? painter_->clipRegion() : QRegion(painter_->window());
    painter_->setClipRegion(current.subtracted(QRegion(r)), Qt::ReplaceClip);
}

void Dc::clearClip() { painter_->setClipping(false); }

void Dc::saveDc()
{
    // The painter's save() does not cover these three values, so they are stacked beside it in
    // step.
    saved_.push_back({textColor_, bkColor_, bkMode_});
    painter_->save();
}

void Dc::restoreDc()
{
    // An unmatched call must not reach the painter, where it would undo the state saved by the
    // constructor for a borrowed one.
    if (saved_.empty())
        return;
    painter_->restore();
    textColor_ = saved_.back().textColor;
    bkColor_ = saved_.back().bkColor;
    bkMode_ = saved_.back().bkMode;
    saved_.pop_back();
}

} // namespace platform
