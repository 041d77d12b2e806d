/*
 * Turns server frames of main type 9 into working tables of basic data, and builds the requests
 * that ask for them. Resolve picks a path by sub type. On the batch path a frame adds one record
 * to an incoming table, its items fill that record, and an update time item closes the batch and
 * has it merged. Contracts are gathered in a similar way but end by a mode number, while a
 * dividend frame goes straight into its table. The xtime entries tie both directions together: a
 * closing batch stores its time there and the next request sends it.
 */
#include "quonda/basics/basicsresolver.h"

#include "basic/bisect.h"
#include "basic/ktregistry.h"
#include "quonda/basics/basicsmerge.h"
#include "quonda/basics/xtime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace basics {

namespace {

// Codes of key set 1 that the basics records use.
enum Key : int {
    kXTime = 7, kCnt = 8, kExc = 9, kSexc = 10, kName = 11, kTmZone = 12, kSeq = 14, kGrpTp = 15, kSGrp = 16,
    kGrpId = 17, kCn = 18, kQteTp = 19, kCmt = 20, kSset = 21, kSno = 22, kSetm = 23, kWght = 24, kGrp = 25,
    kFlag = 26, kLdate = 27, kPrcTp = 28, kComn = 29, kUnit = 30, kRsts = 31, kTsts = 32, kDeri = 33, kEprc = 34,
    kPoc = 35, kIssue = 36, kERatio = 37, kSinf = 38, kScgp = 39, kRsno = 40, kDecp = 41, kDp = 42, kShowDp = 43,
    kDpFmt = 44, kSd = 45, kEd = 46, kFmtPrc = 47, kTrdTm = 48, kBet = 50, kCurr = 51, kCmr = 52, kMcmr = 53,
    kFmr = 54, kFCode = 55, kQsId = 58, kIdNa = 59, kTrdPpl = 60, kTrdTel = 61, kUDate = 62, kUdlyStk = 80,
    kDel = 81, kESno = 82,
};

constexpr int kKeySetBasics = 1;
// A server frame is at most 255 bytes, so no item is longer.
constexpr int kItemBuffer = 260;

// Text that does not start with a number gives 0, so such an item is not told apart from a sent
// zero.
int toInt(const char* v)
{
    return std::atoi(v);
}

int64_t toDate(const char* v)
{
    return LocalTime(std::atoll(v));
}

// The positional fields of a frame body: comma-separated values before its items.
std::vector<std::string> positional(const char*& pos, const char* end, int count)
{
    // pos is moved past the fields taken, so the caller reads the items from there. For "1,5,,x"
    // and a count of 3 the result is "1", "5" and an empty text, with pos at x. A short body gives
    // fewer fields than asked for, so callers must check the size.
    std::vector<std::string> out;
    while (static_cast<int>(out.size()) < count && pos < end) {
        const char* comma = static_cast<const char*>(std::memchr(pos, ',', static_cast<size_t>(end - pos)));
        if (comma == nullptr) {
            out.emplace_back(pos, end);
            pos = end;
            break;
        }
        out.emplace_back(pos, comma);
        pos = comma + 1;
    }
    return out;
}

template <typename T>
void setText(Kt_InfoSave<T>& t, int part, const char* value)
{
    // Index -1 addresses the record last added, the one being filled; size 0 leaves the length to
    // be taken from the text.
    t.SetPart(-1, part, 0, value);
}

} // namespace

BasicsResolver::BasicsResolver(BasicsTables& tables, BasicsHost host, ItemReader reader)
    : t_(tables), host_(std::move(host)), read_(reader)
{
}

// type points at the main type byte inside the frame, with the sub type next and the body after
// it. The result is 0 whether the frame was used or ignored.
int BasicsResolver::Resolve(const uint8_t* frame, const uint8_t* type, int length)
{
    // Both type bytes must lie inside the frame. The least length of 4 also covers frame[2], the
    // exchange, which the handlers read without another check.
    if (frame == nullptr || type == nullptr || length < 4 || type < frame || type + 2 > frame + length || type[0] != 9)
        return 0;
    const int subType = type[1];
    const char* body = reinterpret_cast<const char*>(type + 2);
    const char* end = reinterpret_cast<const char*>(frame + length - 1); // the closing 0xFE
    switch (subType) {
    case 2: dividends(frame, type, body, end); break;
    case 8: contracts(body, end); break;
    case 11: case 12: case 14: case 15: case 16: case 17: case 18: batch(frame, subType, body, end); break;
    default: break;
    }
    return 0;
}

