#pragma once
// Builds the drawing record of a header item or group caption for header tests.

#include "basic/controls/kt_headerctrl.h"

#include <cstring>
#include <string>

namespace basic::testing {

inline _WNHITEM headerRecord(int column, int firstColumn, int rows, int rowOffset, int spanColumns,
                             platform::COLORREF top, platform::COLORREF bottom, const char16_t* text = u"")
{
    _WNHITEM r;
    std::memset(&r, 0, sizeof r);
    std::char_traits<char16_t>::copy(r.text, text, std::char_traits<char16_t>::length(text));
    r.textColor = platform::CLR_NONE;
    r.topColor = top;
    r.bottomColor = bottom;
    r.rows = rows;
    r.rowOffset = rowOffset;
    r.spanColumns = spanColumns;
    r.column = column;
    r.firstColumn = firstColumn;
    return r;
}

} // namespace basic::testing
