// The pane command entry: how the chart control wires the panes of a chart to the master's
// resources (get a pointer from the master, share it into another pane) and runs pane
// operations by number. Addresses travel as whole 64-bit integers.

#include "plotrix/panes/drawkline.h"
#include "plotrix/panes/pane_pointer.h"

#include <algorithm>
#include <cstring>

namespace plotrix {


// Get commands write an address into the 8 bytes at `out`. Share commands take `in` itself as the
// address, so 0 clears the pointer, while Set commands read what is stored at `in` and do nothing
// for 0. Borrowing a pointer leaves m_IsOwner as it is. The result is 1 for DoDrawPane and 0 for
// the rest, unknown numbers included.
int16_t DrawKLine::DoCommand(uint32_t command, int64_t in, int64_t out)
{
    using namespace panecmd;
    switch (command) {
    case GetDcHandle: putPanePointer(out, m_MemDC ? &m_MemDC->handle : nullptr); break;
    // This is the address of the member, not the number, so the caller reads the current count
    // through it.
    case GetBarCount: putPanePointer(out, &m_BarCount); break;
    case GetRange: putPanePointer(out, m_Range); break;
    case GetView: putPanePointer(out, m_View); break;
    case GetBarData: putPanePointer(out, m_BarData); break;
    case GetMemDc: putPanePointer(out, m_MemDC); break;
    case GetColors: putPanePointer(out, m_ColList); break;
    case GetLineType: putPanePointer(out, &m_LineType); break;
    case GetFonts: putPanePointer(out, m_FontList); break;
    case GetSubLineType: putPanePointer(out, &m_SubLineType); break;
    // Here `out` already holds the address of the caller's buffer, which needs room for up to 260
    // units including the terminator.
    case GetSymbolName:
        if (out) {
            char16_t* buffer = readPaneValue<char16_t*>(out);
            if (buffer)
                std::copy_n(m_SymbolName, std::char_traits<char16_t>::length(m_SymbolName) + 1, buffer);
        }
        break;
    case ShareBrushes: m_BrushList = paneAddress<BrushList>(in); break;
    case GetPens: putPanePointer(out, m_PenList); break;
    case GetBrushes: putPanePointer(out, m_BrushList); break;
    case SetDcHandle:
        if (m_MemDC && in)
            m_MemDC->handle = readPaneValue<uint64_t>(in);
        break;
    // Each pane has its own count, so it has to be sent along with ShareBarData when the array
    // changes.
    case SetBarCount:
        if (in)
            m_BarCount = readPaneValue<int32_t>(in);
        break;
    case ShareRange: m_Range = paneAddress<ValueRange>(in); break;
    case ShareView: m_View = paneAddress<_CHARTVIEW>(in); break;
    case ShareBarData: m_BarData = paneAddress<_KLINEDATA>(in); break;
    case ShareMemDc: m_MemDC = paneAddress<platform::MemoryDc>(in); break;
    case ShareColors: m_ColList = paneAddress<ColorGroups>(in); break;
    case SetLineType:
        if (in)
            m_LineType = readPaneValue<uint8_t>(in);
        break;
    case ShareFonts: m_FontList = paneAddress<FontList>(in); break;
    case SetSubLineType:
        if (in)
            m_SubLineType = readPaneValue<uint8_t>(in);
        break;
    case SetSymbolName:
        if (in) {
            // At most 259 characters: the title buffer keeps its terminator.
            const char16_t* text = paneAddress<const char16_t>(in);
            size_t n = 0;
            while (n < std::size(m_SymbolName) - 1 && text[n])
                ++n;
            std::copy_n(text, n, m_SymbolName);
            m_SymbolName[n] = 0;
        }
        break;
    case SharePens: m_PenList = paneAddress<PenGroups>(in); break;
    // A zero `in` reads as false, so that case needs no address.
    case DoDrawPane:
        DrawPane(readPaneValue<uint8_t>(in) != 0);
        return 1;
    case DoCalcRange: CalcRange(readPaneValue<uint8_t>(in) != 0); break;
    case DoAdjustRange:
        if (in) {
            // Two adjacent 16-bit values, head then foot, copied bytewise so that the address
            // needs no alignment.
            const int16_t* margins = paneAddress<const int16_t>(in);
            int16_t head, foot;
            std::memcpy(&head, margins, sizeof head);
            std::memcpy(&foot, margins + 1, sizeof foot);
            AdjustRange(head, foot); // 0xFFFF reads as -1: the default margin
        }
        break;
    case DoDrawCaption: DrawCaption(paneAddress<platform::Dc>(in)); break;
    case DoCreateMemDc: CreateMemDC(); break;
    // FreeResources does not consult m_IsOwner, so this command belongs to the owning pane; the
    // others need new addresses before they use those objects again.
    case DoFreeResources: DrawMap::FreeResources(); break;
    case DoFreeView: DrawKLine::FreeView(); break;
    case DoCreateView: DrawKLine::CreateView(); break;
    case DoLoadDataFile:
        // The path is a zero-terminated UTF-16 string at `in`; the reply is 0 whether or not the
        // load succeeds.
        if (in)
            LoadDataFile(std::u16string(paneAddress<const char16_t>(in)));
        break;
    default: break;
    }
    return 0;
}

} // namespace plotrix
