#pragma once
// The alerts as a feature of the main window: it owns the alert lists (loaded from their file
// when the frame is built, written when it goes), the data-centre feed of their registrations
// and the alert message window, and it answers the alert editor (ID_RADAR_SETTING) and the
// message window (ID_RADAR, also the tray balloon's click). Every real-time quote is checked
// against the lists; a firing shows a balloon while the main window is away, else flashes it
// and shows the message window, and plays its sound when the sound is on. The alert windows
// reach the lists through the application object (AlertLists) while the feature lives.
// It is a library of its own beside the watch-list windows: the frame's library links those.

#include "tessel/frame/feature.h"
#include "tessel/shell/alert_lists.h"
#include "tessel/watchlist/data_centre_alert_feed.h"
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchwin/dlg_radar_msg.h"

#include <QPointer>

#include <memory>
#include <string>

namespace tessel {

class Alerts final : public Feature, public AlertLists {
public:
    explicit Alerts(FeatureHost& host);
    ~Alerts() override;
    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<Alerts>(host); }

    std::span<const int> commands() const override;
    bool available(int id) const override;
    void run(int id) override;
    std::span<const std::int32_t> busTypes() const override;
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void save() override;
    void close() override;

    UserComRadar& alertRadar() override { return radar_; }
    AlertFeed* alertFeed() override { return feed_.bound() ? &feed_ : nullptr; }
    // The alert message window, made hidden with the feature (null once the frame went).
    Dlg_RadarMsg* messageWindow() const { return window_.data(); }

private:
    std::u16string listFile() const;
    void load();
    void showWindow();
    void onFiring(const _USRADAR& fired);
    // The feed lets go of the data centre and the windows of the lists.
    void release();

    FeatureHost& host_;
    UserComRadar radar_;
    DataCentreAlertFeed feed_;
    QPointer<Dlg_RadarMsg> window_;
    bool closed_ = false;
};

} // namespace tessel
