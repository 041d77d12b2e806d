/*
 * Keeps the tiles of the board, lays a page of them out in a column and maps quote updates and
 * clicks back to a tile. A host adds tiles, calls RebuildIndex, then lays out; an update goes
 * through FindTile to RedrawTile. The first tile is the model for the others: its height sets the
 * row pitch and its colours are copied to them before they are drawn.
 */
#include "plotrix/easyquote/easyquote_engine.h"

#include "plotrix/common/draw_scope.h"
#include "plotrix/common/quotetext.h"

#include "basic/langtext_rows.h"

#include <algorithm>

namespace plotrix {

EasyQuoteEngine::EasyQuoteEngine() : boardFont_(platform::toQFont(PanelFont(16)))
{
    // The row order is a contract with EasyQuote::Draw, which pairs label 0 to 3 with high, low,
    // bid and ask.
    KtFillTexts(texts_, {
                            {u" High:", u" 高:", u" 高:"},
                            {u" Low:", u" 低:", u" 低:"},
                            {u" Bid:", u" 买:", u" 買:"},
                            {u" Ask:", u" 卖:", u" 賣:"},
                        });
    for (int i = 0; i < 4; ++i)
        labels_[size_t(i)] = texts_.GetText(i);
}

// Leaves the index as it was, so RebuildIndex must follow before FindTile can see the new tile.
bool EasyQuoteEngine::AddTile(int64_t hInfo, int64_t registration)
{
    for (const auto& t : tiles_)
        if (t->hInfo() == hInfo)
            return false;
    tiles_.push_back(std::make_unique<EasyQuote>(hInfo, registration));
    tiles_.back()->Init(boardFont_);
    return true;
}

void EasyQuoteEngine::RemoveAll(const std::function<void(int64_t)>& close)
{
    while (!tiles_.empty()) {
        // Read before the erase destroys the tile; close then runs when the tile is already gone
        // from the list.
        const int64_t registration = tiles_.front()->registration();
        tiles_.erase(tiles_.begin());
        if (close)
            close(registration);
    }
    index_.clear();
}

void EasyQuoteEngine::RebuildIndex()
{
    index_.clear();
    for (size_t i = 0; i < tiles_.size(); ++i)
        index_.push_back({tiles_[i]->registration(), int(i)});
    std::sort(index_.begin(), index_.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.registration < b.registration; });
}

// With registrations 40, 10, 30 on tiles 0, 1, 2 the index holds 10, 30, 40. Looking up 30 gives
// tile 2; 35 stops at 40, which differs, and gives -1.
int EasyQuoteEngine::FindTile(int64_t registration) const
{
    auto it = std::lower_bound(index_.begin(), index_.end(), registration,
                               [](const IndexEntry& e, int64_t r) { return e.registration < r; });
    return it != index_.end() && it->registration == registration ? it->tile : -1;
}

QSize EasyQuoteEngine::pageExtent() const
{
    if (tiles_.empty())
        return {0, 0};
    const QSize s = tiles_.front()->size();
    return {s.width(), s.height() * pageSize_};
}

QRect EasyQuoteEngine::drawArea() const
{
    const QSize page = pageExtent();
    return client_ | QRect(0, 0, std::max(page.width(), 1), std::max(page.height(), 1));
}

void EasyQuoteEngine::drawTile(platform::Dc& dc, EasyQuote& t, bool target)
{
    t.Draw(dc, palette_, nf_, labels_);
    if (target && show && t.visible)
        show(t.rect());
}

void EasyQuoteEngine::LayOut(bool target)
{
    const int n = count();
    // Scrolling wraps: with 10 tiles and a page of 4, a first of 12 becomes 0 and -1 becomes 9. A
    // page that holds all tiles starts at 0.
    if (pageSize_ >= n || first_ >= n)
        first_ = 0;
    else if (first_ < 0)
        first_ = n - 1;
    DrawScope scope(bitmap_, drawArea(), pixelRatio_, dc_);
    platform::Dc& dc = scope.dc();
    dc.setFont(boardFont_);
    // What no tile covers shows the window colour (a shorter page leaves no old tiles behind).
    dc.fillSolidRect(drawArea(), platform::sysColor(platform::SysColor::Window, palette_));
    if (n > 0) {
        const EasyQuote& head = *tiles_.front();
        const int h0 = head.size().height();
        for (int i = 0; i < pageSize_; ++i) {
            int k = first_ + i;
            if (k >= n) {
                // With 5 tiles, a page of 3 and first 4, the rows show tiles 4, 0, 1. A page as
                // large as the list stops here instead, so no tile is drawn twice.
                if (pageSize_ >= n)
                    break;
                k -= n;
            }
            EasyQuote& t = *tiles_[size_t(k)];
            t.place(QRect(0, i * h0, t.size().width(), t.size().height()));
            t.visible = true;
            if (k != 0)
                t.colors = head.colors;
            t.Draw(dc, palette_, nf_, labels_);
        }
    }
    if (target && show)
        show(drawArea());
}

void EasyQuoteEngine::SetFirst(int first, bool target)
{
    // LayOut only sets visible, so the flags are cleared here first; otherwise tiles that left the
    // page would still draw and take clicks.
    for (auto& t : tiles_) {
        t->visible = false;
        t->colors = tiles_.front()->colors;
    }
    first_ = first;
    LayOut(target);
}

void EasyQuoteEngine::RedrawTile(int index, bool target)
{
    if (index < 0 || index >= count())
        return;
    EasyQuote& t = *tiles_[size_t(index)];
    t.colors = tiles_.front()->colors;
    DrawScope scope(bitmap_, drawArea(), pixelRatio_, dc_);
    scope.dc().setFont(boardFont_);
    drawTile(scope.dc(), t, target);
}

void EasyQuoteEngine::Click(int x, int y)
{
    const int n = count();
    if (n == 0)
        return;
    const int h0 = std::max(tiles_.front()->size().height(), 1);
    // Repeats LayOut's wrap: with rows 100 high, 5 tiles, a page of 3 and first 4, y 250 gives row
    // 6, which is tile 1.
    int row = y / h0 + first_;
    if (row >= n && pageSize_ < n)
        row -= n;
    if (row < 0 || row >= n)
        return;
    const EasyQuote& t = *tiles_[size_t(row)];
    // A tile off the page keeps the buttons of its last place; only a shown one is hit.
    const QRect& b = t.buttons();
    const int left = b.left(), right = b.right() + 1, top = b.top(), bottom = b.bottom() + 1;
    if (!t.visible || !(left < x && x < right && top < y && y < bottom))
        return;
    // The same midpoint as the one where Draw starts the ask half.
    const EasyQuote::Item item = x < left + (right - left) / 2 ? EasyQuote::kBid : EasyQuote::kAsk;
    if (itemCheck)
        itemCheck(t.hInfo(), t.items[item].value.price, uint16_t(t.items[item].nFieldID));
}

void EasyQuoteEngine::setFlatButtons(bool flat)
{
    for (auto& t : tiles_)
        t->flatButtons = flat;
}

bool EasyQuoteEngine::SaveColFont(const std::u16string& path) const
{
    return !tiles_.empty() && tiles_.front()->SaveColFont(path);
}

bool EasyQuoteEngine::LoadColFont(const std::u16string& path)
{
    if (tiles_.empty() || !tiles_.front()->LoadColFont(path))
        return false;
    // Tiles added later are measured with this font; fonts is not empty after a successful load.
    boardFont_ = platform::toQFont(tiles_.front()->fonts.front());
    return true;
}

} // namespace plotrix
