#pragma once
// The technical-analysis windows in the main window: InstallTechFrames makes the windows the
// application opens in its five slots, served by the main frame's data centre, and plugs the
// feature that carries out the frame's five window commands. The commands are offered while a
// maker of the windows is plugged into the application.

#include "tessel/frame/feature.h"

#include <memory>

namespace tessel {

class CMainFrame;
class TesselApp;

class TechWindows final : public Feature {
public:
    explicit TechWindows(FeatureHost& host) : host_(host) {}

    std::span<const int> commands() const override;
    bool available(int id) const override;
    // Opens slot 0 to 4 (the fifth item opens the fifth slot).
    void run(int id) override;

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<TechWindows>(host); }

private:
    FeatureHost& host_;
};

void InstallTechFrames(TesselApp& app, CMainFrame* mainFrame);

} // namespace tessel
