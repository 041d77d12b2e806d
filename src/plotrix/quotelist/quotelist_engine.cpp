/*
 * Builds and keeps the state behind the quote table: its texts, skin, fonts, columns and rows.
 * Columns have to be added before rows, because a new row gets its cells from the columns present
 * at that moment, and the T-layout switch has to be set before either. One row number indexes the
 * symbols, the cells and, in the T layout, the strikes, so these lists grow and are emptied
 * together. A quote reaches its row through a map from symbol handle to row number, and that
 * lookup also sets the current item for later calls. Columns name colours, background pairs and
 * fonts by index into the skin.
 */
#include "plotrix/quotelist/quotelist_engine.h"

#include "plotrix/common/quotetext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::rgb;

namespace {

// A font value of the changed fonts: times its factor and rounded as stored, within what a
// record holds (the factors are the caller's; platform::toQFont takes any record). A factor
// that is not a number keeps the value.
int32_t scaledFontValue(int32_t value, float factor)
{
    // Adding a half before the cast cuts the fraction rounds a positive value: 15 at factor 1.5
    // gives 22.5, then 23.0, stored as 23.
    const double scaled = double(value) * factor + 0.5;
    if (std::isnan(scaled))
        return value;
    // The limits are applied while the value is still a double, because converting an out-of-range
    // double to int32_t is undefined.
    return int32_t(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}

// The panel's texts: English, simplified, traditional (Taiwan), traditional (Hong Kong).
struct PanelText {
    const char16_t* en;
    const char16_t* zhCn;
    const char16_t* zhTw;
    const char16_t* zhHk; // null: the Taiwan text
};
// The last, kNoOptions, is said by an option board given a group without options.
constexpr PanelText kTexts[] = {
    {u"Page ", u"页码", u"頁碼", nullptr},
    {u"Commodities: ", u"商品数量:", u"商品數量:", nullptr},
    {u"Left", u"左移", u"左移", nullptr},
    {u"Right", u"右移", u"右移", nullptr},
    {u"Prev", u"上一页", u"上一頁", nullptr},
    {u"Next", u"下一页", u"下一頁", nullptr},
    {u"Zoom+", u"放大", u"放大", nullptr},
    {u"Zoom-", u"缩小", u"縮小", nullptr},
    {u"", u"", u"", nullptr},
    {u"Price", u"价位", u"價位", nullptr},
    {u"Win", u"胜", u"勝", nullptr},
    {u"Strike", u"履约价", u"履約價", u"行使價"},
    {u"Call", u"买权", u"買權", u"認購期權"},
    {u"Put", u"卖权", u"賣權", u"認沽期權"},
    {u"Columns saved and change catalog to active", u"栏位修改成功,下次切换分类将生效。",
     u"欄位修改成功,下次切換分類將生效。", nullptr},
    {u"Billion", u"亿", u"億", nullptr},
    {u"--", u"市价", u"市價", nullptr},
    {u"No options in this group", u"此分类没有期权", u"此分類沒有選擇權", nullptr},
};

} // namespace

QuoteListEngine::QuoteListEngine()
{
    // Windows language identifiers, in the order of the PanelText fields.
    for (uint16_t id : {1033, 2052, 1028, 3076})
        texts_.AddLanguage(id);
    // A text is asked for by its position in the table, such as 9 for the price title and 11 for
    // the strike title. An entry put in between would shift the later ones, and each entry must go
    // into all four languages to keep their numbering equal.
    for (const PanelText& t : kTexts) {
        texts_.AddText(1033, t.en);
        texts_.AddText(2052, t.zhCn);
        texts_.AddText(1028, t.zhTw);
        texts_.AddText(3076, t.zhHk != nullptr ? t.zhHk : t.zhTw);
    }
    // The order matters: the skin supplies the font descriptions makeFonts reads, and makeFonts
    // measures one of the texts loaded above.
    setDefaultSkin();
    makeFonts();
    mainFont_ = platform::toQFont(logFonts_[0]);
    // Toolbar height: 1.2 x the height of the spacing text in the main font, and half again.
    const int t = int(1.2 * QFontMetrics(mainFont_).height());
    toolBarHeight_ = t + t / 2;
    MakeCentreColumn(2, centre_);
    makeToolImages();
}

QuoteListEngine::~QuoteListEngine() = default;

// Positions in these lists are what the column records store, so reordering them recolours
// existing columns. In the pairs, 0x00AAEE means red 0xEE, green 0xAA and no blue, an orange.
void QuoteListEngine::setDefaultSkin()
{
    colors_ = {rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 0xAA, 0)};
    // COLORREF values as 0x00BBGGRR.
    pairs_ = {{0xFFFFFF, 0xF0F0F0}, {0xFFFFFF, 0xAAAAAA}, {0xFFFFFF, 0x00AAEE}, {0xE0E0E0, 0xE0E0E0},
              {0xEEEEEE, 0xEEEEEE}, {0xAFAFAF, 0xAFAFAF}, {0xAFAFAF, 0xAFAFAF}, {0x00FFFF, 0xFFFFFF},
              {0xFFFFFF, 0xFFAAAA}, {0xFFFFFF, 0xAAAAFF}, {0xFFFFFF, 0x00FF00}, {0x8888FF, 0x0000FF},
              {0x88FF88, 0x009900}};
    logFonts_ = {PanelFont(16), PanelFont(14)};
}

