/*
 * Reads trading-session rows and tick-size rows from two ini files and keeps the tick-size rows up
 * to date from server answers. load starts from an empty table, takes the serials from their own
 * section and turns each section with a dotted name into a row, the "0.0.0" one becoming the
 * default. The list texts inside a row go through parseSessions and parseTickRanges, which both
 * rest on splitAt. mergeTickRow parses an answer, then uses findTickRow to decide between
 * replacing a row in place and appending one; an answer with a long serial changes only the serial
 * that tickSerial returns.
 */
#include "brokel/session_table.h"

#include "brokel/profile_file.h"

#include <cstdlib>

namespace brokel {

namespace {

constexpr const char* kSerialSection = "DTSN";
constexpr const char* kDefaultRow = "0.0.0";
// One session over the full day. The empty fourth part after 1440 is ignored, and the empty item
// after the last '|' is dropped by parseSessions.
constexpr const char* kDefaultSessions = "0000:2359:1440:|";
constexpr const char* kDefaultRanges =
    "0.01:10.00:0.01|10.00:50.00:0.05|50.00:100.00:0.10|100.00:500.00:0.50|500.00:1000.00:1.00|1000.00:9999.00:5.00|";
// Default comments, 8-bit text in code page 936.
constexpr const char* kSessionComment = "\xB9\xC9\xCA\xD0\xBD\xBB\xD2\xD7\x95r\xE9g\xEE" "A\xD4O\xD6\xB5";
// The literal is split before the A because a hex escape takes in all hex digits that follow it.
constexpr const char* kTickComment = "\x83r\xB8\xF1\xCC\xF8\x84\xD3\x99n\xCE\xBB\xEE" "A\xD4O\xD6\xB5";

// The width counts bytes, not characters.
std::string cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

// Empty parts are kept and there is at least one part, so callers may read parts[0] unchecked:
// "a||b" gives "a", "", "b", and empty text gives one empty part. The parts are views into text,
// which must outlive them.
std::vector<std::string_view> splitAt(std::string_view text, char delimiter) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // Without a further delimiter the end is clamped to the text's size; pos then becomes size
        // + 1, which ends the loop.
        const std::size_t end = std::min(text.find(delimiter, pos), text.size());
        parts.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// The three numbers of a row's section name "A.B.C" (missing parts 0).
struct RowName {
    long mainExch = 0;
    long classNo = 0;
    long startDate = 0;
};

// "7.12.5" gives 7, 12 and 5. A name without a dot fills only mainExch; load skips such names.
RowName readRowName(std::string_view name) {
    RowName row;
    const auto first = name.find('.');
    row.mainExch = leadingNumber(name.substr(0, first));
    if (first == std::string_view::npos) return row;
    const std::string_view rest = name.substr(first + 1);
    const auto second = rest.find('.');
    row.classNo = leadingNumber(rest.substr(0, second));
    if (second != std::string_view::npos) row.startDate = leadingNumber(rest.substr(second + 1));
    return row;
}

// The "DTSN" section's lines as name=value items.
void readSerials(const ProfileFile& file, KeyTextList& out) {
    // Cleared first, so a file without the section leaves no old serials behind.
    out.clear();
    if (const auto* section = file.section(kSerialSection))
        for (const auto& line : section->lines) out.add(line, out.size());
}

double leadingDecimal(std::string_view text) {
    // strtod needs a terminating zero, which a view into a longer text does not have. Text without
    // a number gives 0.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

// 930 gives 570. Hours past 24 keep counting, so 2900 gives 1740, which parseSessions needs for
// sessions that cross midnight.
int minutesOfDay(int hhmm) { return hhmm % 100 + 60 * ((hhmm % 10000) / 100); }

} // namespace

std::vector<TradeSession> parseSessions(std::string_view text) {
    std::vector<TradeSession> sessions;
    for (std::string_view item : splitAt(text, '|')) {
        const auto parts = splitAt(item, ':');
        TradeSession s;
        s.Start = static_cast<int32_t>(leadingNumber(parts[0]));
        s.End = parts.size() > 1 ? static_cast<int32_t>(leadingNumber(parts[1])) : 0;
        s.Minutes = parts.size() > 2 ? static_cast<int32_t>(leadingNumber(parts[2])) : 0;
        if (s.Start == 0 && s.End == 0) continue;
        // Minutes given in the text win over the span. Otherwise "0845:1345" gives 825 - 525 + 1 =
        // 301, and "1500:0500" is taken as 1500 to 2900, which gives 1740 - 900 + 1 = 841.
        if (s.Minutes == 0) {
            const int end = s.End < s.Start ? s.End + 2400 : s.End;
            const auto span = static_cast<uint16_t>(minutesOfDay(end) - minutesOfDay(s.Start));
            s.Minutes = span + 1;
        }
        sessions.push_back(s);
    }
    return sessions;
}

// Missing numbers become 0 and the order of the text is kept. Unlike parseSessions, this drops
// only empty items, so "0:0:0" stays as a range.
std::vector<TickRange> parseTickRanges(std::string_view text) {
    std::vector<TickRange> ranges;
    for (std::string_view item : splitAt(text, '|')) {
        if (item.empty()) continue;
        const auto parts = splitAt(item, ':');
        TickRange r;
        r.Low = leadingDecimal(parts[0]);
        r.High = parts.size() > 1 ? leadingDecimal(parts[1]) : 0;
        r.Tick = parts.size() > 2 ? leadingDecimal(parts[2]) : 0;
        ranges.push_back(r);
    }
    return ranges;
}

// Tick rows merged from the server are discarded, and TickRow pointers handed out earlier become
// invalid.
void TradeInfoTable::load(const std::string& folder) {
    *this = TradeInfoTable{};

    ProfileFile sessionsFile;
    sessionsFile.load(folder + "TradeInfo.ini");
    readSerials(sessionsFile, sessionSerials_);
    std::vector<std::string> names = sessionsFile.sectionNames();
    bool hasDefault = false;
    for (const auto& name : names) hasDefault = hasDefault || name == kDefaultRow;
    // With the name added, a file without a "0.0.0" section still runs through the loop once for
    // it, and defaultSession_ is filled from the fallback values.
    if (!hasDefault) names.emplace_back(kDefaultRow);
    for (const auto& name : names) {
        if (name == kSerialSection || name.find('.') == std::string::npos) continue;
        const RowName n = readRowName(name);
        SessionRow row;
        row.MainExch = static_cast<uint16_t>(n.mainExch);
        row.ClassNo = static_cast<int32_t>(n.classNo);
        row.StartDate = static_cast<int32_t>(n.startDate);
        // A row without dtFinal stays open-ended.
        row.EndDate = static_cast<int32_t>(sessionsFile.getNumber(name, "dtFinal", 99991231));
        row.Symbol = cut(sessionsFile.get(name, "Symbol"), 19);
        row.KeyStr = cut(sessionsFile.get(name, "KeyStr", "-"), 9);
        row.Comment = cut(sessionsFile.get(name, "Comment", kSessionComment), 33);
        row.TotalMinutes = static_cast<int32_t>(sessionsFile.getNumber(name, "TTLMins", 0));
        row.sessions = parseSessions(sessionsFile.get(name, "Sections", kDefaultSessions));
        // TTLMins wins when it is set; otherwise sessions of 60 and 150 minutes give 210.
        if (row.TotalMinutes == 0)
            for (const auto& s : row.sessions) row.TotalMinutes += s.Minutes;
        if (name == kDefaultRow) defaultSession_ = std::move(row);
        else sessions_.push_back(std::move(row));
    }

    ProfileFile ticksFile;
    ticksFile.load(folder + "TickBeat.ini");
    readSerials(ticksFile, tickSerials_);
    // No default name is added here, so defaultTick_ stays null when the file has no "0.0.0"
    // section.
    for (const auto& name : ticksFile.sectionNames()) {
        if (name == kSerialSection || name.find('.') == std::string::npos) continue;
        const RowName n = readRowName(name);
        // Each row has its own allocation, so its address holds while ticks_ grows.
        auto row = std::make_unique<TickRow>();
        row->MainExch = static_cast<uint16_t>(n.mainExch);
        row->ClassNo = static_cast<int32_t>(n.classNo);
        row->StartDate = static_cast<int32_t>(n.startDate);
        row->EndDate = static_cast<int32_t>(ticksFile.getNumber(name, "dtFinal", 99991231));
        row->DecimalPoint = static_cast<uint16_t>(ticksFile.getNumber(name, "DecimalPoint", 2));
        row->Denominator = static_cast<uint8_t>(ticksFile.getNumber(name, "Denominator", 0));
        row->NumeratorDP = static_cast<uint8_t>(ticksFile.getNumber(name, "NumeratorDP", 0));
        row->DisplayDP = static_cast<uint8_t>(ticksFile.getNumber(name, "DisplayDP", 0));
        row->Comment = cut(ticksFile.get(name, "Comment", kTickComment), 31);
        row->ranges = parseTickRanges(ticksFile.get(name, "Sections", kDefaultRanges));
        if (name == kDefaultRow) defaultTick_ = std::move(row);
        else ticks_.push_back(std::move(row));
    }
}

// Both dates are inclusive and the earliest row in ticks_ wins. Compared as unsigned, a StartDate
// of -1 lies above any real date and never matches.
const TickRow* TradeInfoTable::findTickRow(uint32_t date, uint16_t mainExch, int32_t classNo) const {
    for (const auto& row : ticks_)
        if (row->MainExch == mainExch && row->ClassNo == classNo && static_cast<uint32_t>(row->StartDate) <= date &&
            static_cast<uint32_t>(row->EndDate) >= date)
            return row.get();
    return defaultTick_.get();
}

void TradeInfoTable::mergeTickRow(std::string_view text) {
    if (text.size() < 2) return;
    text.remove_prefix(2);
    // Starts from a fresh row, so a key missing from the answer gets the TickRow default, not the
    // value of the row it replaces.
    auto row = std::make_unique<TickRow>();
    std::string ranges;
    std::string serial;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eq = text.find('=', pos);
        if (eq == std::string_view::npos) break;
        // A value runs to the next comma, so the ranges in fmtprc can use ':' and '|' freely.
        const std::size_t end = std::min(text.find(',', eq + 1), text.size());
        const std::string_view key = text.substr(pos, eq - pos);
        const std::string_view value = text.substr(eq + 1, end - eq - 1);
        pos = end + 1;
        const long number = leadingNumber(value);
        if (key == "exc") row->MainExch = static_cast<uint16_t>(number);
        else if (key == "prctp") row->ClassNo = static_cast<int32_t>(number);
        else if (key == "dp") row->DecimalPoint = static_cast<uint16_t>(number);
        else if (key == "sd") row->StartDate = static_cast<int32_t>(number);
        else if (key == "ed") row->EndDate = static_cast<int32_t>(number);
        else if (key == "decp") row->Denominator = static_cast<uint8_t>(number);
        else if (key == "dpfmt") row->NumeratorDP = static_cast<uint8_t>(number);
        else if (key == "showdp") row->DisplayDP = static_cast<uint8_t>(number);
        else if (key == "fmtprc") ranges.assign(value);
        else if (key == "cmt") row->Comment = cut(std::string(value), 31);
        else if (key == "xtime") serial = cut(std::string(value), 15);
    }
    if (row->Denominator == 10) row->Denominator = 0;
    // A serial of more than 8 characters marks an answer that updates only item "2"; the rest of
    // the row is not stored.
    if (serial.size() > 8) {
        if (tickSerials_.replaceValue("2", serial) < 0) tickSerials_.add("2=" + serial, tickSerials_.size());
        return;
    }
    // Without a market or a start date the row could not be looked up, so it is dropped.
    if (row->MainExch == 0 || row->StartDate == -1) return;
    row->ranges = parseTickRanges(ranges);
    // Looks for the row in force on the new row's start date. Getting the default back counts as
    // no match, so the default is never overwritten.
    const TickRow* found = findTickRow(static_cast<uint32_t>(row->StartDate), row->MainExch, row->ClassNo);
    if (found && found != defaultTick_.get()) {
        // Replaced in place: symbol rows linked to it keep a valid link.
        for (auto& existing : ticks_)
            if (existing.get() == found) {
                *existing = std::move(*row);
                return;
            }
    }
    // Appended last, so where periods overlap the earlier rows still win in findTickRow.
    ticks_.push_back(std::move(row));
}

std::string TradeInfoTable::tickSerial() const {
    for (int i = 0; i < tickSerials_.size(); ++i)
        if (tickSerials_.at(i).key == "2" && !tickSerials_.at(i).value.empty()) return tickSerials_.at(i).value;
    return "0";
}

} // namespace brokel
