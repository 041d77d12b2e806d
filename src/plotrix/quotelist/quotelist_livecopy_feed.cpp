// What the quote list hands its live copy, and the skin edits the skin editor writes into it.
#include "plotrix/quotelist/quotelist_engine.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plotrix {

// The live copy is made at the first switch on. Its first page is handed over here, so the
// clipboard does not wait for the next repaint.
void QuoteListEngine::SetLiveCopy(bool on)
{
    if (!liveCopy_) {
        if (!on)
            return;
        liveCopy_ = std::make_unique<LiveCopy>([](const std::u16string& text) {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(QString::fromStdU16String(text));
        });
    }
    liveCopy_->SetOn(on);
    if (on)
        liveCopy_->Rebuild(copyPage());
}

// The shortest of three limits counts: the copy's own row count, the page and the list.
bool QuoteListEngine::copiedRow(int row) const
{
    return row >= firstRow_ && row < firstRow_ + LiveCopy::kRows && row < firstRow_ + rowsPerPage_ && row < rowCount_;
}

// Titles run left list, centre, then right list backwards, as on the screen. copyRow must keep the
// same order, or texts would stand under the wrong titles. Hidden columns are included in both.
LiveCopy::Page QuoteListEngine::copyPage() const
{
    LiveCopy::Page page;
    for (const _FIELDN& c : colsA_)
        page.titles.emplace_back(fieldText(c.title));
    if (sw.tLayout) {
        page.titles.emplace_back(fieldText(centre_.title));
        for (auto it = colsB_.rbegin(); it != colsB_.rend(); ++it)
            page.titles.emplace_back(fieldText(it->title));
    }
    page.first = firstRow_;
    for (int r = firstRow_; copiedRow(r); ++r)
        page.rows.push_back(copyRow(r));
    return page;
}

LiveCopy::Row QuoteListEngine::copyRow(int row) const
{
    LiveCopy::Row out;
    out.row = row;
    // A missing cell becomes a default one instead of being left out, which keeps later cells
    // under their titles.
    const auto take = [&out, row](const std::vector<Cells>& rows, size_t column) {
        if (size_t(row) < rows.size() && column < rows[size_t(row)].size())
            out.cells.push_back(rows[size_t(row)][column]);
        else
            out.cells.emplace_back();
    };
    for (size_t c = 0; c < colsA_.size(); ++c)
        take(cellsA_, c);
    if (sw.tLayout) {
        out.cells.push_back(size_t(row) < centreCells_.size() ? centreCells_[size_t(row)] : _QUOTEDATAN_S{});
        for (size_t c = colsB_.size(); c-- > 0;)
            take(cellsB_, c);
    }
    return out;
}

// Changes the description only. The fonts in use follow at the next makeFonts, which ApplySkin
// calls, so set descriptions before applying the skin.
void QuoteListEngine::SetFontDescription(int index, const platform::LOGFONTW& font)
{
    if (index >= 0 && size_t(index) < logFonts_.size())
        logFonts_[size_t(index)] = font;
}

void QuoteListEngine::ApplySkin(std::vector<platform::COLORREF> colors, std::vector<_DCOLOR> pairs)
{
    colors_ = std::move(colors);
    pairs_ = std::move(pairs);
    makeFonts();
    zeroWidths();
}

} // namespace plotrix
