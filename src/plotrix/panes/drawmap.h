#pragma once
// DrawMap: the root of every chart pane. It holds what the panes of one chart share: the
// memory DC all of them draw into, the bar array, and the palette (colours, pens, brushes,
// fonts). One pane of a chart, the master, creates them (CreateMemDC) and owns them
// (m_IsOwner); the chart control hands the same pointers to the other panes with pane
// commands, so a change made through one pane is seen by all, and the control copies the one
// memory image to the screen per paint.

#include "plotrix/indicators/bar.h"
#include "plotrix/panes/palette.h"

#include "platform/memory_dc.h"

#include <cstdint>
#include <string>

namespace plotrix {

class DrawMap {
public:
    DrawMap() = default;
    virtual ~DrawMap();
    DrawMap(const DrawMap&) = delete;
    DrawMap& operator=(const DrawMap&) = delete;

    // Replaces the bar array with the 32-byte records of a pane data file. False, with the
    // pane unchanged, when the file cannot be read or holds an impossible date.
    virtual bool LoadDataFile(const std::u16string& path);
    // Creates the shared resources: the memory DC (at least the desktop's size, cleared to
    // black), a one-bar array, the default colours with their pens and brushes, an empty font
    // list; measures m_TextHeight. The pane becomes their owner.
    virtual bool CreateMemDC();

    // Deletes every shared resource this pane points at and clears the pointers.
    void FreeResources();
    // Replaces the bar array with a copy of `count` records (none for 0); m_BarCount is the
    // caller's to set.
    void SetBars(int32_t count, const _KLINEDATA* source);
    // Pens and brushes made again from the current colours.
    void RebuildPens();
    void SetDefaultColors();

    _KLINEDATA* m_BarData = nullptr;
    int32_t m_BarCount = 0;
    int64_t m_hRegTick = 0;
    int64_t m_hRegHis = 0;
    platform::MemoryDc* m_MemDC = nullptr; // its image is the back bitmap
    uint8_t m_IsOwner = 0;
    PenGroups* m_PenList = nullptr;
    ColorGroups* m_ColList = nullptr;
    BrushList* m_BrushList = nullptr;
    FontList* m_FontList = nullptr;
    int32_t m_TextHeight = 0;
    int32_t m_TotalCount = 0;

protected:
    // Colour (g, i), pen (g, i) and brush i, or black / a black pen when the palette lacks them.
    platform::COLORREF color(int g, int i) const;
    const QPen& pen(int g, int i) const;
};

} // namespace plotrix
