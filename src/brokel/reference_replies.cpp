// The reference downloads (market list, field descriptions, class table, symbol tables, tick
// sizes), account amounts, symbol lists and the compressed symbol file.
#include "brokel/order_client.h"

#include "brokel/profile_file.h"
#include "brokel/tag_pairs.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace brokel {

namespace {

// Replies taken before stepSeries answers kIncomplete once: with 51, replies 1 to 50 answer
// kHandled and the 51st gives the host its turn.
constexpr int kClassRepliesPerPause = 51;
constexpr int kSymbolRepliesPerPause = 101;
// Upper limit in bytes of the unpacked symbol data; onSymbolFileEnd allocates this much at once
// and reads no further.
constexpr std::size_t kMaxSymbolFile = 4000000;
constexpr const char* kSymbolFile = "Order/Symbols/zGZTemp.dat";
// Traces of the saves, 8-bit texts in code page 936.
constexpr const char* kMarketSaveTrace =
    "2-25 \xBF\xC9\xBD\xBB\xD2\xD7\xB9\xC9\xCA\xD0\xC1\xD0\xB1\xED: \x83\xA6\xB4\xE6\x99n\xB0\xB8";
constexpr const char* kFieldSaveTrace = "2-26 \x99\xDA\xCE\xBB\xD6\xD0\xCE\xC4\xD5" "f\xC3\xF7: \x83\xA6\xB4\xE6\x99n\xB0\xB8";

// A decimal value stored only when above 0, rounded to single precision.
void setPrice(double& field, std::string_view value) {
    // The detour through float drops digits beyond single precision before the value widens to
    // double again. Zero, negative or non-numeric text leaves the field alone, so a row downloaded
    // again keeps its earlier price.
    const double number = static_cast<float>(std::strtod(std::string(value).c_str(), nullptr));
    if (number > 0) field = number;
}

// Cuts at width first, then setField cuts at the field size less one; the smaller limit wins.
template <std::size_t N>
void setCut(char (&field)[N], std::string_view value, std::size_t width) {
    setField(field, value.substr(0, width));
}

} // namespace

// Fills the dispatch table, indexed by message class and subtype. A new reply type needs its entry
// here, and a save in afterReplyMessage if its table is kept on disk.
void OrderClient::fillReplyHandlers() {
    const auto set = [this](int cls, int sub, Handler h) {
        handlers_[static_cast<std::size_t>(cls)][static_cast<std::size_t>(sub)] = h;
    };
    set(21, 1, &OrderClient::onExchState);
    set(2, 2, &OrderClient::onRiskData);
    set(2, 3, &OrderClient::onAmountSet);
    set(2, 4, &OrderClient::onClassTable);
    set(2, 5, &OrderClient::onSymbolTable);
    set(2, 10, &OrderClient::onBranchData);
    set(2, 14, &OrderClient::onTickClasses);
    set(2, 17, &OrderClient::onSymbolList);
    set(2, 18, &OrderClient::onHandledOnly);
    set(2, 25, &OrderClient::onMarketList);
    set(2, 26, &OrderClient::onFieldDescriptions);
    set(2, 29, &OrderClient::onServerData);
    set(8, 1, &OrderClient::onNotice);
    set(8, 2, &OrderClient::onNotice);
    set(8, 7, &OrderClient::onEntrustNotice);
    set(13, 1, &OrderClient::onSymbolFileOpen);
    set(13, 2, &OrderClient::onSymbolFileChunk);
    set(13, 3, &OrderClient::onSymbolFileEnd);
}

// Does the work that follows a handler, going by its result. Only kComplete in class 2 leads to a
// save, so the pauses that stepSeries makes with kIncomplete never write a half-received table.
void OrderClient::afterReplyMessage(int cls, int sub, int result) {
    // The index is -1 after resetReplyLists, so both bounds are checked before the state is passed
    // on.
    if (cls == 21 && sub == 1 && replies_.lastExchState >= 0 &&
        static_cast<std::size_t>(replies_.lastExchState) < replies_.exchStates.size())
        fireExchInfo(replies_.exchStates[static_cast<std::size_t>(replies_.lastExchState)]);
    if (cls != 2 || result != kComplete) return;
    const bool symbols = symbolsEnable == 1;
    switch (sub) {
    case 4:
        // The table file goes first and the versions after it: a failed write is traced, and
        // saveVersions then still names the old serial, so the file on disk and its serial keep
        // matching.
        if (!reference_.saveRelation()) debug(kDebugParse, "Relation.dat: cannot be written");
        reference_.saveVersions(symbols);
        break;
    case 5:
        saveSymbolFiles();
        break;
    case 25:
        debug(kDebugParse, "%s", kMarketSaveTrace);
        if (!reference_.saveExchCate()) debug(kDebugParse, "ExchCate.ini: cannot be written");
        reference_.saveVersions(symbols);
        break;
    case 26:
        debug(kDebugParse, "%s", kFieldSaveTrace);
        if (!reference_.saveFieldRef()) debug(kDebugParse, "FieldRef.ini: cannot be written");
        reference_.saveVersions(symbols);
        break;
    default:
        break;
    }
}

