/*
 * Builds the caption row of an intraday chart and, on an update, repaints just the stretch that
 * differs from the last paint. Both entry points take the same path: buildItems turns driver
 * fields into texts, layout turns texts into placed and coloured pieces, and paintPieces draws
 * them. m_Pieces and m_PaintedCell record what the memory image shows, so they must be kept in
 * step with each paint. DrawChanged compares against them and falls back to DrawPane when they do
 * not match the cell.
 */
#include "plotrix/intraday/drawtickcapbar.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "basic/langtext_rows.h"

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::Dc;

namespace {

// Row numbers in m_CapText: the order must match the rows filled in the constructor.
enum Text { Hundred, TenThousand, EstimatedLabel, EstimatedUnit, VolumeLabel, HaltRising, HaltFalling };

// Whether a status field has a bit set (a field that is not a number has none).
bool statusBit(double field, int bit) { return std::isfinite(field) && (int64_t(field) & bit) != 0; }

} // namespace

DrawTickCapBar::DrawTickCapBar()
{
    // Each row holds the English, Simplified Chinese and Traditional Chinese text, in that order.
    KtFillTexts(m_CapText, {
        {u"%.2f", u"%.2f亿", u"%.2f億"},
        {u"%.2f", u"%.2f万", u"%.2f萬"},
        {u"Estimated Volume:", u"预估量:", u"預估量:"},
        {u"", u"亿", u"億"},
        {u"Vol:", u"总量:", u"總量:"},
        {u"(Halted-Rising)", u"(暂缓-趋涨)", u"(暫緩-趨漲)"},
        {u"(Halted-Falling)", u"(暂缓-趋跌)", u"(暫緩-趨跌)"},
    });
}

void DrawTickCapBar::buildItems()
{
    const auto field = [this](int16_t f) { return m_MainTick.GetData(f); };
    const auto text = [this](Text t) { return std::u16string(m_CapText.GetText(t)); };
    const std::u16string code = m_MainTick.Symbol();
    const int type = GetIndexSymbolType(code);
    // Every item starts empty, so one that does not apply to this symbol cannot keep an earlier
    // text.
    m_Items.assign(ItemCount, std::u16string());
    m_Items[Code] = code;
    m_Items[Name] = m_MainTick.Name();
    const double status = field(FieldStatus);
    // Bit 0x2 counts only while 0x4 is set: a status of 6 adds the rising text, 4 the falling one,
    // and 2 adds nothing.
    if (statusBit(status, 0x4))
        m_Items[Name] += text(statusBit(status, 0x2) ? HaltRising : HaltFalling);
    // A NaN last price is shown as "--" and is not caught by the closing test, since NaN < 1e-8 is
    // false; only a number below that bound clears the items.
    const double last = field(FieldLast), change = field(FieldChange), percent = field(FieldChangePercent);
    m_Items[Price] = std::isnan(last) ? u"--" : priceText(last);
    // Zero gets a plus sign too; a negative change brings its own minus.
    m_Items[Change] = std::isnan(change) ? u"--" : change >= 0 ? u"+" + priceText(change) : priceText(change);
    m_Items[ChangePercent] =
        u"(" + (std::isnan(percent) || field(FieldRefPrice) == 0 ? u"--%" : formatText(u"%0.2f%%", percent)) + u")";
    if (type == 0) {
        const double volume = field(FieldVolume);
        m_Items[DayVolume] = text(VolumeLabel) + (std::isnan(volume) || volume < 0 ? u"--" : formatText(u"%lld", (long long)volume));
    }
    m_Items[Status] = m_MainTick.GetRsts();
    if (type == 2) {
        const double estimated = field(FieldEstimated);
        // The unit follows only a positive estimate; zero is shown as a bare 0.00, and a negative
        // or NaN one as "--".
        m_Items[Estimated] = text(EstimatedLabel) +
                             (std::isnan(estimated) || estimated < 0 ? u"--" : formatText(u"%0.2f", estimated)) +
                             (estimated > 0 ? text(EstimatedUnit) : u"");
    }
    // Before the first trade only the code and the name are shown.
    if (last < 1e-8)
        for (int i = Price; i < ItemCount; ++i)
            m_Items[size_t(i)].clear();
}

platform::COLORREF DrawTickCapBar::changeColour(double change, platform::COLORREF keep) const
{
    if (std::isnan(change))
        return keep;
    return change > 0 ? color(3, 1) : change < 0 ? color(3, 3) : color(3, 2);
}