// Adds an empty record with the values that mean "not sent". They matter later: the any-exchange
// value matches any sub exchange in a lookup, and the all-ones numbers tell MergeSecondSymbols to
// keep what the working record has.
void BasicsResolver::freshRecord(int subType)
{
    switch (subType) {
    case 11: t_.exctsIn.Add(); break;
    case 12: t_.prctblIn.Add(); break;
    case 14: t_.qtegrpIn.Add(); break;
    case 15: t_.excNameIn.Add()->SExch = -1; break;
    case 16: t_.sinfoIn.Add()->sExch = kAnySubExchange; break;
    case 17: {
        _SINFO2* r = t_.sinfo2In.Add();
        r->sExch = kAnySubExchange;
        r->Issue = 0xFFFFFFFFu;
        // All bits set, the pattern that given() tests for in the merge.
        std::memset(&r->Eprc2, 0xFF, sizeof r->Eprc2);
        std::memset(&r->Eratio, 0xFF, sizeof r->Eratio);
        break;
    }
    case 18: t_.qsidIn.Add()->sExch = kAnySubExchange; break;
    default: break;
    }
}

// Handles one frame, which carries one record. Sub types 11 and 12 recognise the start of a batch
// by the incoming table's changed flag, 14 to 17 by a count item of "1", and 18 relies on
// closeBatch having emptied its table.
void BasicsResolver::batch(const uint8_t* frame, int subType, const char* body, const char* end)
{
    if (subType == 11 || subType == 12) {
        InfoSaveCore& in = subType == 11 ? static_cast<InfoSaveCore&>(t_.exctsIn) : t_.prctblIn;
        // Here the changed flag means "batch open"; closeBatch clears it, so the next frame starts
        // anew and drops leftovers.
        if (!in.IsChanged()) { // the batch opens with its first frame
            in.SetChanged(true);
            if (subType == 11)
                t_.exctsIn.RemoveAll(true);
            else
                t_.prctblIn.RemoveAll(true);
            // Repeated after RemoveAll so that the flag ends up set whatever the removal does to
            // it.
            in.SetChanged(true);
        }
    }
    freshRecord(subType);
    char value[kItemBuffer];
    const char* pos = body;
    while (pos < end) {
        // The key is in the low 32 bits of the reader's result. The reader also moves pos on, so
        // after the call pos is the start of the unread rest.
        const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', kKeySetBasics) & 0xFFFFFFFF);
        if (key == kXTime) {
            closeBatch(subType, frame[2], value);
            // Going on would also be wrong because closeBatch has emptied the incoming table, and
            // fillField expects a last record to write to.
            return; // the update time is the record's last item
        }
        // The first record of a new batch: whatever an unfinished batch left is dropped. That
        // includes the record added above with any items read before this one, so a fresh one is
        // added in its place.
        if (key == kCnt && subType >= 14 && subType <= 17 && std::strcmp(value, "1") == 0) {
            switch (subType) {
            case 14: t_.qtegrpIn.RemoveAll(true); break;
            case 15: t_.excNameIn.RemoveAll(true); break;
            case 16: t_.sinfoIn.RemoveAll(true); break;
            case 17: t_.sinfo2In.RemoveAll(true); break;
            }
            freshRecord(subType);
        }
        fillField(subType, key, value, pos, end);
    }
}

