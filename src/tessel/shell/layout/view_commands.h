#pragma once
// The quote window menu's paging commands. The main frame offers them to the active view of
// the active quote window; every paged view (lists, detail, intensity) answers the same ids.

namespace tessel {

enum ViewPageCommand : int {
    ID_VIEW_PAGE_UP = 32819,     // "Prev"
    ID_VIEW_PAGE_DOWN = 32820,   // "Next"
    ID_VIEW_PREV_LINE = 32826,   // "Prev line"
    ID_VIEW_NEXT_LINE = 32827,   // "Next line"
};

} // namespace tessel