// Measures and places without drawing, so that DrawChanged can compare the result first. Widths
// come from the font selected in `dc`, which must be the one used for painting.
std::vector<DrawTickCapBar::Piece> DrawTickCapBar::layout(Dc& dc, const RectL& cell) const
{
    std::vector<Piece> pieces;
    const int y = cell.top + 5;
    // Places a text as textOut does (its extent and two pixels to spare) and returns its width.
    const auto text = [&](int x, const std::u16string& s, platform::COLORREF colour) {
        const QSize extent = dc.textExtent(qs(s));
        if (!s.empty())
            pieces.push_back({QRect(x, y, extent.width() + 2, extent.height()), colour, s, false});
        return extent.width();
    };
    // Items run from the left: with the cell at 0 and a code 40 wide, the name starts at 5 + 40 +
    // 5 = 50.
    int x = cell.left + 5;
    platform::COLORREF colour = color(6, 1);
    for (Item item : {Code, Name})
        x += text(x, m_Items[item], colour) + 5;
    const double last = m_MainTick.GetData(FieldLast), change = m_MainTick.GetData(FieldChange);
    const std::u16string& price = m_Items[Price];
    const int w2 = dc.textExtent(qs(price)).width();
    const QRect box = ltrb(x - 1, cell.top, x + w2 + 2, cell.bottom);
    const double upper = m_MainTick.GetData(FieldUpperLimit), lower = m_MainTick.GetData(FieldLowerLimit);
    // No box around an empty price (before the first trade).
    if (!price.empty() && (upper <= last || lower >= last)) {
        colour = color(0, 3);
        // The box goes in before the price because pieces are painted in order and it would cover
        // the text. A NaN limit fails its comparison and gives no box.
        pieces.push_back({box, upper <= last ? color(3, 1) : color(3, 3), {}, true});
    } else {
        colour = changeColour(change, colour);
    }
    text(x, price, colour);
    // Chosen again because a boxed price uses a text colour meant for the box; a NaN change keeps
    // the colour as it is.
    colour = changeColour(change, colour);
    x += w2 + 10;
    x += text(x, m_Items[Change], colour);
    x += text(x, m_Items[ChangePercent], colour) + 10;
    if (!m_Items[DayVolume].empty())
        x += text(x, m_Items[DayVolume], color(6, 1)) + 10;
    if (GetIndexSymbolType(m_Items[Code]) == 2)
        text(x, m_Items[Estimated], color(5, 1));
    std::u16string status = m_Items[Status];
    // Drops one trailing colon, plain or full-width; back() needs the text to be non-empty.
    if (!status.empty() && (status.back() == u':' || status.back() == u'：'))
        status.pop_back();
    // Placed from the right edge: a status 60 wide in a cell ending at 500 starts at 435.
    text(cell.right - dc.textExtent(qs(status)).width() - 5, status, color(6, 4));
    return pieces;
}

void DrawTickCapBar::paintPieces(Dc& dc, const RectL& cell, bool erase)
{
    paintCell(dc, cell, erase);
    if (!m_Pieces.empty())
        dc.setBkColor(color(6, 0));
    for (const Piece& piece : m_Pieces) {
        if (piece.box) {
            dc.fillSolidRect(piece.rect, piece.colour);
        } else {
            dc.setTextColor(piece.colour);
            // Written out as they stand: a fallback font's taller line (a name in another script)
            // keeps its descenders.
            dc.drawText(qs(piece.text), piece.rect, platform::dt::Left | platform::dt::SingleLine | platform::dt::NoClip);
        }
    }
}

void DrawTickCapBar::DrawPane(bool erase)
{
    // Cleared before the early returns, so a failed paint leaves no record and the next
    // DrawChanged paints in full.
    m_Pieces.clear();
    m_PaintedCell = QRect();
    if (!m_CellGrid || !m_MemDC)
        return;
    const std::optional<RectL> cellOpt = m_CellGrid->cell(0, 0);
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    // Without minute data the cell is still painted, just with no pieces.
    if (m_MinData) {
        buildItems();
        m_Pieces = layout(dc, cell);
    }
    paintPieces(dc, cell, erase);
    m_PaintedCell = cell.toQRect();
}

QRect DrawTickCapBar::DrawChanged()
{
    const std::optional<RectL> cellOpt = m_CellGrid && m_MemDC ? m_CellGrid->cell(0, 0) : std::nullopt;
    // A cell that moved or was resized makes the old piece positions useless, so everything is
    // painted again.
    if (!cellOpt || !m_MinData || m_PaintedCell != cellOpt->toQRect()) {
        DrawPane(true);
        return m_PaintedCell;
    }
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    buildItems();
    std::vector<Piece> pieces = layout(dc, cell);
    // What a piece that appears in only one of the two paints covers changes; a piece in both
    // (a box coming or going shifts no other piece) stays as it is.
    QRect changed;
    const auto addMissing = [&changed](const std::vector<Piece>& from, const std::vector<Piece>& in) {
        for (const Piece& p : from)
            if (std::find(in.begin(), in.end(), p) == in.end())
                changed |= p.rect;
    };
    // Both directions count: new pieces need drawing and old ones need wiping. This must come
    // before m_Pieces is replaced.
    addMissing(pieces, m_Pieces);
    addMissing(m_Pieces, pieces);
    m_Pieces = std::move(pieces);
    if (changed.isEmpty())
        return {};
    // Glyphs may reach a little past their advance; the stretch takes the whole cell height.
    constexpr int kInkMargin = 4;
    const QRect whole = cell.toQRect();
    // A change from 100 with width 50 becomes 96 with width 58, then is cut to the cell.
    changed = QRect(changed.left() - kInkMargin, whole.top(), changed.width() + 2 * kInkMargin, whole.height()) & whole;
    dc.saveDc();
    // Erasing also wipes neighbours that reach into the stretch, so all pieces are drawn again and
    // the clip limits the effect; restoring the context afterwards removes the clip.
    dc.intersectClipRect(changed);
    paintPieces(dc, cell, true);
    dc.restoreDc();
    return changed;
}

} // namespace plotrix
