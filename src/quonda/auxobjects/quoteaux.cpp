/*
 * Reads the quote registration chosen by Handle for a script: single fields, the entries of its
 * two last-update lists, and daily bid and ask rows. Fields and entries are looked up on each
 * call, whereas the rows are a stored set that UpDateDQqtebs loads and GetDQqtebsData then reads
 * by index and column. Numbers asked for as text all pass through formatted, which takes the
 * decimals from the registration.
 */
#include "quonda/auxobjects/quoteaux.h"

#include "basic/numberformat.h"
#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/lastupdate.h"

#include "platform/codepage.h"

namespace quonda {

using platform::Variant;

CQuoteAux::CQuoteAux()
{
    addProperty(quoteaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t handle = v.toInt64(&ok);
        if (ok) {
            handle_ = handle;
            // The rows belong to the registration they were loaded for, so they go with the old
            // Handle; otherwise GetDQqtebsData would look up their ids under the new symbol. A
            // value that does not convert leaves both Handle and rows alone.
            rows_.RemoveAll(true);
        }
        return ok;
    });
    bindOcxHandle(quoteaux::kOcxHandle);
    bindMethod(quoteaux::kGetData, &CQuoteAux::GetData);
    bindMethod(quoteaux::kGetDataString, &CQuoteAux::GetDataString);
    bindMethod(quoteaux::kGetSymbol, &CQuoteAux::GetSymbol);
    bindMethod(quoteaux::kGetName, &CQuoteAux::GetName);
    addProperty(quoteaux::kDeciamlPoint, [this] { return reg() != nullptr ? Variant(reg()->Decp) : Variant(); }, nullptr);
    bindMethod(quoteaux::kEnumLastData, &CQuoteAux::EnumLastData);
    bindMethod(quoteaux::kEnumLastDataString, &CQuoteAux::EnumLastDataString);
    addProperty(quoteaux::kHandleInfo, [this] { return Variant(HandleInfo()); }, nullptr);
    addProperty(quoteaux::kExch, [this] { return Variant(static_cast<uint16_t>(reg() != nullptr ? reg()->Exch : 0)); },
                nullptr);
    addProperty(quoteaux::kSExch, [this] { return Variant(static_cast<uint16_t>(reg() != nullptr ? reg()->sExch : 0)); },
                nullptr);
    bindMethod(quoteaux::kUpDateDQqtebs, &CQuoteAux::UpDateDQqtebs);
    addProperty(quoteaux::kDQqtebsCount, [this] { return Variant(DQqtebsCount()); }, nullptr);
    bindMethod(quoteaux::kGetDQqtebsData, &CQuoteAux::GetDQqtebsData);
}

double CQuoteAux::GetData(int16_t field)
{
    // The cast restores field codes above 32,767, which arrive as negative numbers: -1 becomes
    // 65,535. Without a control the free function answers instead.
    if (CQuondaCtrl* ctrl = control()) return ctrl->GetFieldValue(reg(), static_cast<uint16_t>(field));
    return quotes::GetFieldValue(reg(), static_cast<uint16_t>(field));
}

Variant CQuoteAux::formatted(double value) const
{
    // Without a registration the value is formatted with no decimals.
    return Variant(KtNumberFormat::FormatFixed(reg() != nullptr ? reg()->Decp : 0, value));
}

Variant CQuoteAux::GetDataString(int16_t field)
{
    if (field == 0)
        return GetName();
    if (field == 331)
        return GetSymbol();
    return formatted(GetData(field));
}

Variant CQuoteAux::GetSymbol()
{
    if (reg() == nullptr)
        return Variant();
    return Variant(platform::toWide(reg()->Code()));
}

Variant CQuoteAux::GetName()
{
    _REGQUOTE* r = reg();
    if (r == nullptr)
        return Variant();
    // Null here means a registration without a symbol record; the empty Variant above means no
    // registration at all.
    if (r->Info == nullptr)
        return Variant::null();
    // Also points the registration's own Name at the record's text. It is not a copy, so it is
    // good only as long as the record's buffer.
    r->Name = reinterpret_cast<const char*>(r->Info->Name.data);
    return text(r->Info->Name);
}

