#pragma once
// Plugs the technical-analysis windows into the application: the windows the application opens
// in its five slots are made here, served by the main frame's data centre.

namespace tessel {

class CMainFrame;
class TesselApp;

void InstallTechFrames(TesselApp& app, CMainFrame* mainFrame);

} // namespace tessel
