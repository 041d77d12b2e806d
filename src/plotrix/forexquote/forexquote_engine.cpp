/*
 * Paints a one-symbol quote tile into an off-screen bitmap and answers which button or toggle lies
 * under a point. Setters store symbol, time, prices, tick states and spread; DrawParts then turns
 * a kind into numbered parts, which draw themselves from that stored state, and passes the touched
 * rectangle to `show`. Positions are derived afresh from client_ through geometry(), while the
 * toggle rectangles are kept from the last layoutToggles. A single part paints over what the
 * bitmap already holds, so kind 0 has to come first.
 */
#include "plotrix/forexquote/forexquote_engine.h"

#include "plotrix/common/draw_scope.h"
#include "plotrix/common/quotetext.h"

#include "basic/numberformat.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::rgb;
using platform::toQColor;

namespace {

// Drawing code picks colours by position, so an inserted entry shifts the meaning of those after
// it. A gradient takes a pair, n at the top and n + 1 at the bottom: buttons start at 6 at rest, 8
// after a fall and 10 after a rise, toggles at 30 when on and 36 when off.
constexpr COLORREF kDefaultColors[ForExcQuoteEngine::kColorCount] = {
    rgb(63, 62, 80),    rgb(63, 62, 80),    rgb(111, 100, 191), rgb(111, 100, 191), rgb(78, 77, 87),
    rgb(78, 77, 87),    rgb(238, 238, 238), rgb(170, 170, 170), rgb(129, 219, 112), rgb(66, 111, 56),
    rgb(255, 118, 118), rgb(233, 59, 59),   rgb(55, 54, 67),    rgb(55, 54, 67),    rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(255, 255, 255), rgb(255, 0, 0),     rgb(0, 153, 0),     rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(63, 62, 80),    rgb(63, 62, 80),    rgb(238, 238, 238), rgb(238, 238, 238),
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(255, 255, 255), rgb(211, 211, 211), rgb(83, 83, 83),
    rgb(111, 100, 191), rgb(111, 100, 191), rgb(139, 124, 215), rgb(139, 124, 215), rgb(255, 255, 255),
    rgb(255, 255, 255), rgb(63, 62, 80),    rgb(63, 62, 80),    rgb(238, 238, 238), rgb(238, 238, 238),
    rgb(0, 0, 0),       rgb(255, 255, 255),
};

const char16_t* const kToggleCaptions[3] = {u"Tr.Stop", u"100K", u"1M"};

int round(double x)
{
    return int(std::trunc(x + 0.5));
}

// A rectangle from its edges, the right and bottom edges excluded.
QRect edges(int left, int top, int right, int bottom)
{
    // A QRect built from two points counts both as inside, hence the - 1: edges(0, 0, 10, 5) is 10
    // wide and 5 high.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPainterPath roundShape(const QRect& r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(r), 5, 5);
    return p;
}

// A rounded rectangle whose two corners on one side are sharp.
QPainterPath halfRound(const QRect& r, bool sharpTop)
{
    QPainterPath p = roundShape(r);
    QPainterPath half;
    const int h = r.height() / 2;
    half.addRect(QRectF(sharpTop ? QRect(r.left(), r.top(), r.width(), h) : QRect(r.left(), r.bottom() - h + 1, r.width(), h)));
    return p.united(half);
}

// Fills a shape with a vertical gradient over its bounds.
void fillShape(platform::Dc& dc, const QPainterPath& shape, COLORREF top, COLORREF bottom)
{
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, toQColor(top));
    g.setColorAt(1, toQColor(bottom));
    QPainter& p = dc.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape, g);
    p.restore();
}

