#include "basic/controls/draw_button.h"

#include "basic/controls/draw_helpers.h"
#include "platform/logfont.h"

#include <QFontMetrics>

namespace basic {

using platform::Dc;

DrawButton::DrawButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

QFont DrawButton::buttonFont()
{
    platform::LOGFONTW lf;
    lf.lfHeight = 23;
    lf.lfWeight = 900;
    lf.lfCharSet = 100;
    platform::setFaceName(lf, QStringLiteral("arial"));
    return platform::toQFont(lf);
}

QSize DrawButton::sizeHint() const
{
    const QFontMetrics metrics(buttonFont());
    return QSize(metrics.horizontalAdvance(text()) + 16, metrics.height() + 10);
}

void DrawButton::paintEvent(QPaintEvent*)
{
    Dc dc(this);
    const QRect r = rect();
    platform::drawEdge(dc, r, edgeStyle, platform::bf::Rect, palette());
    const QRect face = r.adjusted(2, 2, -2, -2);
    GradientFillRect(dc, face.left(), face.top(), face.right() + 1, face.bottom() + 1, topColor, bottomColor);
    if (isDown())
        platform::drawEdge(dc, r, platform::edge::Sunken, platform::bf::Rect, palette());
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(textColor);
    dc.setFont(buttonFont());
    dc.drawText(text().left(199), r, platform::dt::SingleLine | platform::dt::VCenter | platform::dt::Center);
}

} // namespace basic
