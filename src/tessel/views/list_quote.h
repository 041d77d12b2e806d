#pragma once
// ListQuote: the quote list view (view type 1). One chart control with the quote list panel,
// driven through its Aux object. It shows the commodities of the class-tree group chosen in
// its own window, keeps that list, its selection, its layout and its price-change display
// from one run to the next (settings shared by the list views of one window, the skin per
// position), passes the selected commodity on to the linked views of the window, and orders
// at a double-clicked price through the trading control. It starts the application's
// spreadsheet link on its list (or on a sheet the user laid out), and the order rows typed into
// that sheet come back through it to the trading control.

#include "ordaxis/drivers/order_kinds.h"
#include "plotrix/drivers/aux_drivers.h"
#include "plotrix/drivers/quote_list_driver.h"
#include "tessel/views/chart_view.h"

#include "basic/langtext.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tessel/shell/frame_commands.h"

class QLabel;
class QMenu;

namespace tessel {

struct _CLASSTREE;

// Commands of the list view's context menu.
enum ListQuoteCommand : int {
    ID_LIST_PAGE_UP = ID_VIEW_PAGE_UP,
    ID_LIST_PAGE_DOWN = ID_VIEW_PAGE_DOWN,
    ID_LIST_PREV = ID_VIEW_PREV_LINE,
    ID_LIST_NEXT = ID_VIEW_NEXT_LINE,
    ID_LIST_COLUMNS = 32992,
    ID_LIST_USERCOM_EDIT = 32833,
    ID_LIST_USERCOM_ADD = 32998,
    ID_LIST_USERCOM_DEL = 32999,
    ID_LIST_KCHART = 33006,
    ID_LIST_BOLD = 33007,
    ID_LIST_NO_MARK = 33008,
    ID_LIST_BACKGROUND = 33009,
    ID_LIST_UNDERLINE = 33010,
    ID_LIST_DDE_START = ID_DDE_START,
    ID_LIST_DDE_LOAD = ID_DDE_LOAD,
};

class ListQuote : public ChartView {
public:
    static constexpr std::int32_t kAppType = 0x2;
    // The key of the settings every list view of a window shares.
    static constexpr std::int32_t kSettingsKey = -1000;

    ListQuote(QWidget* parent, const ViewContext& context);
    ~ListQuote() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new ListQuote(parent, context); }

    void OnInitialUpdate() override;
    // The view's commands (its context menu's, and those the main frame routes here); false
    // for a command that is not the view's.
    bool OnCommand(int id);
    bool OnCmdMsg(int id) override { return OnCommand(id); }
    // Marks the context menu from the flags and hands the flags to the panel; the menu shown.
    QMenu* PrepareContextMenu();

    const std::vector<std::int64_t>& symbols() const { return list_; }
    // The commodity of the list's hot (selected) row; 0 without one.
    std::int64_t HotSelhInfo() const { return driver_.HotSelhInfo(); }
    bool tLayout() const { return tLayout_; }
    bool changeBar() const { return changeBar_; }
    bool noFlash() const { return noFlash_; }
    bool fontChange() const { return fontChange_; }
    platform::Dispatch* aux() const { return aux_.get(); }

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;

private:
    void sinkEvents();
    void onGroup(const _CLASSTREE* node);
    void onScreener(std::u16string_view title);
    void sendSelection(std::int64_t hInfo);
    void orderAtPrice(std::int64_t hInfo, double price, std::uint16_t field);
    // The spreadsheet link: started on a fresh copy of the template (33073) or on a file the
    // user picks (33076); its failures reported in the view's texts.
    void startDde();
    void loadDdeFile();
    void attachDde(const plotrix::DDEAuxDriver& dde);
    void orderFromSheet(platform::Args a);
    // Says in the status bar that a sheet's order row waits or was refused.
    void tellSheetRow(ordaxis::SheetOrderResult result);
    // The line over the list that says the sheet's prices are late (Calc cannot keep up).
    void showSheetBehind(bool behind);
    void placeSheetBehind();
    void resizeEvent(QResizeEvent* event) override;
    void showContextMenu();
    void editColumns();
    // Removes the hot commodity from the watch list shown (32999).
    void removeFromUserCom();
    void loadSettings();
    void saveSettings();
    std::u16string skinFile() const { return positionFile(u"QLSkin"); }
    std::u16string defaultSkinFile() const { return configFile(u"QLSkinDef.dat"); }

    std::unique_ptr<platform::Dispatch> aux_;
    plotrix::QuoteListAuxDriver driver_;
    std::vector<std::int64_t> list_;
    bool tLayout_ = false;
    bool changeBar_ = false;
    bool noFlash_ = false;
    bool fontChange_ = true;
    bool initialised_ = false;
    bool haveList_ = false;
    // Set while the kept selection is put back: its symbol change stays in the list.
    bool quietSelection_ = false;
    KtLangText texts_;
    QMenu* ownMenu_ = nullptr;
    QLabel* sheetBehind_ = nullptr;
};

} // namespace tessel
