#include "quonda/auxobjects/tickaux.h"

#include "quonda/history/minutebars.h"
#include "quonda/quotes/tradingperiods.h"

#include "platform/codepage.h"

#include <cstring>

namespace quonda {

using platform::Variant;

CTickAux::CTickAux() : ctrl_(CQuondaCtrl::instance())
{
    addProperty(1, u"OcxHandle", [this] { return Variant(quotes::ToHandle(ctrl_)); },
                [](const Variant&) { return true; });
    bindCommon({2, 5, 10, 11, 12, 13, 14, 16, 21, 22});
    addProperty(3, u"TickCount", [this] { return Variant(tickCount_); }, nullptr);
    addProperty(4, u"TickPtr", [this] { return Variant(quotes::ToHandle(Ticks())); }, nullptr);
    bindMethod(6, u"UpDate", &CTickAux::UpDate);
    addProperty(7, u"MinuteCount", [this] { return Variant(MinuteCount()); }, nullptr);
    addProperty(8, u"MinutePtr", [this] { return Variant(quotes::ToHandle(Minutes())); }, nullptr);
    bindMethod(9, u"MakeMinute", &CTickAux::MakeMinute);
    addProperty(15, u"AvgPtr", [this] { return Variant(quotes::ToHandle(Averages())); }, nullptr);
    addProperty(17, u"Time", [this] { return ctrl_ != nullptr ? Variant(ctrl_->GetServerTime64()) : Variant(); },
                nullptr);
    bindMethod(18, u"GetAvg", &CTickAux::GetAvg);
    addProperty(19, u"Index", [this] {
        return Variant(reg() != nullptr && reg()->Info != nullptr && reg()->Info->Unit == 0);
    }, nullptr);
    addProperty(20, u"Rsts", [this] {
        if (reg() == nullptr)
            return Variant();
        return reg()->Info != nullptr ? text(reg()->Info->Rsts) : Variant::null();
    }, nullptr);
    addProperty(23, u"AutoExp", [this] { return Variant(autoExp_); }, [this](const Variant& v) {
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

double CTickAux::GetAvg(double last, int32_t size)
{
    volume_ += static_cast<uint32_t>(size);
    sum_ += static_cast<double>(size) * last;
    return sum_ / volume_;
}

} // namespace quonda
