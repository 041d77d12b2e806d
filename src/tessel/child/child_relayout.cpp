// Fitting a standard screen to its set and unset panes: set panes share their band's width,
// bands without a set pane collapse, and the bands that hold set panes share the height.
#include "tessel/child/child_frame.h"

#include <algorithm>

namespace tessel {

namespace {

constexpr std::int32_t kNinePanes[] = {5, 6, 7, 9, 10, 11, 13, 14, 15};
// Needs a value of its own because 0 is a real height here, the one that collapses a row.
constexpr int kUnchanged = -1;

} // namespace

bool CChildFrame::paneUnset(std::int32_t id) const
{
    const _SEGITEM* s = layout_.find(id);
    return !s || s->viewType == kSegUnset;
}

// Heights of the rows of bands 1, 2 and 3 once `band` holds a set pane, by the bands that
// hold set panes afterwards.
void CChildFrame::fitBandRows(std::int32_t band)
{
    basic::KtSplitter* root = layout_.root();
    if (!root || band < 1 || band > 3)
        return;
    work_ = root->geometry();
    const int h = work_.height();
    // Flags are only set here, never cleared, so the cases below cover the bands found set so far,
    // not just this one.
    bands_[std::size_t(band - 1)] = true;
    const auto [b1, b2, b3] = bands_;
    int rows[3] = {kUnchanged, kUnchanged, kUnchanged};
    if (b1 && b2 && b3) {
        rows[0] = h / 3;
        rows[1] = h / 3;
    } else if (b1 && b2) {
        rows[0] = h / 2;
        rows[1] = h;
    } else if (b1 && b3) {
        rows[0] = h / 2;
        rows[1] = 0;
    } else if (b2 && b3) {
        // The outcome depends on the band just handled: for h = 600, band 3 gives 0 and 300 and
        // leaves row 3 alone, while band 2 gives 0, 300 and 600.
        rows[0] = 0;
        rows[1] = h / 2;
        if (band == 2)
            rows[2] = h;
    } else if (b1) {
        rows[0] = h;
    } else if (b2) {
        rows[0] = 0;
        rows[1] = h;
    } else {
        rows[0] = 0;
        rows[1] = 0;
        rows[2] = h;
    }
    for (std::int32_t seg = 1; seg <= 3; ++seg)
        if (rows[seg - 1] != kUnchanged && layout_.find(seg))
            root->SetRowInfo(layout_.GetCellPos(seg).second, rows[seg - 1], 0);
    root->RecalcLayout();
}

void CChildFrame::Relayout(std::int32_t a)
{
    // Goes depth first: containers recurse, a set pane claims its share of the columns and flags
    // its band, and an unset or unknown one gives up its column.
    const std::vector<std::int32_t> children = layout_.childIds(a);
    basic::KtSplitter* split = layout_.splitterOf(a);
    basic::KtSplitter* root = layout_.root();
    for (std::int32_t c : children) {
        const _SEGITEM* item = layout_.find(c);
        if (item && item->isContainer()) {
            const std::vector<std::int32_t> grand = layout_.childIds(c);
            // all_of is true for an empty list, so the size test also keeps a container without
            // children from collapsing a row.
            if (grand.size() > 2 && std::all_of(grand.begin(), grand.end(), [this](std::int32_t g) { return paneUnset(g); })) {
                // A band with nothing set collapses.
                if (basic::KtSplitter* outer = layout_.splitterOf(layout_.GetParentId(a)))
                    outer->SetRowInfo(layout_.GetCellPos(a).second, 0, 0);
            }
            if (root) {
                work_ = root->rect();
                // Until a set pane has flagged a band, rows 1 to 3 each get the full height;
                // fitBandRows divides it later.
                if (!bands_[0] && !bands_[1] && !bands_[2]) {
                    for (std::int32_t seg = 1; seg <= 3; ++seg)
                        if (layout_.find(seg))
                            root->SetRowInfo(layout_.GetCellPos(seg).second, work_.height(), 0);
                    root->RecalcLayout();
                }
            }
            Relayout(c);
        } else if (item && item->viewType != kSegUnset) {
            allUnset_ = false;
            if (split) {
                // The count includes this pane, so it is at least 1. In a splitter 900 wide with
                // two set panes, each gets 450, written on its own turn of the loop.
                const auto set = std::count_if(children.begin(), children.end(), [this](std::int32_t s) {
                    const _SEGITEM* e = layout_.find(s);
                    return e && e->viewType != kSegUnset;
                });
                if (set > 0)
                    split->SetColumnInfo(item->column, split->rect().width() / int(set), 0);
                split->RecalcLayout();
            }
            // A pane directly under segment 2 is in band 2; a deeper one takes its parent's
            // parent. fitBandRows ignores a result outside 1 to 3.
            const std::int32_t band = item->parentId <= 3 ? item->parentId : layout_.GetParentId(item->parentId);
            fitBandRows(band);
        } else if (split) {
            const std::int32_t column = item ? item->column : layout_.GetCellPos(c).first;
            split->SetColumnInfo(column, 0, 0);
            allUnset_ = std::all_of(std::begin(kNinePanes), std::end(kNinePanes),
                                    [this](std::int32_t p) { return paneUnset(p); });
            // Replaces the 0 just written, so that a screen with nothing set does not lose this
            // column too.
            if (allUnset_ && !bands_[0] && !bands_[1] && !bands_[2])
                split->SetColumnInfo(column, split->rect().width(), 0);
            split->RecalcLayout();
        }
    }
    // Nested calls skip this, so the shares are recomputed after the whole recursion has set its
    // sizes.
    if (a == 0)
        wnd_.postMessage(WM_SEGPROPORTION);
}

} // namespace tessel
