#pragma once
// CContestAux: how a host drives the contest gauge of one chart control: it binds the gauge to
// a commodity's tick registration, feeds it the commodity's trades (all of them on a reload,
// one at a time as they come) and keeps its skin.

#include "plotrix/control/panelaux.h"
#include "plotrix/drivers/contestaux_ids.h"
#include "quonda/drivers/tick_aux_driver.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include <cstdint>

namespace plotrix {

class ContestEngine;

class CContestAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = contestaux::kClsid;
    static constexpr const char16_t* kProgId = contestaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = contestaux::kProgIdIndependent;

    // Trades kept for a commodity of main exchange 2, and for any other.
    static constexpr int32_t kMainExchangeTrades = 500;
    static constexpr int32_t kOtherTrades = 50;

    CContestAux();

    // list: the address of `count` 64-bit symbol handles; only the first is used.
    void SetSymList(int64_t list, int32_t count);
    // A trade of the registration (`trade` the address of one 88-byte record), or with
    // `trade` 0 a reload of all its trades.
    void TickChange(int64_t registration, int64_t trade);
    bool LoadColFont(const platform::Bstr& path);
    bool SaveColFont(const platform::Bstr& path);
    // The colour and font editor over the gauge's skin, owned by the window `parent` names.
    // After OK the gauge takes the edits through a checked skin file and is repainted.
    void EditSkin(int64_t parent);
    // The same with the editor run by `run` (it shows it modally in EditSkin).
    void EditSkinWith(int64_t parent, const std::function<int(Dlg_DefSkinEdit&)>& run);

private:
    // Binds the trade reader to the control's data centre.
    void attached() override;
    ContestEngine* engine() const;

    quonda::TickAuxDriver ticks_;
};

} // namespace plotrix