// Stores one item in the last incoming record, which freshRecord must have added before. The same
// key can mean different parts or fields in different sub types, and a key that a sub type does
// not list is dropped. rest and end bound the unread part of the frame and serve the count item
// only.
void BasicsResolver::fillField(int subType, int key, const char* v, const char* rest, const char* end)
{
    switch (subType) {
    case 15: {
        _EXCNAME& r = *t_.excNameIn.GetAt(-1 + t_.excNameIn.GetCount());
        switch (key) {
        case kName: setText(t_.excNameIn, 0, v); break;
        case kExc: r.Exch = static_cast<int16_t>(toInt(v)); break;
        case kSexc: r.SExch = static_cast<int16_t>(toInt(v)); break;
        case kTmZone: r.TmZone = static_cast<int8_t>(toInt(v)); break;
        case kSeq: r.Seq = static_cast<uint16_t>(toInt(v)); break;
        }
        break;
    }
    case 14: {
        _QTEGRP& r = *t_.qtegrpIn.GetAt(t_.qtegrpIn.GetCount() - 1);
        switch (key) {
        case kCn: setText(t_.qtegrpIn, 0, v); break;
        case kCmt: setText(t_.qtegrpIn, 1, v); break;
        case kSset: setText(t_.qtegrpIn, 2, v); break;
        case kUdlyStk: setText(t_.qtegrpIn, 3, v); break;
        case kExc: r.Exch = static_cast<int16_t>(toInt(v)); break;
        case kGrpTp: r.GrpTp = static_cast<int16_t>(toInt(v)); break;
        case kSGrp: r.SGrp = toInt(v); break;
        case kGrpId: r.GrpId = toInt(v); break;
        case kQteTp: r.QteTp = toInt(v); break;
        case kSeq: r.Seq = toInt(v); break;
        case kFCode: r.FCode = toInt(v); break;
        }
        break;
    }
    case 16: {
        Kt_InfoSave<_SINFO>& t = t_.sinfoIn;
        _SINFO& r = *t.GetAt(t.GetCount() - 1);
        switch (key) {
        case kSno: setText(t, 0, v); break;
        case kName: setText(t, 1, v); break;
        case kComn: setText(t, 2, v); break;
        case kRsts: setText(t, 3, v); break;
        case kTsts: setText(t, 4, v); break;
        case kDeri: setText(t, 5, v); break;
        case kPoc: setText(t, 6, v); break;
        case kSetm: {
            // The parsed pairs are stored as a plain array, its size given in bytes. When nothing
            // could be parsed the part stays unset.
            const std::vector<_KTSETM> pairs = ParseSetm(v);
            if (!pairs.empty())
                t.SetPart(-1, 7, pairs.size() * sizeof(_KTSETM), pairs.data());
            break;
        }
        case kESno: setText(t, 8, v); break;
        case kCnt:
            // Keeps the raw remainder of the frame, closing byte included, hence the + 1: with
            // rest at offset 40 and end at 60 it stores 21 bytes. The same items are still read
            // one by one afterwards.
            if (rest < end)
                t.SetPart(-1, 9, static_cast<size_t>(end + 1 - rest), rest);
            break;
        case kExc: r.Exch = static_cast<uint16_t>(toInt(v)); break;
        case kSexc: r.sExch = static_cast<uint16_t>(toInt(v)); break;
        case kWght: r.Wght = std::atof(v); break;
        case kGrp: r.Grp = toInt(v); break;
        case kFlag: r.Flag = toInt(v); break;
        case kLdate: r.Ldate = toDate(v); break;
        case kPrcTp: r.PrcTp = toInt(v); break;
        case kUnit: r.Unit = toInt(v); break;
        case kEprc:
            r.Eprc = std::atof(v);
            // Taken from the text and not from the number, as 1.50 and 1.5 give the same double.
            r.fpDeciamlPoint = EprcDecimals(v);
            break;
        }
        break;
    }
    case 17: {
        Kt_InfoSave<_SINFO2>& t = t_.sinfo2In;
        _SINFO2& r = *t.GetAt(t.GetCount() - 1);
        switch (key) {
        case kSno: setText(t, 0, v); break;
        // The stripped text is copied into a std::string to get a terminated one; the temporary
        // lives until setText returns.
        case kSinf: setText(t, 1, std::string(StripHashPrefix(v)).c_str()); break;
        case kScgp: setText(t, 2, std::string(StripHashPrefix(v)).c_str()); break;
        case kRsno: setText(t, 3, std::string(StripHashPrefix(v)).c_str()); break;
        case kCnt:
            if (rest < end)
                t.SetPart(-1, 4, static_cast<size_t>(end + 1 - rest), rest);
            break;
        case kExc: r.Exch = static_cast<uint16_t>(toInt(v)); break;
        case kSexc: r.sExch = static_cast<uint16_t>(toInt(v)); break;
        // Read as unsigned, since a value such as 3000000000 does not fit an int.
        case kIssue: r.Issue = static_cast<uint32_t>(std::strtoul(v, nullptr, 10)); break;
        case kEprc: r.Eprc2 = std::atof(v); break;
        case kERatio: r.Eratio = std::atof(v); break;
        }
        break;
    }
    case 12: {
        Kt_InfoSave<_PRCTBL>& t = t_.prctblIn;
        _PRCTBL& r = *t.GetAt(t.GetCount() - 1);
        switch (key) {
        case kCmt: setText(t, 0, v); break;
        case kFmtPrc: {
            const std::vector<double> steps = ParseFmtprc(v);
            // Sizes are in bytes: three steps take 24.
            if (!steps.empty())
                t.SetPart(-1, 1, steps.size() * sizeof(double), steps.data());
            break;
        }
        case kExc: r.Exch = static_cast<int16_t>(toInt(v)); break;
        case kPrcTp: r.PrcTp = toInt(v); break;
        case kDecp: r.Decp = toInt(v); break;
        case kDp: r.Dp = static_cast<int16_t>(toInt(v)); break;
        case kShowDp: r.ShowDeciamlPoint = toInt(v); break;
        case kDpFmt: r.FmtDeciamlPoint = static_cast<int16_t>(toInt(v)); break;
        case kSd: r.Sd = toDate(v); break;
        case kEd: r.Ed = toDate(v); break;
        }
        break;
    }
    case 11: {
        Kt_InfoSave<_EXCTS>& t = t_.exctsIn;
        _EXCTS& r = *t.GetAt(t.GetCount() - 1);
        switch (key) {
        case kSno: setText(t, 0, v); break;
        case kComn: setText(t, 1, v); break;
        case kTrdTm: {
            const std::vector<int16_t> times = ParseTrdtm(v);
            if (!times.empty())
                t.SetPart(-1, 2, times.size() * sizeof(int16_t), times.data());
            break;
        }
        case kCmt: setText(t, 3, v); break;
        case kExc: r.Exch = static_cast<int16_t>(toInt(v)); break;
        case kPrcTp: r.PrcTp = toInt(v); break;
        case kSd: case kEd: r.Date1 = toDate(v); break; // the later of the two keys stays
        }
        break;
    }
    case 18: {
        Kt_InfoSave<_D_QSID>& t = t_.qsidIn;
        _D_QSID& r = *t.GetAt(t.GetCount() - 1);
        switch (key) {
        case kSno: setText(t, 0, v); break;
        case kQsId: setText(t, 1, v); break;
        case kIdNa: setText(t, 2, v); break;
        case kTrdPpl: setText(t, 3, v); break;
        case kTrdTel: setText(t, 4, v); break;
        case kExc: r.Exch = static_cast<uint16_t>(toInt(v)); break;
        case kSexc: r.sExch = static_cast<uint16_t>(toInt(v)); break;
        case kUDate: r.UDate = toDate(v); break;
        }
        break;
    }
    default: break;
    }
}

