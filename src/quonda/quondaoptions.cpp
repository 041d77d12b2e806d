// The control's option analytics: option fields 2006 to 2016 by code, the option lists kept up
// to date by the quote resolver, and the volatility records cached as Hiv.dat.
#include "quonda/quondactrl.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/relatedsymbols.h"

#include "platform/codepage.h"

#include <cmath>

namespace quonda {

using quotes::ToHandle;
using platform::Variant;

namespace {

bool IsOption(const _SINFO* info)
{
    // The size and pointer are tested before the first letter is read; an empty Poc means the
    // symbol is no option.
    if (info == nullptr || info->Poc.Size() == 0 || info->Poc.Text() == nullptr) return false;
    const char c = info->Poc.Text()[0];
    return c == 'P' || c == 'C';
}

_HIVDATA KeyOf(const _REGQUOTE* reg)
{
    return KtHivData::KeyOf(reg->Code(), reg->Exch, static_cast<int16_t>(reg->sExch));
}

} // namespace

void CQuondaCtrl::setOptionVolatility(const _REGQUOTE* underlying)
{
    _HIVDATA key = KeyOf(underlying);
    // key serves as both search key and result. If there is no record, or its value is NaN,
    // options_ keeps the volatility it already had.
    if (hiv_.Get(&key) && !std::isnan(key.Hiv)) options_.SetVolatility(key.Hiv);
}

// Answers codes 2006 to 2016 for options from the analytics and leaves the rest to
// quotes::GetFieldValue. An option is listed on its first such request, not at registration.
// isInteger is not written for analytic values, so the caller must preset it, as bindJson does
// with 0.
double CQuondaCtrl::GetFieldValue(_REGQUOTE* reg, uint16_t code, uint8_t* isInteger)
{
    if (reg == nullptr || code < 2006 || code > 2016 || !IsOption(reg->Info))
        return quotes::GetFieldValue(reg, code, isInteger);

    if (options_.FindUnderlying(reg) == nullptr) {
        // The option's underlying is its related symbol of the greatest weight.
        _SINFO* best = nullptr;
        // Starts far below zero so that zero or small negative weights can still win. Of equal
        // weights the first is kept: 0.2, 0.5, 0.5 picks the second entry.
        double weight = -99999;
        for (const auto& [info, w] : quotes::GetRelatedSymbols(basics_, nullptr, reg->Info)) {
            if (info != nullptr && w > weight) {
                best = info;
                weight = w;
            }
        }
        if (best != nullptr) {
            // This hold on the underlying and the next one on the option are released together in
            // CloseSymbol, once the analytics' hold is the option's last.
            _REGQUOTE* underlying = quotes_.RegSymbol2(best, 0);
            quotes_.RegSymbol2(reg->Info, 0); // the analytics' own hold on the option
            options_.AddOption(underlying, reg);
            _HIVDATA key = KeyOf(underlying);
            KtOPTAux::_OPTBUFFER* b = options_.FindBuffer(reg);
            if (hiv_.Get(&key) && !std::isnan(key.Hiv)) {
                options_.SetVolatility(key.Hiv);
                if (b != nullptr) b->HistoricalVol = key.Hiv;
            } else {
                options_.SetVolatility(KtOPTAux::OPTAuxInfoList::kStartVolatility);
            }
            // The underlying's daily bars bring its volatility up to date when they arrive;
            // bars already current in their file give it at once.
            bool requested = false;
            _REGHIS* daily = history_.RegHistoryData2(best, history::kPeriodDay, 1, -1, &requested);
            // The handle marks which registration the volatility waits for. It must be stored
            // before the bars are loaded below, because dailyHistoryComplete ignores a table whose
            // registration does not match.
            key.hRegHis = ToHandle(daily);
            hiv_.Set(&key);
            if (daily != nullptr && !requested) {
                HisTable bars;
                if (history_.Files().Load(bars, *daily)) dailyHistoryComplete(daily, bars);
            }
            options_.Recompute(reg, reg->ExcDate != 0 ? reg->ExcDate : GetServerTime64(), true);
        }
    }
    const KtOPTAux::_OPTBUFFER* b = options_.FindBuffer(reg);
    // No buffer exists when no related symbol was found to serve as the underlying.
    if (b == nullptr) return quotes::kEmptyValue;
    // Relies on the buffer's doubles lying side by side in code order from Intrinsic: 2006 reads
    // index 0 and 2016 index 10. Moving or inserting a field there shifts the values.
    const double* values = &b->Intrinsic; // 2006 onwards, in code order
    const double v = values[code - 2006];
    // The last two codes are given in percent, so a stored 0.25 is returned as 25.
    return code >= 2015 ? v * 100.0 : v;
}

// reg may be an underlying, whose options are then all refreshed, or an option, which alone is
// recomputed. The second case sends no event, because the quote callback that calls this announces
// reg itself afterwards.
void CQuondaCtrl::recomputeOptions(_REGQUOTE* reg)
{
    if (options_.Empty()) return; // no option is listed: nothing to recompute
    const std::vector<_REGQUOTE*> options = options_.FindOptions(reg);
    if (!options.empty()) {
        _HIVDATA key = KeyOf(reg);
        const bool known = hiv_.Get(&key);
        if (known && !std::isnan(key.Hiv)) options_.SetVolatility(key.Hiv);
        refreshOptions(options, known ? key.Hiv : quotes::kEmptyValue);
    } else if (const _REGQUOTE* underlying = options_.FindUnderlying(reg)) {
        setOptionVolatility(underlying);
        options_.Recompute(reg, GetServerTime64(), false);
    }
}

void CQuondaCtrl::refreshOptions(const std::vector<_REGQUOTE*>& options, double historical)
{
    // One time is taken for the whole list, so all its options are valued at the same moment.
    const int64_t now = GetServerTime64();
    for (_REGQUOTE* option : options) {
        KtOPTAux::_OPTBUFFER* b = options_.FindBuffer(option);
        if (b == nullptr) continue;
        b->HistoricalVol = historical;
        options_.Recompute(option, now, true);
        if (firing()) fireEvent(quondactrl::kOnQuote, {Variant(ToHandle(option)), Variant(int16_t{1}), Variant(int16_t{0})});
        if (json_) json_->PushQuote(ToHandle(option));
    }
}

void CQuondaCtrl::dailyHistoryComplete(_REGHIS* reg, const HisTable& table)
{
    constexpr int kBars = 21; // 20 daily returns
    _HIVDATA key = KtHivData::KeyOf(reg->Symbol, static_cast<int16_t>(reg->Exch), static_cast<int16_t>(reg->sExch));
    // Only the registration noted in the volatility record is accepted. With fewer than 21 bars
    // the handle stays in the record, so a later, longer table can still complete it.
    if (!hiv_.Get(&key) || key.hRegHis != ToHandle(reg) || table.GetCount() < kBars) return;
    double closes[kBars];
    // Takes the newest 21 closes, oldest first: of 100 bars, those at 79 to 99.
    for (int i = 0; i < kBars; ++i) closes[i] = table.GetAt(table.GetCount() - kBars + i)->Close;
    double hv = key.Hiv;
    KtOPTAux::OPTAuxInfoList::HistoricalVolatility(kBars, closes, hv);
    key.Hiv = hv;
    key.Time = table.Last()->Time;
    // The request is settled; with the handle cleared, further tables no longer match.
    key.hRegHis = 0;
    hiv_.Set(&key);
    if (!std::isnan(hv)) options_.SetVolatility(hv);
    // Read before the registration is closed, since reg may not be used after that.
    _REGQUOTE* underlying = reg->RegQuote;
    history_.CloseHistoryData(reg);
    if (underlying != nullptr) refreshOptions(options_.FindOptions(underlying), hv);
}

} // namespace quonda