// Empties the per-account and exchange-state lists. The running series, row counters and the open
// symbol file are not touched, and the index goes to -1 together with the list it points into.
void OrderClient::resetReplyLists() {
    replies_.exchStates.clear();
    replies_.lastExchState = -1;
    riskTexts_.clear();
    replies_.amounts.clear();
    replies_.symbolLists.clear();
}

// Takes one class row per reply, overwriting the row found by market, sub exchange and code or
// appending a new one. A reply with tag 59 above 0 carries no row but ends the table.
int OrderClient::onClassTable() {
    Series& series = replies_.classSeries;
    if (tags_.number(59) > 0) {
        // Own numbering starts again at 1 for the next table. The end event takes its market from
        // the series, so the series may be cleared only after it.
        replies_.classOrdinal = 1;
        reference_.futTable = static_cast<int>(tags_.number(58));
        if (revSymData) reference_.linkClassRows(ReferenceData::kAny, true);
        fireActive(259, static_cast<int>(series.market), static_cast<int>(series.sub), statusWord(23));
        series = Series{};
        return kComplete;
    }
    const long market = tags_.number(51);
    const long sub = tags_.number(52);
    // The market is stored in 16 bits, so it is tested after the same cut: 65536 would become 0
    // and is refused like a missing tag 51.
    if (!tags_.has(51) || (market & 0xFFFF) == 0) return 4;
    if (series.counter == 0) fireActive(258, static_cast<int>(market), static_cast<int>(sub), statusWord(24));

    const std::string_view code = tags_.text(13);
    ClassRow* row = reference_.findClassRow(static_cast<uint16_t>(market), static_cast<uint16_t>(sub), code);
    if (!row) {
        // An unknown class with type 0 is not added and does not count towards the pause. A known
        // class is still updated, even with type 0.
        if (tags_.number(56) == 0) return kHandled;
        row = &reference_.appendClassRow();
    }
    // The row may be one from an earlier download; without clearing, its legs would pile up with
    // each repeat.
    row->legs.clear();
    ClassRowRecord& r = row->rec;
    r.mExch = static_cast<uint16_t>(market);
    r.sExch = static_cast<uint16_t>(sub);
    setField(r.Symbol, code);
    setField(r.Name, tags_.text(53));
    // The value 10 is stored as 0; other values are kept, cut to 16 bits.
    r.Carry = static_cast<uint16_t>(tags_.number(54) == 10 ? 0 : tags_.number(54));
    r.op = static_cast<uint8_t>(tags_.number(55));
    r.dp = static_cast<uint8_t>(tags_.number(169));
    r.np = static_cast<uint8_t>(tags_.number(183));
    r.Type = static_cast<int32_t>(tags_.number(56));
    r.Ratio = static_cast<int32_t>(tags_.number(72));
    r.Date = static_cast<int32_t>(tags_.number(58));
    setField(r.ExchName, tags_.text(125));
    setField(r.Currency, tags_.text(79));
    r.Ordinal = static_cast<int32_t>(tags_.number(90));
    // Rows sent without an ordinal get the next running number, which carries on across markets
    // until the end reply.
    if (r.Ordinal == 0) r.Ordinal = replies_.classOrdinal++;
    // The legs: "first:second:code:factor" items, in the group text or in tag 57 itself.
    const auto addLeg = [row](std::string_view item) {
        ClassLeg leg{};
        // Parts the item lacks stay empty views at its end, never views without a pointer.
        std::string_view parts[4];
        std::fill(std::begin(parts), std::end(parts), item.substr(item.size()));
        // Cuts at most four parts. "1:2:AB:0.5" fills all four; "1:2" has size 3, pos becomes 4
        // after the second part and the loop stops, leaving code and factor empty. A missing colon
        // makes find return npos, which min turns into the item's end.
        for (std::size_t i = 0, pos = 0; i < 4 && pos <= item.size(); ++i) {
            const std::size_t end = std::min(item.find(':', pos), item.size());
            parts[i] = item.substr(pos, end - pos);
            pos = end + 1;
        }
        leg.First = static_cast<int16_t>(leadingNumber(parts[0]));
        leg.Second = static_cast<int16_t>(leadingNumber(parts[1]));
        setField(leg.Code, parts[2]);
        leg.Factor = std::strtod(std::string(parts[3]).c_str(), nullptr);
        // A leg needs a non-zero first number and a code; otherwise the item is dropped. A missing
        // factor is kept as 0.
        if (leg.First != 0 && leg.Code[0] != '\0') row->legs.push_back(leg);
    };
    if (!tags_.groupText().empty()) forEachPair(tags_.groupText(), [&](int tag, std::string_view value) {
        if (tag == 57) addLeg(value);
    });
    else if (tags_.has(57)) addLeg(tags_.text(57));

    return stepSeries(series, market, sub, 259, 23, kClassRepliesPerPause);
}

