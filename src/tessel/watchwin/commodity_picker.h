#pragma once
// CommodityPicker: the part the watch-list editors share. The user picks commodities from the
// class tree (tree 1014, the market sets and the rankings) or from a search by code or name
// (edit 1034); either fills the commodity list 1015 (code and name), whose selected rows the
// editor adds to its own lists with Add: the button, a double click or the Insert key. Enter in
// the search edit adds the first row when the text names it, then clears the edit; Enter never
// closes the window.
//
// The picker sits on the message bus for the class tree's notices and group records, and for
// the quote link: while the link is down every control is disabled. It draws its ranking
// request ids from the program's one source, and closes its request when the node is left and
// when the window goes.

#include "basic/langtext.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/classtree/class_tree.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace tessel {

class TesselApp;
class WatchListHost;

class CommodityPicker : public QDialog {
public:
    static constexpr int kSearchLimit = 100;
    static constexpr int kSearchAll = 1000000;

    QLineEdit* searchEdit() const { return search_; }
    QTreeWidget* tree() const { return tree_; }
    QTreeWidget* commodityList() const { return list_; }
    ClassTree& classTree() { return classTree_; }
    const std::vector<std::int64_t>& searchResults() const { return found_; }
    const _CLASSTREE* selectedNode() const { return selected_; }
    platform::HWND busWindow() const { return wnd_.handle(); }
    KtLangText& texts() { return texts_; }

    // The search of edit 1034 with a limit (the edit's change runs it with kSearchLimit).
    void Search(int limit);
    // Enter: acts only while the search edit has the focus.
    void OnOK();
    // The selected rows' commodities, in row order: from the search when it found any, else
    // from the selected class-tree node.
    std::vector<std::int64_t> SelectedCommodities() const;

protected:
    // fillTexts fills the window's text table; its texts 0 and 1 head the list's columns.
    CommodityPicker(TesselApp& app, void (*fillTexts)(KtLangText&), QWidget* parent);
    ~CommodityPicker() override;

    // Adds the selected commodities to the editor's list.
    virtual void AddSelected() = 0;
    // Bus records the picker does not take itself.
    virtual void OnBusRecord(platform::WPARAM, const platform::BusEvent&) {}
    // The class tree's rebuild after the catalogue changed (notice 9/13).
    virtual void RebuildAfterCatalogue();

    // Binds the Aux objects, attaches the class tree and builds it, joins the bus. The editor
    // calls it once its own controls exist.
    void InitPicker();
    // Leaves the bus and closes the ranking request; idempotent.
    void ExitPicker();
    void Rebuild(unsigned flags);
    // Every child control follows the quote link.
    void EnableControls(bool enable);
    // Two columns, multi-selection, no root decoration.
    static void SetUpList(QTreeWidget* list, const std::u16string& code, const std::u16string& name);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    TesselApp& app_;
    WatchListHost* host_;
    KtLangText texts_;
    quonda::SymbolAuxDriver symbolAux_;
    QLineEdit* search_;
    QTreeWidget* tree_;
    QTreeWidget* list_;
    ClassTree classTree_;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event);
    void onTreeSelection(QTreeWidgetItem* item);
    void onSearchChanged();
    void fillFromNode(const _CLASSTREE* node);
    void closeRanking();
    void fillList(const std::vector<std::int64_t>& handles);

    platform::MsgWnd wnd_;
    quonda::QtegrpAuxDriver qtegrpAux_;
    ClassTreeNodes nodes_;
    _CLASSTREE* selected_ = nullptr;
    std::uint32_t request_ = 0;   // the selected ranking's open request
    std::u16string requestKey_;
    std::vector<std::int64_t> found_;
    std::vector<std::int64_t> nodeRows_;   // the rows of the selected node's list
    bool onBus_ = false;
};

} // namespace tessel