double CQuoteAux::EnumLastData(int32_t index, int16_t* field)
{
    _REGQUOTE* r = reg();
    const int32_t a = r != nullptr ? r->LastCount[0] : 0;
    const int32_t b = r != nullptr ? r->LastCount[1] : 0;
    // Both lists are read as one sequence: with 3 and 2 entries, indexes 0 to 2 come from the
    // first list and 3 and 4 are entries 0 and 1 of the second. Any other index, or no
    // registration, sets the field to -1, which tells a caller to stop.
    if (r == nullptr || index < 0 || index >= a + b) {
        if (field != nullptr)
            *field = -1;
        return quotes::kEmptyValue;
    }
    const _QTEFIELD& f = index < a ? quotes::LastUpdate(*r, 0)[index] : quotes::LastUpdate(*r, 1)[index - a];
    // Ids of the second list are reported 255 higher, so that its id 10 comes out as 265 and can
    // be told from id 10 of the first.
    if (field != nullptr)
        *field = static_cast<int16_t>(index < a ? f.Id : f.Id + 255);
    // An Integer of -1 marks an entry whose value is held in Double.
    return f.Integer != -1 ? static_cast<double>(f.Integer) : f.Double;
}

Variant CQuoteAux::EnumLastDataString(int32_t index, int16_t* field)
{
    // A local id is used so that the end is noticed even when the caller passes no field pointer.
    int16_t id = -1;
    const double value = EnumLastData(index, &id);
    if (field != nullptr)
        *field = id;
    return id == -1 ? Variant(u"--") : formatted(value);
}

void CQuoteAux::UpDateDQqtebs()
{
    const _REGQUOTE* r = reg();
    if (r == nullptr)
        return;
    // Emptied before the load and again if it fails, so neither old rows nor part of a new set
    // remain. Without a registration the method has already returned and the rows are unchanged.
    rows_.RemoveAll(true);
    CQuondaCtrl* ctrl = control();
    if (ctrl == nullptr || !ctrl->dailyStats().LoadBidAskRows(rows_, r->Exch, r->Code()))
        rows_.RemoveAll(true);
}

Variant CQuoteAux::GetDQqtebsData(int32_t index, uint16_t column)
{
    const _REGQUOTE* r = reg();
    // A row is read only with a registration, because its exchange and code are needed below to
    // find the quote-id record.
    const _D_QQTEBS* row = r != nullptr ? rows_.GetAt(index) : nullptr;
    if (row == nullptr)
        return Variant();
    const _D_QSID* id = control() != nullptr ? control()->basicsTables().FindQuoteId(
                                                   r->Code(), static_cast<uint16_t>(r->Exch), r->sExch, row->Sid.Text())
                                             : nullptr;
    // Without a quote-id record its texts are null and its date 0.
    const auto idText = [&](const _BUFSLOT _D_QSID::*slot) { return id != nullptr ? text(id->*slot) : Variant::null(); };
    switch (column) {
    case 1: return Variant((row->Flags & history::kRowAsk) != 0);
    case 2: return text(row->Sid);
    case 3: return Variant(row->Tt);
    case 4: return Variant(row->Prc);
    case 5: return Variant(static_cast<uint32_t>(row->Vol));
    case 6: return Variant(static_cast<uint16_t>(row->FrameByte));
    case 7: return idText(&_D_QSID::IdNa);
    case 8: return idText(&_D_QSID::TrdPpl);
    case 9: return idText(&_D_QSID::TrdTel);
    case 10: return Variant(id != nullptr ? id->UDate : int64_t{0});
    default: return Variant();
    }
}

int64_t CQuoteAux::HandleInfo() const
{
    const _REGQUOTE* r = reg();
    if (r == nullptr || control() == nullptr)
        return 0;
    // The record is searched for in the control's tables on each call and not taken from the
    // registration's Info pointer.
    return quotes::ToHandle(
        control()->basicsTables().FindSymbolInfo(r->Code(), static_cast<uint16_t>(r->Exch), r->sExch));
}

} // namespace quonda
