#pragma once
// Dlg_Risk: the risk window ("Risk Expert"). The high-risk and the low-risk group from the risk
// service side by side as two quote lists under a coloured title strip, and below them the
// intraday chart, the contest strip and the detail quote of the commodity chosen in either
// list. The main frame makes it once, on the first groups, and replaces its groups on each
// download; closing it only hides it.
//
// Right clicks offer "K chart" (the technical-analysis window on the commodity) and, on the
// lists, "Add to Portfolio"; a double click on a price orders it with the click-order table.

#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/panel_drivers.h"
#include "plotrix/drivers/quote_list_driver.h"
#include "tessel/risk/risk_windows.h"
#include "tessel/shell/layout/seg_layout.h"

#include "basic/langtext.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace quonda {
class CDQuonda;
}

namespace tessel {

class TesselApp;

class Dlg_Risk : public QDialog, public RiskGroupsWindow {
public:
    enum Command : int { ID_RISK_KCHART = 40015, ID_RISK_ADD_PORTFOLIO = 40016, ID_RISK_TICK_KCHART = 40017 };
    enum ChartId : int { kHighList = 61442, kLowList = 61443, kTickChart = 61444, kDetail = 61445, kContest = 61446 };
    enum Clicked : int { kClickedHigh = 0, kClickedLow = 1, kClickedTick = 2 };
    enum Text : int { kHighTitle = 0, kLowTitle = 1, kKChart = 2, kAddPortfolio = 3, kNotForTrade = 4 };
    static constexpr int kTitleHeight = 20, kContestHeight = 15;

    // The parts' rectangles for a client size.
    struct Layout {
        QRect title, high, low, tick, contest, detail;
    };
    static Layout LayoutFor(QSize client);
    // The title strip's colours for a skin index (0 light, 1 dark, 2 black).
    static QColor HighColour(int skin);
    static QColor LowColour(int skin);

    // context: the data-centre window, the application's SymbolAux and the order object;
    // quonda: the data centre that names the groups' commodities; skin: the skin index now.
    Dlg_Risk(TesselApp& app, const ViewContext& context, quonda::CDQuonda* quonda, std::function<int()> skin);
    ~Dlg_Risk() override;

    QWidget* widget() override { return this; }
    void setGroups(std::vector<quonda::SymBaseW> high, std::vector<quonda::SymBaseW> low) override;
    void UpdateRiskList() override;

    void OnCommand(int id);

    // State for the frame and for tests.
    plotrix::CDPlotrix* chart(int id) const;
    const std::vector<std::int64_t>& handles(bool high) const { return high ? highHandles_ : lowHandles_; }
    // The commodity of the lower charts (0: none).
    std::int64_t shownCommodity() const { return shown_; }
    int lastClicked() const { return lastClicked_; }
    platform::HWND busWindow() const { return wnd_.handle(); }
    QMenu* listMenu() const { return listMenu_; }
    QMenu* tickMenu() const { return tickMenu_; }
    const plotrix::QuoteListAuxDriver& list(bool high) const { return high ? high_ : low_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createCharts();
    void sinkEvents();
    void buildMenus();
    void loadSkins(bool initial);
    void layoutCharts();
    void onBus(const platform::BusEvent& event);
    void showInLowerCharts(std::int64_t hInfo);
    void resolveAgain();
    void onItemDbCheck(std::int64_t hInfo, double price, std::uint16_t field);
    void onMouseDown(int clicked, int button, QPoint at);
    std::vector<std::int64_t> handlesOf(const std::vector<quonda::SymBaseW>& group) const;
    void openTechWindow(std::int64_t hInfo);
    std::u16string configFile(const char* name) const;

    TesselApp& app_;
    ViewContext context_;
    quonda::CDQuonda* quonda_;
    std::function<int()> skin_;
    KtLangText texts_;
    platform::MsgWnd wnd_;
    std::array<plotrix::CDPlotrix*, 5> charts_{};   // by id - kHighList
    plotrix::QuoteListAuxDriver high_, low_;
    plotrix::DrawTickAuxDriver tick_;
    plotrix::DetailQuoteAuxDriver detail_;
    plotrix::ContestAuxDriver contest_;
    std::vector<quonda::SymBaseW> highGroup_, lowGroup_;
    std::vector<std::int64_t> highHandles_, lowHandles_;
    std::int64_t shown_ = 0;
    int lastClicked_ = kClickedHigh;
    QMenu* listMenu_ = nullptr;
    QMenu* tickMenu_ = nullptr;
};

} // namespace tessel
