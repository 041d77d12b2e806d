// The pane command entry: how the chart control wires the panes of a chart to the master's
// resources (get a pointer from the master, share it into another pane) and runs pane
// operations by number. Addresses travel as whole 64-bit integers.

#include "plotrix/panes/drawkline.h"

#include <algorithm>
#include <cstring>

namespace plotrix {

namespace {

template <class T>
T* ptr(int64_t address)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(address));
}

// Writes a pointer, as a 64-bit integer, into the 8 bytes at `out`.
void putPointer(int64_t out, const void* p)
{
    if (!out)
        return;
    const int64_t value = int64_t(reinterpret_cast<intptr_t>(p));
    std::memcpy(ptr<void>(out), &value, sizeof value);
}

template <class T>
T readValue(int64_t in)
{
    T value{};
    if (in)
        std::memcpy(&value, ptr<void>(in), sizeof value);
    return value;
}

} // namespace

int16_t DrawKLine::DoCommand(uint32_t command, int64_t in, int64_t out)
{
    using namespace panecmd;
    switch (command) {
    case GetDcHandle: putPointer(out, m_MemDC ? &m_MemDC->handle : nullptr); break;
    case GetBarCount: putPointer(out, &m_BarCount); break;
    case GetRange: putPointer(out, m_Range); break;
    case GetView: putPointer(out, m_View); break;
    case GetBarData: putPointer(out, m_BarData); break;
    case GetMemDc: putPointer(out, m_MemDC); break;
    case GetColors: putPointer(out, m_ColList); break;
    case GetLineType: putPointer(out, &m_LineType); break;
    case GetFonts: putPointer(out, m_FontList); break;
    case GetSubLineType: putPointer(out, &m_SubLineType); break;
    case GetSymbolName:
        if (out) {
            char16_t* buffer = readValue<char16_t*>(out);
            if (buffer)
                std::copy_n(m_SymbolName, std::char_traits<char16_t>::length(m_SymbolName) + 1, buffer);
        }
        break;
    case ShareBrushes: m_BrushList = ptr<BrushList>(in); break;
    case GetPens: putPointer(out, m_PenList); break;
    case GetBrushes: putPointer(out, m_BrushList); break;
    case SetDcHandle:
        if (m_MemDC && in)
            m_MemDC->handle = readValue<uint64_t>(in);
        break;
    case SetBarCount:
        if (in)
            m_BarCount = readValue<int32_t>(in);
        break;
    case ShareRange: m_Range = ptr<ValueRange>(in); break;
    case ShareView: m_View = ptr<_CHARTVIEW>(in); break;
    case ShareBarData: m_BarData = ptr<_KLINEDATA>(in); break;
    case ShareMemDc: m_MemDC = ptr<platform::MemoryDc>(in); break;
    case ShareColors: m_ColList = ptr<ColorGroups>(in); break;
    case SetLineType:
        if (in)
            m_LineType = readValue<uint8_t>(in);
        break;
    case ShareFonts: m_FontList = ptr<FontList>(in); break;
    case SetSubLineType:
        if (in)
            m_SubLineType = readValue<uint8_t>(in);
        break;
    case SetSymbolName:
        if (in) {
            // At most 259 characters: the title buffer keeps its terminator.
            const char16_t* text = ptr<const char16_t>(in);
            size_t n = 0;
            while (n < std::size(m_SymbolName) - 1 && text[n])
                ++n;
            std::copy_n(text, n, m_SymbolName);
            m_SymbolName[n] = 0;
        }
        break;
    case SharePens: m_PenList = ptr<PenGroups>(in); break;
    case DoDrawPane:
        DrawPane(readValue<uint8_t>(in) != 0);
        return 1;
    case DoCalcRange: CalcRange(readValue<uint8_t>(in) != 0); break;
    case DoAdjustRange:
        if (in) {
            const int16_t* margins = ptr<const int16_t>(in);
            int16_t head, foot;
            std::memcpy(&head, margins, sizeof head);
            std::memcpy(&foot, margins + 1, sizeof foot);
            AdjustRange(head, foot); // 0xFFFF reads as -1: the default margin
        }
        break;
    case DoDrawCaption: DrawCaption(ptr<platform::Dc>(in)); break;
    case DoCreateMemDc: CreateMemDC(); break;
    case DoFreeResources: DrawMap::FreeResources(); break;
    case DoFreeView: DrawKLine::FreeView(); break;
    case DoCreateView: DrawKLine::CreateView(); break;
    case DoLoadDataFile:
        if (in)
            LoadDataFile(std::u16string(ptr<const char16_t>(in)));
        break;
    default: break;
    }
    return 0;
}

} // namespace plotrix