// Digits of a text counted from its end: the index where the last `digits` digits start.
int digitsStart(const std::u16string& s, int from, int digits)
{
    // Walks back over separators without counting them. In "1,234.56" one digit from 8 stops at 7,
    // and two more from 7 pass the point and stop at 4. A result of -1 means the text ran out
    // first.
    int i = from;
    while (i > 0 && digits > 0) {
        --i;
        if (s[size_t(i)] >= u'0' && s[size_t(i)] <= u'9')
            --digits;
    }
    return digits == 0 ? i : -1;
}

} // namespace

// R and B lie one past the last column and row. H8 is the height of the title and the value boxes,
// Bt the top of the bottom band, Bm where the buttons widen.
struct ForExcQuoteEngine::Geometry {
    int L, T, R, B, W, H, H8, xm, Bt, Bm, Sm;
};

ForExcQuoteEngine::ForExcQuoteEngine()
{
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors_.begin());
    logFonts_ = {PanelFont(16), PanelFont(14), PanelFont(22), PanelFont(16, 800), PanelFont(26)};
    // Has to precede the conversion below, or the font of the two big digits would lose its
    // underline. Fonts are picked by position: 0 captions, 2 symbol and button names, 3 small
    // digits and time, 4 big digits.
    logFonts_[4].lfUnderline = 1;
    for (const platform::LOGFONTW& lf : logFonts_)
        fonts_.push_back(platform::toQFont(lf));
}

ForExcQuoteEngine::Geometry ForExcQuoteEngine::geometry() const
{
    // A client of 360 by 420 at the origin gives H8 = 53 (52.5 rounded up), xm = 180, Bt = 420 -
    // 117 = 303, Bm = 308 + 54 = 362 and Sm = 303 + 59 = 362.
    Geometry g{};
    g.L = client_.left();
    g.T = client_.top();
    g.R = client_.right() + 1;
    g.B = client_.bottom() + 1;
    g.W = g.R - g.L;
    g.H = g.B - g.T;
    g.H8 = round(g.H * 0.125);
    g.xm = g.R - g.W / 2;
    g.Bt = g.B - round(g.H / 3.6);
    g.Bm = (g.Bt + 5) + round(((g.B - 5) - (g.Bt + 5)) * 0.5);
    g.Sm = g.Bt + round((g.B - g.Bt) * 0.5);
    return g;
}

QPainterPath ForExcQuoteEngine::buttonShape(Side side, bool raised) const
{
    // Each button is a narrow column joined with a wider lower strip, which leaves a notch in the
    // upper middle for the spread box. At a width of 360 the Sell column spans 5 to 120 and its
    // strip 5 to 177; Buy has 240 to 355 and 183 to 355.
    const Geometry g = geometry();
    QRect upper, price;
    if (side == kSell) {
        upper = edges(g.L + 5, g.Bt + 5, g.R - 10 - round((g.W - 15) / 1.5), g.B - 5);
        price = edges(g.L + 5, g.Bm, g.R - 10 - round((g.W - 15) / 2.0), g.B - 5);
    } else {
        upper = edges(g.L + 10 + round((g.W - 15) / 1.5), g.Bt + 5, g.R - 5, g.B - 5);
        price = edges(g.L + 10 + round((g.W - 15) / 2.0), g.Bm, g.R - 5, g.B - 5);
    }
    QPainterPath shape = roundShape(upper).united(roundShape(price));
    if (raised && raised_)
        shape.translate(side == kSell ? offset_ : -offset_, -offset_);
    return shape;
}

