#pragma once
// DrawTickCapBar: the caption strip over the intraday chart: code, name and trading-status
// note, the last price (boxed in the rise or fall colour at a price limit), the change and
// its percentage, the day's volume (the estimated volume for the whole-market indexes) and,
// at the right, the symbol's status text. The items are rebuilt from the quote on every paint.
// A live tick repaints only the stretch of the strip whose pieces (texts, price box) changed.

#include "plotrix/intraday/drawtickbase.h"

#include <string>
#include <vector>

namespace plotrix {

class DrawTickCapBar : public DrawTickBase {
public:
    // Quote fields of the caption.
    enum : int16_t {
        FieldLast = 4, FieldRefPrice = 5, FieldVolume = 8, FieldChange = 18, FieldChangePercent = 19,
        FieldEstimated = 35, FieldUpperLimit = 43, FieldLowerLimit = 44, FieldStatus = 52
    };
    // The items in drawing order.
    enum Item { Code, Name, Price, Change, ChangePercent, DayVolume, Status, Estimated, ItemCount };

    DrawTickCapBar();
    void DrawPane(bool erase) override;
    // Rebuilds the items and repaints, into the memory image, only the stretch of the strip
    // whose pieces differ from the last paint (the same pixels a whole paint gives there).
    // Returns that stretch; empty when nothing changed.
    QRect DrawChanged();

    std::vector<std::u16string> m_Items;
    KtLangText m_CapText;

private:
    // One piece of the strip as painted: a text at its place, or a filled box.
    struct Piece {
        QRect rect;
        platform::COLORREF colour = 0;
        std::u16string text;
        bool box = false;
        bool operator==(const Piece&) const = default;
    };

    // The pieces in painting order for the items as they stand (measured in `dc`).
    std::vector<Piece> layout(platform::Dc& dc, const RectL& cell) const;
    void paintPieces(platform::Dc& dc, const RectL& cell, bool erase);
    void buildItems();
    // The colour of a change: rise, none or fall; `keep` when the change is not a number.
    platform::COLORREF changeColour(double change, platform::COLORREF keep) const;

    std::vector<Piece> m_Pieces; // as last painted
    QRect m_PaintedCell;         // the cell they were painted in; empty when unknown
};

} // namespace plotrix
