/*
 * Paints a push button in layers: the edge, the gradient face inside it, then the caption. The
 * look values are plain fields read at each paint, so a change to one shows only at the next
 * repaint. The caption's font is chosen at each paint too, from the width the face has then.
 */
#include "basic/controls/draw_button.h"

#include "basic/controls/draw_helpers.h"
#include "platform/logfont.h"

#include <QFontMetrics>

namespace basic {

using platform::Dc;

DrawButton::DrawButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

QFont DrawButton::buttonFont(int pixels)
{
    platform::LOGFONTW lf;
    lf.lfHeight = pixels;
    lf.lfWeight = 900;
    lf.lfCharSet = 100;
    platform::setFaceName(lf, QStringLiteral("arial"));
    return platform::toQFont(lf);
}

QFont DrawButton::fittingFont(const QString& caption, int width)
{
    constexpr int kSmallest = 9;
    QFont font = buttonFont();
    // The size is lowered before the font is made, so 9 pixels is the last one tried, even if the
    // caption is still too wide.
    for (int pixels = kTextPixels; pixels > kSmallest && QFontMetrics(font).horizontalAdvance(caption) > width;)
        font = buttonFont(--pixels);
    return font;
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
    // The gradient call excludes its right and bottom, hence the + 1.
    GradientFillRect(dc, face.left(), face.top(), face.right() + 1, face.bottom() + 1, topColor, bottomColor);
    if (isDown())
        platform::drawEdge(dc, r, platform::edge::Sunken, platform::bf::Rect, palette());
    dc.setBkMode(platform::BkMode::Transparent);
    dc.setTextColor(textColor);
    const QString caption = text().left(199);
    dc.setFont(fittingFont(caption, face.width() - 4));
    dc.drawText(caption, r, platform::dt::SingleLine | platform::dt::VCenter | platform::dt::Center);
}

} // namespace basic
