#pragma once
// The user's settings that the application object reads at start-up and writes at exit, with
// their defaults (registry keys Tessel\Link, Tessel\UserData and Tessel\Debug).

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <array>
#include <cstdint>
#include <string>

namespace tessel {

// The font record as stored in the registry.
using LogFontW = platform::LOGFONTW;

#pragma pack(push, 1)

// One entry of the buy/sell field table: a quote field and the side it counts for.
struct FieldSide {
    std::int32_t field = 0;
    std::int16_t side = 0;      // 1 buy, 2 sell
    std::uint8_t padding[2] = {};
};
static_assert(sizeof(FieldSide) == 8);
#pragma pack(pop)

using FieldBsTable = std::array<FieldSide, 9>;
static_assert(sizeof(FieldBsTable) == 72);

struct LinkSettings {
    std::u16string host, port, soft, comp, bran, ver;
    std::u16string userSn;
};

struct DrawingDefaults {
    std::int32_t lineWidth = 1;
    platform::COLORREF lineColor = platform::rgb(0, 0, 255);
    platform::COLORREF textColor = 0;
    LogFontW textFont = defaultFont();

    static LogFontW defaultFont();
};

struct DebugSwitches {
    std::uint8_t showServerCmd = 0;
    std::uint8_t serverCmdToFile = 0;
    std::uint8_t showSynCmd = 0;
};

FieldBsTable defaultFieldBs();

// An indicator view of view type t takes entry t - 2.
constexpr std::array<std::uint8_t, 30> kIndicatorViews = {0,  12, 11, 3,  4,  5,  6,  7,  8,  9,  10, 2,  1,  13, 14,
                                                          15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

struct AppSettings {
    LinkSettings link;
    std::int32_t isAutoLink = 0;
    std::uint8_t dedIndex = 0;
    std::string layoutFile;     // data root + SegFileName, or + "Quote/Config/UserSeg1.dat"
    DebugSwitches debug;
    DrawingDefaults drawing;
    FieldBsTable fieldBs = defaultFieldBs();

    // Reads every value; a missing value or one of another size keeps its default. A layout
    // file name that is absolute or climbs out of the data root counts as missing.
    void load(const std::string& dataRoot);
    // At exit: SegFileName relative to the data root, and the drawing defaults.
    void saveAtExit(const std::string& dataRoot) const;
    // Stores the current layout file (SegFileName, relative to the data root).
    void saveLayoutFile(const std::string& dataRoot) const;
};

} // namespace tessel
