#pragma once
// Dlg_RscFrom: the research window. On the left the pages of the partner's stock-selection
// service in a browser, alternating with a daily K chart and its indicator pane; on the right the
// best five quotes or a tick chart above the tick details or the list of the day's analysis
// items under the K chart's cursor. Every chart shows the window's one commodity.
//
// The pages steer the window with page commands ("orvale.appcmd:run=...&mexc=...&sno=...
// &time=...[&price=...]", app_command.h): any run switches the commodity; run=order opens an
// order ticket through the trading control's order object, run=kchart brings up the K chart
// with the analysis list. Commands count only from the top frame of a page of the configured
// selection service, and a command never goes to the network.
//
// The research feature (info_windows.h) makes it on the first command 50009 and keeps it;
// closing only hides it, and every show navigates to the service's start page.

#include "plotrix/drivers/bar_chart_drivers.h"
#include "plotrix/drivers/panel_drivers.h"
#include "tessel/research/research_dictionary.h"
#include "tessel/research/research_feed.h"
#include "tessel/research/research_request.h"
#include "tessel/researchwin/research_tabs.h"
#include "tessel/shell/layout/seg_layout.h"

#include "basic/langtext.h"
#include "platform/dispatch.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class QTreeWidget;

namespace basic {
class CExplorer1;
}

namespace tessel {

// The selection service's start page: the registry value "SelectionHost" under Tessel\Link
// (scheme, host and port; "NewsHost" when absent) and the page's path.
QString SelectionServiceBase();
QString SelectionStartPage();

class Dlg_RscFrom : public QDialog {
public:
    enum : int {
        IDD = 228, IDC_BROWSER = 1102, IDC_DETAIL_TAB = 1103, IDC_TICK_TAB = 1104, IDC_KLINE_TAB = 1105, IDC_ANALYSIS = 1075,
        IDC_BEST_FIVE = 61442, IDC_TICK_DETAILS = 61443, IDC_TICK_CHART = 61444, IDC_KLINE = 61445, IDC_INDICATOR = 61446,
    };
    static constexpr int kRightWidth = 400, kRightTabHeight = 320;
    static constexpr int kMinWidth = 1024, kMinHeight = 600;
    // Order types of the order ticket: buy and sell, in the order-and-account window.
    static constexpr std::uint32_t kOrderBuy = 5, kOrderSell = 6;

    // context: the application, the data-centre window, the application's SymbolAux, the
    // trading control and its order object (null without trading). parent: the main frame.
    explicit Dlg_RscFrom(const ViewContext& context, QWidget* parent = nullptr);
    ~Dlg_RscFrom() override;

    // The commodity of the code on a main exchange becomes the current one (0 when the data
    // centre does not know it), then LoadCommodity.
    void OpenCommodity(const QString& code, std::uint16_t mainExchange);
    // Shows the current commodity in every chart; nothing for commodity 0.
    void LoadCommodity();
    std::int64_t commodity() const { return commodity_; }

    // The browser's BeforeNavigate2: a page command is carried out (when it comes from the top
    // frame of the selection service's page) and its navigation cancelled; others are left alone.
    void OnBeforeNavigate2(const QString& url, bool topFrame, platform::Variant* cancel);
    // A double click on a priced field of the best five quotes.
    void OnItemDbCheck(std::int64_t hInfo, double price, std::uint16_t field);

    // The chart events the tabs hand over.
    void OnChartData(bool fromKLine, std::int64_t data, std::int32_t type, std::int32_t size);
    void OnChartKey(bool fromKLine, std::int64_t keyRecord);
    void OnKLineClick(std::int64_t data);
    void OnKLineDrawItem(std::int64_t info, std::int32_t classType);

    // Page switching, as a click on the strip does it (fromUser) or as the other tab does.
    void SwitchDetailPage(bool fromUser);
    void SwitchTickPage();
    void SwitchKLinePage(bool fromUser);

    // Parts, for the frame and the tests.
    ResearchTabCtrl* tab(int id) const;
    plotrix::CDPlotrix* chart(int id) const;
    basic::CExplorer1* explorer() const { return browser_; }
    QTreeWidget* analysisList() const { return list_; }
    platform::HWND busWindow() const { return wnd_.handle(); }
    int dayCount() const { return dayCount_; }
    // The last day key shown in the analysis list (0 after a reset).
    int lastDayKey() const { return lastDayKey_; }
    // The analysis items of the commodity's days and the dictionary of their codes.
    research::ResearchFeed& feed() { return feed_; }
    const research::ResearchDictionary& dictionary() const { return dictionary_; }
    // An answer of the analysis service (the window's download hands it over): its days join the
    // feed and the K chart draws their markers.
    void OnFeedAnswer(std::string_view answer);
    // The analysis list of the bar's day (nothing when that day shows already).
    void ShowDayItems(const plotrix::_KLINEDATA& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createTabs();
    void createCharts();
    void createAuxObjects();
    void loadSkins();
    void layOut();
    void onBus(const platform::BusEvent& event);
    void runCommand(const QString& url);
    std::string userRoot() const;
    std::u16string userFile(const char16_t* name) const;

    ViewContext context_;
    platform::MsgWnd wnd_;
    KtLangText texts_;
    QFont font_;
    ResearchTabCtrl* detailTab_ = nullptr;   // 1103
    KtTickTab* tickTab_ = nullptr;           // 1104
    KtKLineTab* klineTab_ = nullptr;         // 1105
    basic::CExplorer1* browser_ = nullptr;
    QTreeWidget* list_ = nullptr;
    std::array<plotrix::CDPlotrix*, 5> charts_{};     // by id - IDC_BEST_FIVE
    plotrix::DetailQuoteAuxDriver bestAux_, detailsAux_;
    plotrix::DrawTickAuxDriver tickAux_;
    plotrix::DrawKLineAuxDriver klineAux_;
    plotrix::DrawIndAuxDriver indAux_;
    int dayCount_ = 100;
    std::int64_t commodity_ = 0;
    int lastDayKey_ = 0;
    research::ResearchFeed feed_;
    research::ResearchDictionary dictionary_;
    std::unique_ptr<research::ResearchRequests> requests_;
};

} // namespace tessel
