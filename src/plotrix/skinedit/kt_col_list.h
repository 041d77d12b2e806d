#pragma once
// KtColList: the skin editors' list of colour swatches. It holds either single colours or
// colour pairs (the two ends of a gradient), fixed by the first item added until it is cleared;
// each item shows its swatch and its colour text ("C:" and six hexadecimal digits of the
// stored value, blue first, as skin files keep colours).

#include "platform/gdi.h"

#include <QListWidget>

#include <utility>
#include <vector>

namespace plotrix {

class KtColList : public QListWidget {
public:
    enum Mode { kEmpty = 0, kSingle = 1, kPairs = 2 };

    explicit KtColList(QWidget* parent = nullptr);

    // Ignored in the other mode; the first item fixes the mode.
    void AddColor(platform::COLORREF color);
    void AddColorPair(platform::COLORREF first, platform::COLORREF second);
    // Replace an item's colour(s); ignored in the other mode or beyond the count.
    void SetColor(int index, platform::COLORREF color);
    void SetColorPair(int index, platform::COLORREF first, platform::COLORREF second);
    void Clear();

    Mode mode() const { return mode_; }
    const std::vector<platform::COLORREF>& colors() const { return colors_; }
    const std::vector<std::pair<platform::COLORREF, platform::COLORREF>>& colorPairs() const { return pairs_; }
    // The colour of a single item, or the chosen colour of a pair (0 first, 1 second); black
    // in the other mode or beyond the count.
    platform::COLORREF colorAt(int index, int which = 0) const;
    // The texts of item `index`: its colour text, and for a pair the second colour's text.
    QString textOf(int index) const;
    QString secondTextOf(int index) const;
    int itemHeight() const { return mode_ == kPairs ? 32 : 24; }
    int selectedIndex() const;

    static QString ColorText(const char* prefix, platform::COLORREF color);

private:
    class Painter;
    Mode mode_ = kEmpty;
    std::vector<platform::COLORREF> colors_;
    std::vector<std::pair<platform::COLORREF, platform::COLORREF>> pairs_;
    std::vector<QString> secondTexts_;
};

} // namespace plotrix
