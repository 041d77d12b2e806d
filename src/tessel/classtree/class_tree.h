#pragma once
// ClassTree: fills the host's tree control (id 1014) with what the user picks commodities
// from: the watch lists and the positions, the market sets of the data centre's classify
// records (stock groups, futures, options split by settlement month) and the server's
// rankings; it also fills the popup menu of the watch lists. Selecting a node yields its
// commodity handles, broadcast to the receiver windows as bus type 2 with the node as data.
//
// The host owns the node list and sets the drivers, the watch lists, the ranking catalogue and
// the store flag before Attach. Without a host window or tree control every operation does
// nothing.
//
// Ranking requests are identified by a request id rather than by the node's address (which
// does not fit the data centre's 32-bit id): the ids come from the program's one source
// (request_ids.h), so no two trees' live rankings share one, and the tree's own table maps an
// id back to its node for the notices of the ranking's lists.

#include "basic/langtext.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/classtree/class_node.h"
#include "tessel/shell/frame_commands.h"

#include <QIcon>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace platform {
class WindowRegistry;
}

namespace quonda {
class CDQuonda;
}

namespace tessel {

class TopReqKeyList;
class UserCom;

// Build flags.
enum ClassTreeBuild : unsigned {
    kBuildWatchLists = 1,
    kBuildMarkets = 2,     // stock and futures sets and the rankings
    kBuildOptions = 4,
    kBuildClear = 0x10,
    kBuildAll = 31,
};

// Texts of the tree.
enum ClassTreeText : int {
    kTextWaiting = 2,
    kTextPortfolio = 4,
    kTextWeekly = 6,
    kTextSetUserCom = 9,
    kTextRanking = 19,
    kTextPosition = 20,
};

constexpr int kTreeControlId = 1014;

class ClassTree {
public:
    ClassTree();
    ~ClassTree();
    ClassTree(const ClassTree&) = delete;
    ClassTree& operator=(const ClassTree&) = delete;

    // Set by the host before Attach.
    UserCom* userCom = nullptr;
    quonda::QtegrpAuxDriver qtegrpAux;
    quonda::SymbolAuxDriver symbolAux;
    quonda::CDQuonda* quonda = nullptr;
    TopReqKeyList* topReqKeys = nullptr;
    bool storeNodes = false;   // keep each watch-list group's node in the watch lists' slot

    void Attach(ClassTreeNodes* nodes, QWidget* host, const platform::WindowRegistry* receivers);

    void Build(unsigned flags);
    void AddMarketSet(const std::u16string& setKey, int title, std::uint8_t kind, bool replace, int image);
    void AddTopReqGroups();
    // Loads the handles of the node with this key: a market group's members (then broadcast)
    // or an option group's month nodes.
    void LoadGroup(std::int64_t key);
    // Reads the current list of a requested ranking and broadcasts it.
    void UpdateTopGroup(_CLASSTREE* node);

    _CLASSTREE* FindItem(const QTreeWidgetItem* item) const;
    _CLASSTREE* FindKey(std::int64_t key) const;
    void RemoveItem(QTreeWidgetItem* item);
    // Whether the node is still one of the list's (nodes die when their branch is rebuilt).
    bool Contains(const _CLASSTREE* node) const;

    // The ranking request id of a node (made on first use), and the node of an id (null when
    // the node has gone).
    std::uint32_t RequestId(const _CLASSTREE* node);
    _CLASSTREE* RequestNode(std::uint32_t id) const;

    // Sends bus type 2 with the node to every receiver window (WM_BUSREPOST, synchronously).
    void SendGroup(_CLASSTREE* node) const;

    QTreeWidget* Tree() const;
    QMenu* PopupMenu() const { return menu_; }
    // The radio mark of the popup: on the watch-list group `group` when it is one of the first
    // three, on none otherwise.
    void CheckUserComItem(int group);
    KtLangText& Texts() { return texts_; }
    const QIcon& Image(int index) const { return images_.at(static_cast<std::size_t>(index)); }
    // The label of a settlement month: "12-23", or "12-23 2Weekly" for a weekly series.
    std::u16string MonthLabel(std::int32_t setm, std::int32_t setmAux);

private:
    void buildWatchLists();
    QTreeWidgetItem* insertItem(QTreeWidgetItem* parent, const std::u16string& text, int image);
    _CLASSTREE* appendNode(QTreeWidgetItem* item, QTreeWidgetItem* parentItem, std::int64_t key, std::uint8_t kind);
    // Deletes the item, its descendants and all their nodes.
    void deleteItem(QTreeWidgetItem* item);
    void deleteRootsOfKind(std::uint8_t kind);
    void forgetNodes(const std::vector<const _CLASSTREE*>& gone);

    ClassTreeNodes* nodes_ = nullptr;
    QWidget* host_ = nullptr;
    const platform::WindowRegistry* receivers_ = nullptr;
    unsigned flags_ = 0;
    std::vector<QIcon> images_;
    KtLangText texts_;
    QMenu* menu_;
    std::map<std::uint32_t, const _CLASSTREE*> requests_;
};

} // namespace tessel
