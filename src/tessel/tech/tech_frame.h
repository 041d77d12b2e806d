#pragma once
// TechnicalAnalysisFrm: a top-level chart window, one of five. Its client area is cut into the
// panes of its own screen layout (K-line, indicator and tick views by the pane's view type),
// with the catalog tree and the commodity list docked on the left and the chart function bar
// on top. Everything the user arranged is kept per window: the layout and its shares, the
// bars' state, which function bars are shown, and the placement.
//
// The data centre, the trading control, the watch lists and the ranking catalogue are the main
// frame's; the window keeps its own Aux objects bound to the same data centre.

#include "basic/langtext.h"
#include "platform/message_bus.h"
#include "quonda/drivers/aux_drivers.h"
#include "platform/dispatch_driver.h"
#include "tessel/classtree/class_tree.h"
#include "tessel/frame/msg_wnd.h"
#include "tessel/shell/layout/seg_layout.h"
#include "tessel/views/chart_func_bar.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

#include <cstdint>
#include <memory>
#include <vector>

namespace basic {
class ToolTipCtrl;
}

class QDockWidget;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel {

class CMainFrame;
class TesselApp;

// Private messages of the window.
constexpr platform::UINT WM_TECH_PROPORTIONS = 0x4F0;   // re-measure the shares
constexpr platform::UINT WM_TECH_APPLY = 0x4F1;         // apply the shares after a resize
constexpr platform::UINT WM_TECH_CHECKBUTTON = 0xA406;  // check a button of the second bar
constexpr platform::UINT WM_TECH_FIRSTROWS = 0x4F2;     // a first opening's four chart rows

enum TechCommand : int {
    ID_TECH_SHOW_BARO = 40001,
    ID_TECH_HIDE_BARO = 40002,
    ID_TECH_SHOW_BART = 40003,
    ID_TECH_HIDE_BART = 40004,
    ID_TECH_FULLSCREEN = 40005,
    ID_TECH_SIDEBARS = 50002,
    ID_TECH_CURSOR = 50003,
    ID_TECH_DRD = 50009,
    ID_TECH_MINUTE = 50018,
    ID_TECH_ROWS_1 = 50106,
    ID_TECH_ROWS_4 = 50109,
    ID_TECH_ROWS_6 = 50111,
    ID_TECH_ANNOTATION_MENU = 50137,
    ID_TECH_LAYOUT_MENU = 50138,
    ID_TECH_PRINT_MENU = 50139,
    ID_TECH_PRINT = 35000,
    ID_TECH_PREVIEW = 35001,
};

constexpr int kTechMinWidth = 640, kTechMinHeight = 480;
constexpr platform::UINT_PTR kTechTimer = 65281;   // the window's one-second timer
constexpr unsigned kTechTimerMs = 1000;
constexpr int kCatalogBarId = 103, kListBarId = 132, kListControlId = 1015;

class TechnicalAnalysisFrm : public QMainWindow {
public:
    // Builds window `index` (0 to 4) of the application's slots, reading the layout file the
    // application names; `mainFrame` serves the data centre (none: no quotes).
    TechnicalAnalysisFrm(TesselApp& app, CMainFrame* mainFrame, int index);
    ~TechnicalAnalysisFrm() override;

    // Creation in order; false when the window could not be built.
    bool OnCreate();
    // Runs a command of the window; false for one it does not know.
    bool OnCommand(int id);
    // A key of the window's accelerator table: Space is the window's own full screen; any
    // other command goes to the active chart view. False when nobody took it.
    bool OnAccelerator(int id);
    // The bus record handler (WM_BUSEVENT).
    void OnBusMessage(const platform::BusEvent& event, platform::WPARAM sender);

