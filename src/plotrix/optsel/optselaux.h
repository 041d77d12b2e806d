#pragma once
// COPTSelAux: how a host fills the option list of one chart control: it reads each option's
// strike, settlement series and side from the data centre and hands the grid the result.

#include "plotrix/control/panelaux.h"

#include <cstdint>
#include <memory>

namespace plotrix {

class COPTSelAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = u"{9A9688FC-CCF0-41E8-83F7-E4718A65C93B}";
    static constexpr const char16_t* kProgId = u"Plotrix.OPTSelAux.1";
    static constexpr const char16_t* kProgIdIndependent = u"Plotrix.OPTSelAux";

    COPTSelAux();

    // list: the address of `count` 64-bit option symbol handles.
    void SetSymList(int64_t list, int32_t count);
};

} // namespace plotrix
