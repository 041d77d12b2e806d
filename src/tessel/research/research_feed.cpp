/*
 * Parses the answer text into a map from day number to that day's raw item text and side counts,
 * then serves lookups from it. ParseAnswer cuts the text into records and parseRecord files each
 * under its td day; DayKey makes the same kind of number from a bar's time, which is how bars find
 * their items. The code set by SetCode filters records while parsing, so it has to be set before
 * ParseAnswer, and Reset goes between commodities because a known day is not replaced.
 */
#include "tessel/research/research_feed.h"

#include "tessel/research/research_dictionary.h"

#include "platform/codepage.h"

#include <algorithm>
#include <charconv>

namespace tessel::research {

namespace {

// The day of a td value: a positive number of at most ten digits, or 0.
int32_t dayOf(std::string_view td)
{
    int64_t value = 0;
    // The whole text must be one number: "20240105" gives 20240105, while "2024-01-05" stops at
    // the dash and gives 0.
    const auto [end, error] = std::from_chars(td.data(), td.data() + td.size(), value);
    if (error != std::errc() || end != td.data() + td.size() || value <= 0 || value > INT32_MAX)
        return 0;
    return int32_t(value);
}

} // namespace

int32_t DayKey(const plotrix::BarTime& time)
{
    return int32_t(time.Year) * 10000 + int32_t(time.Month) * 100 + int32_t(time.Day);
}

SideCounts CountSides(std::string_view dayText)
{
    SideCounts counts;
    // "0900-A1-L|0930-B2-S|" gives one buy and one sell. A bar at index 0 has no character before
    // it and is passed over.
    for (size_t i = dayText.find('|'); i != dayText.npos; i = dayText.find('|', i + 1)) {
        if (i == 0)
            continue;
        if (dayText[i - 1] == 'L')
            ++counts.buys;
        else if (dayText[i - 1] == 'S')
            ++counts.sells;
    }
    return counts;
}

void ResearchFeed::Reset()
{
    days_.clear();
}

void ResearchFeed::SetCode(std::u16string_view code)
{
    code_ = platform::toNarrow(code);
}

void ResearchFeed::ParseAnswer(std::string_view answer)
{
    answer = answer.substr(0, answer.find('\0'));
    // Pieces between ")" (runs of ")" count as one); each holds at most one record's fields.
    size_t pos = 0;
    while (pos < answer.size()) {
        if (answer[pos] == ')') {
            ++pos;
            continue;
        }
        const size_t close = std::min(answer.find(')', pos), answer.size());
        const std::string_view piece = answer.substr(pos, close - pos);
        const size_t open = piece.find("((");
        if (open == piece.npos)
            return;
        parseRecord(piece.substr(open + 2));
        // close is at a ")" or at the end of the answer, so the next round skips the bracket or
        // the loop ends.
        pos = close;
    }
}

void ResearchFeed::parseRecord(std::string_view fields)
{
    // Views into the answer; only a record that counts is copied into the map.
    std::string_view req, sno, td;
    for (size_t start = 0, comma; (comma = fields.find(',', start)) != fields.npos; start = comma + 1) {
        const std::string_view field = fields.substr(start, comma - start);
        const size_t eq = field.find('=');
        if (eq == field.npos)
            continue;
        const std::string_view key = field.substr(0, eq);
        const std::string_view value = field.substr(field.rfind('=') + 1);
        if (key == "req") {
            req = value.substr(0, kReqWidth);
        } else if (key == "sno") {
            sno = value.substr(0, kSnoWidth);
        } else if (key == "td") {
            td = value.substr(0, kTdWidth);
        } else if (key == "bs" && req == kRequestName && sno == code_) {
            const int32_t day = dayOf(td);
            if (day != 0 && !days_.contains(day))
                days_.emplace(day, Day{std::string(value), CountSides(value)});
        }
    }
}

// The pointer stays good until Reset(): map nodes do not move when later days are added.
const std::string* ResearchFeed::DayText(int32_t day) const
{
    const auto it = days_.find(day);
    return it == days_.end() ? nullptr : &it->second.text;
}

SideCounts ResearchFeed::DaySides(int32_t day) const
{
    const auto it = days_.find(day);
    return it == days_.end() ? SideCounts{} : it->second.sides;
}

std::vector<DayItem> ResearchFeed::DayItems(int32_t day, const ResearchDictionary& dictionary) const
{
    std::vector<DayItem> items;
    const std::string* text = DayText(day);
    if (!text)
        return items;
    const std::u16string wide = platform::toWide(*text);
    const std::u16string_view all(wide);
    for (size_t start = 0; start < all.size();) {
        const size_t bar = std::min(all.find(u'|', start), all.size());
        const std::u16string_view item = all.substr(start, bar - start);
        // A last item without its bar is still read here; start then passes the end and the loop
        // stops.
        start = bar + 1;
        const size_t dash1 = item.find(u'-');
        const size_t dash2 = dash1 == item.npos ? item.npos : item.find(u'-', dash1 + 1);
        if (dash2 == item.npos)
            continue;
        const std::u16string_view side = item.substr(dash2 + 1);
        const int image = side.starts_with(u'L') ? 1 : side.starts_with(u'S') ? 2 : 0;
        if (image == 0)
            continue;
        const std::u16string_view code = item.substr(dash1 + 1, dash2 - dash1 - 1);
        items.push_back({std::u16string(item.substr(0, dash1)), std::u16string(dictionary.DisplayText(code)), image});
    }
    // Sorted by time and put at the top of the list one by one: the list shows them backwards.
    std::stable_sort(items.begin(), items.end(), [](const DayItem& a, const DayItem& b) { return a.time < b.time; });
    // Times compare as text, so "0930" comes before "1000". Of items with equal times, the later
    // one in the text ends up first.
    std::reverse(items.begin(), items.end());
    return items;
}

} // namespace tessel::research