// Shared bookkeeping of the class and symbol tables, called once per row reply after its data is
// stored. It closes the previous market's series when market or sub exchange changes, remembers
// the current pair for the end event, and counts towards the next pause.
int OrderClient::stepSeries(Series& series, long market, long sub, int endCode, int endText, int perPause) {
    // A change of market ends the previous market's series.
    if (series.havePrevious && (series.market != market || series.sub != sub)) {
        fireActive(endCode, static_cast<int>(series.market), static_cast<int>(series.sub), statusWord(endText));
        series.counter = 0;
    }
    series.havePrevious = true;
    series.market = market;
    series.sub = sub;
    // Every so many replies the host gets a turn: the handler answers "not complete".
    if (++series.counter >= perPause) {
        series.counter = 0;
        return kIncomplete;
    }
    return kHandled;
}

// Takes many symbol rows per reply from the group text. Market, sub exchange and date persist in
// replies_ between replies, and the end reply stores the serial and links the rows.
int OrderClient::onSymbolTable() {
    if (!revSymData) return kComplete;
    Series& series = replies_.symbolSeries;
    if (tags_.number(59) >= 1) {
        // The end reply is matched to the last market above 0 that sent rows. Without such a
        // market (-1), one past 30, or a missing tag 62, no serial is stored and nothing is
        // linked.
        const long market = replies_.rememberedMarket;
        if (tags_.has(62) && market >= 0 && market < ReferenceData::kExchanges) {
            ExchSerial& serial = reference_.serials[static_cast<std::size_t>(market)];
            serial.Serial = std::string(tags_.text(62)).substr(0, 15);
            serial.Complete = serial.Dirty = true;
            reference_.linkClassRows(static_cast<uint16_t>(market), true);
            if (tradeInfo_ && symbolsEnable == 1) reference_.linkTickRows(*tradeInfo_);
            if (market > 0) fireActive(257, static_cast<int>(market), static_cast<int>(replies_.symbolSub), statusWord(25));
        }
        // Everything carried over goes back to its start value, so the next table cannot inherit
        // this one's market, sub exchange or date.
        series = Series{};
        replies_.rememberedMarket = -1;
        replies_.symbolMarket = 0;
        replies_.symbolSub = ReferenceData::kAny;
        replies_.symbolDate = 0;
        return kComplete;
    }
    // Each of these tags replaces the carried value only when present, so a follow-up reply may
    // leave out what has not changed.
    if (tags_.has(51)) replies_.symbolMarket = tags_.number(51);
    if (tags_.has(52)) replies_.symbolSub = tags_.number(52);
    if (tags_.has(21)) replies_.symbolDate = static_cast<uint32_t>(tags_.number(21));
    const long market = replies_.symbolMarket;
    const long sub = replies_.symbolSub;
    if (market > 0) replies_.rememberedMarket = market;

    SymbolRow* row = nullptr;
    // The pairs form a flat run in which tag 13 opens a row and the tags after it belong to that
    // row until the next 13. Pairs before the first 13 have no row and are skipped.
    forEachPair(tags_.groupText(), [&](int tag, std::string_view value) {
        if (tag == 13) {
            const auto m = static_cast<uint16_t>(market);
            const auto s = static_cast<uint16_t>(sub);
            row = reference_.findOrAddSymbolRow(m, s, value, static_cast<uint32_t>(serverDate_));
            // With a null row, as for an exchange past 30, the code's remaining pairs are skipped
            // too.
            if (!row) return;
            row->rec.mExch = m;
            row->rec.sExch = s;
            // Date and unit are set before the row's other tags are seen, so a later 21 or 189 in
            // the group overrides them. The unit starts at 1000 on exchange 1 and at 1 elsewhere.
            row->rec.Date = replies_.symbolDate ? replies_.symbolDate : static_cast<uint32_t>(replies_.firstTradeDate);
            row->rec.Unit = m == 1 ? 1000 : 1;
            return;
        }
        if (!row) return;
        SymbolRowRecord& r = row->rec;
        switch (tag) {
        case 21:
            // Also becomes the carried date, so following codes without a tag 21 of their own get
            // it as well.
            r.Date = replies_.symbolDate = static_cast<uint32_t>(leadingNumber(value));
            break;
        case 89: r.EndDate = static_cast<uint32_t>(leadingNumber(value)); break;
        case 168: r.ClassNo = static_cast<int32_t>(leadingNumber(value)); break;
        case 189: r.Unit = static_cast<int32_t>(leadingNumber(value)); break;
        case 53: setField(r.Name, value); break;
        case 109: setField(r.Product, value); break;
        case 43: setPrice(r.Prices[0], value); break;
        case 45: setPrice(r.Prices[1], value); break;
        case 44: setPrice(r.Prices[2], value); break;
        // The last three slots do not follow tag order: 178, 180 and 179 go to places 3, 4 and 5.
        case 178: setPrice(r.Prices[3], value); break;
        case 180: setPrice(r.Prices[4], value); break;
        case 179: setPrice(r.Prices[5], value); break;
        case 46: setCut(r.Delivery, value, 31); break;
        // Appends to the delivery text already in the row, so tag 46 has to come first; coming
        // later it would replace the result. "202412" with "18000" gives "202412-18000", and an
        // empty delivery gives "999901-18000". The cuts make 22 + 1 + 8 = 31 characters, which
        // just fits the 32-byte field with its zero.
        case 260: {
            std::string delivery(fieldText(r.Delivery));
            if (delivery.empty()) delivery = "999901";
            if (delivery.size() > 22) delivery.resize(22);
            delivery += "-" + std::string(value.substr(0, 8));
            setField(r.Delivery, delivery);
            break;
        }
        // Replaces the delivery text as well, including one that tag 260 has put together before
        // it.
        case 262:
            setCut(r.FurtherCode, value, 31);
            setCut(r.Delivery, value, 31);
            break;
        case 282: setCut(r.ExchCode, value, 31); break;
        case 191: setField(r.FurtherText, value); break;
        case 138: setField(r.ShortCode, value); break;
        case 137: setField(r.Code7, value); break;
        default: break;
        }
    });

    if (series.counter == 0 && market > 0) fireActive(256, static_cast<int>(market), static_cast<int>(sub), statusWord(26));
    return stepSeries(series, market, sub, 257, 25, kSymbolRepliesPerPause);
}

