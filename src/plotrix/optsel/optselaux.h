#pragma once
// COPTSelAux: how a host fills the option list of one chart control: it reads each option's
// strike, settlement series and side from the data centre and hands the grid the result.

#include "plotrix/control/panelaux.h"
#include "plotrix/drivers/optselaux_ids.h"

#include <cstdint>
#include <memory>

namespace plotrix {

class COPTSelAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = optselaux::kClsid;
    static constexpr const char16_t* kProgId = optselaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = optselaux::kProgIdIndependent;

    COPTSelAux();

    // list: the address of `count` 64-bit option symbol handles.
    void SetSymList(int64_t list, int32_t count);
};

} // namespace plotrix
