#pragma once
// The risk groups as a feature of the main window. Command 40007 downloads the high-risk and the
// low-risk group from the risk service and shows them in the risk window; command 40014
// downloads them again for the buy/sell radar, which takes the first three of each. Neither
// waits on the window thread: the answers come through the network stack, and the risk
// window's step runs after the download's call has returned. While 40007's download is under
// way its toolbar button carries the busy command. Each window is made once and kept; both go
// with the frame, while the data centre still serves them.

#include "basic/langtext.h"
#include "tessel/frame/feature.h"
#include "tessel/risk/risk_service.h"

#include <QObject>

#include <memory>

namespace tessel {

class Dlg_BSRadar;
class Dlg_Risk;

class RiskAndRadar final : public Feature {
public:
    explicit RiskAndRadar(FeatureHost& host);
    ~RiskAndRadar() override;

    std::span<const int> commands() const override;
    bool available(int id) const override;
    void run(int id) override;
    void close() override;

    // The windows once made.
    Dlg_Risk* riskWindow() const { return risk_.get(); }
    Dlg_BSRadar* radarWindow() const { return radar_.get(); }
    // The time of day the risk queries are scrambled with (tests set their own).
    RiskClockSource clock = LocalRiskClock;

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<RiskAndRadar>(host); }

private:
    void downloadGroups();
    void onGroups(bool ok);
    void openRadar();
    void onRadarLists(bool lowOk);
    void failed();

    FeatureHost& host_;
    KtLangText msgText_;
    QObject context_;   // the queued steps run while the feature lives
    std::unique_ptr<RiskDownload> riskDownload_;    // command 40007's two groups
    std::unique_ptr<RiskDownload> radarDownload_;   // command 40014's two groups
    std::unique_ptr<Dlg_Risk> risk_;
    std::unique_ptr<Dlg_BSRadar> radar_;
};

} // namespace tessel