// Ends a batch: stores its update time, merges the incoming table and empties it. exch is the
// exchange from the frame header and xtime the text of the item that closed the batch.
void BasicsResolver::closeBatch(int subType, uint8_t exch, const char* xtime)
{
    InfoSaveCore* in = nullptr;
    int gathered = 0;
    switch (subType) {
    case 11: in = &t_.exctsIn; gathered = t_.exctsIn.GetCount(); break;
    case 12: in = &t_.prctblIn; gathered = t_.prctblIn.GetCount(); break;
    case 14: in = &t_.qtegrpIn; gathered = t_.qtegrpIn.GetCount(); break;
    case 15: in = &t_.excNameIn; gathered = t_.excNameIn.GetCount(); break;
    case 16: in = &t_.sinfoIn; gathered = t_.sinfoIn.GetCount(); break;
    case 17: in = &t_.sinfo2In; gathered = t_.sinfo2In.GetCount(); break;
    case 18: in = &t_.qsidIn; gathered = t_.qsidIn.GetCount(); break;
    default: return;
    }
    // A closing record with nothing gathered before it changes nothing.
    if (gathered > 1) {
        // Exchange names share one entry under key 0. request() derives its key the same way, and
        // the two must agree or a request would send the time of another entry.
        const int key = subType == 15 ? 0 : exch;
        _LXTIME* e = nullptr;
        if (subType == 16) {
            // Sub exchange 4 of exchange 1 has an update time of its own, matching the separate
            // request made for it. The closing record tells which of the two lists has arrived.
            const _SINFO& last = *t_.sinfoIn.GetAt(gathered - 1);
            const uint16_t board = 4;
            e = last.Exch == 1 && last.sExch == board ? FindXTime(t_.xtime, 9, 16, key, &board, sizeof board)
                                                      : FindXTime(t_.xtime, 9, 16, key);
        } else {
            e = FindXTime(t_.xtime, 9, subType, key);
        }
        // The previous time moves to AXTime before the new one overwrites it.
        e->AXTime = e->XTime;
        e->XTime = ParseXTime(xtime);
        // Merges one pair of tables; the number of records the working table gained.
        auto merge = [](auto& working, auto& incoming, auto how) {
            // The merges mark deletions but remove nothing, so the growth in count is the number
            // appended.
            const int before = working.GetCount();
            how(working, incoming);
            // Set even when nothing was appended: updates and deletion marks also need the commit,
            // which skips unchanged tables.
            working.SetChanged();
            return working.GetCount() - before;
        };
        auto plain = [](auto& working, auto& incoming) { MergeBatch(working, incoming); };
        int added = 0;
        switch (subType) {
        case 11: added = merge(t_.excts, t_.exctsIn, plain); break;
        case 12: added = merge(t_.prctbl, t_.prctblIn, plain); break;
        case 14:
            added = merge(t_.qtegrp, t_.qtegrpIn, plain);
            // Must follow the merge, which puts new groups at the end.
            SortQuoteGroups(t_.qtegrp);
            break;
        case 15: added = merge(t_.excName, t_.excNameIn, plain); break;
        case 16: added = merge(t_.sinfo, t_.sinfoIn, [](auto& w, auto& i) { MergeSymbols(w, i); }); break;
        case 17: added = merge(t_.sinfo2, t_.sinfo2In, [](auto& w, auto& i) { MergeSecondSymbols(w, i); }); break;
        case 18: added = merge(t_.qsid, t_.qsidIn, [](auto& w, auto& i) { MergeQuoteIds(w, i); }); break;
        }
        // Counts new records only. Of five gathered records the closing one is left out; if three
        // of the other four match, Count becomes 1.
        e->Count = added;
        notice(9, subType);
        if (subType == 14) {
            // New groups make the stored group members stale: they are fetched again.
            t_.classify.RemoveAll(true);
            t_.classify.SetChanged();
            t_.ResetXTime(12, 14);
        }
        // The merge may have added and re-sorted symbols, so positions held by the name index no
        // longer fit.
        if (subType == 16)
            t_.names.MarkStale();
    }
    // Runs for an empty batch as well, so its closing record does not slip into the next one.
    switch (subType) {
    case 11: t_.exctsIn.RemoveAll(true); break;
    case 12: t_.prctblIn.RemoveAll(true); break;
    case 14: t_.qtegrpIn.RemoveAll(true); break;
    case 15: t_.excNameIn.RemoveAll(true); break;
    case 16: t_.sinfoIn.RemoveAll(true); break;
    case 17: t_.sinfo2In.RemoveAll(true); break;
    case 18: t_.qsidIn.RemoveAll(true); break;
    }
    if (subType == 11 || subType == 12)
        in->SetChanged(false); // the batch is closed
}

