#include "basic/controls/text_cache.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <utility>

namespace basic {

namespace dt = platform::dt;

TextCache::FontTexts& TextCache::textsFor(const QFont& font)
{
    // A paint uses one or two fonts, so the last one used is nearly always the one asked for.
    if (!fonts_.empty() && fonts_.back().font == font)
        return fonts_.back();
    last_ = nullptr; // the sets move
    for (size_t i = 0; i + 1 < fonts_.size(); ++i)
        if (fonts_[i].font == font) {
            std::swap(fonts_[i], fonts_.back());
            return fonts_.back();
        }
    if (int(fonts_.size()) >= kMaxFonts) {
        dropPictures(fonts_.front().texts);
        dropPictures(fonts_.front().older);
        fonts_.erase(fonts_.begin());
    }
    FontTexts& set = fonts_.emplace_back();
    set.font = font;
    set.height = QFontMetrics(font).height();
    QStaticText digit(QStringLiteral("0"));
    digit.setTextFormat(Qt::PlainText);
    digit.prepare(QTransform(), font);
    set.lineHeight = digit.size().height();
    return set;
}

void TextCache::dropPictures(const QHash<QString, Text>& texts)
{
    for (const Text& t : texts)
        pictureCount_ -= int(t.pictures.size());
}

void TextCache::drop(QHash<QString, Text>&& texts)
{
    dropPictures(texts);
    dropped_ = std::move(texts);
    texts = QHash<QString, Text>();
    droppedAt_ = dropped_.begin();
}

void TextCache::freeSomeDropped()
{
    if (dropped_.isEmpty())
        return;
    for (int i = 0; i < kFreedPerNewText && droppedAt_ != dropped_.end(); ++i)
        droppedAt_ = dropped_.erase(droppedAt_);
    if (droppedAt_ == dropped_.end())
        dropped_ = QHash<QString, Text>(); // its table too
}

int TextCache::held() const
{
    qsizetype n = dropped_.size();
    for (const FontTexts& set : fonts_)
        n += set.texts.size() + set.older.size();
    return int(n);
}

TextCache::Text& TextCache::entry(FontTexts& set, const QString& text)
{
    // A list cell is measured, then drawn: the second look-up is of the text just found, and
    // hashing it again cost as much as drawing the cell's background.
    if (last_ != nullptr && lastSet_ == &set && lastText_ == text)
        return *last_;
    auto it = set.texts.find(text);
    if (it == set.texts.end()) {
        Text found;
        if (auto old = set.older.find(text); old != set.older.end()) {
            found = std::move(*old);
            set.older.erase(old);
        }
        if (set.texts.size() >= kMaxTexts / 2) {
            drop(std::move(set.older));
            set.older = std::move(set.texts);
            set.texts = QHash<QString, Text>();
            set.texts.reserve(kMaxTexts / 2);
        } else {
            freeSomeDropped();
        }
        it = set.texts.insert(text, std::move(found));
    }
    lastSet_ = &set;
    lastText_ = text;
    last_ = &*it;
    return *last_;
}

qreal TextCache::advance(const FontTexts& set, Text& kept, const QString& text)
{
    if (kept.width < 0)
        kept.width = QFontMetricsF(set.font).horizontalAdvance(text);
    return kept.width;
}

QSize TextCache::extent(const platform::Dc& dc, const QString& text)
{
    // QFontMetrics gives the same advance rounded to the nearest pixel: both take the line's
    // width in 1/64 pixels, one rounds it, the other divides it.
    FontTexts& set = textsFor(dc.painter().font()); // no copy of the font for each text
    return QSize(qRound(advance(set, entry(set, text), text)), set.height);
}

TextCache::Text* TextCache::place(platform::Dc& dc, const QString& text, const QRect& r, unsigned format, QPointF& at)
{
    if (!(format & dt::SingleLine) || dc.bkMode() == platform::BkMode::Opaque || text.contains(QLatin1Char('\n')))
        return nullptr;
    FontTexts& set = textsFor(dc.painter().font());
    Text& kept = entry(set, text);
    if (!kept.prepared) {
        kept.shaped.setText(text);
        kept.shaped.setTextFormat(Qt::PlainText);
        kept.shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        kept.shaped.prepare(QTransform(), set.font);
        kept.prepared = true;
        // Glyphs from a fallback font (CJK in a Latin face) make a taller line, which the text
        // layout places apart from where a kept text would go: those are left to the caller.
        kept.placeable = kept.shaped.size().height() <= set.lineHeight;
    }
    if (!kept.placeable)
        return nullptr;
    // Aligned by its advance, as the text layout aligns a line (an italic's overhang is not
    // part of it).
    const qreal width = advance(set, kept, text);
    const int height = set.height;
    if (width > r.width() || height > r.height())
        return nullptr;
    qreal x = r.left();
    if (format & dt::Center)
        x += (r.width() - width) / 2;
    else if (format & dt::Right)
        x += r.width() - width;
    qreal y = r.top();
    if (format & dt::VCenter)
        y += (r.height() - height) / 2.0;
    else if (format & dt::Bottom)
        y += r.height() - height;
    at = QPointF(x, y);
    return &kept;
}

bool TextCache::draw(platform::Dc& dc, const QString& text, const QRect& r, unsigned format)
{
    return drawKept(dc, text, r, format, nullptr, QRect());
}

bool TextCache::drawOnFill(platform::Dc& dc, const QString& text, const QRect& r, unsigned format,
                           platform::COLORREF background, const QRect& filled)
{
    return drawKept(dc, text, r, format, &background, filled);
}

bool TextCache::drawKept(platform::Dc& dc, const QString& text, const QRect& r, unsigned format,
                         const platform::COLORREF* background, const QRect& filled)
{
    if (text.isEmpty() && (format & dt::SingleLine) && dc.bkMode() != platform::BkMode::Opaque)
        return true;
    QPointF at;
    Text* kept = place(dc, text, r, format, at);
    if (!kept)
        return false;
    QPainter& painter = dc.painter();
    const QColor ink = platform::toQColor(dc.textColor());
    if (background)
        if (const Picture* shown = picture(painter, *kept, at, ink.rgb(), platform::toQColor(*background).rgb(), filled)) {
            const QPoint whole(int(std::floor(at.x())), int(std::floor(at.y())));
            painter.drawImage(whole + shown->offset, shown->image);
            return true;
        }
    const QPen pen = painter.pen();
    painter.setPen(ink);
    painter.drawStaticText(at, kept->shaped);
    painter.setPen(pen);
    return true;
}

const TextCache::Picture* TextCache::picture(QPainter& painter, Text& kept, const QPointF& at, QRgb ink,
                                             QRgb background, const QRect& filled)
{
    // A picture gives the same pixels only where the glyphs would be blended onto an image,
    // unscaled, shifted by whole pixels and over nothing but the fill.
    QPaintEngine* engine = painter.paintEngine();
    const QTransform& device = painter.deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image || device.type() > QTransform::TxTranslate
        || device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy())
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || at.x() + device.dx() < 0 || at.y() + device.dy() < 0)
        return nullptr;
    const QImage& target = *static_cast<const QImage*>(engine->paintDevice());
    if (target.devicePixelRatio() != 1.0 || target.depth() != 32)
        return nullptr;
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF fraction = at - whole;
    for (const Picture& p : kept.pictures)
        if (p.ink == ink && p.background == background && p.fraction == fraction && p.format == target.format())
            return filled.contains(QRect(whole.toPoint() + p.offset, p.image.size())) ? &p : nullptr;

    // Making a picture costs several direct draws; a text scrolled past once (an order id)
    // would never repay it.
    if (!std::exchange(kept.seenOnFill, true))
        return nullptr;
    if (pictureCount_ >= kMaxPictures) {
        for (FontTexts& set : fonts_)
            for (QHash<QString, Text>* texts : {&set.texts, &set.older})
                for (Text& t : *texts)
                    t.pictures.clear();
        pictureCount_ = 0;
    }
    if (kept.pictures.size() >= kPicturesPerText) {
        kept.pictures.erase(kept.pictures.begin());
        --pictureCount_;
    }
    kept.pictures.push_back(makePicture(painter, target, kept.shaped, fraction, ink, background));
    ++pictureCount_;
    const Picture& made = kept.pictures.back();
    return filled.contains(QRect(whole.toPoint() + made.offset, made.image.size())) ? &made : nullptr;
}

