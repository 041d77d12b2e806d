#pragma once
// A chart control's window: every view and chart window creates one or more (window name
// "A0001" or "A0002", ids from 61442 on), and the order windows' option list and detail quote.

#include "platform/control_wrapper.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include <cstdint>

namespace plotrix {

class CDPlotrix : public platform::ControlWrapper {
public:
    static constexpr const char16_t* kClsid = plotrixctrl::kClsid;
    static constexpr int kFirstControlId = 61442;

    explicit CDPlotrix(QWidget* parent = nullptr);

    void SetAppType(std::int32_t appTypeBits);
    std::int64_t GetHandle();
    // The address of the host's data-centre window (its dispatch site, see ControlWrapper).
    void SetQuoteOcxHandle(std::int64_t quondaWindow);
    std::uint32_t GetBkColor();
    // Draws the whole control again (what it shows from data that changed outside it).
    void Refresh();
};

} // namespace plotrix