// Makes the normal and the changed fonts from the descriptions, with metrics and spacing widths
// under the same index. It has to run again after the descriptions or fontFactors change, since
// nothing here notices that by itself.
void QuoteListEngine::makeFonts()
{
    fonts_.clear();
    changedFonts_.clear();
    metrics_.clear();
    changedMetrics_.clear();
    for (const platform::LOGFONTW& lf : logFonts_) {
        fonts_.push_back(platform::toQFont(lf));
        platform::LOGFONTW changed = lf;
        changed.lfHeight = scaledFontValue(lf.lfHeight, fontFactors[0]);
        changed.lfWidth = scaledFontValue(lf.lfWidth, fontFactors[1]);
        changed.lfWeight = scaledFontValue(lf.lfWeight, fontFactors[2]);
        changedFonts_.push_back(platform::toQFont(changed));
    }
    spacing_.clear();
    changedSpacing_.clear();
    const QString spacing = QString::fromUtf16(texts_.GetText(10));
    for (const QFont& f : fonts_) {
        metrics_.emplace_back(f);
        spacing_.push_back(metrics_.back().horizontalAdvance(spacing));
    }
    for (const QFont& f : changedFonts_) {
        changedMetrics_.emplace_back(f);
        changedSpacing_.push_back(changedMetrics_.back().horizontalAdvance(spacing));
    }
    // These were all derived from the old fonts. An emptied width cache no longer matches the
    // column count, which makes titleWidth measure again.
    titleWidthA_.clear();
    titleWidthB_.clear();
    cellTexts_.clear();
    drawnCells_.clear();
}

// Measures all titles of a side at once and keeps the widths until the number of columns differs.
// Code that changes a title or its font while the count stays the same must clear the cache
// itself. A column past the end has width 0.
int QuoteListEngine::titleWidth(uint8_t side, size_t column)
{
    std::vector<int>& cache = side == 1 ? titleWidthA_ : titleWidthB_;
    const std::vector<_FIELDN>& cols = columns(side);
    if (cache.size() != cols.size()) {
        cache.clear();
        for (const _FIELDN& c : cols) {
            const std::u16string_view t = fieldText(c.title);
            cache.push_back(metrics(c.titleFont).horizontalAdvance(QString::fromUtf16(t.data(), qsizetype(t.size()))));
        }
    }
    return column < cache.size() ? cache[column] : 0;
}