// Turns each answer into a "name=value," text line and hands it to the trade-info table, which
// does the merging.
int OrderClient::onTickClasses() {
    if (!tradeInfo_) return kHandled; // no table: tick-size answers are dropped
    char row[4096];
    if (tags_.number(59) > 0) {
        // The closing line carries only the exchange and the time stamp, with fourteen zeros
        // standing in when tag 62 is missing. Symbol rows are linked after this last merge.
        std::snprintf(row, sizeof row, "  %s=%ld,%s=%s,", "exc", tags_.number(51), "xtime",
                      tags_.has(62) ? tags_.text(62) : "00000000000000");
        tradeInfo_->mergeTickRow(row);
        if (revSymData) reference_.linkTickRows(*tradeInfo_);
        fireActive(265, 0, 0, statusWord(28));
        replies_.tickRows = 0;
        return kComplete;
    }
    const std::string format(tags_.groupText());
    if (format.empty()) return kHandled;
    // The group text is put last, so if the line outgrows the buffer, snprintf cuts its end and
    // leaves the fields before it whole.
    std::snprintf(row, sizeof row, "  %s=%ld,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s,", "exc", tags_.number(51),
                  "prctp", tags_.text(168), "dp", tags_.text(169), "sd", tags_.text(170), "ed", tags_.text(171), "decp",
                  tags_.text(54), "dpfmt", tags_.text(183), "showdp", tags_.text(184), "fmtprc", format.c_str());
    tradeInfo_->mergeTickRow(row);
    if (replies_.tickRows++ == 0) fireActive(264, 0, 0, statusWord(27));
    return kHandled;
}

