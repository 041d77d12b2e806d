#pragma once
// EasyQuote: one tile of the easy quote board. It shows a symbol's code and name, its high
// and low, and two buttons with its best bid and best ask. Every tile draws into the board's
// shared bitmap; the board's colours are the first tile's, which the others take over before
// they draw.
//
// The tile's size is fixed when it is made: 13 by 6 character cells of the board font ("大").

#include "plotrix/common/cell_source.h"
#include "plotrix/common/records.h"

#include "basic/numberformat.h"
#include "platform/dc.h"
#include "platform/logfont.h"

#include <QFont>
#include <QPalette>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plotrix {

class EasyQuote {
public:
    static constexpr int kColorCount = 15;
    // The items and the quote field each shows.
    enum Item { kCode, kName, kHigh, kLow, kBid, kAsk, kReference, kItemCount };
    // Colours: a price above, below or equal to the reference, and the title.
    enum Color { kRiseText = 6, kFallText = 7, kPlainText = 8 };

    EasyQuote(int64_t hInfo, int64_t registration);

    // Default colours, font and items; measures the board font's character cell.
    void Init(const QFont& boardFont);

    // Reads the tile's values; true when any of them changed. Price formats come from
    // `formatOf` (called once, only when a price changed).
    bool Update(CellSource& source, const std::function<void(CellSource&)>& formatOf);

    // Draws the tile into its rectangle (only while visible). `labels` are the four price
    // captions (high, low, bid, ask).
    void Draw(platform::Dc& dc, const QPalette& palette, const KtNumberFormat& nf,
              const std::array<std::u16string, 4>& labels);

    bool SaveColFont(const std::u16string& path) const;
    // Takes a skin of at least 15 colours and one font; anything else changes nothing.
    bool LoadColFont(const std::u16string& path);

    int64_t hInfo() const { return hInfo_; }
    int64_t registration() const { return registration_; }
    QSize size() const { return size_; }
    const QRect& rect() const { return rect_; }
    void place(const QRect& r) { rect_ = r; }
    const QRect& buttons() const { return buttons_; }
    bool visible = false;
    bool flatButtons = true;
    std::array<platform::COLORREF, kColorCount> colors{};
    std::vector<platform::LOGFONTW> fonts;
    std::array<_QUOTEDATAN_S, kItemCount> items{};

    // The colour of a price against the reference price.
    platform::COLORREF priceColor(double value) const;

private:
    int64_t hInfo_;
    int64_t registration_;
    QRect rect_;
    QRect buttons_;
    QSize size_;
    int cw_ = 0;
    int ch_ = 0;
};

} // namespace plotrix
