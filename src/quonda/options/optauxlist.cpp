// The option pairs and analytics records, and their recomputation from the quotes.
#include "quonda/options/optauxlist.h"

#include "quonda/quotes/fieldvalue.h"

#include <algorithm>
#include <cmath>

namespace KtOPTAux {

namespace {


// std::less gives a total order for unrelated pointers, which a plain < does not promise. The
// order is by address, not by option code.
bool ByOption(const _OPTINFO& a, const _OPTINFO& b)
{
    return std::less<>()(a.Option, b.Option);
}

bool ByUnderlying(const _OPTINFO& a, const _OPTINFO& b)
{
    // The options of one underlying form one contiguous run, which FindOptions walks. The second
    // key gives each pair a position of its own, which RemoveOption searches for.
    if (a.Underlying != b.Underlying) return std::less<>()(a.Underlying, b.Underlying);
    return std::less<>()(a.Option, b.Option);
}

// A quote field of table 0 as a number, NaN when the table does not reach it.
double Quote(const _REGQUOTE* reg, int id)
{
    const double v = quotes::GetFieldValue(reg, static_cast<uint16_t>(id));
    return quotes::IsEmptyValue(v) ? kNaN : v;
}

// Every value of a record NaN but the historical volatility.
void NoValues(_OPTBUFFER& b, double historical)
{
    // The run covers the 15 doubles from OptionPrice to HistoricalVol, 120 of the record's 128
    // bytes. A field added to _OPTBUFFER has to change this count.
    std::fill_n(&b.OptionPrice, 15, kNaN);
    b.HistoricalVol = historical;
}

// Stores v when it is a value and differs from the stored one (or always when forced).
bool Store(double& stored, double v, bool force)
{
    // A stored NaN equals nothing, so the first real value always counts as a change. Without
    // force a NaN v is ignored and the last known value stays; with force even NaN is stored and
    // reported as changed.
    if (force || (!std::isnan(v) && !(v == stored))) {
        stored = v;
        return true;
    }
    return false;
}

} // namespace

_REGQUOTE* OPTAuxInfoList::FindUnderlying(const _REGQUOTE* option) const
{
    std::lock_guard g(lock);
    // ByOption looks at the option alone, so the key can leave the underlying null. The cast only
    // fills the key; nothing is written through it.
    const _OPTINFO key{const_cast<_REGQUOTE*>(option), nullptr};
    const auto it = std::lower_bound(byOption.begin(), byOption.end(), key, ByOption);
    return it != byOption.end() && it->Option == option ? it->Underlying : nullptr;
}

std::vector<_REGQUOTE*> OPTAuxInfoList::FindOptions(const _REGQUOTE* underlying) const
{
    std::lock_guard g(lock);
    std::vector<_REGQUOTE*> out;
    // The null option sorts ahead of real addresses, so the search lands on the first pair of this
    // underlying.
    const _OPTINFO key{nullptr, const_cast<_REGQUOTE*>(underlying)};
    for (auto it = std::lower_bound(byUnderlying.begin(), byUnderlying.end(), key, ByUnderlying);
         it != byUnderlying.end() && it->Underlying == underlying; ++it) {
        if (it->Option != nullptr) out.push_back(it->Option);
    }
    return out;
}

_OPTBUFFER* OPTAuxInfoList::FindBuffer(const _REGQUOTE* option)
{
    std::lock_guard g(lock);
    const auto it = buffers.find(option);
    // Map nodes do not move, so the pointer survives adding or removing other options. It dangles
    // once this option is removed, and the lock no longer covers it after the return.
    return it != buffers.end() ? &it->second : nullptr;
}

bool OPTAuxInfoList::ResetBuffer(const _REGQUOTE* option)
{
    std::lock_guard g(lock);
    const auto it = buffers.find(option);
    if (it == buffers.end()) return false;
    _OPTBUFFER& b = it->second;
    // The old volatility is passed by value, so it survives the fill that overwrites the field.
    NoValues(b, b.HistoricalVol);
    return true;
}

void OPTAuxInfoList::AddOption(_REGQUOTE* underlying, _REGQUOTE* option)
{
    if (option == nullptr) return;
    std::lock_guard g(lock);
    // FindUnderlying locks again on the same thread, which works because the mutex is recursive.
    if (FindUnderlying(option) != nullptr) return;
    const _OPTINFO pair{option, underlying};
    byOption.insert(std::upper_bound(byOption.begin(), byOption.end(), pair, ByOption), pair);
    byUnderlying.insert(std::upper_bound(byUnderlying.begin(), byUnderlying.end(), pair, ByUnderlying), pair);
    // Mirrors the vector's size for Empty, which reads it without the lock; every change to
    // byOption must update it.
    listed = byOption.size();
    _OPTBUFFER b;
    b.Option = option;
    NoValues(b, kStartVolatility);
    buffers[option] = b;
}

bool OPTAuxInfoList::RemoveOption(const _REGQUOTE* option)
{
    std::lock_guard g(lock);
    const _OPTINFO key{const_cast<_REGQUOTE*>(option), nullptr};
    const auto it = std::lower_bound(byOption.begin(), byOption.end(), key, ByOption);
    if (it == byOption.end() || it->Option != option) return false;
    // Copied before the erase invalidates the iterator. The copy supplies the underlying, without
    // which the pair could not be searched for in the other order.
    const _OPTINFO pair = *it;
    byOption.erase(it);
    listed = byOption.size();
    const auto u = std::lower_bound(byUnderlying.begin(), byUnderlying.end(), pair, ByUnderlying);
    if (u != byUnderlying.end() && u->Option == pair.Option && u->Underlying == pair.Underlying) byUnderlying.erase(u);
    buffers.erase(option);
    return true;
}

int OPTAuxInfoList::Count() const
{
    std::lock_guard g(lock);
    return static_cast<int>(byOption.size());
}

_REGQUOTE* OPTAuxInfoList::Recompute(_REGQUOTE* registration, int64_t now, bool force)
{
    // Held for the whole computation, so the record cannot be removed while b points into it.
    std::lock_guard g(lock);
    _REGQUOTE* option = nullptr;
    _REGQUOTE* underlying = FindUnderlying(registration);
    if (underlying != nullptr) {
        option = registration;
    } else {
        const std::vector<_REGQUOTE*> options = FindOptions(registration);
        if (options.empty()) return nullptr;
        // For an underlying only the first option in address order is recomputed, and that option
        // is what the caller gets back.
        option = options.front();
        underlying = registration;
    }
    _OPTBUFFER* b = FindBuffer(option);
    if (b == nullptr) return nullptr;

    const double price = Quote(option, 4);
    const double X = underlying != nullptr ? Quote(underlying, 4) : kNaN;
    const bool optionChanged = Store(b->OptionPrice, price, force);
    // The model values depend on either price, so a change of the option's price or of the
    // underlying's sets this flag.
    bool inputsChanged = optionChanged;
    inputsChanged |= Store(b->UnderlyingPrice, X, force);
    const bool f6 = Store(b->Field6, Quote(option, 6), force);
    const bool f7 = Store(b->Field7, Quote(option, 7), force);
    const bool ivWanted = f6 || f7;
    // The option is returned even when nothing changed, so a non-null result does not mean that
    // new values were computed.
    if (!optionChanged && !inputsChanged && !ivWanted) return option;

    const _SINFO* info = option->Info;
    const double K = info != nullptr && info->Eprc > 0.0 ? info->Eprc : kNaN;
    // Without a positive strike the quote fields stored above stay, but no model value is touched.
    if (std::isnan(K)) return option;
    const int type = info->Poc.Size() > 0 && info->Poc.Text()[0] == 'P' ? kPut : kCall;
    // Counts the last day itself: 364 days ahead gives 365, and 12 hours ahead gives trunc(1.5) =
    // 1. Three days past gives -2, which the clamp below turns into T = 0.
    const double days = std::trunc(static_cast<double>(info->Ldate - now) / 86400.0 + 1.0);

    if (inputsChanged) {
        const double T = std::max(days / 365.0, 0.0);
        b->ModelPrice = Price(X, K, T, Volatility(), type);
        b->Intrinsic = std::isnan(X) ? kNaN : type == kCall ? std::max(X - K, 0.0) : std::max(K - X, 0.0);
        if (optionChanged) b->TimeValue = std::max(b->OptionPrice - b->Intrinsic, 0.0);
        b->Delta = Delta(type, X, K, T);
        b->Gamma = Gamma(X, K, T);
        b->Vega = Vega(X, K, T);
        b->Theta = Theta(type, X, K, T);
        b->Rho = Rho(X, K, T, type);
    }
    if (ivWanted) {
        // The midpoint when both fields changed, otherwise the one that did.
        const double quote = f6 && f7 ? (b->Field6 + b->Field7) / 2.0 : f6 ? b->Field6 : b->Field7;
        // T is not clamped here; for zero or less the solver returns NaN, and the previous implied
        // volatility stays.
        const double sigma = ImpliedVolatility(quote, X, K, days / 365.0, type);
        if (!std::isnan(sigma)) b->ImpliedVol = sigma;
    }
    return option;
}

} // namespace KtOPTAux
