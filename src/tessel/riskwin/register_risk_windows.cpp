/*
 * Gives the frame two makers that build the dialogs on demand; each passes on the frame's
 * application and data centre, so the frame has to outlive the windows.
 */
#include "tessel/riskwin/register_risk_windows.h"

#include "tessel/child/quote_documents.h"
#include "tessel/frame/main_frame.h"
#include "tessel/riskwin/dlg_bs_radar.h"
#include "tessel/riskwin/dlg_risk.h"

namespace tessel {

void InstallRiskWindows(CMainFrame& frame)
{
    frame.riskWindowMakers.risk = [](CMainFrame& f) -> RiskGroupsWindow* {
        return new Dlg_Risk(f.app(), FrameViewContext(f), f.quote(), [&f] { return f.skinType(); });
    };
    frame.riskWindowMakers.radar = [](CMainFrame& f) -> RadarWindow* {
        return new Dlg_BSRadar(f.app(), f.quote() ? f.quote()->address() : 0, f.quote());
    };
    // Comes last, so that both makers are in place by then.
    frame.updateCommandStates();
}

} // namespace tessel
