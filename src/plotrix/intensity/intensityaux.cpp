#include "plotrix/intensity/intensityaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/skinedit/engine_skin_access.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/record_reads.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace plotrix {

using platform::Variant;

CIntensityAux::CIntensityAux() : PanelAux(kQuoteAndSymbolAux)
{
    bindOcxHandle(intensityaux::kOcxHandle, true);
    bindMethod(intensityaux::kSetSymList, &CIntensityAux::SetSymList);
    bindMethod(intensityaux::kItemChange, &CIntensityAux::ItemChange);
    bindMethod(intensityaux::kMovePrev, &CIntensityAux::MovePrev);
    bindMethod(intensityaux::kMoveNext, &CIntensityAux::MoveNext);
    bindMethod(intensityaux::kMovePageUp, &CIntensityAux::MovePageUp);
    bindMethod(intensityaux::kMovePageDown, &CIntensityAux::MovePageDown);
    addProperty(intensityaux::kSymmetrical, [this] { return Variant(GetSymmetrical()); }, [this](const Variant& v) {
        PutSymmetrical(v.toBool());
        return true;
    });
    bindMethod(intensityaux::kZoomIn, &CIntensityAux::ZoomIn);
    bindMethod(intensityaux::kZoomOut, &CIntensityAux::ZoomOut);
    bindMethod(intensityaux::kLoadColFont, &CIntensityAux::LoadColFont);
    bindMethod(intensityaux::kSaveColFont, &CIntensityAux::SaveColFont);
    bindMethod(intensityaux::kEditSkin, &CIntensityAux::EditSkin);
}

IntensityEngine* CIntensityAux::engine() const
{
    return ctrl_ != nullptr ? ctrl_->intensity() : nullptr;
}

void CIntensityAux::SetSymList(int64_t list, int32_t count)
{
    IntensityEngine* e = engine();
    const int64_t* handles = fromAddress<const int64_t>(list);
    if (e == nullptr || handles == nullptr || handles[0] == 0)
        return;
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    const auto close = [&calls](int64_t reg) { calls.CloseSymbol(reg, quonda::kMainQuoteKind); };
    // The new list is registered before the old one is closed: a commodity on both only gains
    // and loses a holder in the data centre and sends nothing to the server. A class of two
    // thousand stocks sent again (each new answer, each reload of the class records) would
    // otherwise close and register every member once more, filling the send queue for minutes.
    // All members in one call: a class of two thousand stocks is one sort of the data centre's
    // table, not two thousand insertions.
    std::vector<int64_t> registrations =
        calls.RegSymbolS(std::span<const int64_t>(handles, size_t(std::max(count, 0))), quonda::kMainQuoteKind);
    std::erase(registrations, 0); // unknown: no column
    bool same = int(registrations.size()) == e->count();
    for (int i = 0; same && i < e->count(); ++i)
        same = registrations[size_t(i)] == e->registration(i);
    if (same) {
        // The same columns: their values, and the first column shown, stand.
        std::for_each(registrations.begin(), registrations.end(), close);
        return;
    }
    std::vector<std::u16string> names;
    std::vector<double> values;
    names.reserve(registrations.size());
    values.reserve(registrations.size());
    for (const int64_t reg : registrations) {
        const quonda::RegistrationFields quote(quoteAux_, reg);
        names.push_back(quote.name());
        values.push_back(quote.data(kChangePercentField));
    }
    std::vector<int64_t> old;
    old.reserve(size_t(e->count()));
    for (int i = 0; i < e->count(); ++i)
        old.push_back(e->registration(i));
    e->SetItems(std::move(registrations), std::move(names), std::move(values));
    std::for_each(old.begin(), old.end(), close);
    ctrl_->Invalidate();
}

void CIntensityAux::ItemChange(int64_t registration)
{
    IntensityEngine* e = engine();
    if (e == nullptr || !quoteAux_)
        return;
    const int i = e->Find(registration);
    if (i < 0)
        return;
    e->SetValue(i, quonda::RegistrationFields(quoteAux_, registration).data(kChangePercentField), true);
}

void CIntensityAux::move(int step, bool byPage)
{
    if (IntensityEngine* e = engine()) {
        e->MoveTop(byPage ? step * e->page() : step);
        ctrl_->Invalidate();
    }
}

bool CIntensityAux::GetSymmetrical() const
{
    return engine() != nullptr && engine()->symmetric();
}

void CIntensityAux::PutSymmetrical(bool on)
{
    if (IntensityEngine* e = engine())
        e->setSymmetric(on);
}

void CIntensityAux::zoom(int step)
{
    if (IntensityEngine* e = engine()) {
        e->ZoomFonts(step, true);
        ctrl_->Invalidate();
    }
}

bool CIntensityAux::LoadColFont(const platform::Bstr& path)
{
    IntensityEngine* e = engine();
    if (e == nullptr || !e->LoadColFont(path))
        return false;
    ctrl_->Invalidate();
    return true;
}

bool CIntensityAux::SaveColFont(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveColFont(path);
}

SkinAccess CIntensityAux::skinAccess()
{
    return EngineSkinAccess(engine());
}

void CIntensityAux::EditSkin(int64_t parent)
{
    if (engine() == nullptr)
        return;
    if (EditSkinRoundTrip(fromAddress<QWidget>(parent), skinAccess()))
        ctrl_->Invalidate();
}

} // namespace plotrix
