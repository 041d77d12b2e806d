// The panel's command entry: what the chart control's SendCommand of type 2 reaches.
#include "plotrix/quotelist/quotelist_engine.h"

#include <cstring>

namespace plotrix {

namespace {

// The caller passes addresses as 64-bit integers with no type attached, so T must match what the
// command expects. Address 0 becomes a null pointer.
template <class T>
T* at(int64_t address)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(address));
}

// Reads up to the terminating zero. A zero address gives an empty path.
std::u16string pathAt(int64_t address)
{
    const char16_t* p = at<const char16_t>(address);
    return p != nullptr ? std::u16string(p) : std::u16string();
}

} // namespace

// `in` is the address of the argument and `out` the address for the result. The return value is 1
// for the settings and 0 for the other commands, unknown ones included, so it does not report
// success: that goes through `out` where a command has a result.
int16_t QuoteListEngine::DoCommand(int32_t command, int64_t in, int64_t out)
{
    // A missing argument counts as off, so a switch command sent with a zero address clears the
    // switch.
    auto flag = [&] { return in != 0 && *at<const uint8_t>(in) != 0; };
    switch (command) {
    case kShowToolBar: sw.showToolBar = flag(); return 1;
    case kRowHeight: rowHeight_ = in != 0 ? *at<const int32_t>(in) : 0; return 1;
    case kTLayout: sw.tLayout = flag(); return 1;
    case kHeaderBorders: sw.headerBorders = flag(); return 1;
    case kCellGrid: sw.cellGrid = flag(); return 1;
    case kFlashBorder: sw.flashBorder = flag(); return 1;
    case kEmbossHot: sw.embossHot = flag(); return 1;
    case kLiveCopy: SetLiveCopy(flag()); return 1;
    case kEmbossFlash: sw.embossFlash = flag(); return 1;
    case kFixedColumns:
        if (in != 0)
            fixed_ = *at<const std::vector<uint16_t>>(in);
        return 1;
    case kAddPair:
        if (in != 0)
            AddBackgroundPair(at<const _DCOLOR>(in)->first, at<const _DCOLOR>(in)->second);
        return 1;
    case kNothing: return 1;
    case kAddColumn:
        if (in != 0) {
            // `in` must hold two records even when there is no right column, because the second
            // one's title is read to decide. An empty title there makes AddColumn reuse the left
            // record in the T layout.
            const _FIELDN* c = at<const _FIELDN>(in);
            AddColumn(c[0], c[1].title[0] != u'\0' ? &c[1] : nullptr);
        }
        return 0;
    case kMakeCentre:
        if (in != 0 && out != 0) {
            // The kind byte lies just behind the record.
            const uint8_t kind = at<const uint8_t>(in)[sizeof(_FIELDN)];
            MakeCentreColumn(kind, *at<_FIELDN>(out));
        }
        return 0;
    case kAddRow:
        if (in != 0) {
            // Two records again: a zero handle in the second means no right symbol, and in the T
            // layout AddRow then drops the row. Rows added this way get strike 0.
            const _SYMLISTA* s = at<const _SYMLISTA>(in);
            AddRow(&s[0], s[1].hInfo != 0 ? &s[1] : nullptr, 0, 0);
        }
        return 0;
    case kPutMonth:
    case kCallMonth:
        if (in != 0 && out != 0) {
            // Option month codes run A to L for calls and M to X for puts, twelve letters apart:
            // kPutMonth turns C into O, kCallMonth turns O back into C. A letter outside the
            // source range gives a zero character.
            const char16_t c = *at<const char16_t>(in);
            const char16_t from = command == kPutMonth ? u'A' : u'M';
            const int shift = command == kPutMonth ? 12 : -12;
            *at<char16_t>(out) = c >= from && c < from + 12 ? char16_t(c + shift) : u'\0';
        }
        return 0;
    case kFindRow: {
        // The full 64-bit handle: a handle is an address and does not fit 32 bits.
        Cells* row = in != 0 ? FindRow(*at<const int64_t>(in)) : nullptr;
        // The result points into the engine's row storage, so it must not be kept once rows are
        // added or cleared.
        if (out != 0)
            *at<Cells*>(out) = row;
        return 0;
    }
    case kDrawCurrent: DrawRow(nullptr, false, true, false); return 0;
    case kSelectedSymbol:
        if (out != 0)
            *at<const _SYMLISTA*>(out) = SelectedSymbol();
        return 0;
    case kHotCell:
        if (out != 0)
            *at<_QUOTEDATAN_S*>(out) = HotCell();
        return 0;
    case kClearRows: ClearRows(); return 0;
    case kSaveField: SaveField(pathAt(in)); return 0;
    case kLoadField: LoadField(pathAt(in)); return 0;
    case kClearAll: {
        const bool done = ClearAll();
        if (out != 0)
            *at<uint8_t>(out) = done ? 1 : 0;
        return 0;
    }
    case kRowSymbols:
        if (in != 0 && out != 0) {
            // `out` is an array of two addresses, each of a caller's pointer variable. Both must
            // be valid, since both are written even when a side has no symbol.
            const auto [left, right] = RowSymbols(*at<const int32_t>(in));
            at<const _SYMLISTA**>(out)[0][0] = left;
            at<const _SYMLISTA**>(out)[1][0] = right;
        }
        return 0;
    case kSaveReport:
    case kSaveColFont:
    case kLoadColFont: {
        const std::u16string path = pathAt(in);
        const bool done = command == kSaveReport ? SaveReport(path)
                          : command == kSaveColFont ? SaveColFont(path)
                                                    : LoadColFont(path);
        if (out != 0)
            *at<uint8_t>(out) = done ? 1 : 0;
        return 0;
    }
    case kToolBar:
        if (in != 0)
            ToolBarCommand(*at<const int32_t>(in), false);
        return 0;
    case kCentreOnPrice: {
        // Without a price the search is skipped and the row reported is -1.
        const int row = in != 0 ? CentreOnPrice(*at<const double>(in)) : -1;
        if (out != 0)
            *at<int32_t>(out) = row;
        return 0;
    }
    default: return 0;
    }
}

} // namespace plotrix
