/*
 * Chooses font and line breaks for a caption by measuring it against the given width. Both layout
 * functions try candidates from best to worst and return the first that fits; twoLines supplies
 * the breaks, and the last resort is one elided line at 9 pixels. An empty caption fits at once
 * and gives one empty line at 11 pixels.
 */
#include "caption_layout.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

QFont captionFont(int pixels, int stretch = QFont::Unstretched)
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(pixels);
    font.setStretch(stretch);
    return font;
}

bool fits(const QFont& font, const QString& line, int width)
{
    return QFontMetrics(font).horizontalAdvance(line) <= width;
}

// The two lines of the break that leaves the longer line shortest; none when no break holds.
// Words break at a space or after a slash, Chinese between any two characters.
QStringList twoLines(const QString& text, const QFont& font, int width, bool anywhere = false)
{
    const QFontMetrics metrics(font);
    QStringList best;
    int bestWidth = 0;
    for (int i = 1; i < text.size(); ++i) {
        if (!anywhere && text[i] != u' ' && text[i - 1] != u'/')
            continue;
        const QString first = text.left(i).trimmed(), second = text.mid(i).trimmed();
        const int longer = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // The strict comparison keeps the earlier of equal breaks: with letters of equal width,
        // "Buy/Sell now" gives "Buy/" and "Sell now", not "Buy/Sell" and "now".
        if (longer <= width && (best.isEmpty() || longer < bestWidth)) {
            best = {first, second};
            bestWidth = longer;
        }
    }
    return best;
}

} // namespace

CaptionLayout LayOutCaption(const QString& text, int width)
{
    // Smaller letters than 9 pixels lose strokes once the picture's edges are made hard.
    for (int px = 11; px >= 9; --px)
        if (fits(captionFont(px), text, width))
            return {captionFont(px), {text}};
    for (int stretch = QFont::Unstretched; stretch >= 75; stretch -= 5) {
        const QFont font = captionFont(9, stretch);
        // At full width one line has already failed above, so only two lines are tried; two
        // unnarrowed lines thus win over one line narrowed to 95.
        if (stretch != QFont::Unstretched && fits(font, text, width))
            return {font, {text}};
        if (const QStringList lines = twoLines(text, font, width); !lines.isEmpty())
            return {font, lines};
    }
    const QFont small = captionFont(9);
    return {small, {QFontMetrics(small).elidedText(text, Qt::ElideRight, width)}};
}

CaptionLayout LayOutChineseCaption(const QString& text, int width, int height)
{
    for (int px = 11; px >= 9; --px)
        if (fits(captionFont(px), text, width))
            return {captionFont(px), {text}};
    for (int px = 11; px >= 9; --px) {
        const QFont font = captionFont(px);
        // In a height of 27, a font is passed over once its line height exceeds 13.
        if (2 * QFontMetrics(font).height() > height)
            continue;
        if (const QStringList lines = twoLines(text, font, width, true); !lines.isEmpty())
            return {font, lines};
    }
    const QFont small = captionFont(9);
    return {small, {QFontMetrics(small).elidedText(text, Qt::ElideRight, width)}};
}
