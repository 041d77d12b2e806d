#pragma once
// TextCache: single-line texts shaped once and kept by their content, for lists and charts that
// draw the same prices and quantities on every paint. Shaping is about half the cost of a
// drawn text and nearly all of a measured one; a kept text is only placed and drawn, a kept
// extent only looked up. Texts are kept per font (a chart switches between its label font and
// a narrowed one), for a few fonts at once. Each font's texts are kept in two generations:
// when the newer one reaches half the bound, the texts of the older not drawn since are
// dropped (a live list's new numbers then never drop the texts it is showing all at once,
// which made the paints after such a drop shape every text again). Dropped texts are freed a
// few at a time as new ones come: freeing thousands at once took a paint's whole budget.

#include "platform/dc.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <vector>

namespace basic {

class TextCache {
public:
    static constexpr int kMaxTexts = 8192;
    static constexpr int kMaxFonts = 4;

    TextCache() = default;
    // A copy keeps the texts but not the last look-up, which points into the original.
    // Texts waiting to be freed stay with the original.
    TextCache(const TextCache& other) : fonts_(other.fonts_), pictureCount_(other.pictureCount_) {}
    TextCache& operator=(const TextCache& other)
    {
        fonts_ = other.fonts_;
        pictureCount_ = other.pictureCount_;
        last_ = nullptr;
        return *this;
    }

    // Draws the text on one line in r, aligned by the dt flags, in the Dc's font and text
    // colour. False, and nothing drawn, when the text is not for one line, does not fit r or
    // the Dc fills text backgrounds: the caller then draws it the usual way (which clips,
    // shortens or fills).
    bool draw(platform::Dc& dc, const QString& text, const QRect& r, unsigned format);
    // The same, for a text over an area the caller has just filled with one colour: the glyphs
    // are blended once onto a small picture of that colour, kept, and copied on later paints
    // (blending the glyphs was most of a list cell's cost). Where a picture cannot give the
    // very same pixels (the glyphs would reach outside `filled`, the painter scales, blends
    // or draws on something other than an image), the text is drawn as draw() does.
    bool drawOnFill(platform::Dc& dc, const QString& text, const QRect& r, unsigned format,
                    platform::COLORREF background, const QRect& filled);
    // The advance and line height of the text in the Dc's font, as Dc::textExtent gives them.
    QSize extent(const platform::Dc& dc, const QString& text);
    void clear()
    {
        fonts_.clear();
        dropped_ = {};
        pictureCount_ = 0;
        last_ = nullptr;
    }
    // Pictures kept over all texts.
    int pictureCount() const { return pictureCount_; }
    // Texts kept for the most recently used font.
    int size() const { return fonts_.empty() ? 0 : int(fonts_.back().texts.size() + fonts_.back().older.size()); }
    // Texts held over all fonts, those dropped and not yet freed included.
    int held() const;

private:
    // The glyphs of a text blended onto a background, for one placement within a pixel.
    struct Picture {
        QRgb ink = 0, background = 0;
        QPointF fraction; // of the text's position past a whole pixel
        QImage::Format format = QImage::Format_Invalid;
        QPoint offset; // of the picture from the whole pixel the text is placed at
        QImage image;
    };
    struct Text {
        QStaticText shaped; // prepared on the first draw
        bool prepared = false;
        qreal width = -1;       // its advance, measured once for extent and placing alike
        bool placeable = false; // its line is no taller than the font's own
        std::vector<Picture> pictures; // the newest last
        bool seenOnFill = false; // drawn over a fill before: a text seen once gets no picture
    };
    struct FontTexts {
        QFont font;
        int height = 0;        // the font's line height, as Dc::textExtent gives it
        qreal lineHeight = 0;  // the height a text laid out in the font alone takes
        QHash<QString, Text> texts;
        QHash<QString, Text> older; // the generation before `texts`, moved over when drawn
    };
    static constexpr int kMaxPictures = 2048; // about 5 MB of small pictures
    // Dropped texts freed for each new one: a generation's drop is freed within half the next.
    static constexpr int kFreedPerNewText = 2;
    static constexpr size_t kPicturesPerText = 4;

    FontTexts& textsFor(const QFont& font);
    Text& entry(FontTexts& set, const QString& text);
    // The text's advance in the set's font (measuring a text shapes it, as dear as drawing).
    static qreal advance(const FontTexts& set, Text& kept, const QString& text);
    void dropPictures(const QHash<QString, Text>& texts);
    // Hands a generation over to be freed (what is left of the one before goes at once).
    void drop(QHash<QString, Text>&& texts);
    void freeSomeDropped();
    // The kept text for drawing in the painter's font and where it goes in r; null when it is
    // left to the caller.
    // Draws a kept text, from its picture over `background` where one serves.
    bool drawKept(platform::Dc& dc, const QString& text, const QRect& r, unsigned format,
                  const platform::COLORREF* background, const QRect& filled);
    Text* place(platform::Dc& dc, const QString& text, const QRect& r, unsigned format, QPointF& at);
    const Picture* picture(QPainter& painter, Text& kept, const QPointF& at, QRgb ink, QRgb background,
                           const QRect& filled);

    static Picture makePicture(QPainter& painter, const QImage& target, const QStaticText& shaped,
                               const QPointF& fraction, QRgb ink, QRgb background);

    std::vector<FontTexts> fonts_; // the most recently used last
    // Texts dropped from a generation, freed from `droppedAt_` on as new texts come.
    QHash<QString, Text> dropped_;
    QHash<QString, Text>::iterator droppedAt_;
    int pictureCount_ = 0;
    // The text looked up last, until a text is added or the sets move (which may move it).
    const FontTexts* lastSet_ = nullptr;
    QString lastText_;
    Text* last_ = nullptr;
};

} // namespace basic
