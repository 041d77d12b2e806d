#pragma once
// The compact window's six settings, kept as aux data (4095, 1) of the window state. A stored
// value counts only when its size is the size it is written with; anything else keeps the
// default, so a damaged or foreign value never reaches the window.

#include <cstdint>
#include <vector>

namespace tessel {

class WindowState;

struct CompactSettings {
    static constexpr std::int32_t kAuxA = 4095, kAuxB = 1;
    static constexpr std::uint32_t kMinOpacity = 10, kMaxOpacity = 100;

    std::uint32_t opacity = 100;     // "Tran": per cent
    std::uint16_t seconds = 4;       // "Send": seconds between pages, 0 = no paging
    std::uint16_t pageSize = 2;      // "pSize": commodities per page
    std::uint8_t quoteMode = 1;      // "IsQuote": quote mode (1) or trade mode (0)
    std::uint32_t onTop = 1;         // "DisUp": always on top
    std::vector<std::int32_t> groups;   // "UserList": one selection flag per watch-list group

    // groupCount sizes the selection (all zero) before "UserList" is read at that size.
    void Load(WindowState& state, int groupCount);
    // Sizes the selection for groupCount groups: the stored selection of that size when there
    // is one (true), else the flags so far, cut or padded with zeros.
    bool FitGroups(WindowState& state, int groupCount);
    void Save(WindowState& state) const;

    // The window's alpha, 0-255, from the opacity in per cent.
    int Alpha() const { return static_cast<int>(opacity * 255 / 100); }
    // One step of the opacity keys; false when it stood at the limit already.
    bool StepOpacity(int delta);
};

} // namespace tessel
