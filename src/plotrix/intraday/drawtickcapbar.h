#pragma once
// DrawTickCapBar: the caption strip over the intraday chart: code, name and trading-status
// note, the last price (boxed in the rise or fall colour at a price limit), the change and
// its percentage, the day's volume (the estimated volume for the whole-market indexes) and,
// at the right, the symbol's status text. The items are rebuilt from the quote on every paint.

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

    std::vector<std::u16string> m_Items;
    KtLangText m_CapText;

private:
    void buildItems();
    // The colour of a change: rise, none or fall; `keep` when the change is not a number.
    platform::COLORREF changeColour(double change, platform::COLORREF keep) const;
};

} // namespace plotrix
