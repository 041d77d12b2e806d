#include "plotrix/forexquote/forexquoteaux.h"

#include "plotrix/control/plotrixctrl.h"

namespace plotrix {

using platform::Variant;
using namespace datacentre;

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
        CloseSymbol(ctrl_->dataCentre(), registration_, kBothKinds);
}

uint64_t CForExcQuoteAux::GetSymbol()
{
    if (ctrl_ == nullptr || registration_ == 0 || !quoteAux_)
        return 0;
    quoteAux_->put(quonda::quoteaux::kHandle, Variant(registration_));
    return uint64_t(quoteAux_->get(quonda::quoteaux::kHandleInfo).toInt64());
}

void CForExcQuoteAux::PutSymbol(uint64_t hInfo)
{
    if (ctrl_ == nullptr || !quoteAux_ || !symbolAux_)
        return;
    time_ = 0;
    lastSell_ = lastBuy_ = std::nan("");
    platform::Dispatch* dataCentre = ctrl_->dataCentre();
    if (registration_ != 0)
        CloseSymbol(dataCentre, registration_, kBothKinds);
    registration_ = RegSymbol2(dataCentre, int64_t(hInfo), kBothKinds);
    symbolAux_->put(quonda::symbolaux::kHandle, Variant(int64_t(hInfo)));
    quoteAux_->put(quonda::quoteaux::kHandle, Variant(registration_));
    if (ForExcQuoteEngine* e = ctrl_->forexQuote())
        e->SetSymbol(symbolAux_->get(quonda::symbolaux::kSymbol).toBstr(),
                     int(symbolAux_->get(quonda::symbolaux::kDeciamlPoint).toInt64()));
    ItemChange(registration_);
    ctrl_->Invalidate();
}

void CForExcQuoteAux::ItemChange(int64_t registration)
{
    ForExcQuoteEngine* e = ctrl_ != nullptr ? ctrl_->forexQuote() : nullptr;
    if (e == nullptr || registration_ == 0 || registration != registration_)
        return;
    quoteAux_->put(quonda::quoteaux::kHandle, Variant(registration));
    const double t = GetData(*quoteAux_, kTimeField);
    if (!std::isnan(t) && int64_t(t) != time_) {
        time_ = int64_t(t);
        e->SetTime(ForExcQuoteEngine::TimeText(time_));
        e->DrawParts(3, true);
    }
    const double sell = GetData(*quoteAux_, kFirstAsk);
    if (!(sell == lastSell_)) { // a NaN always differs
        lastSell_ = sell;
        e->SetPrice(sell, ForExcQuoteEngine::kSell, true);
        ctrl_->StartFlashTimer();
    }
    const double buy = GetData(*quoteAux_, kFirstBid);
    if (!(buy == lastBuy_)) {
        lastBuy_ = buy;
        e->SetPrice(buy, ForExcQuoteEngine::kBuy, true);
        ctrl_->StartFlashTimer();
    }
}

} // namespace plotrix