void ForExcQuoteEngine::DrawParts(int kind, bool target)
{
    // Kinds and parts are numbered differently: kind 3 is part 1, the title. Kinds marked -1 draw
    // nothing, except 0, which is handled before the lookup.
    static const int kPartOf[] = {-1, 2, 3, 1, 4, -1, -1, 7};
    if (client_.isEmpty() || kind < 0 || kind > 7 || (kind != 0 && kPartOf[kind] < 0))
        return;
    DrawScope scope(bitmap_, client_, pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    if (kind == 0) {
        // Part 0 fills the whole client, so it must go first and the others paint on top.
        for (int part = 0; part < 10; ++part)
            drawPart(dc, part);
        if (target && show)
            show(client_);
        return;
    }
    drawPart(dc, kPartOf[kind]);
    // The bounds are taken after drawing because drawing the toggles lays them out anew, and part
    // 7 reads those rectangles.
    if (target && show)
        show(partBounds(kPartOf[kind]) & client_);
}

QRect ForExcQuoteEngine::partBounds(int part) const
{
    const Geometry g = geometry();
    switch (part) {
    case 1: return edges(g.L, g.T, g.R, g.T + g.H8);
    case 2: return buttonShape(kSell, true).boundingRect().toAlignedRect();
    case 3: return buttonShape(kBuy, true).boundingRect().toAlignedRect();
    // The extra 1 at the left and top follows the box that drawSpread moves by offset_, which is
    // 1; a larger offset_ needs a larger margin here.
    case 4: return edges(g.R - round(g.W / 1.5) + 5 - 1, g.Bt + 5 - 1, g.L + round(g.W / 1.5) - 5, g.Sm - 5);
    case 7: return toggleRects_[0] | toggleRects_[1] | toggleRects_[2];
    default: return client_;
    }
}

void ForExcQuoteEngine::drawPart(platform::Dc& dc, int part)
{
    const Geometry g = geometry();
    // Tops of the two rows of value boxes, cut and not rounded: 93 and 233 for a height of 420.
    // Parts 5 and 6 are the upper row, 8 and 9 the lower.
    const int boxTop[4] = {int(g.H / 4.5), int(g.H / 4.5), int(g.H / 1.8), int(g.H / 1.8)};
    switch (part) {
    case 0: drawBackground(dc); break;
    case 1: drawTitle(dc); break;
    case 2: drawButton(dc, kSell); break;
    case 3: drawButton(dc, kBuy); break;
    case 4: drawSpread(dc); break;
    case 5:
    case 8: drawValueBox(dc, edges(g.L + 10, g.T + boxTop[part == 5 ? 0 : 2], g.xm - 10, g.T + boxTop[part == 5 ? 0 : 2] + g.H8)); break;
    case 6:
    case 9:
        drawValueBox(dc, edges(g.xm, g.T + boxTop[part == 6 ? 1 : 3], 2 * g.xm - g.L - 20, g.T + boxTop[part == 6 ? 1 : 3] + g.H8));
        break;
    case 7: drawToggles(dc); break;
    default: break;
    }
}

void ForExcQuoteEngine::drawBackground(platform::Dc& dc)
{
    const Geometry g = geometry();
    // Outside the rounded panel the corners show the panel's bottom colour.
    dc.fillSolidRect(client_, colors_[1]);
    fillShape(dc, roundShape(edges(g.L, g.T, g.R, g.B)), colors_[0], colors_[1]);
    fillShape(dc, halfRound(edges(g.L, g.Bt, g.R, g.B), true), colors_[4], colors_[5]);
    dc.setFont(fonts_[0]);
    dc.setTextColor(colors_[16]);
    const unsigned caption = platform::dt::Left | platform::dt::VCenter | platform::dt::SingleLine;
    dc.drawText(QStringLiteral("Stop"), edges(g.L + 10, g.T + g.H8, g.xm - 10, g.T + 2 * g.H8), caption);
    dc.drawText(QStringLiteral("Limit(Profit)"), edges(g.xm, g.T + g.H8, 2 * g.xm - g.L - 20, g.T + 2 * g.H8), caption);
    if (raised_) {
        // Shadows at the base positions; the raised shapes stand off them.
        fillShape(dc, buttonShape(kSell, false), colors_[14], colors_[15]);
        fillShape(dc, buttonShape(kBuy, false), colors_[14], colors_[15]);
        // The same box as in drawSpread before its shift; the two formulas have to change
        // together.
        fillShape(dc, halfRound(edges(g.R - round(g.W / 1.5) + 5, g.Bt + 5, g.L + round(g.W / 1.5) - 5, g.Sm - 5), false),
                  colors_[14], colors_[15]);
    }
}

void ForExcQuoteEngine::drawTitle(platform::Dc& dc)
{
    const Geometry g = geometry();
    // Refilling the bar wipes the old texts, so the title can be redrawn without the background.
    fillShape(dc, halfRound(edges(g.L, g.T, g.R, g.T + g.H8), false), colors_[2], colors_[3]);
    const QRect text = edges(g.L + 10, g.T, g.R - 10, g.T + g.H8);
    dc.setTextColor(colors_[16]);
    dc.setFont(fonts_[2]);
    dc.drawText(QString::fromStdU16String(symbol_), text, platform::dt::Left | platform::dt::VCenter | platform::dt::SingleLine);
    dc.setFont(fonts_[3]);
    dc.drawText(QString::fromStdU16String(time_), text, platform::dt::Right | platform::dt::VCenter | platform::dt::SingleLine);
}

void ForExcQuoteEngine::drawButton(platform::Dc& dc, Side side)
{
    const Geometry g = geometry();
    const QPainterPath shape = buttonShape(side, true);
    // Repeats the shift of buttonShape for the two plain rectangles, since the arrow and texts are
    // placed by them and not by the joined path. These rectangles have to stay equal to the ones
    // in buttonShape.
    const int dx = raised_ ? (side == kSell ? offset_ : -offset_) : 0;
    const int dy = raised_ ? -offset_ : 0;
    QRect upper = side == kSell ? edges(g.L + 5, g.Bt + 5, g.R - 10 - round((g.W - 15) / 1.5), g.B - 5)
                                : edges(g.L + 10 + round((g.W - 15) / 1.5), g.Bt + 5, g.R - 5, g.B - 5);
    QRect price = side == kSell ? edges(g.L + 5, g.Bm, g.R - 10 - round((g.W - 15) / 2.0), g.B - 5)
                                : edges(g.L + 10 + round((g.W - 15) / 2.0), g.Bm, g.R - 5, g.B - 5);
    upper.translate(dx, dy);
    price.translate(dx, dy);
    // The shadow under the raised shape is part of the background: redraw it before the button.
    if (raised_)
        fillShape(dc, buttonShape(side, false), colors_[14], colors_[15]);
    const Tick t = tick_[side];
    // Index of the upper gradient colour: red for a rise, green for a fall, light grey at rest,
    // which is why only the resting button gets dark text.
    const int top = t == kRose ? 10 : t == kFell ? 8 : 6;
    fillShape(dc, shape, colors_[size_t(top)], colors_[size_t(top + 1)]);
    const COLORREF text = t == kAtRest ? colors_[19] : colors_[16];
    if (t != kAtRest)
        drawArrow(dc, upper, t == kRose);
    dc.setFont(fonts_[2]);
    dc.setTextColor(text);
    dc.drawText(QString(side == kSell ? "Sell" : "Buy"), upper.translated(5, 5),
                platform::dt::Left | platform::dt::SingleLine);
    drawBigPrice(dc, price_[side], price.adjusted(0, 0, 0, -10), text);
}

void ForExcQuoteEngine::drawArrow(platform::Dc& dc, const QRect& upper, bool up)
{
    // Measured from the corner of a column 115 by 107, the arrow spans x 67 to 87 and y 5 to 30,
    // with its stem 5 to either side of 77 and the base of its head at 17.
    const int w = upper.width(), h = upper.height();
    const int x0 = upper.left() + int(w / 1.2) - w / 4, x1 = upper.right() + 1 - w / 4;
    const int y0 = upper.top() + 5, y1 = upper.bottom() + 1 - int(h / 1.3) + 5;
    const int xm = (x0 + x1) / 2, shaft = std::max((x1 - x0) / 4, 1), head = (y0 + y1) / 2;
    QPolygon arrow;
    if (up)
        arrow << QPoint(xm, y0) << QPoint(x1, head) << QPoint(xm + shaft, head) << QPoint(xm + shaft, y1)
              << QPoint(xm - shaft, y1) << QPoint(xm - shaft, head) << QPoint(x0, head);
    else
        arrow << QPoint(xm, y1) << QPoint(x1, head) << QPoint(xm + shaft, head) << QPoint(xm + shaft, y0)
              << QPoint(xm - shaft, y0) << QPoint(xm - shaft, head) << QPoint(x0, head);
    QPainterPath path;
    path.addPolygon(arrow);
    path.closeSubpath();
    fillShape(dc, path, colors_[21], colors_[22]);
}

ForExcQuoteEngine::BigPrice ForExcQuoteEngine::SplitPrice(double value) const
{
    BigPrice out;
    const std::u16string text = KtNumberFormat::FormatFixed(decimals_, value);
    if (bigEnd_ == 255 || text == u"--") {
        out.head = text;
        return out;
    }
    const int end = int(text.size());
    // The tail is found first because the big part is counted back from it. "1.23456" gives
    // tailStart 6 and bigStart 4, so 1.23, 45 and 6; joined, the parts are the full text again.
    const int tailStart = digitsStart(text, end, 1);
    const int bigStart = tailStart < 0 ? -1 : digitsStart(text, tailStart, 2);
    if (bigStart < 0) { // too short to split
        out.head = text;
        return out;
    }
    out.head = text.substr(0, size_t(bigStart));
    out.big = text.substr(size_t(bigStart), size_t(tailStart - bigStart));
    out.tail = text.substr(size_t(tailStart));
    return out;
}

void ForExcQuoteEngine::drawBigPrice(platform::Dc& dc, double value, QRect r, COLORREF colour)
{
    QPainter& p = dc.painter();
    p.save();
    p.setPen(toQColor(colour));
    const BigPrice s = SplitPrice(value);
    if (s.big.empty()) {
        p.setFont(fonts_[2]);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdU16String(s.head));
        p.restore();
        return;
    }
    const QFontMetrics small(fonts_[3]), large(fonts_[4]);
    const QString head = QString::fromStdU16String(s.head), big = QString::fromStdU16String(s.big),
                  tail = QString::fromStdU16String(s.tail);
    const int wh = small.horizontalAdvance(head), wb = large.horizontalAdvance(big), wt = small.horizontalAdvance(tail);
    int x = r.left() + (r.width() - wh - wb - wt) / 2;
    const int baseline = r.bottom() - small.descent();
    // The big part sits lower by 0.15 of the tallest part's height.
    const int drop = round(0.15 * std::max(small.height(), large.height()));
    p.setFont(fonts_[3]);
    p.drawText(QPoint(x, baseline), head);
    x += wh;
    p.setFont(fonts_[4]);
    p.drawText(QPoint(x, r.bottom() - large.descent() + drop), big);
    x += wb;
    p.setFont(fonts_[3]);
    p.drawText(QPoint(x, baseline), tail);
    p.restore();
}