void BasicsResolver::notice(int mainType, int subType)
{
    // The callback is optional; without one the tables are updated silently.
    if (host_.notice)
        host_.notice(mainType, subType, 0, 0);
}

// Adds one contract from a frame of eleven positional fields followed by keyed items. The last
// positional field is the mode: 1 opens a batch, 0 closes and merges it, and other values just
// gather the record. The record that closes the batch is itself the closing record and is not
// merged.
void BasicsResolver::contracts(const char* body, const char* end)
{
    Kt_InfoSave<_STKR>& in = t_.stkrIn;
    _STKR& r = *in.Add();
    const char* pos = body;
    const std::vector<std::string> f = positional(pos, end, 11);
    // A missing field reads as 0, so a short frame still gives a complete record.
    auto num = [&f](size_t i) { return i < f.size() ? std::atoll(f[i].c_str()) : 0; };
    r.Exch = static_cast<uint16_t>(num(0));
    r.sExch = static_cast<uint16_t>(num(1));
    if (f.size() > 2)
        in.SetPart(-1, 0, 0, f[2].c_str());
    if (f.size() > 3)
        in.SetPart(-1, 1, 0, f[3].c_str());
    r.Num4 = static_cast<int16_t>(num(4));
    r.Num5 = static_cast<int16_t>(num(5));
    r.Tp = static_cast<uint16_t>(num(6));
    r.Date = LocalTime(num(7));
    if (f.size() > 8)
        in.SetPart(-1, 2, 0, f[8].c_str());
    r.Num9 = static_cast<int16_t>(num(9));
    // A missing mode becomes -1 and not 0, because 0 would merge the batch early.
    const int mode = f.size() > 10 ? static_cast<int>(num(10)) : -1;
    char value[kItemBuffer];
    while (pos < end) {
        const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', kKeySetBasics) & 0xFFFFFFFF);
        switch (key) {
        case kSeq: r.Seq = static_cast<int16_t>(toInt(value)); break;
        case kBet: r.Bet = std::atof(value); break;
        case kCurr: in.SetPart(-1, 3, 0, value); break;
        case kCmr: r.Cmr = std::atof(value); break;
        case kMcmr: r.Mcmr = std::atof(value); break;
        case kFmr: r.Fmr = std::atof(value); break;
        case kUdlyStk: in.SetPart(-1, 4, 0, value); break;
        default: break;
        }
    }
    if (mode == 1) {
        // The new record is already filled in, so older ones are removed from the front until it
        // is the only one left, instead of emptying the table. This also clears what the last
        // merged batch left, as mode 0 does not empty the table.
        while (in.GetCount() > 1) // this record opens the batch
            in.RemoveAt(0);
    } else if (mode == 0) {
        // Contracts use the fixed key 1 for all exchanges, as request() does.
        _LXTIME* e = FindXTime(t_.xtime, 9, 8, 1);
        e->AXTime = e->XTime;
        e->XTime = r.Date;
        const int before = t_.stkr.GetCount();
        MergeContracts(t_.stkr, in);
        t_.stkr.SetChanged();
        // As in closeBatch, this is the number of records gained, not the table's size.
        e->Count = t_.stkr.GetCount() - before;
        notice(9, 8);
    }
}

