/*
 * Connects a host's calls to the ContestEngine of the chart control this object is attached to.
 * SetSymList closes the engine's current tick registration, stores the new one in m_hRegTick and
 * goes through TickChange to load its trades; the host then passes that handle back to TickChange
 * for later trades. The skin calls work on the same engine. It is looked up again on each call, so
 * without a control or a gauge no skin or count changes and the bool calls return false.
 */
#include "plotrix/contest/contestaux.h"

#include "plotrix/common/address.h"
#include "plotrix/contest/contest_engine.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/drivers/dispids.h"

namespace plotrix {

using platform::Variant;

CContestAux::CContestAux() : PanelAux(kSymbolAuxOnly), ticks_(quonda::TickAuxDriver::create())
{
    bindOcxHandle(contestaux::kOcxHandle, true);
    bindMethod(contestaux::kSetSymList, &CContestAux::SetSymList);
    bindMethod(contestaux::kTickChange, &CContestAux::TickChange);
    bindMethod(contestaux::kLoadColFont, &CContestAux::LoadColFont);
    bindMethod(contestaux::kSaveColFont, &CContestAux::SaveColFont);
    bindMethod(contestaux::kEditSkin, &CContestAux::EditSkin);
}

void CContestAux::attached()
{
    ticks_.SetOcxHandle(ctrl_->dataCentreHandle());
}

ContestEngine* CContestAux::engine() const { return ctrl_ != nullptr ? ctrl_->contest() : nullptr; }

void CContestAux::SetSymList(int64_t list, int32_t count)
{
    ContestEngine* e = engine();
    const int64_t* handles = fromAddress<const int64_t>(list);
    // The tests run left to right, so handles[0] is read only when the address is non-null and
    // count is at least 1.
    if (e == nullptr || handles == nullptr || count <= 0 || handles[0] == 0)
        return;
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    calls.CloseHistoryData(e->m_hRegTick);
    e->m_hRegTick = calls.RegTick2(handles[0]);
    TickChange(e->m_hRegTick, 0);
}

void CContestAux::TickChange(int64_t registration, int64_t trade)
{
    ContestEngine* e = engine();
    // Comparing with m_hRegTick drops late notices of a registration that SetSymList has already
    // replaced.
    if (e == nullptr || registration == 0 || registration != e->m_hRegTick)
        return;
    bool changed = false;
    if (const _HISDATA* record = fromAddress<const _HISDATA>(trade)) {
        changed = e->Append(*record);
    } else {
        ticks_.SetHandle(registration);
        ticks_.UpDate();
        const int64_t exchange = ticks_.Exc();
        const int32_t count = ticks_.TickCount();
        const auto* records = fromAddress<const _HISDATA>(ticks_.TickPtr());
        // Exchange 2 gives a window of 500 + 1 = 501 trades, any other 50 + 1 = 51.
        const int32_t n = exchange == 2 ? kMainExchangeTrades : kOtherTrades;
        changed = e->Reload(records, count, n + 1);
        // Reload returns false for an empty list, but a gauge left holding nothing still has to be
        // redrawn to clear the previous commodity's picture.
        changed = changed || e->held() == 0;
    }
    if (changed)
        ctrl_->Invalidate();
}

bool CContestAux::LoadColFont(const platform::Bstr& path)
{
    ContestEngine* e = engine();
    const bool loaded = e != nullptr && e->LoadColFont(path);
    if (ctrl_ != nullptr)
        ctrl_->Invalidate();
    return loaded;
}

bool CContestAux::SaveColFont(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveColFont(path);
}

void CContestAux::EditSkin(int64_t parent)
{
    EditSkinWith(parent, [](Dlg_DefSkinEdit& dlg) { return dlg.exec(); });
}

void CContestAux::EditSkinWith(int64_t parent, const std::function<int(Dlg_DefSkinEdit&)>& run)
{
    ContestEngine* e = engine();
    if (e == nullptr)
        return;
    SkinAccess skin;
    skin.colors = e->m_Colors;
    for (const PaneFont& f : e->m_Fonts)
        skin.fonts.push_back(f.logFont);
    // The callbacks keep the raw engine pointer, so the engine has to outlive the editor run.
    skin.apply = [e](const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts) {
        e->m_Colors = colors;
        e->m_Fonts.clear();
        for (const platform::LOGFONTW& lf : fonts)
            e->m_Fonts.push_back(makePaneFont(lf));
    };
    skin.save = [e](const std::u16string& file) { return e->SaveColFont(file); };
    skin.load = [e](const std::u16string& file) { return e->LoadColFont(file); };
    if (EditSkinRoundTrip(windowOf(parent), skin, run))
        ctrl_->Invalidate();
}

} // namespace plotrix
