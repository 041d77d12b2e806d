#pragma once
// TextCache: single-line texts shaped once and kept by their content, for lists that draw the
// same prices and quantities in many cells on every paint. Shaping is about half the cost of a
// cell's text; a kept text is only placed and drawn. The cache follows the font it is drawn in
// and empties itself when it grows past its bound.

#include "platform/dc.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace basic {

class TextCache {
public:
    static constexpr int kMaxTexts = 8192;

    // Draws the text on one line in r, aligned by the dt flags, in the Dc's font and text
    // colour. False, and nothing drawn, when the text is not for one line or does not fit r:
    // the caller then draws it the usual way (which clips or shortens it).
    bool draw(platform::Dc& dc, const QString& text, const QRect& r, unsigned format);
    void clear() { texts_.clear(); }
    int size() const { return int(texts_.size()); }

private:
    QFont font_;
    QHash<QString, QStaticText> texts_;
};

} // namespace basic
