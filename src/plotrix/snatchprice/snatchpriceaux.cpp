/*
 * Passes a host's calls on to the ladder widget of ctrl_, and does nothing where there is no such
 * widget. SetSymList registers one symbol and loads its tick table; from then on ItemChange
 * refreshes the ladder for each update of that registration. force_ asks the next refresh to
 * centre the last price whatever the auto-roll setting; ItemChange uses it up.
 */
#include "plotrix/snatchprice/snatchpriceaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/drivers/record_reads.h"

namespace plotrix {

using platform::Variant;

CSnatchPriceAux::CSnatchPriceAux() : PanelAux(kQuoteAndSymbolAux)
{
    bind();
}

void CSnatchPriceAux::bind()
{
    bindOcxHandle(snatchpriceaux::kOcxHandle, false);
    bindMethod(snatchpriceaux::kSetSymList, &CSnatchPriceAux::SetSymList);
    bindMethod(snatchpriceaux::kItemChange, &CSnatchPriceAux::ItemChange);
    addProperty(snatchpriceaux::kAutoRoll, [this] { return Variant(GetAutoRoll()); }, [this](const Variant& v) {
        PutAutoRoll(v.toBool());
        return true;
    });
    bindMethod(snatchpriceaux::kSetSize, &CSnatchPriceAux::SetSize);
    bindMethod(snatchpriceaux::kGetData, &CSnatchPriceAux::GetData);
}

KtSnatchPriceList* CSnatchPriceAux::ladder() const
{
    return ctrl_ != nullptr ? ctrl_->snatchPrice() : nullptr;
}

void CSnatchPriceAux::SetSymList(int64_t list, int32_t count)
{
    KtSnatchPriceList* l = ladder();
    const int64_t* handles = fromAddress<const int64_t>(list);
    // These checks run before the old registration is closed, so a refused call leaves the current
    // symbol in place. Even clearing the ladder with a count of 0 needs a list address that is not
    // null.
    if (l == nullptr || handles == nullptr || (count > 0 && handles[0] == 0) || !symbolAux_)
        return;
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    if (l->registration != 0) {
        calls.CloseSymbol(l->registration, quonda::kBothQuoteKinds);
        // Zeroed so that ItemChange and GetData do nothing if no new symbol follows.
        l->registration = 0;
    }
    if (count <= 0) {
        l->SetPriceTable(nullptr, 0, l->ladder().decimals());
        return;
    }
    l->registration = calls.RegSymbol2(handles[0], quonda::kBothQuoteKinds);
    const quonda::PriceSteps steps = quonda::readPriceSteps(symbolAux_, handles[0]);
    // The ladder copies the table, so steps may go out of scope afterwards.
    l->SetPriceTable(steps.table.data(), int(steps.table.size()), steps.decimals);
    // The first quote centres the last price even with auto-roll off, and so does the next.
    const bool autoRoll = l->autoRoll;
    l->autoRoll = true;
    ItemChange(l->registration);
    l->autoRoll = autoRoll;
    // ItemChange clears the flag, so it has to be set after that call.
    force_ = true;
}

void CSnatchPriceAux::ItemChange(int64_t registration)
{
    KtSnatchPriceList* l = ladder();
    // Updates for a registration other than the current one are ignored, such as a late one for a
    // symbol already closed.
    if (l == nullptr || l->registration == 0 || registration != l->registration || !quoteAux_)
        return;
    QuoteAuxSource source(quoteAux_, registration);
    l->Refresh(source, force_);
    force_ = false;
}

bool CSnatchPriceAux::GetAutoRoll() const
{
    return ladder() != nullptr && ladder()->autoRoll;
}

void CSnatchPriceAux::PutAutoRoll(bool on)
{
    KtSnatchPriceList* l = ladder();
    if (l == nullptr)
        return;
    l->autoRoll = on;
    if (on) {
        // Switching on centres the last price at once instead of waiting for a quote.
        force_ = true;
        ItemChange(l->registration);
    }
}

void CSnatchPriceAux::SetSize(double price, int32_t size, bool isBuy)
{
    KtSnatchPriceList* l = ladder();
    if (l == nullptr)
        return;
    // A price without a row is ignored, which includes any price set before the first refresh has
    // built the rows.
    l->SetOwnSize(price, uint32_t(size), isBuy);
    ItemChange(l->registration);
}

void CSnatchPriceAux::GetData(int16_t field, double* value)
{
    KtSnatchPriceList* l = ladder();
    // On these returns *value is left untouched, so the caller should initialise it.
    if (l == nullptr || l->registration == 0 || value == nullptr || !quoteAux_)
        return;
    *value = quonda::RegistrationFields(quoteAux_, l->registration).data(field);
}

} // namespace plotrix