void QuoteListEngine::makeToolImages()
{
    // Six button images (left, right, previous page, next page, zoom in, zoom out) followed by
    // their hover forms, 24 x 24 each.
    QImage strip(288, 24, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int hover = 0; hover < 2; ++hover)
        for (int i = 0; i < 6; ++i) {
            // Images lie side by side: the hover form of button 2 is image 8 and starts at x 192.
            // The inset of 1.5 puts the one-pixel outline on whole pixels, with a free pixel
            // around it.
            const QRectF cell((hover * 6 + i) * 24 + 1.5, 1.5, 21, 21);
            p.setPen(QPen(hover ? QColor(0x1E, 0x5A, 0xC8) : QColor(0x70, 0x70, 0x70), 1));
            p.setBrush(hover ? QColor(0xD8, 0xE8, 0xFF) : QColor(0xF4, 0xF4, 0xF4));
            p.drawRoundedRect(cell, 4, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(hover ? QColor(0x10, 0x40, 0xA0) : QColor(0x30, 0x30, 0x30));
            const QPointF c = cell.center();
            // Swapping dx and dy gives the direction across the arrow, which holds only for
            // horizontal and vertical arrows. For (-1, 0) and 3 the tip is 3 left of the centre
            // and the base 2 right of it, reaching 5 up and down.
            auto triangle = [&](double dx, double dy, double at) {
                // An arrow pointing along (dx, dy), its tip `at` past the centre.
                const QPointF tip(c.x() + dx * at, c.y() + dy * at);
                const QPointF back(c.x() - dx * 5 + dx * at, c.y() - dy * 5 + dy * at);
                p.drawPolygon(QPolygonF({tip, back + QPointF(dy * 5, dx * 5), back - QPointF(dy * 5, dx * 5)}));
            };
            // The page arrows differ from plain arrows by a bar behind their base; zoom in is a
            // plus made of two bars, zoom out a single bar.
            switch (i) {
            case 0: triangle(-1, 0, 3); break;
            case 1: triangle(1, 0, 3); break;
            case 2: triangle(0, -1, 3); p.drawRect(QRectF(c.x() - 5, c.y() + 3, 10, 2)); break;
            case 3: triangle(0, 1, 3); p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 2)); break;
            case 4: p.drawRect(QRectF(c.x() - 6, c.y() - 1, 12, 2.5)); p.drawRect(QRectF(c.x() - 1, c.y() - 6, 2.5, 12)); break;
            case 5: p.drawRect(QRectF(c.x() - 6, c.y() - 1, 12, 2.5)); break;
            }
        }
    // Painting is finished before the image is handed over, so no painter is still open on it.
    p.end();
    toolImages_ = platform::ImageList(strip, QSize(24, 24), platform::CLR_NONE);
}

// An index out of range falls back to the first font, so the font list must not be empty. The same
// holds for metrics.
const QFont& QuoteListEngine::font(int index, bool changed) const
{
    const std::vector<QFont>& list = changed ? changedFonts_ : fonts_;
    return list[index >= 0 && size_t(index) < list.size() ? size_t(index) : 0];
}

const QFontMetrics& QuoteListEngine::metrics(int index, bool changed) const
{
    const std::vector<QFontMetrics>& list = changed ? changedMetrics_ : metrics_;
    return list[index >= 0 && size_t(index) < list.size() ? size_t(index) : 0];
}

COLORREF QuoteListEngine::color(int index) const
{
    if (colors_.empty())
        return 0;
    return colors_[index >= 0 && size_t(index) < colors_.size() ? size_t(index) : 0];
}

// Returns a reference, so the white fallback for an empty list is static and outlives the call.
const _DCOLOR& QuoteListEngine::pair(int index) const
{
    static const _DCOLOR kWhite{0xFFFFFF, 0xFFFFFF};
    if (pairs_.empty())
        return kWhite;
    return pairs_[index >= 0 && size_t(index) < pairs_.size() ? size_t(index) : 0];
}

// Fills a record for the strike column (kind 2) or a price column (kinds 0 and 1). The record is
// zeroed first, so a width or flag from before does not survive, and a kind above 2 leaves it all
// zero.
void QuoteListEngine::MakeCentreColumn(uint8_t kind, _FIELDN& c)
{
    c = _FIELDN{};
    if (kind > 2)
        return;
    if (kind == 2) {
        copyText(c.title, texts_.GetText(11));
        c.fieldId = 0;
        c.titlePair = 2;
        c.titlePair2 = 2;
        c.oddPair = 5;
        c.evenPair = 6;
    } else {
        copyText(c.title, texts_.GetText(9));
        c.fieldId = 4;
        c.titlePair = 1;
        c.titlePair2 = 1;
        c.oddPair = 3;
        c.evenPair = 4;
        c.flash = 1;
    }
    SetDefaultColourIndexes(c);
    c.kind = kPriceCell;
}

