#pragma once
// Dlg_BSRadar: the buy/sell radar ("BS Radar"), nine commodities watched at once. Each of the
// nine positions (a 3 x 3 grid in row order) shows the commodity's intraday chart over a strip
// with its buy/sell strength line. By default the positions hold the two market indexes and the
// index future, then the first three high-risk and the first three low-risk commodities; a
// right click on a chart puts any commodity there, and the choice is kept for the next start.
// The main frame makes it once; closing it only hides it (and stores the nine commodities).
//
// The strips have control ids of their own (61451 to 61459), and only the charts take right
// clicks. A stored choice of other than nine commodities gives the defaults.

#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/panel_drivers.h"
#include "tessel/risk/risk_windows.h"

#include "basic/langtext.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quonda {
class CDQuonda;
}

namespace tessel {

class TesselApp;

class Dlg_BSRadar : public QDialog, public RadarWindow {
public:
    static constexpr int kPositions = 9;
    static constexpr int kFirstChartId = 61442, kFirstStripId = 61451;
    static constexpr int kStripHeight = 22;
    // The key pair of the stored choice.
    static constexpr std::int32_t kStoreKey = -100;

    struct Position {
        QRect chart, strip;
    };
    // Position k's rectangles for a client size.
    static Position LayoutFor(QSize client, int k);

    // quondaWindow: the data-centre window the charts are bound to; quonda: the data centre
    // that names the commodities.
    Dlg_BSRadar(TesselApp& app, std::int64_t quondaWindow, quonda::CDQuonda* quonda);
    ~Dlg_BSRadar() override;

    QWidget* widget() override { return this; }
    void setRiskList(bool high, std::vector<quonda::SymBaseW> first) override;
    void LoadDefaultSymbols() override;

    // A chart control's mouse-down event (button 2 = right).
    void OnMouseDown(int position, int button);

    // State for tests.
    const std::array<std::int64_t, kPositions>& handles() const { return handles_; }
    plotrix::CDPlotrix* chart(int k) const { return charts_[std::size_t(k)]; }
    plotrix::CDPlotrix* strip(int k) const { return strips_[std::size_t(k)]; }
    platform::Dispatch* tickAux(int k) const { return ticks_[std::size_t(k)].object(); }
    platform::Dispatch* contestAux(int k) const { return contests_[std::size_t(k)].object(); }
    platform::HWND busWindow() const { return wnd_.handle(); }
    const std::u16string& helpText() const { return help_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createCharts(std::int64_t quondaWindow);
    void placeOverWorkArea();
    void loadSkins();
    void layoutCharts();
    void showPosition(int k);
    std::int64_t find(const quonda::SymBaseW& s) const;
    void onBus(const platform::BusEvent& event);

    TesselApp& app_;
    quonda::CDQuonda* quonda_;
    KtLangText texts_;
    std::u16string help_;
    platform::MsgWnd wnd_;
    std::array<plotrix::CDPlotrix*, kPositions> charts_{};
    std::array<plotrix::CDPlotrix*, kPositions> strips_{};
    std::array<plotrix::DrawTickAuxDriver, kPositions> ticks_;
    std::array<plotrix::ContestAuxDriver, kPositions> contests_;
    std::array<std::int64_t, kPositions> handles_{};
    std::vector<quonda::SymBaseW> high_, low_;
};

} // namespace tessel
