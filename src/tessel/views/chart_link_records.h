#pragma once
// The bus records linked charts of one window send each other: the cursor (a chart's OnData),
// the period, a key, the visible interval. The layouts are fixed: every chart view reads them
// at these offsets.

#include <cstddef>
#include <cstdint>

namespace tessel {

// Bus type 8: the arguments of the chart control's OnData.
struct ChartDataRecord {
    std::int64_t DataPtr;
    std::int32_t iType;
    std::int32_t iSize;
};
static_assert(sizeof(ChartDataRecord) == 16 && offsetof(ChartDataRecord, iType) == 8);

// Bus type 9: the period a linked chart changed to.
struct ChartPeriodRecord {
    std::int16_t CycleType;
    std::int16_t sCycleType;
};
static_assert(sizeof(ChartPeriodRecord) == 4);

// Bus type 10 points at a key record: the key code first.
struct ChartKeyRecord {
    std::int32_t key;
    std::int32_t repeat;
    std::int32_t flags;
};
static_assert(sizeof(ChartKeyRecord) == 12);

// Bus type 19: the first bar shown and the number of bars.
struct ChartIntervalRecord {
    std::int32_t iStartIndex;
    std::int32_t iLength;
};
static_assert(sizeof(ChartIntervalRecord) == 8);

// Commands of the chart views.
enum ChartCommand : int {
    ID_CHART_ZOOM_IN = 50004,
    ID_CHART_ZOOM_OUT = 50005,
    ID_CHART_CROSSHAIR = 50006,
    ID_CHART_STYLE_FIRST = 50011,
    ID_CHART_STYLE_LAST = 50016,
    ID_CHART_SHOW_DOWN = 50028,
    ID_CHART_RELOAD = 50056,
    ID_CHART_MAIN_IND_FIRST = 50057,
    ID_CHART_MAIN_IND_LAST = 50073,
    ID_CHART_HAND_OVER = 50074,
    ID_CHART_IND_PARAMS = 50075,
    ID_CHART_SUB_IND_FIRST = 50076,
    ID_CHART_SUB_IND_LAST = 50105,
    // The easy K-line view's period pop-up: 1, 5, 15, 30, 60 minutes, day, week, month.
    ID_EASY_PERIOD_FIRST = 33179,
    ID_EASY_PERIOD_LAST = 33186,
};

// Sent to a technical-analysis window with a period command in wParam: checks that command's
// button in its period bar.
constexpr unsigned WM_PERIODBUTTON = 0xA406;

} // namespace tessel