// Applies one dividend record directly to the working table; there is no incoming table and no
// closing record. The code is the text between the exchange byte and the type bytes.
void BasicsResolver::dividends(const uint8_t* frame, const uint8_t* type, const char* body, const char* end)
{
    const std::string code(reinterpret_cast<const char*>(frame + 3), reinterpret_cast<const char*>(type));
    const uint8_t exch = frame[2];
    const char* pos = body;
    const std::vector<std::string> f = positional(pos, end, 8);
    auto dbl = [&f](size_t i) { return i < f.size() ? std::atof(f[i].c_str()) : 0.0; };

    _DRD rec{};
    rec.Exch = exch;
    rec.Num = static_cast<int16_t>(f.empty() ? 0 : std::atoi(f[0].c_str()));
    rec.Time = f.size() > 1 ? LocalTime(std::atoll(f[1].c_str())) : 0;
    rec.Value = dbl(2);
    rec.A = dbl(3);
    rec.B = dbl(4);
    rec.C = dbl(5);
    rec.D = dbl(6);
    // Runs once the numbers it works from are filled in, and before the record is copied into the
    // table.
    ComputeDrd(rec);
    rec.Symbol.Set(0, code.c_str());

    _LXTIME* e = nullptr;
    const int64_t update = f.size() > 7 ? std::atoll(f[7].c_str()) : 0;
    // Only a frame with a non-zero update time touches the xtime entry. For others e stays null,
    // which also skips the sort and notice at the end.
    if (update != 0) {
        e = FindXTime(t_.xtime, 9, 2, exch);
        e->AXTime = e->XTime;
        e->XTime = LocalTime(update);
    }
    bool remove = false;
    char value[kItemBuffer];
    while (pos < end) {
        const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', kKeySetBasics) & 0xFFFFFFFF);
        if (key == kDel && std::atoi(value) > 0)
            remove = true;
    }

    // A record is identified by code, exchange and time together, so one code can have many.
    int at = -1;
    _DRD* found = FindDrd(t_.drd, code.c_str(), static_cast<int16_t>(exch), rec.Time, &at);
    if (found == nullptr) {
        // Inserted at its place in code order, so later lookups of the same batch find it.
        at = PartitionPoint(t_.drd.GetCount(),
                            [&](int i) { return CompareText(t_.drd.GetAt(i)->Symbol.Text(), code.c_str()) <= 0; });
        t_.drd.InsertAt(at);
    }
    ReplaceRecord(t_.drd, at, rec);
    // A deletion wins over the other marks. One for an unknown record still inserts it, marked,
    // and the commit takes it out. found serves only as a flag here; the record is reached by its
    // index.
    t_.drd.GetAt(at)->State = remove ? kToDelete : found != nullptr ? kUpdated : kAdded;
    t_.drd.SetChanged();
    // ReplaceRecord has set the table's own parts from rec, so the text held by the local record
    // is released here.
    rec.Symbol.Free();

    // For dividends Count holds the size of the whole table, not the number added. If it was 40
    // and the table now has 42 records, 42 is stored and the notice goes out; an update that only
    // replaced records sends none.
    if (e != nullptr && t_.drd.GetCount() != e->Count) {
        e->Count = t_.drd.GetCount();
        t_.drd.SortByCode();
        notice(9, 13);
    }
}