std::u16string ForExcQuoteEngine::SpreadText() const
{
    return KtNumberFormat::FormatFixed(1, spread_);
}

void ForExcQuoteEngine::drawSpread(platform::Dc& dc)
{
    const Geometry g = geometry();
    QRect box = edges(g.R - round(g.W / 1.5) + 5, g.Bt + 5, g.L + round(g.W / 1.5) - 5, g.Sm - 5);
    if (raised_)
        box.translate(-offset_, -offset_);
    fillShape(dc, halfRound(box, false), colors_[12], colors_[13]);
    dc.setFont(fonts_[3]);
    dc.setTextColor(colors_[16]);
    dc.drawText(QString::fromStdU16String(SpreadText()), box,
                platform::dt::Center | platform::dt::VCenter | platform::dt::SingleLine);
}

void ForExcQuoteEngine::drawValueBox(platform::Dc& dc, const QRect& r)
{
    // Three quarters go to the field and the rest to two stacked arrow buttons. A box 160 by 53
    // splits at 120, and its odd height leaves 26 rows above mid and 27 below.
    const int split = r.left() + r.width() * 3 / 4;
    const QRect box(QPoint(r.left(), r.top()), QPoint(split - 1, r.bottom()));
    FillGradient(dc, box.adjusted(1, 1, -1, -1), colors_[23], colors_[24], true);
    dc.frameRect(box, colors_[25]);
    const int mid = r.top() + r.height() / 2;
    const QRect up(QPoint(split, r.top()), QPoint(r.right(), mid - 1));
    const QRect down(QPoint(split, mid), r.bottomRight());
    for (const QRect& b : {up, down}) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(b), 1, 1);
        fillShape(dc, shape, colors_[27], colors_[28]);
        const int cx = b.center().x(), q = std::max(std::min(b.width(), b.height()) / 4, 1);
        QPolygon triangle;
        if (b == up)
            triangle << QPoint(cx - q, b.bottom() - q) << QPoint(cx + q, b.bottom() - q) << QPoint(cx, b.top() + q);
        else
            triangle << QPoint(cx - q, b.top() + q) << QPoint(cx + q, b.top() + q) << QPoint(cx, b.bottom() - q);
        dc.setNullPen();
        dc.setBrush(colors_[26]);
        dc.polygon(triangle);
    }
}

