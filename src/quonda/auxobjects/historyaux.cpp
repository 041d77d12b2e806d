/*
 * Loads a registration's bars from the history files, cuts out the wanted stretch and keeps it in
 * bars_ for the host to read by address. UpDate does the main work: it fills table_, may add a bar
 * for the running period, copies the selection and adjusts it when DrdType is not 0. OcxHandle,
 * Handle and DrdType must therefore be set before it. MinuteMerge then changes the bars in place
 * and has to be repeated after each UpDate, which starts from an empty list. NDataPtr builds a
 * separate array of daily statistics, lined up with bars_ on request.
 */
#include "quonda/auxobjects/historyaux.h"

#include "quonda/basics/xtime.h"
#include "quonda/quotes/fieldvalue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quonda {

using platform::Variant;

CHistoryAux::CHistoryAux()
{
    bindOcxHandle(historyaux::kOcxHandle);
    bindCommon({historyaux::kHandle, historyaux::kDeciamlPoint, historyaux::kHandleInfo, historyaux::kExc, historyaux::kSExc,
                historyaux::kSymbol, historyaux::kName, historyaux::kGetData, historyaux::kAppDate, historyaux::kLastDate});
    addProperty(historyaux::kCount, [this] { return Variant(Count()); }, nullptr);
    addProperty(historyaux::kDataPtr, [this] { return Variant(static_cast<uint64_t>(quotes::ToHandle(Data()))); }, nullptr);
    bindMethod(historyaux::kUpDate, &CHistoryAux::UpDate);
    bindMethod(historyaux::kMinuteMerge, &CHistoryAux::MinuteMerge);
    addProperty(historyaux::kDrdType, [this] { return Variant(drdType_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t type = v.toInt64(&ok);
        if (ok)
            drdType_ = static_cast<uint16_t>(type);
        return ok;
    });
    bindMethod(historyaux::kNDataPtr, &CHistoryAux::NDataPtr);
    bindMethod(historyaux::kIsTrueVol, &CHistoryAux::IsTrueVol);
    addProperty(historyaux::kHaveDrdInfo, [this] { return Variant(HaveDrdInfo()); }, nullptr);
}

// Adds a bar for the running day, week or month when the file's last bar belongs to an earlier
// one, with prices taken from the live quote. It needs at least one bar in the table and a known
// exchange date.
void CHistoryAux::appendCurrentBar(HisTable& table)
{
    const _HISDATA* last = table.Last();
    const int64_t d = AppDate();
    if (last == nullptr || exchangeDates() == nullptr)
        return;
    std::tm tm{};
    const std::time_t t = static_cast<std::time_t>(d);
    const bool converted = localtime_r(&t, &tm) != nullptr;
    bool append = false;
    switch (reg()->Period) {
    case history::kPeriodDay: {
        const double v = GetData(62);
        // Field 62 gives a second candidate day beside AppDate. Empty or NaN becomes 0, so it
        // cannot pass for a newer day, and NaN never reaches the integer cast.
        const int64_t day = quotes::IsEmptyValue(v) || std::isnan(v) ? 0 : basics::LocalTime(static_cast<int64_t>(v));
        append = d > last->Time || day > last->Time;
        break;
    }
    case history::kPeriodWeek: {
        const int w = converted ? tm.tm_wday : -1;
        // Steps back to the Sunday that begins the week: on a Wednesday w is 3, so a last bar
        // dated the Friday before lies earlier than d minus three days and a new bar is due.
        append = last->SecondDate < d - int64_t{w} * 86400;
        break;
    }
    case history::kPeriodMonth: {
        const int m = converted ? tm.tm_mday : 0;
        // Steps back to the first of the month: on the 15th it subtracts 14 days, so a last bar
        // from the previous month calls for a new one.
        append = last->SecondDate < d - int64_t{m - 1} * 86400;
        break;
    }
    default: break;
    }
    if (!append)
        return;
    _HISDATA* bar = table.Add();
    // Fields not filled below, such as Volume, keep all their bits set instead of holding stray
    // memory.
    std::memset(bar, 0xFF, sizeof *bar);
    bar->Time = d;
    // Count - 2 is the bar that was last before Add; a week or month bar takes over its
    // SecondDate.
    bar->SecondDate = reg()->Period == history::kPeriodDay ? d : table.GetAt(table.GetCount() - 2)->SecondDate;
    bar->Open = GetData(1);
    bar->High = GetData(2);
    bar->Low = GetData(3);
    bar->Close = GetData(4);
}

void CHistoryAux::UpDate(bool isDate, int64_t start, int64_t end)
{
    if (reg() == nullptr || ctrl() == nullptr)
        return;
    ctrl()->historyCentre().Files().Load(table_, *reg());
    // Releases the old storage as well, so addresses of earlier bars are no longer valid after
    // this call.
    bars_.clear();
    bars_.shrink_to_fit();
    const int64_t count = table_.GetCount();
    if (count > 0) {
        appendCurrentBar(table_);
        const int64_t total = table_.GetCount();
        if (!isDate) {
            // A negative number of bars to leave out would reach past the newest bar.
            const int64_t skip = std::max<int64_t>(start, 0);
            // Here start counts the newest bars to leave out and end the bars wanted. With 100
            // bars, start 5 and end 20, n is 20 and the loop copies 75 to 94; fewer come back when
            // the file is shorter, and none when n is not positive.
            const int64_t n = std::min(total - skip, end);
            if (n > 0) {
                bars_.reserve(static_cast<size_t>(n));
                for (int64_t i = total - skip - n; i <= total - skip - 1; ++i)
                    bars_.push_back(*table_.GetAt(static_cast<int>(i)));
            }
        } else {
            for (int64_t i = total - 1; i >= 0; --i) {
                const _HISDATA* bar = table_.GetAt(static_cast<int>(i));
                // The walk runs back from the newest bar and relies on times rising through the
                // table, so the first bar before start ends it.
                if (bar->Time < start)
                    break;
                if (bar->Time <= end)
                    bars_.push_back(*bar);
            }
        }
    }
    // bars_ holds copies, so the table can be emptied before the adjustment.
    table_.Reset();
    if (drdType_ != 0 && !bars_.empty())
        adjust();
}

// Scales bars from before each of the symbol's events by the event's factor, so that prices on
// both sides of it compare. Bars stay as loaded when the symbol has no record or no event.
void CHistoryAux::adjust()
{
    const _SINFO* info = reg()->Info;
    if (info == nullptr)
        return;
    const Kt_InfoSave<_DRD>& drd = ctrl()->basicsTables().drd;
    const char* code = info->Symbol.Text();
    int position = -1;
    if (ctrl()->basicsTables().FindDrd(code, static_cast<int16_t>(info->Exch), 0, &position) == nullptr)
        return;
    std::vector<const _DRD*> events;
    for (int i = position; i < drd.GetCount(); ++i) {
        const _DRD* d = drd.GetAt(i);
        if (static_cast<uint16_t>(d->Exch) == info->Exch && std::strcmp(d->Symbol.Text(), code) == 0)
            events.push_back(d);
    }
    // The order matters because Volume is rounded after each event; events of equal time keep
    // their table order.
    std::stable_sort(events.begin(), events.end(), [](const _DRD* a, const _DRD* b) { return a->Time < b->Time; });
    for (_HISDATA& bar : bars_) {
        for (const _DRD* d : events) {
            // A bar at or after the event needs no scaling. A factor of 0 is passed over because
            // it would wipe out the prices and divide the volume by zero.
            if (d->Time <= bar.Time || d->Factor == 0)
                continue;
            bar.Open *= d->Factor;
            bar.High *= d->Factor;
            bar.Low *= d->Factor;
            bar.Close *= d->Factor;
            // Volume moves opposite to price, rounded to the nearest whole number: with factor 0.5
            // a price of 20 becomes 10 and a volume of 1000 becomes 2000; a further event of 0.8
            // makes them 8 and 2500.
            bar.Volume = static_cast<uint32_t>(std::floor(bar.Volume / d->Factor + 0.5));
        }
    }
}

void CHistoryAux::MinuteMerge(int64_t hisDataPtr, int32_t count, bool delSrc)
{
    auto* source = reinterpret_cast<_HISDATA*>(static_cast<intptr_t>(hisDataPtr));
    if (source == nullptr || count <= 0)
        return;
    std::vector<_HISDATA> given(source, source + count);
    // With delSrc the caller hands over the block, which must come from malloc; the copy above has
    // to be made first.
    if (delSrc)
        std::free(source);
    // A given minute (made from today's ticks) replaces the file's bar of the same time, which
    // may have been answered while it was still forming; newer ones are appended.
    for (const _HISDATA& rec : given) {
        // The binary search needs bars_ in rising time. With bars at 10:00 and 10:02, a given
        // 10:02 replaces, 10:03 is appended and 10:01 is dropped, since nothing is inserted
        // between bars.
        const auto at = std::lower_bound(bars_.begin(), bars_.end(), rec.Time,
                                         [](const _HISDATA& b, int64_t t) { return b.Time < t; });
        if (at == bars_.end())
            bars_.push_back(rec);
        else if (at->Time == rec.Time)
            *at = rec;
    }
}

int64_t CHistoryAux::NDataPtr(uint16_t iType, int32_t* count)
{
    if (reg() == nullptr || ctrl() == nullptr)
        return 0;
    stats_.RemoveAll(true);
    statsArray_.clear();
    if ((iType == 1 && !bars_.empty()) || iType == 65535) {
        // The head tells the loader which registration is meant, so it is set before the load.
        stats_.SetBlob(reg()->Head());
        ctrl()->dailyStats().LoadDailyStats(stats_);
        if (iType == 65535) {
            for (int i = 0; i < stats_.GetCount(); ++i)
                statsArray_.push_back(*stats_.GetAt(i));
        } else if (stats_.GetCount() > 0) {
            // Type 1 gives one row per bar, so row b belongs to bars_[b]; type 65535 above gives
            // all records as loaded.
            statsArray_.resize(bars_.size());
            std::memset(statsArray_.data(), 0xFF, statsArray_.size() * sizeof(_NHISDATA));
            int k = 0;
            for (size_t b = 0; b < bars_.size(); ++b) {
                // k never moves back, so one pass serves both lists, provided days rise in each.
                // For bars of days 3, 4 and 5 and statistics for 3 and 5, the middle row holds
                // only its Day, the rest staying 0xFF.
                while (k < stats_.GetCount() && stats_.GetAt(k)->Day < bars_[b].Time)
                    ++k;
                if (k < stats_.GetCount() && stats_.GetAt(k)->Day == bars_[b].Time)
                    statsArray_[b] = *stats_.GetAt(k);
                else
                    statsArray_[b].Day = bars_[b].Time;
            }
        }
        stats_.RemoveAll(true);
    }
    if (count != nullptr)
        *count = static_cast<int32_t>(statsArray_.size());
    // The address points into statsArray_ and holds until the next NDataPtr call or the object's
    // end.
    return statsArray_.empty() ? 0 : quotes::ToHandle(statsArray_.data());
}

int32_t CHistoryAux::IsTrueVol(int64_t sTime, int32_t* rOk)
{
    if (reg() == nullptr)
        return 1;
    // The record is tested as well because AppDate is 0 without one, and nearly any sTime would
    // pass. -1 is automation's true.
    if (rOk != nullptr)
        *rOk = exchangeDates() != nullptr && sTime >= AppDate() ? -1 : 0;
    return 0;
}

bool CHistoryAux::HaveDrdInfo() const
{
    if (reg() == nullptr || reg()->Info == nullptr || ctrl() == nullptr)
        return false;
    // The same lookup as in adjust, whatever DrdType says.
    return ctrl()->basicsTables().FindDrd(reg()->Info->Symbol.Text(), static_cast<int16_t>(reg()->Info->Exch), 0) !=
           nullptr;
}

} // namespace quonda
