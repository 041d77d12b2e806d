/*
 * Answers questions about one history or tick registration by following the address in Handle to
 * the record and the one in OcxHandle to the control. Putting Handle also looks up the decimal
 * places, which needs the control, so OcxHandle has to be put first. Apart from those decimals
 * nothing is cached: the other properties read the live record at each call, which must therefore
 * still exist.
 */
#include "quonda/auxobjects/hisauxbase.h"

#include "quonda/quotes/fieldvalue.h"

#include "platform/codepage.h"

namespace quonda {

using platform::Variant;

void HisAuxBase::SetHandle(int64_t handle)
{
    if (handle == handle_)
        return;
    handle_ = handle;
    // Cleared before the lookup, so that a new registration without a matching price table shows 0
    // and not its predecessor's places.
    decimals_ = 0;
    const _REGHIS* r = reg();
    if (r == nullptr || r->Info == nullptr || ctrl() == nullptr)
        return;
    const Kt_InfoSave<_PRCTBL>& tables = ctrl()->basicsTables().prctbl;
    for (int i = 0; i < tables.GetCount(); ++i) {
        const _PRCTBL* p = tables.GetAt(i);
        // The cast makes a negative 16-bit Exch comparable with its unsigned form: -1 matches
        // 65535.
        if (static_cast<uint16_t>(p->Exch) == r->Info->Exch && p->PrcTp == r->Info->PrcTp) {
            decimals_ = p->Dp;
            return;
        }
    }
}

void HisAuxBase::bindCommon(const Ids& ids)
{
    addProperty(ids.handle, [this] { return Variant(handle_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t handle = v.toInt64(&ok);
        if (ok)
            SetHandle(handle);
        return ok;
    });
    addProperty(ids.decimals, [this] { return Variant(decimals_); }, nullptr);
    addProperty(ids.handleInfo, [this] {
        // With no registration the answer is an empty variant, as for the properties below.
        return reg() != nullptr ? Variant(quotes::ToHandle(reg()->Info)) : Variant();
    }, nullptr);
    addProperty(ids.exc, [this] { return reg() != nullptr ? Variant(reg()->Exch) : Variant(); }, nullptr);
    addProperty(ids.sExc, [this] { return reg() != nullptr ? Variant(reg()->sExch) : Variant(); }, nullptr);
    addProperty(ids.symbol, [this] {
        if (reg() == nullptr)
            return Variant();
        // The length is capped at kCodeSize because a code that fills the whole array has no
        // terminating zero.
        return Variant(platform::toWide(std::string(reg()->Symbol, strnlen(reg()->Symbol, history::kCodeSize))));
    }, nullptr);
    addProperty(ids.name, [this] {
        if (reg() == nullptr)
            return Variant();
        return reg()->Info != nullptr ? text(reg()->Info->Name) : Variant::null();
    }, nullptr);
    bindMethod(ids.getData, &HisAuxBase::GetData);
    addProperty(ids.appDate, [this] { return Variant(AppDate()); }, nullptr);
    addProperty(ids.lastDate, [this] { return Variant(LastDate()); }, nullptr);
}

double HisAuxBase::GetData(int16_t field)
{
    // The cast brings field numbers above 32767 back from their negative form, for example -1 to
    // 65535.
    return quotes::GetFieldValue(reg() != nullptr ? reg()->RegQuote : nullptr, static_cast<uint16_t>(field));
}

const _EXCINFODATE* HisAuxBase::exchangeDates() const
{
    if (reg() == nullptr || ctrl() == nullptr)
        return nullptr;
    return ctrl()->historyCentre().ExchangeInfo(reg()->Exch);
}

int64_t HisAuxBase::AppDate() const
{
    const _EXCINFODATE* e = exchangeDates();
    // 0 stands for an unknown date; a caller that must tell it from a real one tests exchangeDates
    // first, as appendCurrentBar does.
    return e != nullptr ? e->AppDate : 0;
}

int64_t HisAuxBase::LastDate() const
{
    const _EXCINFODATE* e = exchangeDates();
    return e != nullptr ? e->LastDate : 0;
}

} // namespace quonda