QuoteListEngine::Cells QuoteListEngine::newCells(uint8_t side) const
{
    Cells cells;
    const std::vector<_FIELDN>& cols = columns(side);
    cells.reserve(cols.size() + 3);
    for (const _FIELDN& c : cols) {
        _QUOTEDATAN_S cell;
        cell.nFieldID = c.fieldId;
        // A kind beyond the known ones is treated as text, whatever the column record holds.
        cell.kind = c.kind <= kTextCell ? c.kind : uint8_t(kTextCell);
        cell.decimals = 2;
        cell.chState = kRose;
        cells.push_back(cell);
    }
    // Three reference prices follow the column cells, so a row has three cells more than columns
    // and a cell index is a column index only below the column count. They start as NaN, which
    // fails ordered comparisons until a real price arrives.
    for (int32_t code : {43, 44, 5}) {
        _QUOTEDATAN_S ref;
        ref.nFieldID = code;
        ref.kind = kPriceCell;
        ref.value.price = std::nan("");
        cells.push_back(ref);
    }
    return cells;
}

// The T layout needs both symbols and otherwise ignores the row entirely, which keeps both sides
// and the strikes equally long. In the list layout the right symbol and the strike are unused.
void QuoteListEngine::AddRow(const _SYMLISTA* left, const _SYMLISTA* right, uint8_t strikeDecimals, double strike)
{
    if (left == nullptr || (sw.tLayout && right == nullptr))
        return;
    // The size before the push is the new row's number. If a handle is added twice, the map points
    // to the later row.
    rowMapA_[left->hInfo] = int(symA_.size());
    symA_.push_back(*left);
    if (sw.tLayout) {
        rowMapB_[right->hInfo] = int(symB_.size());
        symB_.push_back(*right);
        _QUOTEDATAN_S c;
        c.value.price = strike;
        c.decimals = strikeDecimals;
        c.kind = kPriceCell;
        centreCells_.push_back(c);
    }
    cellsA_.push_back(newCells(1));
    if (sw.tLayout)
        cellsB_.push_back(newCells(0));
    rowCount_ = int(cellsA_.size());
    countPages();
}

// Besides finding the row, this makes it the current item. The left side is searched first, so a
// handle on both sides yields the left row. A miss sets the current row to -1, so it no longer
// names the row found before.
QuoteListEngine::Cells* QuoteListEngine::FindRow(int64_t hInfo)
{
    if (auto it = rowMapA_.find(hInfo); it != rowMapA_.end() && size_t(it->second) < cellsA_.size()) {
        current_ = {it->second, 1};
        return &cellsA_[size_t(it->second)];
    }
    if (auto it = rowMapB_.find(hInfo); it != rowMapB_.end() && size_t(it->second) < cellsB_.size()) {
        current_ = {it->second, 0};
        return &cellsB_[size_t(it->second)];
    }
    current_ = {-1, 1};
    return nullptr;
}

// Both sides get a column in the T layout, the right one a copy of the left when none is given.
// Rows that already exist gain no cell for it.
void QuoteListEngine::AddColumn(const _FIELDN& column, const _FIELDN* right)
{
    colsA_.push_back(column);
    if (sw.tLayout)
        colsB_.push_back(right != nullptr ? *right : column);
}

void QuoteListEngine::AddBackgroundPair(COLORREF first, COLORREF second)
{
    // Appending keeps the indexes stored in columns valid. After the default skin's 13 pairs, the
    // first one added gets index 13.
    pairs_.push_back({first, second});
    Paint(nullptr, false);
}

void QuoteListEngine::zeroWidths()
{
    for (_FIELDN& c : colsA_)
        c.width = 0;
    for (_FIELDN& c : colsB_)
        c.width = 0;
    centreWidth_ = 0;
    centre_.width = 0;
    rowHeight_ = 0;
}

