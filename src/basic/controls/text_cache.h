#pragma once
// TextCache: single-line texts shaped once and kept by their content, for lists and charts that
// draw the same prices and quantities on every paint. Shaping is about half the cost of a
// drawn text and nearly all of a measured one; a kept text is only placed and drawn, a kept
// extent only looked up. Texts are kept per font (a chart switches between its label font and
// a narrowed one), for a few fonts at once; each font's texts are dropped when they grow past
// the bound.

#include "platform/dc.h"

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <vector>

namespace basic {

class TextCache {
public:
    static constexpr int kMaxTexts = 8192;
    static constexpr int kMaxFonts = 4;

    // Draws the text on one line in r, aligned by the dt flags, in the Dc's font and text
    // colour. False, and nothing drawn, when the text is not for one line, does not fit r or
    // the Dc fills text backgrounds: the caller then draws it the usual way (which clips,
    // shortens or fills).
    bool draw(platform::Dc& dc, const QString& text, const QRect& r, unsigned format);
    // The advance and line height of the text in the Dc's font, as Dc::textExtent gives them.
    QSize extent(const platform::Dc& dc, const QString& text);
    void clear() { fonts_.clear(); }
    // Texts kept for the most recently used font.
    int size() const { return fonts_.empty() ? 0 : int(fonts_.back().texts.size()); }

private:
    struct Text {
        QStaticText shaped; // prepared on the first draw
        bool prepared = false;
        bool placeable = false; // its line is no taller than the font's own
        int advance = -1; // measured on the first extent
    };
    struct FontTexts {
        QFont font;
        int height = 0;        // the font's line height, as Dc::textExtent gives it
        qreal lineHeight = 0;  // the height a text laid out in the font alone takes
        QHash<QString, Text> texts;
    };
    FontTexts& textsFor(const QFont& font);
    static Text& entry(FontTexts& set, const QString& text);

    std::vector<FontTexts> fonts_; // the most recently used last
};

} // namespace basic
