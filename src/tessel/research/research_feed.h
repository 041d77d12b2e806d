#pragma once
// The research window's information feed: the analysis items of one commodity, day by day, as
// the partner's analysis service answers "tchart.sun" for it.
//
// For the research window (Dlg_RscFrom):
// - On every commodity it loads: Reset(), SetCode(<the commodity's Symbol>), then start the
//   download (research_request.h); the answer's text goes to ParseAnswer().
// - ShowDayItems: DayKey(<bar time>) of the bar under the cursor (compare it with the last key
//   shown yourself), then DayItems(key, dictionary) gives the list rows, newest first.
// - The K chart's OnDrawItem goes to ResearchMarkers (research_markers.h) with this feed.
//
// The answer is a sequence of records "((" key=value, key=value, ... "))"; every field ends with
// ",", a field without its "," is ignored. The key is the text before a field's first "=", the
// value the text after its last "=". "req", "sno" and "td" are empty at a record's start and
// must come before "bs", which counts at once: when req is "tchart.sun" and sno is the code
// asked for, bs becomes the text of day td, unless the day already has one (the first record of
// a day wins). The parse stops at the first piece between two ")" that holds no "((".
//
// Widths: td keeps its first 11 characters, req its first 39, sno its first 59; longer values are
// cut, not skipped (a cut sno can never equal a code, which has at most 19 characters). A td
// whose cut value is not a positive number of at most ten digits names no day and adds nothing.
// A NUL in the answer ends it, as the text ends there.

#include "plotrix/indicators/bar.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::research {

class ResearchDictionary;

// year x 10000 + month x 100 + day of a bar's time stamp.
int32_t DayKey(const plotrix::BarTime& time);

// The sides of a day's items as the markers count them: every "|" right after an "L" is a buy,
// right after an "S" a sell. A last item without its "|" is not counted.
struct SideCounts {
    int sells = 0;
    int buys = 0;
    bool operator==(const SideCounts&) const = default;
};
SideCounts CountSides(std::string_view dayText);

// One row of the analysis list: the item's time (column 0), its display text (column 1) and
// its image (1 buy, 2 sell).
struct DayItem {
    std::u16string time;
    std::u16string text;
    int image = 0;
    bool operator==(const DayItem&) const = default;
};

class ResearchFeed {
public:
    static constexpr std::string_view kRequestName = "tchart.sun";
    static constexpr size_t kTdWidth = 11;
    static constexpr size_t kReqWidth = 39;
    static constexpr size_t kSnoWidth = 59;
    // The longest commodity code a request carries; a longer one starts none.
    static constexpr size_t kCodeWidth = 19;

    // Empties the day map (and the texts it holds).
    void Reset();
    // The code of the request under way, in the system code page as the answer carries it.
    void SetCode(std::u16string_view code);
    const std::string& code() const { return code_; }

    // Adds the days of an answer; days already known keep their text.
    void ParseAnswer(std::string_view answer);

    // The day's item text (ANSI, as received), or nullptr for a day without items.
    const std::string* DayText(int32_t day) const;
    // The day's sides, counted once when the day arrived.
    SideCounts DaySides(int32_t day) const;
    size_t dayCount() const { return days_.size(); }
    bool empty() const { return days_.empty(); }

    // The list rows of a day: its buy and sell items sorted by time, the latest first, each item
    // code shown through the dictionary (the code itself when it has none). Items whose side
    // starts with another letter, or that lack the second "-", are left out.
    std::vector<DayItem> DayItems(int32_t day, const ResearchDictionary& dictionary) const;

private:
    struct Day {
        std::string text;
        SideCounts sides;
    };
    void parseRecord(std::string_view fields);

    std::string code_;
    std::map<int32_t, Day> days_;
};

} // namespace tessel::research