// Leaves the columns and the registrations alone. The flash and paint queues name rows by number,
// so they must go together with the rows.
void QuoteListEngine::emptyRows()
{
    symA_.clear();
    symB_.clear();
    cellsA_.clear();
    cellsB_.clear();
    centreCells_.clear();
    rowMapA_.clear();
    rowMapB_.clear();
    flashQueue_.clear();
    queued_.clear();
    flashEnding_.clear();
    rowHeight_ = curPage_ = selRow_ = rowCount_ = 0;
    countPages();
    selSide_ = 1;
    atmRow_ = -1;
    sw.recompute = true;
}

// Keeps the columns but zeroes their widths. While the engine is busy the call does nothing, and
// the caller is not told.
void QuoteListEngine::ClearRows()
{
    if (sw.busy)
        return;
    emptyRows();
    zeroWidths();
    firstRow_ = 0;
}

// Also drops the columns, so they have to be added again before new rows. False means the engine
// was busy and nothing was changed.
bool QuoteListEngine::ClearAll()
{
    if (sw.busy)
        return false;
    emptyRows();
    colsA_.clear();
    colsB_.clear();
    return true;
}

int QuoteListEngine::CentreOnPrice(double price)
{
    if (!sw.tLayout)
        return -1;
    atmPrice_ = price;
    centre_.centred = 2;
    int row = -1;
    for (size_t i = 0; i < centreCells_.size(); ++i)
        if (centreCells_[i].value.price >= price) {
            row = int(i);
            break;
        }
    // The strike nearest the price: true distances, so 99 wins over 100 at 99.4.
    if (row > 0 && std::fabs(centreCells_[size_t(row) - 1].value.price - price) <
                       std::fabs(centreCells_[size_t(row)].value.price - price))
        --row;
    atmRow_ = row;
    if (row < 0)
        return -1;
    // The rows per page are 0 until a layout has set them, and dividing by them must wait. With 20
    // per page, row 30 starts the view at row 20, on page 1 counted from 0, while row 3 starts it
    // at row 0.
    if (rowsPerPage_ > 0) {
        selRow_ = row;
        firstRow_ = std::max(0, row - rowsPerPage_ / 2);
        curPage_ = row / rowsPerPage_;
        sw.recompute = false;
    }
    return row;
}

// After the rows are cleared the selection is row 0 of an empty list, so the size check is what
// yields null. The pointer is good until rows are added or cleared.
const _SYMLISTA* QuoteListEngine::SelectedSymbol() const
{
    const std::vector<_SYMLISTA>& list = selSide_ == 1 ? symA_ : symB_;
    return selRow_ >= 0 && size_t(selRow_) < list.size() ? &list[size_t(selRow_)] : nullptr;
}

_QUOTEDATAN_S* QuoteListEngine::HotCell()
{
    if (hotCol_ < 0 || hotRow_ < 0)
        return nullptr;
    // Clearing the rows leaves the hot position as it was, so it is checked against the present
    // rows. The check against the column count keeps out the reference cells at the end of a row.
    std::vector<Cells>& rows = cellRows(hotSide_);
    if (size_t(hotRow_) >= rows.size() || size_t(hotCol_) >= rows[size_t(hotRow_)].size() ||
        size_t(hotCol_) >= columns(hotSide_).size())
        return nullptr;
    return &rows[size_t(hotRow_)][size_t(hotCol_)];
}

// In the list layout the right symbol is null, because AddRow fills that list only in the T
// layout.
std::pair<const _SYMLISTA*, const _SYMLISTA*> QuoteListEngine::RowSymbols(int row) const
{
    if (row < 0)
        return {nullptr, nullptr};
    const _SYMLISTA* left = size_t(row) < symA_.size() ? &symA_[size_t(row)] : nullptr;
    const _SYMLISTA* right = size_t(row) < symB_.size() ? &symB_[size_t(row)] : nullptr;
    return {left, right};
}

int64_t QuoteListEngine::RegistrationOf(int64_t hInfo) const
{
    auto it = registrations_.find(hInfo);
    return it != registrations_.end() ? it->second : -1;
}

} // namespace plotrix