void ForExcQuoteEngine::layoutToggles()
{
    // Each rectangle holds a square of side h7, the caption and 10 spare pixels, so its width
    // follows the font. At 360 by 420 the row starts at y = 168 with h7 = 35, and 100K begins at x
    // = 182.
    const Geometry g = geometry();
    const QFontMetrics fm(fonts_[0]);
    const int ty = g.T + int(g.H / 2.5);
    const int h7 = round(g.H / 12.0);
    auto width = [&](int t) { return fm.horizontalAdvance(QString::fromUtf16(kToggleCaptions[t])); };
    toggleRects_[0] = edges(g.L + 10, ty, g.L + 20 + width(0) + h7, ty + h7);
    const int left100K = g.L + g.W / 2 + 2;
    const int end100K = left100K + width(1) + h7 + 10;
    toggleRects_[1] = edges(left100K, ty, end100K, ty + h7);
    toggleRects_[2] = edges(end100K + 5, ty, end100K + width(2) + h7 + 15, ty + h7);
}

void ForExcQuoteEngine::drawToggles(platform::Dc& dc)
{
    // Laid out on each draw, so that HitTest and partBounds work with the size last drawn.
    layoutToggles();
    for (int t = 0; t < 3; ++t) {
        const QRect& r = toggleRects_[size_t(t)];
        const bool on = toggles_[t];
        FillGradient(dc, r, colors_[on ? 30 : 36], colors_[on ? 31 : 37], true);
        const int side = r.height();
        const QRect box(r.left(), r.top(), side, side);
        dc.fillSolidRect(box, colors_[on ? 32 : 38]);
        dc.frameRect(box, colors_[on ? 34 : 40]);
        if (on) {
            const int q = side / 4;
            dc.setPen(colors_[34], 2);
            dc.line(QPoint(box.left() + q, box.center().y()), QPoint(box.center().x(), box.bottom() - q));
            dc.line(QPoint(box.center().x(), box.bottom() - q), QPoint(box.right() - q, box.top() + q));
        }
        dc.setFont(fonts_[0]);
        dc.setTextColor(colors_[on ? 35 : 41]);
        dc.drawText(QString::fromUtf16(kToggleCaptions[t]), QRect(QPoint(box.right() + 3, r.top()), r.bottomRight()),
                    platform::dt::Left | platform::dt::VCenter | platform::dt::SingleLine);
    }
}

