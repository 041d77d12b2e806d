/*
 * Holds one symbol's quote cells and draws them as a tile: a title above four quarters with high,
 * low, bid and ask. Init must come first, since it sets up the cells, colours, font and size.
 * Update then pulls changed values from a source and reports whether a redraw is due, and Draw
 * paints the tile at its placed rectangle. Draw also records the button area that the board's
 * click test uses later.
 */
#include "plotrix/easyquote/easyquote_tile.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/common/skinpayload.h"

#include <QFontMetrics>

namespace plotrix {

using platform::COLORREF;
using platform::rgb;

namespace {

// Draw addresses these by position, and a skin file replaces them in the same order, so entries
// can't be moved. Gradients take two neighbouring entries, start and end.
constexpr COLORREF kDefaultColors[EasyQuote::kColorCount] = {
    rgb(255, 255, 255), rgb(255, 255, 255), // inner area
    rgb(251, 219, 219), rgb(251, 219, 219), // bid half, flat
    rgb(207, 239, 196), rgb(207, 239, 196), // ask half, flat
    rgb(255, 0, 0),     rgb(0, 170, 0),     rgb(0, 0, 0), // rise, fall, plain text
    rgb(246, 164, 164), rgb(246, 164, 164), // bid button
    rgb(136, 216, 108), rgb(136, 216, 108), // ask button
    rgb(246, 243, 224), rgb(246, 243, 224), // tile background
};

// The items in drawing order: field code and kind.
constexpr struct {
    // The row order must agree with EasyQuote::Item, whose values index the cells built from this
    // table.
    int32_t field;
    uint8_t kind;
} kItems[EasyQuote::kItemCount] = {{331, kTextCell}, {0, kTextCell}, {2, kPriceCell}, {3, kPriceCell},
                                   {6, kPriceCell},  {7, kPriceCell}, {5, kPriceCell}};

// A rectangle from its edges, the right and bottom edges excluded.
QRect edges(int left, int top, int right, int bottom)
{
    // QRect's corner constructor includes both corners, hence the minus one: edges(10, 0, 110, 50)
    // is 100 wide and its right() is 109.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

EasyQuote::EasyQuote(int64_t hInfo, int64_t registration) : hInfo_(hInfo), registration_(registration) {}

void EasyQuote::Init(const QFont& boardFont)
{
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors.begin());
    fonts = {PanelFont(16)};
    for (int i = 0; i < kItemCount; ++i) {
        items[size_t(i)] = _QUOTEDATAN_S{};
        items[size_t(i)].nFieldID = kItems[i].field;
        items[size_t(i)].kind = kItems[i].kind;
        // NaN marks a price not yet received. It differs from every number, so a first price of 0
        // still counts as a change.
        if (kItems[i].kind == kPriceCell)
            items[size_t(i)].value.price = std::nan("");
    }
    // A CJK character is as wide as the font's cell is high; the fallback face that draws "大"
    // here can be narrower, which would crowd the prices, so the cell height is the least.
    const QFontMetrics fm(boardFont);
    ch_ = std::max(fm.height(), 1);
    cw_ = std::max(fm.horizontalAdvance(QStringLiteral("大")), ch_);
    size_ = QSize(13 * cw_, 6 * ch_);
}

// Text cells are read only until they hold something, while price cells are compared on each call.
// True means at least one cell changed.
bool EasyQuote::Update(CellSource& source, const std::function<void(CellSource&)>& formatOf)
{
    bool changed = false;
    bool formatRead = false;
    for (_QUOTEDATAN_S& item : items) {
        if (item.kind == kPriceCell) {
            const double v = source.data(int16_t(item.nFieldID));
            if (v == item.value.price) // a NaN never equals: every update redraws it
                continue;
            // The price format is fetched at most once per update, and only when a price differs.
            // It must run before the three format fields are copied from the source.
            if (!formatRead) {
                formatOf(source);
                formatRead = true;
            }
            item.decimals = source.decimals;
            item.fracDenominator = source.fracDenominator;
            item.fracDigits = source.fracDigits;
            item.value.price = v;
            changed = true;
        } else if (item.value.text[0] == u'\0') {
            const std::u16string s = source.dataString(int16_t(item.nFieldID));
            if (!s.empty()) {
                copyText(item.value.text, s);
                changed = true;
            }
        }
    }
    return changed;
}

// Against a reference of 100, 101 takes the rise colour and 99 the fall colour. A reference of 0
// or NaN gives plain text, and a NaN price fails both comparisons and ends there too.
COLORREF EasyQuote::priceColor(double value) const
{
    const double reference = items[kReference].value.price;
    if (reference == 0 || value == reference || std::isnan(reference))
        return colors[kPlainText];
    if (value > reference)
        return colors[kRiseText];
    if (value < reference)
        return colors[kFallText];
    return colors[kPlainText];
}

// A hidden tile returns before anything is touched, so its recorded button area stays that of its
// last drawing.
void EasyQuote::Draw(platform::Dc& dc, const QPalette& palette, const KtNumberFormat& nf,
                     const std::array<std::u16string, 4>& labels)
{
    if (!visible)
        return;
    using platform::SysColor;
    const COLORREF light = platform::sysColor(SysColor::ButtonHighlight, palette);
    const COLORREF shadow = platform::sysColor(SysColor::ButtonShadow, palette);
    const QRect& r = rect_;
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;

    FillGradient(dc, r, colors[13], colors[14], true);
    dc.draw3dRect(r, light, shadow);

    // With cw_ and ch_ both 16, a tile at the origin is 208 by 96. The inner area then runs from 8
    // to 200 across and from 32 to 88 down, leaving two character heights above it for the title.
    const QRect inner = edges(left + cw_ / 2, top + 2 * ch_, right - cw_ / 2, bottom - ch_ / 2);
    FillGradient(dc, inner, colors[0], colors[1], true);
    // Light and shadow are swapped compared with the outer frame, so the inner area looks sunken.
    dc.draw3dRect(inner, shadow, light);

    const int iLeft = inner.left(), iTop = inner.top(), iRight = inner.right() + 1, iBottom = inner.bottom() + 1;
    const int t = iTop + 1;
    const int h = iBottom - 1 - t;
    buttons_ = edges(iLeft + 1, t + h / 2, iRight - 1, iBottom - 1);
    // Painted over the right half of the full button strip, which leaves the left half as the bid
    // button. In the 208 by 96 example the strip runs from 9 to 199 and the ask half starts at
    // 104.
    const QRect askHalf = edges(buttons_.left() + buttons_.width() / 2, buttons_.top(), buttons_.right() + 1,
                                buttons_.bottom() + 1);
    if (flatButtons) {
        FillGradient(dc, buttons_, colors[2], colors[3], true);
        FillGradient(dc, askHalf, colors[4], colors[5], true);
    } else {
        FillGradient(dc, buttons_, colors[9], colors[10], true);
        dc.draw3dRect(buttons_, light, shadow);
        FillGradient(dc, askHalf, colors[11], colors[12], true);
        dc.draw3dRect(askHalf, light, shadow);
    }

    const unsigned centred = platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine;
    const std::u16string title =
        std::u16string(fieldText(items[kCode].value.text)) + u" " + std::u16string(fieldText(items[kName].value.text));
    dc.setTextColor(colors[kPlainText]);
    dc.drawText(QString::fromStdU16String(title), edges(left, top, right, top + 2 * ch_), centred);

    // In the same example the quarters meet at 104 and 60, exactly where the ask half and the
    // button strip begin, so the bid and ask texts sit on their buttons.
    const int xs = iLeft + inner.width() / 2;
    const int ys = iBottom - inner.height() / 2;
    const QRect quarters[4] = {edges(iLeft, iTop, xs, ys), edges(xs, iTop, iRight, ys), edges(iLeft, ys, xs, iBottom),
                               edges(xs, ys, iRight, iBottom)};
    // Must stay in the order of the labels passed in, as both are indexed by q.
    const Item shown[4] = {kHigh, kLow, kBid, kAsk};
    char16_t text[64];
    for (int q = 0; q < 4; ++q) {
        const _QUOTEDATAN_S& item = items[shown[q]];
        const char16_t* price = FormatPrice(nf, text, std::size(text), &item);
        dc.setTextColor(priceColor(item.value.price));
        dc.drawText(QString::fromStdU16String(labels[size_t(q)]) + QString::fromUtf16(price), quarters[q], centred);
    }
}

bool EasyQuote::SaveColFont(const std::u16string& path) const
{
    if (fonts.empty())
        return false;
    return ColFontFile::Save(path, ColourFontPayload(colors, fonts));
}

bool EasyQuote::LoadColFont(const std::u16string& path)
{
    ColFontFile file;
    if (!file.Load(path))
        return false;
    std::vector<COLORREF> loaded;
    // The checks run on local copies, so a failed load leaves the current colours and fonts as
    // they were.
    std::vector<platform::LOGFONTW> loadedFonts;
    // A skin short of the tile's colours or without a font would leave the tile undrawable.
    if (!ReadColourFontPayload(file.Payload(), loaded, loadedFonts) || loaded.size() < size_t(kColorCount)
        || loadedFonts.empty())
        return false;
    fonts = std::move(loadedFonts);
    // Extra colours in a longer skin are ignored.
    std::copy(loaded.begin(), loaded.begin() + kColorCount, colors.begin());
    return true;
}

} // namespace plotrix
