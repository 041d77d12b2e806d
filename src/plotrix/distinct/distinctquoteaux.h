#pragma once
// CDistinctQuoteAux: how a host drives the distinct quote board of one chart control. It
// registers the one commodity it is given (both kinds of quote fields), hands the board every
// update of that registration, and zooms and skins the board.

#include "plotrix/distinct/distinct_engine.h"

#include "plotrix/control/panelaux.h"
#include "plotrix/drivers/distinctquoteaux_ids.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include <cstdint>

namespace plotrix {

class CDistinctQuoteAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = distinctquoteaux::kClsid;
    static constexpr const char16_t* kProgId = distinctquoteaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = distinctquoteaux::kProgIdIndependent;

    CDistinctQuoteAux();

    // list: the address of 64-bit symbol handles, of which only the first is used; a null list
    // or a first handle of 0 changes nothing.
    void SetSymList(int64_t list, int32_t count);
    void ItemChange(int64_t registration);
    uint16_t GetIType() const;
    void PutIType(uint16_t value);
    void ZoomIn() { zoom(1); }
    void ZoomOut() { zoom(-1); }
    bool SaveColFont(const platform::Bstr& path);
    bool LoadColFont(const platform::Bstr& path);
    // The colour and font editor over the window at address `parent`.
    void EditSkin(int64_t parent);
    SkinAccess skinAccess();

private:
    DistinctQuoteEngine* engine() const;
    void zoom(int step);
};

} // namespace plotrix
