#pragma once
// Dlg_GoodsRelated: a commodity together with its related commodities (the data centre's
// related list of the commodity, such as the warrants on a stock). A quote list of the
// commodity and its related ones fills the top half; below it the tick chart and the detail
// quote of the commodity chosen in the list, and a small information list (industry, margin
// text, trading unit). A double click on a price in the list or in the detail quote opens an
// order ticket at that price through the trading control's order object, which the user then
// confirms there.
//
// The application object makes it on the first use of command 32963 and keeps it (a top-level
// window without parent); closing only hides it, and every show refreshes it from the
// application's current commodity. It follows the application's bus: quotes and ticks of its
// charts, commodity changes and skin changes.

#include "basic/langtext.h"
#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/panel_drivers.h"
#include "quonda/drivers/aux_drivers.h"
#include "plotrix/drivers/quote_list_driver.h"
#include "tessel/shell/layout/seg_layout.h"

#include "platform/dispatch.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;

namespace tessel {

class CMainFrame;
class QuoteDocuments;
class TesselApp;

class Dlg_GoodsRelated : public QDialog {
public:
    enum : int { IDD = 113, IDC_LIST = plotrix::CDPlotrix::kFirstControlId, IDC_TICK = IDC_LIST + 1, IDC_DETAIL = IDC_LIST + 2,
                 IDC_INFO = 1063 };
    // The commodity handle that stands for the application's current commodity.
    static constexpr std::int64_t kCurrentCommodity = -1;
    static constexpr int kMinWidth = 1024, kMinHeight = 768;

    // context: the application, the data-centre window the charts bind to, the application's
    // SymbolAux and the trading control's order object (null without trading).
    explicit Dlg_GoodsRelated(const ViewContext& context);
    ~Dlg_GoodsRelated() override;

    void setCommodity(std::int64_t hInfo) { commodity_ = hInfo; }
    std::int64_t commodity() const { return commodity_; }
    // Shows the commodity and its related ones (the current commodity when the handle says so).
    void Refresh();

    platform::HWND busWindow() const { return wnd_.handle(); }
    plotrix::CDPlotrix* chart(int id) const;
    QTreeWidget* infoList() const { return info_; }
    // The commodities the quote list was last given, the commodity first.
    const std::vector<std::int64_t>& listed() const { return listed_; }

    // The chart events, as the charts fire them (public for the tests' clicks).
    void OnSymbolChange(std::int64_t hInfo);
    void OnListDoubleClick(std::int64_t hInfo, double price, std::int16_t field);
    void OnDetailDoubleClick(std::int64_t hInfo, double price, std::int16_t field);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnBusEvent(const platform::BusEvent& event);
    plotrix::CDPlotrix* makeChart(std::u16string_view name, int id, std::int32_t appType);
    std::unique_ptr<platform::Dispatch> makeAux(std::u16string_view clsid, plotrix::CDPlotrix* chart) const;
    void layOut();
    void loadSkins(bool defaults);
    void colourInfo();
    int skinType() const;
    platform::Bstr configFile(std::u16string_view name) const;
    // Nothing without an order object or a price; else the order through the order object.
    bool mayOrder(double price) const;

    ViewContext context_;
    platform::MsgWnd wnd_;
    KtLangText texts_;
    QFont font_;
    plotrix::CDPlotrix* list_ = nullptr;
    plotrix::CDPlotrix* tick_ = nullptr;
    plotrix::CDPlotrix* detail_ = nullptr;
    QTreeWidget* info_ = nullptr;
    std::unique_ptr<platform::Dispatch> listAux_;
    plotrix::DrawTickAuxDriver tickAux_;
    plotrix::DetailQuoteAuxDriver detailAux_;
    quonda::SymbolAuxDriver symbolAux_;
    plotrix::QuoteListAuxDriver listDriver_;
    std::u16string detailSkin_, detailSkinDefault_;
    std::int64_t commodity_ = kCurrentCommodity;
    std::int64_t chosen_ = 0;   // the commodity chosen in the list, which the charts show
    std::vector<std::int64_t> listed_;
};

// Plugs the window into the application and its feature into the frame: the command makes it
// with the quote documents' view context on first use, points it at the current commodity,
// shows it and lists it in the window menu.
void InstallRelatedGoods(TesselApp& app, CMainFrame& frame, QuoteDocuments& documents);

} // namespace tessel