void ForExcQuoteEngine::SetPrice(double value, Side side, bool target)
{
    // The move is judged against the old price, so this has to run before price_ is overwritten.
    if (value == price_[side])
        tick_[side] = kAtRest;
    else if (value > price_[side])
        tick_[side] = kRose;
    else if (value < price_[side])
        tick_[side] = kFell;
    // A comparison with no number leaves the state as it was.
    price_[side] = value;
    // A pip counts as ten units of the last decimal. With 5 decimals, 1.23470 against 1.23456
    // gives 12347.0 - 12345.6 = 1.4; with none, 12345 against 12300 gives 1234.5 - 1230 = 4.5. NaN
    // on either side makes the spread NaN.
    if (decimals_ == 0)
        spread_ = price_[kSell] / 10 - price_[kBuy] / 10;
    else
        spread_ = price_[kSell] * scale_ - price_[kBuy] * scale_;
    if (target) {
        DrawParts(side == kSell ? 1 : 2, true);
        DrawParts(4, true);
    }
}

void ForExcQuoteEngine::ClearTicks(bool target)
{
    // Feeding a numeric price back into SetPrice takes its equal branch, which rests the tick and,
    // with a target, redraws the button. Sides already at rest are skipped and cause no repaint.
    for (Side side : {kSell, kBuy})
        if (tick_[side] != kAtRest)
            SetPrice(price_[side], side, target);
}

