#pragma once
// What the K-line, indicator and easy K-line views share about periods and their files.
//
// A period is the pair (CycleType, sCycleType): 15 minutes with sCycleType 1, 5, 15, 30 or 60,
// 16 day, 17 week, 18 month (sCycleType 1). The eight periods have the commands 50037 to 50044
// in that order. Each period keeps its own indicator parameter file per view position, and
// the easy K-line views take theirs from a technical-analysis window through a hand-over file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

struct ChartPeriod {
    std::uint8_t cycle;
    std::uint8_t sub;
};

constexpr std::uint8_t kCycleMinute = 15, kCycleDay = 16, kCycleWeek = 17, kCycleMonth = 18;
constexpr std::array<ChartPeriod, 8> kChartPeriods = {
    {{kCycleMinute, 1}, {kCycleMinute, 5}, {kCycleMinute, 15}, {kCycleMinute, 30}, {kCycleMinute, 60},
     {kCycleDay, 1}, {kCycleWeek, 1}, {kCycleMonth, 1}}};
constexpr int kPeriodCommandFirst = 50037, kPeriodCommandLast = 50044;
constexpr int kDayPeriodIndex = 5;

// The index 0 to 7 of a period in the list, -1 for a pair that is none of the eight.
int PeriodIndex(std::uint8_t cycle, std::uint8_t sub);

// The number of bars a chart keeps per kind of period. Read from the registry values
// CountDay, CountWeek, CountMonth and CountMin under Tessel\Config, each only when it is a
// 4-byte value; never written by the views.
struct BarCounts {
    std::int32_t day = 100, week = 100, month = 100, minute = 100;

    void Read();
    // The count for a CycleType (100 for a cycle that is none of the four kinds).
    std::int32_t forCycle(std::uint8_t cycle) const;
};

// "<config>IndData[W-S-CycleType-sCycleType].dat": a view's indicator parameters per period
// (the numbers separated by a minus sign, unlike the per-position skin files).
std::u16string IndicatorFile(std::u16string_view configDir, std::int32_t w, std::int32_t s, ChartPeriod period);
// "<config><prefix>[CycleType-sCycleType].dat": a hand-over copy of them (prefix "IndDataEK" for
// the K-line chart, "IndDataEI" for the indicator chart).
std::u16string HandOverIndicatorFile(std::u16string_view configDir, std::u16string_view prefix, ChartPeriod period);
// Copies the indicator files of (W, S) of the eight periods over the hand-over copies. A missing
// source leaves its copy as it was; false when a copy could not be written.
bool CopyIndicatorFilesForHandOver(std::u16string_view configDir, std::int32_t w, std::int32_t s,
                                   std::u16string_view prefix);

// The hand-over profile file "KToEk.dat", section "Type": the period and styles of a
// technical-analysis window, read by the easy K-line views. Values are decimal text, each read
// as an integer and cut to one byte.
struct HandOver {
    static constexpr char16_t kFile[] = u"KToEk.dat";
    static constexpr char16_t kSection[] = u"Type";

    std::uint8_t cycle = kCycleDay, sub = 1;
    std::uint8_t klineType = 1, indLineType = 0;
    std::uint8_t indType = 0;

    // Missing values (or a missing file) keep the defaults above.
    static HandOver Read(const std::u16string& file);
    // Writes one value; false when the file cannot be written.
    static bool Write(const std::u16string& file, std::u16string_view key, std::int32_t value);
};

} // namespace tessel