// Sends the stored update time for one list. The key choice mirrors the code that stores the time:
// 0 for exchange names, 1 for contracts, otherwise the exchange. Sub exchange 4 selects the entry
// kept apart for that board.
void BasicsResolver::request(uint8_t exch, uint8_t subType, bool shortForm, uint16_t sexc)
{
    const int key = subType == 15 ? 0 : subType == 8 ? 1 : exch;
    const uint16_t board = 4;
    _LXTIME* e = sexc == board ? FindXTime(t_.xtime, 9, subType, key, &board, sizeof board)
                               : FindXTime(t_.xtime, 9, subType, key);
    uint8_t frame[kRequestBuffer];
    // Contracts are asked for under exchange 1 whatever exchange was passed, in line with their
    // key. A result of 0 or less means there is no frame to send.
    const int n = BuildBasicsRequest(frame, subType == 8 ? 1 : exch, e->XTime, sexc, subType, shortForm);
    if (n > 0 && host_.send)
        host_.send(frame, n);
}

// Sends eight requests, or nine for exchange 1, whose sub exchange 4 has its own symbol list and
// update time. Exchange names are not among them, as they do not belong to a single exchange.
void BasicsResolver::RequestExchangeBasics(uint8_t exch)
{
    request(exch, 2, true);
    request(exch, 14, false);
    request(exch, 16, false);
    if (exch == 1)
        request(exch, 16, false, 4);
    request(exch, 17, false);
    request(exch, 12, false);
    request(exch, 11, false);
    request(exch, 8, true);
    request(exch, 18, false);
}

// Nothing is removed here. A record that arrives again has its mark replaced by "updated" in the
// merge and so survives; one that does not keeps the deletion mark.
void BasicsResolver::MarkBasicsStale()
{
    auto mark = [](auto& table) {
        MarkAll(table, kToDelete);
        table.SetChanged(); // so that the commit settles what is not sent again
    };
    mark(t_.excName);
    mark(t_.qtegrp);
    mark(t_.sinfo);
    mark(t_.sinfo2);
    mark(t_.prctbl);
    mark(t_.excts);
    mark(t_.drd);
    mark(t_.stkr);
    mark(t_.qsid);
}

// Starts a full reload. The marking has to come before the requests, or records that had just
// arrived would be marked for deletion again.
void BasicsResolver::ReUpdateBasicsData()
{
    MarkBasicsStale();
    for (int i = 0; i < t_.xtime.GetCount(); ++i) {
        _LXTIME* e = t_.xtime.GetAt(i);
        // Entries of other main types keep their times and are not asked for again.
        if (e->MainType != 9)
            continue;
        // Cleared before the request is built, since BuildRefreshRequest works from this entry.
        e->XTime = 0;
        e->AXTime = 0;
        uint8_t frame[kRequestBuffer];
        const int n = BuildRefreshRequest(*e, frame);
        if (host_.send)
            host_.send(frame, n);
    }
    t_.xtime.SetChanged();
    KtRegistry link(u"QuondaOCX\\LastLink");
    link.WriteByte(u"LinkCount", 0);
}

} // namespace basics
