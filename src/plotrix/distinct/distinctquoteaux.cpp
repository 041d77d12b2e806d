/*
 * Connects the members a host calls to the board engine that the chart control owns. The
 * constructor binds each member id to a method, and the methods look the engine up through
 * engine() and do nothing, or answer 0 or false, without one. SetSymList replaces the board's
 * registration and then calls ItemChange, the same path a later quote takes: it wraps the quote's
 * fields in a source and the engine stores and draws what changed. Changes that touch the whole
 * board end in Invalidate().
 */
#include "plotrix/distinct/distinctquoteaux.h"

#include "plotrix/common/address.h"
#include "plotrix/common/cell_source.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/skinedit/engine_skin_access.h"
#include "quonda/drivers/dispids.h"

#include <QWidget>

namespace plotrix {

using platform::Variant;

CDistinctQuoteAux::CDistinctQuoteAux() : PanelAux(kQuoteAndSymbolAux)
{
    bindOcxHandle(distinctquoteaux::kOcxHandle, true);
    bindMethod(distinctquoteaux::kSetSymList, &CDistinctQuoteAux::SetSymList);
    bindMethod(distinctquoteaux::kItemChange, &CDistinctQuoteAux::ItemChange);
    // A value that does not convert to an integer makes the setter return false and leaves the
    // type as it was.
    addProperty(distinctquoteaux::kIType, [this] { return Variant(GetIType()); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t value = v.toInt64(&ok);
        if (ok)
            PutIType(uint16_t(value));
        return ok;
    });
    bindMethod(distinctquoteaux::kZoomIn, &CDistinctQuoteAux::ZoomIn);
    bindMethod(distinctquoteaux::kZoomOut, &CDistinctQuoteAux::ZoomOut);
    bindMethod(distinctquoteaux::kSaveColFont, &CDistinctQuoteAux::SaveColFont);
    bindMethod(distinctquoteaux::kLoadColFont, &CDistinctQuoteAux::LoadColFont);
    bindMethod(distinctquoteaux::kEditSkin, &CDistinctQuoteAux::EditSkin);
    addMethod(distinctquoteaux::kItemChangeC, 1, [](platform::Args) { return Variant(); });
}

DistinctQuoteEngine* CDistinctQuoteAux::engine() const
{
    return ctrl_ != nullptr ? ctrl_->distinctQuote() : nullptr;
}

void CDistinctQuoteAux::SetSymList(int64_t list, int32_t)
{
    DistinctQuoteEngine* e = engine();
    const int64_t* handles = fromAddress<const int64_t>(list);
    if (e == nullptr || handles == nullptr || handles[0] == 0)
        return;
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    // The old registration is closed while the engine still holds its handle; the next line
    // overwrites it.
    calls.CloseSymbol(e->registration, quonda::kBothQuoteKinds);
    e->registration = calls.RegSymbol2(handles[0], quonda::kBothQuoteKinds);
    // The handle must be stored by now, since ItemChange drops any registration but the engine's.
    // Calling it here makes the layout follow the new commodity at once instead of at its next
    // quote.
    if (e->registration != 0)
        ItemChange(e->registration);
    ctrl_->Invalidate();
}

void CDistinctQuoteAux::ItemChange(int64_t registration)
{
    DistinctQuoteEngine* e = engine();
    // Without a registration there is nothing to read the exchange of.
    if (e == nullptr || !quoteAux_ || registration == 0 || registration != e->registration)
        return;
    const quonda::RegistrationFields quote(quoteAux_, registration);
    QuoteAuxSource source(quote);
    e->Update(source, quote.exch(), quote.decimals(), true);
}

uint16_t CDistinctQuoteAux::GetIType() const
{
    return engine() != nullptr ? engine()->iType : 0;
}

void CDistinctQuoteAux::PutIType(uint16_t value)
{
    if (DistinctQuoteEngine* e = engine())
        e->iType = value;
}

void CDistinctQuoteAux::zoom(int step)
{
    if (DistinctQuoteEngine* e = engine()) {
        e->ZoomFonts(step, true);
        // ctrl_ needs no test of its own: engine() gives a non-null result only through it.
        ctrl_->Invalidate();
    }
}

bool CDistinctQuoteAux::SaveColFont(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveColFont(path);
}

bool CDistinctQuoteAux::LoadColFont(const platform::Bstr& path)
{
    DistinctQuoteEngine* e = engine();
    if (e == nullptr || !e->LoadColFont(path))
        return false;
    ctrl_->Invalidate();
    return true;
}

SkinAccess CDistinctQuoteAux::skinAccess()
{
    return EngineSkinAccess(engine());
}

void CDistinctQuoteAux::EditSkin(int64_t parent)
{
    if (engine() == nullptr)
        return;
    if (EditSkinRoundTrip(fromAddress<QWidget>(parent), skinAccess()))
        ctrl_->Invalidate();
}

} // namespace plotrix
