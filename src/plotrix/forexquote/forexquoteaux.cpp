/*
 * Feeds one control's forex panel from a quote registration. PutSymbol swaps the registration,
 * gives the engine the symbol's name and decimals and calls ItemChange once, so values already
 * present appear without waiting for an update. ItemChange compares the fields with the last ones
 * seen and passes on what differs. A registration_ of 0 means no symbol is held.
 */
#include "plotrix/forexquote/forexquoteaux.h"

#include "plotrix/control/plotrixctrl.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/drivers/symbol_row.h"

namespace plotrix {

using platform::Variant;

namespace {

// Quote fields of the panel: the time of the last quote (hhmmss), the first ask and bid.
constexpr int16_t kTimeField = 15, kFirstAsk = 266, kFirstBid = 256;

} // namespace

CForExcQuoteAux::CForExcQuoteAux() : PanelAux(kQuoteAndSymbolAux)
{
    bindOcxHandle(forexcquoteaux::kOcxHandle, true);
    addProperty(forexcquoteaux::kSymbol, [this] { return Variant(GetSymbol()); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t hInfo = v.toInt64(&ok);
        if (ok)
            PutSymbol(uint64_t(hInfo));
        return ok;
    });
    bindMethod(forexcquoteaux::kItemChange, &CForExcQuoteAux::ItemChange);
}

CForExcQuoteAux::~CForExcQuoteAux()
{
    if (registration_ != 0 && ctrl_ != nullptr)
        ctrl_->registrations().CloseSymbol(registration_, quonda::kBothQuoteKinds);
}

uint64_t CForExcQuoteAux::GetSymbol()
{
    if (ctrl_ == nullptr || registration_ == 0 || !quoteAux_)
        return 0;
    return uint64_t(quonda::RegistrationFields(quoteAux_, registration_).commodity());
}

void CForExcQuoteAux::PutSymbol(uint64_t hInfo)
{
    if (ctrl_ == nullptr || !quoteAux_ || !symbolAux_)
        return;
    // Forgets the old symbol's values, so the first ask and bid of the new one count as changed
    // even when they are equal.
    time_ = 0;
    lastSell_ = lastBuy_ = std::nan("");
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    if (registration_ != 0)
        calls.CloseSymbol(registration_, quonda::kBothQuoteKinds);
    registration_ = calls.RegSymbol2(int64_t(hInfo), quonda::kBothQuoteKinds);
    // The decimals have to reach the engine before ItemChange does, because SetPrice scales the
    // spread with them.
    if (ForExcQuoteEngine* e = ctrl_->forexQuote()) {
        const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, int64_t(hInfo));
        e->SetSymbol(row.symbol, int(row.decimals));
    }
    ItemChange(registration_);
    ctrl_->Invalidate();
}

void CForExcQuoteAux::ItemChange(int64_t registration)
{
    ForExcQuoteEngine* e = ctrl_ != nullptr ? ctrl_->forexQuote() : nullptr;
    // Updates for a registration other than the current one are ignored.
    if (e == nullptr || registration_ == 0 || registration != registration_)
        return;
    const quonda::RegistrationFields quote(quoteAux_, registration);
    const double t = quote.data(kTimeField);
    // NaN is ruled out first, as converting it to an integer is undefined.
    if (!std::isnan(t) && int64_t(t) != time_) {
        time_ = int64_t(t);
        e->SetTime(ForExcQuoteEngine::TimeText(time_));
        e->DrawParts(3, true);
    }
    const double sell = quote.data(kFirstAsk);
    if (!(sell == lastSell_)) { // a NaN always differs
        lastSell_ = sell;
        e->SetPrice(sell, ForExcQuoteEngine::kSell, true);
        ctrl_->StartFlashTimer();
    }
    const double buy = quote.data(kFirstBid);
    if (!(buy == lastBuy_)) {
        lastBuy_ = buy;
        e->SetPrice(buy, ForExcQuoteEngine::kBuy, true);
        ctrl_->StartFlashTimer();
    }
}

} // namespace plotrix
