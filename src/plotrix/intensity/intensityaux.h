#pragma once
// CIntensityAux: how a host drives the intensity panel of one chart control. It registers a
// list of commodities with the data centre, reads each one's name and change in percent, hands
// every quote update to its column, and pages, zooms and skins the panel.

#include "plotrix/drivers/intensityaux_ids.h"
#include "plotrix/intensity/intensity_engine.h"

#include "plotrix/control/panelaux.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include <cstdint>

namespace plotrix {

class CIntensityAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = intensityaux::kClsid;
    static constexpr const char16_t* kProgId = intensityaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = intensityaux::kProgIdIndependent;
    // The quote field of the change in percent.
    static constexpr int16_t kChangePercentField = 19;

    CIntensityAux();

    // list: the address of `count` 64-bit symbol handles; a null list or a first handle of 0
    // changes nothing. Commodities the panel already shows keep their registration (nothing is
    // sent to the server for them); the list given again changes nothing.
    void SetSymList(int64_t list, int32_t count);
    void ItemChange(int64_t registration);
    void MovePrev() { move(-1, false); }
    void MoveNext() { move(1, false); }
    void MovePageUp() { move(-1, true); }
    void MovePageDown() { move(1, true); }
    bool GetSymmetrical() const;
    void PutSymmetrical(bool on);
    void ZoomIn() { zoom(1); }
    void ZoomOut() { zoom(-1); }
    bool LoadColFont(const platform::Bstr& path);
    bool SaveColFont(const platform::Bstr& path);
    // The colour and font editor over the window at address `parent`.
    void EditSkin(int64_t parent);
    // What the editor changes, for EditSkinRoundTrip.
    SkinAccess skinAccess();

private:
    IntensityEngine* engine() const;
    void move(int step, bool byPage);
    void zoom(int step);
};

} // namespace plotrix
