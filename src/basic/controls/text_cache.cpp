#include "basic/controls/text_cache.h"

#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace basic {

namespace dt = platform::dt;

TextCache::FontTexts& TextCache::textsFor(const QFont& font)
{
    // A paint uses one or two fonts, so the last one used is nearly always the one asked for.
    if (!fonts_.empty() && fonts_.back().font == font)
        return fonts_.back();
    for (size_t i = 0; i + 1 < fonts_.size(); ++i)
        if (fonts_[i].font == font) {
            std::swap(fonts_[i], fonts_.back());
            return fonts_.back();
        }
    if (int(fonts_.size()) >= kMaxFonts)
        fonts_.erase(fonts_.begin());
    FontTexts& set = fonts_.emplace_back();
    set.font = font;
    set.height = QFontMetrics(font).height();
    QStaticText digit(QStringLiteral("0"));
    digit.setTextFormat(Qt::PlainText);
    digit.prepare(QTransform(), font);
    set.lineHeight = digit.size().height();
    return set;
}

TextCache::Text& TextCache::entry(FontTexts& set, const QString& text)
{
    auto it = set.texts.find(text);
    if (it != set.texts.end())
        return *it;
    if (set.texts.size() >= kMaxTexts)
        set.texts.clear();
    return *set.texts.insert(text, Text{});
}

QSize TextCache::extent(const platform::Dc& dc, const QString& text)
{
    FontTexts& set = textsFor(dc.font());
    Text& kept = entry(set, text);
    if (kept.advance < 0)
        kept.advance = QFontMetrics(set.font).horizontalAdvance(text);
    return QSize(kept.advance, set.height);
}

bool TextCache::draw(platform::Dc& dc, const QString& text, const QRect& r, unsigned format)
{
    if (!(format & dt::SingleLine) || dc.bkMode() == platform::BkMode::Opaque || text.contains(QLatin1Char('\n')))
        return false;
    if (text.isEmpty())
        return true;
    QPainter& painter = dc.painter();
    FontTexts& set = textsFor(painter.font());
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
    const QSizeF size = kept.shaped.size();
    const int height = set.height;
    if (!kept.placeable || size.width() > r.width() || height > r.height())
        return false;
    qreal x = r.left();
    if (format & dt::Center)
        x += (r.width() - size.width()) / 2;
    else if (format & dt::Right)
        x += r.width() - size.width();
    qreal y = r.top();
    if (format & dt::VCenter)
        y += (r.height() - height) / 2.0;
    else if (format & dt::Bottom)
        y += r.height() - height;
    const QPen pen = painter.pen();
    painter.setPen(platform::toQColor(dc.textColor()));
    painter.drawStaticText(QPointF(x, y), kept.shaped);
    painter.setPen(pen);
    return true;
}

} // namespace basic
