/*
 * Serves one registration's ticks to script callers as properties and methods, along with the bars
 * and averages built from them. UpDate has to run first, because it fills ticks_ and tickCount_,
 * which MakeMinute reads. MakeMinute in turn leaves the total amount and volume that GetAvg
 * carries on from. The pointer properties expose the vectors' own storage, so a later UpDate or
 * MakeMinute can make a pointer fetched earlier invalid.
 */
#include "quonda/auxobjects/tickaux.h"

#include "quonda/history/minutebars.h"
#include "quonda/quotes/tradingperiods.h"

#include "platform/codepage.h"

#include <cstring>

namespace quonda {

using platform::Variant;

CTickAux::CTickAux() : ctrl_(CQuondaCtrl::instance())
{
    // The setter accepts a value and ignores it, so assigning the property succeeds without
    // changing ctrl_.
    addProperty(tickaux::kOcxHandle, [this] { return Variant(quotes::ToHandle(ctrl_)); },
                [](const Variant&) { return true; });
    bindCommon({tickaux::kHandle, tickaux::kDeciamlPoint, tickaux::kHandleInfo, tickaux::kExc,
                tickaux::kSExc, tickaux::kSymbol, tickaux::kName, tickaux::kGetData, tickaux::kAppDate,
                tickaux::kLastDate});
    addProperty(tickaux::kTickCount, [this] { return Variant(tickCount_); }, nullptr);
    addProperty(tickaux::kTickPtr, [this] { return Variant(quotes::ToHandle(Ticks())); }, nullptr);
    bindMethod(tickaux::kUpDate, &CTickAux::UpDate);
    addProperty(tickaux::kMinuteCount, [this] { return Variant(MinuteCount()); }, nullptr);
    addProperty(tickaux::kMinutePtr, [this] { return Variant(quotes::ToHandle(Minutes())); }, nullptr);
    bindMethod(tickaux::kMakeMinute, &CTickAux::MakeMinute);
    addProperty(tickaux::kAvgPtr, [this] { return Variant(quotes::ToHandle(Averages())); }, nullptr);
    addProperty(tickaux::kTime, [this] { return ctrl_ != nullptr ? Variant(ctrl_->GetServerTime64()) : Variant(); },
                nullptr);
    bindMethod(tickaux::kGetAvg, &CTickAux::GetAvg);
    addProperty(tickaux::kIndex, [this] {
        return Variant(reg() != nullptr && reg()->Info != nullptr && reg()->Info->Unit == 0);
    }, nullptr);
    // Without a registration the result is an empty Variant; with one that has no Info yet it is
    // null, so a caller can tell the two apart.
    addProperty(tickaux::kRsts, [this] {
        if (reg() == nullptr)
            return Variant();
        return reg()->Info != nullptr ? text(reg()->Info->Rsts) : Variant::null();
    }, nullptr);
    // A value that does not convert to an integer is refused and the old setting stays. The new
    // setting shows only in bars made afterwards, as MakeMinute passes it on.
    addProperty(tickaux::kAutoExp, [this] { return Variant(autoExp_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t on = v.toInt64(&ok);
        if (ok)
            autoExp_ = on != 0;
        return ok;
    });
}

void CTickAux::UpDate()
{
    if (reg() == nullptr || ctrl_ == nullptr)
        return;
    ctrl_->historyCentre().FlushTicks(reg());
    ctrl_->historyCentre().Files().Load(table_, *reg());
    // With nothing loaded ticks_ keeps its old contents while the count below becomes 0, so
    // readers must go by the count and not by the pointer.
    if (table_.GetCount() > 0) {
        ticks_.resize(static_cast<size_t>(table_.GetCount()));
        for (int i = 0; i < table_.GetCount(); ++i)
            ticks_[static_cast<size_t>(i)] = *table_.GetAt(i);
    }
    tickCount_ = table_.GetCount();
    table_.Reset();
}

void CTickAux::MakeMinute(int16_t second, int16_t sSecond)
{
    if (reg() == nullptr || ctrl_ == nullptr || reg()->Info == nullptr)
        return;
    // Built in a local, so a failed call leaves the earlier bars, averages and totals as they
    // were.
    history::MinuteBars made;
    if (!history::MakeMinuteBars(
            quotes::GetTradingPeriods(ctrl_->basicsTables(), reg()->Info->Exch, reg()->Info->PrcTp), Ticks(),
            tickCount_, second, sSecond, autoExp_, made))
        return;
    minutes_ = std::move(made.bars);
    averages_ = std::move(made.averages);
    sum_ = made.sum;
    volume_ = made.volume;
}

// Adds one trade to the totals. With sum_ 1000 and volume_ 10, GetAvg(110, 10) makes them 2100 and
// 20 and returns 105.
double CTickAux::GetAvg(double last, int32_t size)
{
    volume_ += static_cast<uint32_t>(size);
    sum_ += static_cast<double>(size) * last;
    return sum_ / volume_;
}

} // namespace quonda
