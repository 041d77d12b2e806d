// A quote update of one row: new values from the data centre's reader objects, with the
// change state each cell gets (rose, fell) for the flash.
#include "plotrix/quotelist/quotelist_engine.h"

#include <cmath>
#include <cstring>

namespace plotrix {

namespace {

// The integer part of a flag field; no value counts as no flags.
int64_t flagsOf(double v)
{
    return std::isfinite(v) && std::fabs(v) < 9.2e18 ? int64_t(v) : 0;
}

void updatePrice(_QUOTEDATAN_S& cell, double v, CellSource& src)
{
    const double old = cell.value.price;
    if (!std::isnan(v)) {
        if (v > old || std::isnan(old))
            cell.chState = kRose;
        else if (v < old)
            cell.chState = kFell;
    } else if (!std::isnan(old)) {
        cell.chState = kRose;
    }
    cell.value.price = v;
    if (cell.nFieldID == 6 || cell.nFieldID == 7) {
        // A best bid or ask that is a market-price order: the flag word allows it and the
        // market-order size equals the best size.
        const int64_t size = flagsOf(src.data(cell.nFieldID == 6 ? 11 : 12));
        const int64_t marketSize = flagsOf(src.data(36));
        if ((flagsOf(src.data(38)) & 0x30) != 0 && marketSize != 0 && marketSize == size)
            cell.value.price = kMarketPrice;
    }
}

void updateInteger(_QUOTEDATAN_S& cell, double v)
{
    if (!std::isnan(v)) {
        const int64_t n = std::fabs(v) < 9.2e18 ? int64_t(v) : kNoInteger;
        if (n < cell.value.integer)
            cell.chState = kFell;
        else if (n > cell.value.integer)
            cell.chState = kRose;
        cell.value.integer = n;
    } else if (cell.value.integer != kNoInteger) {
        cell.value.integer = kNoInteger;
        cell.chState = kRose;
    }
}

void updateTime(_QUOTEDATAN_S& cell, double v)
{
    SystemTime t;
    if (std::isnan(v) || std::fabs(v) > 1e12) {
        if (cell.value.time.wYear == kNoTimeYear)
            return;
        t.wYear = kNoTimeYear;
    } else {
        const int64_t n = int64_t(v);
        if (n <= 240000) {
            t.wHour = uint16_t(n / 10000);
            t.wMinute = uint16_t(n / 100 % 100);
            t.wSecond = uint16_t(n % 100);
        } else {
            t.wYear = uint16_t(n / 10000);
            t.wMonth = uint16_t(n / 100 % 100);
            t.wDay = uint16_t(n % 100);
        }
    }
    if (std::memcmp(&t, &cell.value.time, sizeof t) != 0) {
        cell.value.time = t;
        cell.chState = kRose;
    }
}

// True when the name cell already carries the slow and delayed marks that `marks` asks for
// (a mark without a text in the UI language counts as carried).
bool marksShown(const _QUOTEDATAN_S& cell, int64_t marks, const CellSource& src)
{
    const std::u16string_view shown = fieldText(cell.value.text);
    const auto carries = [shown](const std::u16string& mark) { return shown.find(mark) != std::u16string_view::npos; };
    return (src.slowMark.empty() || carries(src.slowMark) == ((marks & 0x04) != 0)) &&
           (src.delayedMark.empty() || carries(src.delayedMark) == ((marks & 0x30) != 0));
}

void updateText(_QUOTEDATAN_S& cell, CellSource& src)
{
    if (cell.nFieldID == 0) {
        const int64_t marks = flagsOf(src.data(52));
        // A commodity's name does not change while it is listed, only its marks do; reading it
        // costs a code-page and a script conversion, so it is read again only for new marks.
        if (cell.value.text[0] != u'\0' && marksShown(cell, marks, src))
            return;
        std::u16string t = src.dataString(0);
        if (marks & 0x04)
            t += src.slowMark;
        if (marks & 0x30)
            t += src.delayedMark;
        // Cut to the cell's text field, so the comparison sees what is kept.
        _QUOTEDATAN_S::Value v{};
        copyText(v.text, t);
        if (fieldText(v.text) != fieldText(cell.value.text)) {
            std::memcpy(cell.value.text, v.text, sizeof v.text);
            cell.chState = kRose;
        }
    }
    if (cell.value.text[0] == u'\0') {
        copyText(cell.value.text, src.dataString(int16_t(cell.nFieldID)));
        cell.chState = kRose;
    }
}

} // namespace

void QuoteListEngine::UpdateCurrentRow(CellSource& src)
{
    if (current_.row < 0)
        return;
    std::vector<Cells>& rows = cellRows(current_.side);
    if (size_t(current_.row) >= rows.size())
        return;
    for (_QUOTEDATAN_S& cell : rows[size_t(current_.row)]) {
        cell.decimals = src.decimals;
        cell.fracDenominator = src.fracDenominator;
        cell.fracDigits = src.fracDigits;
        switch (cell.kind) {
        case kPriceCell: updatePrice(cell, src.data(int16_t(cell.nFieldID)), src); break;
        case kIntegerCell: updateInteger(cell, src.data(int16_t(cell.nFieldID))); break;
        case kTimeCell: updateTime(cell, src.data(int16_t(cell.nFieldID))); break;
        default: updateText(cell, src); break;
        }
    }
}

} // namespace plotrix
