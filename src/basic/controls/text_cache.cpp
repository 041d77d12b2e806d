#include "basic/controls/text_cache.h"

#include <QFontMetrics>
#include <QPainter>

namespace basic {

namespace dt = platform::dt;

bool TextCache::draw(platform::Dc& dc, const QString& text, const QRect& r, unsigned format)
{
    if (!(format & dt::SingleLine) || text.contains(QLatin1Char('\n')))
        return false;
    if (text.isEmpty())
        return true;
    QPainter& painter = dc.painter();
    if (painter.font() != font_ || texts_.size() >= kMaxTexts) {
        texts_.clear();
        font_ = painter.font();
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        QStaticText shaped(text);
        shaped.setTextFormat(Qt::PlainText);
        shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        shaped.prepare(QTransform(), font_);
        it = texts_.insert(text, shaped);
    }
    const QSizeF size = it->size();
    const int height = QFontMetrics(font_).height();
    if (size.width() > r.width() || height > r.height())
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
    painter.drawStaticText(QPointF(x, y), *it);
    painter.setPen(pen);
    return true;
}

} // namespace basic
