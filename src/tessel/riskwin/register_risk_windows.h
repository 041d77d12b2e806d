#pragma once
// Plugs the risk window and the buy/sell radar into the main frame, which makes them on their
// commands (40007's groups, 40014), and enables those commands.

namespace tessel {

class CMainFrame;

void InstallRiskWindows(CMainFrame& frame);

} // namespace tessel