TextCache::Picture TextCache::makePicture(QPainter& painter, const QImage& target, const QStaticText& shaped,
                                          const QPointF& fraction, QRgb ink, QRgb background)
{
    // The glyphs are blended onto a roomy patch of the background (font metrics do not bound
    // every overhang of italic or fallback glyphs), and the picture is what they changed.
    const QFont font = painter.font();
    const int margin = QFontMetrics(font).height();
    QImage patch(QSize(int(std::ceil(shaped.size().width())), int(std::ceil(shaped.size().height())))
                     + QSize(2 * margin, 2 * margin),
                 target.format());
    patch.setDotsPerMeterX(target.dotsPerMeterX());
    patch.setDotsPerMeterY(target.dotsPerMeterY());
    patch.fill(QColor(background));
    const QRgb plain = reinterpret_cast<const QRgb*>(patch.constScanLine(0))[0];
    {
        QPainter glyphs(&patch);
        glyphs.setRenderHints(painter.renderHints());
        glyphs.setFont(font);
        glyphs.setPen(QColor(ink));
        glyphs.drawStaticText(QPointF(margin, margin) + fraction, shaped);
    }
    QRect inked;
    for (int y = 0; y < patch.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(patch.constScanLine(y));
        for (int x = 0; x < patch.width(); ++x)
            if (row[x] != plain)
                inked |= QRect(x, y, 1, 1);
    }
    return Picture{ink, background, fraction, target.format(), inked.topLeft() - QPoint(margin, margin),
                   inked.isEmpty() ? QImage() : patch.copy(inked)};
}

} // namespace basic