// Merges one market category per reply; the end reply hands over the serial and resets the row
// counter, so the next list announces its first row again.
int OrderClient::onMarketList() {
    if (tags_.number(59) > 0) {
        reference_.finishExchCate(tags_.text(62));
        fireActive(261, 0, 0, statusWord(29));
        replies_.marketRows = 0;
        return kComplete;
    }
    ExchCateRow row;
    row.Number = static_cast<int32_t>(tags_.number(126));
    row.SubNumber = static_cast<int32_t>(tags_.number(127));
    row.MainExch = static_cast<uint16_t>(tags_.number(51));
    // A missing tag 52 is stored as kAny, which keeps it apart from a sub exchange sent as 0.
    row.SubExch = tags_.has(52) ? static_cast<uint16_t>(tags_.number(52)) : ReferenceData::kAny;
    row.Comn = std::string(tags_.text(109)).substr(0, 127);
    row.Clsn = std::string(tags_.text(130)).substr(0, 127);
    row.Name = std::string(tags_.text(53)).substr(0, 127);
    row.OType = std::string(tags_.text(128)).substr(0, 127);
    row.Fordt = std::string(tags_.text(129)).substr(0, 127);
    row.Seq = static_cast<int32_t>(tags_.number(90));
    row.Valid = tags_.number(67) != 0;
    reference_.mergeExchCate(row);
    if (replies_.marketRows++ == 0) fireActive(260, 0, 0, statusWord(30));
    return kHandled;
}

int OrderClient::onFieldDescriptions() {
    if (tags_.number(59) > 0) {
        reference_.finishFieldRef(tags_.text(62));
        fireActive(263, 0, 0, statusWord(32));
        replies_.fieldRows = 0;
        return kComplete;
    }
    FieldRefRow row;
    row.Group = static_cast<int32_t>(tags_.number(131));
    // A missing reference group becomes -1, so that group 0 stays usable.
    row.RefGroup = tags_.has(133) ? static_cast<int32_t>(tags_.number(133)) : -1;
    row.ClassCode = std::string(tags_.text(130)).substr(0, 31);
    row.Code = std::string(tags_.text(132)).substr(0, 127);
    row.Name = std::string(tags_.text(53)).substr(0, 127);
    row.Valid = tags_.number(67) != 0 ? 1 : 0;
    row.Seq = static_cast<int32_t>(tags_.number(90));
    // A row with a negative group or no code is not merged, yet it still counts below, so it can
    // trigger the start event.
    if (row.Group >= 0 && !row.Code.empty()) reference_.mergeFieldRef(row);
    if (replies_.fieldRows++ == 0) fireActive(262, 0, 0, statusWord(31));
    return kHandled;
}

// Keeps one entry per branch, account and type. Data replies replace its amounts and answer
// kIncomplete; the reply with tag 59 above 0 adds the date and time and completes.
int OrderClient::onAmountSet() {
    const std::string branch = tags_.text(4), account = tags_.text(5), type = tags_.text(48);
    AmountEntry* entry = nullptr;
    // An entry with an empty type matches any type, and as the loop runs on, the last match wins.
    for (auto& a : replies_.amounts)
        if (a.branch == branch && a.account == account && (a.type.empty() || a.type == type)) entry = &a;
    if (!entry) {
        replies_.amounts.push_back({branch, account, type, 0, 0, {}, {}});
        entry = &replies_.amounts.back();
    }
    // The stamp may come with an earlier reply than the closing one, so it is remembered until the
    // end reply uses and clears it.
    if (*tags_.text(62)) replies_.amountStamp = tags_.text(62);
    if (tags_.number(59) > 0) {
        const std::string& stamp = replies_.amountStamp;
        // Only a 14-character stamp is split: "20240315143000" gives 20240315 and 143000. Any
        // other length gives 0 for both.
        entry->stampDate = stamp.size() == 14 ? static_cast<uint32_t>(leadingNumber(stamp.substr(0, 8))) : 0;
        entry->stampTime = stamp.size() == 14 ? static_cast<uint32_t>(leadingNumber(stamp.substr(8))) : 0;
        replies_.amountStamp.clear();
        return kComplete;
    }
    entry->currency = tags_.text(79);
    entry->amounts.clear();
    const auto add = [&](int first, int last) {
        for (int tag = first; tag <= last; ++tag) entry->amounts.push_back(std::strtod(tags_.text(tag), nullptr));
    };
    // The order fixes the places: tags 80 to 85 take 0 to 5, tags 150 to 164 take 6 to 20, and
    // tags 426 to 428 take 21 to 23. Inserting a range earlier would shift the indexes used below.
    add(80, 85);
    add(150, 164);
    add(426, 428);
    // Place 14 is tag 158. When it is 0 it becomes the sum of tags 162 and 161: 800 and 200 give
    // 1000. A value that was sent stays.
    double& total = entry->amounts[6 + (158 - 150)];
    if (total == 0) total = entry->amounts[6 + (162 - 150)] + entry->amounts[6 + (161 - 150)];
    return kIncomplete;
}