int ForExcQuoteEngine::HitTest(int x, int y, unsigned keys, bool target)
{
    // Tests the centre of the pixel against the joined outline, so the notch with the spread box
    // and the rounded-off corners do not count as the button.
    const QPointF at(x + 0.5, y + 0.5);
    if (buttonShape(kSell, true).contains(at))
        return kSellHit;
    if (buttonShape(kBuy, true).contains(at))
        return kBuyHit;
    if (toggleRects_[0].isEmpty())
        layoutToggles();
    // Keys must be exactly 1. With another bit set, or without a target, the hit is still reported
    // but nothing switches.
    const bool press = keys == 1 && target;
    if (toggleRects_[kTrailingStop].contains(x, y)) {
        if (press) {
            toggles_[kTrailingStop] = !toggles_[kTrailingStop];
            DrawParts(7, true);
        }
        return kTrailingStopHit;
    }
    for (Toggle t : {kLot100K, kLot1M})
        if (toggleRects_[t].contains(x, y)) {
            if (press) {
                // The lots exclude each other once either has been pressed.
                const Toggle other = t == kLot100K ? kLot1M : kLot100K;
                // The other lot takes over the old state. From both off, pressing 100K turns it
                // on; pressing it again turns it off and 1M on, so from the first press exactly
                // one is set.
                const bool old = toggles_[t];
                toggles_[t] = !old;
                toggles_[other] = old;
                DrawParts(7, true);
            }
            return t == kLot100K ? kLot100KHit : kLot1MHit;
        }
    return kNothing;
}

void ForExcQuoteEngine::SetSymbol(const std::u16string& code, int decimals)
{
    symbol_ = code.substr(0, 19); // the title has room for 19 characters
    decimals_ = std::clamp(decimals, 0, 16);
    // SplitPrice only compares this with 255, so the 3 merely switches splitting on; the split
    // itself is fixed at two digits and one.
    bigEnd_ = 3;
    // Five decimals give 10000 and two give 10. With no decimals SetPrice divides by ten and does
    // not read this.
    scale_ = std::pow(10.0, decimals_ - 1);
}

std::u16string ForExcQuoteEngine::TimeText(int64_t t)
{
    return QString::asprintf("%02d:%02d:%02d", int(t / 10000), int(t / 100 % 100), int(t % 100)).toStdU16String();
}

void ForExcQuoteEngine::SetTime(const std::u16string& text)
{
    time_ = text;
}

} // namespace plotrix