    platform::HWND busWindow() const { return wnd_.handle(); }
    platform::LRESULT sendMessage(platform::UINT msg, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0)
    {
        return wnd_.sendMessage(msg, wParam, lParam);
    }
    SegLayout& layout() { return layout_; }
    bool layoutLoaded() const { return loaded_; }
    int number() const { return number_; }
    QString layoutPath() const;
    bool barOShown() const { return showBarO_ != 0; }
    bool barTShown() const { return showBarT_ != 0; }
    QDockWidget* catalogBar() const { return catalogBar_; }
    QDockWidget* listBar() const { return listBar_; }
    QTreeWidget* tree() const { return tree_; }
    QTreeWidget* list() const { return list_; }
    ClassTree& classTree() { return classTree_; }
    _CLASSTREE* currentNode() const { return current_; }
    ClassTreeNodes& catalogNodes() { return nodes_; }
    // The open ranking request (id 0: none) and its ranking key.
    std::uint32_t topRequest() const { return topRequest_; }
    const std::u16string& topRequestKey() const { return topRequestKey_; }
    const std::vector<std::int64_t>& rowHandles() const { return rowHandles_; }
    std::int32_t listGroup() const { return listGroup_; }
    KtLangText& texts() { return texts_; }
    QMenu* systemMenu() const { return systemMenu_; }
    ChartFuncBar& funcBar() { return funcBar_; }
    // The tooltip controls of the tool bar, the style bar and the period bar.
    basic::ToolTipCtrl* toolTips(int n) const { return n >= 0 && n < 3 ? tips_[std::size_t(n)] : nullptr; }
    const MsgWnd& messageWindow() const { return wnd_; }
    // The commodity whose name the caption shows (0 before one was chosen).
    std::int64_t commodity() const { return commodity_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

private:
    // Creation and persistence (tech_frame.cpp).
    void createAuxObjects();
    void createSideBars();
    bool OnCreateClient();
    void ActivateFrame();
    void OnDestroy();
    void saveLayout();
    std::u16string barStateName() const;
    void placeRoot();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    // Keys and tips (tech_frame_keys.cpp).
    void loadAccelerators();
    void createToolTips();
    void registerPeriodTips();

    // Bars (tech_frame_bars.cpp).
    void setBarO(bool show);
    void setBarT(bool show);
    bool barOVisible() const;
    bool barTVisible() const;
    void toggleFullScreen();
    void toggleSideBars();
    void layoutRows(int id);
    void buildSystemMenu();
    void createFuncBar();
    void flipToggle(int id);
    void dropMenu(QMenu* menu, int button);
    void updateRadioMarks();

    // Catalog, list and bus traffic (tech_frame_catalog.cpp).
    void attachCatalog();
    void rebuildCatalog(unsigned flags);
    void onTreeExpanded(QTreeWidgetItem* item);
    void onTreeSelection(QTreeWidgetItem* item);
    void onRowChosen(int row);
    void FillCommodityList(const _CLASSTREE* node);
    void onPositions(const std::int64_t* handles, std::int32_t count);
    void RefillPositionGroup();
    void closeTopRequest();
    void sendGroupToSelf(_CLASSTREE* node);
    void applySkin(std::int32_t skin);

    TesselApp& app_;
    QPointer<CMainFrame> main_;
    const int index_;
    SegLayout layout_;
    int number_ = -2;
    bool loaded_ = false;
    bool destroyed_ = false;
    QWidget* client_ = nullptr;
    QPointer<QWidget> single_;
    ViewContext context_;

    std::unique_ptr<platform::Dispatch> qtegrpObject_, symbolObject_, quoteObject_;
    quonda::QtegrpAuxDriver qtegrpAux_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;

    ClassTreeNodes nodes_;
    ClassTree classTree_;
    _CLASSTREE* current_ = nullptr;
    std::uint32_t topRequest_ = 0;   // the open ranking request's id, 0 for none
    std::u16string topRequestKey_;
    std::vector<std::int64_t> rowHandles_;
    std::int32_t listGroup_ = -1;
    std::int64_t commodity_ = 0;
    bool rowJustChanged_ = false;
    QString baseTitle_;   // "K Chart - 1"

    KtLangText texts_;
    std::uint8_t showBarO_ = 1, showBarT_ = 1;
    ChartFuncBar funcBar_;
    QDockWidget* catalogBar_ = nullptr;
    QDockWidget* listBar_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* waitText_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    std::array<basic::ToolTipCtrl*, 3> tips_{};
    MsgWnd wnd_;
};

} // namespace tessel