// Collects symbols per branch, account and type over several replies. It completes on tag 59 above
// 0, or when tag 59 is present with no symbols but both account fields are filled.
int OrderClient::onSymbolList() {
    const bool hasAccount = *tags_.text(4) && *tags_.text(5);
    if (tags_.number(59) > 0 || (tags_.has(59) && !*tags_.text(13) && hasAccount)) return kComplete;
    if (!tags_.has(51)) return kIncomplete;
    const std::string branch = tags_.text(4), account = tags_.text(5), type = tags_.text(48);
    SymbolListEntry* entry = nullptr;
    for (auto& l : replies_.symbolLists)
        if (l.branch == branch && l.account == account && l.type == type) entry = &l;
    if (!entry) {
        replies_.symbolLists.push_back({branch, account, type, {}});
        entry = &replies_.symbolLists.back();
    }
    const long market = tags_.number(51);
    const std::string_view symbols = tags_.text(13);
    std::size_t pos = 0;
    // Splits at colons and skips empty parts, so "A::B" adds A and B. The last part sets pos to
    // size + 1, which ends the loop.
    while (pos <= symbols.size()) {
        const std::size_t end = std::min(symbols.find(':', pos), symbols.size());
        const std::string symbol(symbols.substr(pos, end - pos));
        pos = end + 1;
        if (symbol.empty()) continue;
        // Compares the code alone, so a code already listed keeps the market it was first added
        // with.
        const bool known = std::any_of(entry->symbols.begin(), entry->symbols.end(),
                                       [&](const auto& s) { return s.second == symbol; });
        if (!known) entry->symbols.emplace_back(market, symbol);
    }
    return kIncomplete;
}

int OrderClient::onSymbolFileOpen() {
    // Mode "wb" empties what an earlier transfer left. A failed open leaves a null handle, which
    // makes onSymbolFileChunk ignore the data that follows.
    replies_.symbolFile.reset(std::fopen((workFolder_ + kSymbolFile).c_str(), "wb"));
    if (!replies_.symbolFile) debug(kDebugParse, "%s: cannot be created", kSymbolFile);
    return kIncomplete;
}

int OrderClient::onSymbolFileChunk() {
    if (!replies_.symbolFile) return kIncomplete;
    const std::string_view data = tags_.binaryText();
    std::fwrite(data.data(), 1, data.size(), replies_.symbolFile.get());
    return kIncomplete;
}

int OrderClient::onSymbolFileEnd() {
    // The file has to be closed before it is opened for reading; otherwise bytes still in the
    // stdio buffer would be missing at its end.
    replies_.symbolFile.reset();
    const std::string path = workFolder_ + kSymbolFile;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return kIncomplete;
    std::string data(kMaxSymbolFile, '\0');
    // gzread gives the number of unpacked bytes, 0 for an empty file and -1 on an error; the check
    // below treats both of the latter as no data.
    const int read = gzread(file, data.data(), static_cast<unsigned>(data.size()));
    gzclose(file);
    if (read <= 0) {
        debug(kDebugParse, "%s: no data in the compressed symbol file", kSymbolFile);
        return kIncomplete;
    }
    data.resize(static_cast<std::size_t>(read));
    // The frames inside are handled like received ones, by a framer of their own so that the
    // received stream's partial frame is left as it is; this reply's class stays current.
    const int cls = currentClass_, sub = currentSubtype_;
    auto framer = std::make_unique<wire::FrameCutter>();
    // handleFrame runs for the frames found while this reply is still being handled, so other
    // handlers work inside this call. The framer ends with the function, and an incomplete last
    // frame goes with it.
    framer->feed(
        data.data(), data.size(), [this](const char* frame, std::size_t length) { handleFrame(frame, length); },
        [this](const char* why) { debug(kDebugParse, "Frame refused: %s", why); });
    currentClass_ = cls;
    currentSubtype_ = sub;
    return kIncomplete;
}

} // namespace brokel
