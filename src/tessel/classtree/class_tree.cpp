/*
 * Keeps a tree widget and a flat list of nodes in step, where a node holds the key, kind and
 * commodity handles behind an item. Attach supplies the list, the host widget and the bus
 * receivers and has to come first; Build then creates the roots, classes and groups and sorts the
 * list by key for FindKey's binary search. LoadGroup and UpdateTopGroup fill single groups on
 * demand, and SendGroup passes market groups and rankings to the receivers. Node addresses are
 * also kept in the request map and the watch-list slots, so removing a node has to go through
 * forgetNodes.
 */
#include "tessel/classtree/class_tree.h"

#include "basic/qtext.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"

#include "platform/language.h"
#include "platform/message_bus.h"
#include "tessel/classtree/class_tree_texts.h"
#include "tessel/classtree/request_ids.h"
#include "tessel/classtree/settlement.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/top_req_names.h"
#include "tessel/watchlist/user_com.h"

#include <QMenu>
#include <QString>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace tessel {

namespace {

// The market sets of a build, in the order they appear.
struct MarketSet {
    unsigned bit;
    const char16_t* key;   // null: the ranking branch
    int title;
    std::uint8_t kind;
    // Deletes the existing roots of this kind before the set is added. Only the first row of each
    // kind sets it; on a later row it would remove the roots that the earlier rows have just made.
    bool replace;
    int image;
};
constexpr MarketSet kMarketSets[] = {
    {kBuildMarkets, u"TWTGRP", 10, kStockSet, true, 1},
    {kBuildMarkets, u"TWX_SGRP", 11, kStockSet, false, 1},
    {kBuildMarkets, u"TWOGRP", 12, kStockSet, false, 1},
    {kBuildMarkets, u"TWOTC4", 13, kStockSet, false, 1},
    {kBuildMarkets, u"MVRA_CGRP", 14, kStockSet, false, 2},
    {kBuildMarkets, nullptr, kTextRanking, kRankingRoot, true, 3},
    {kBuildMarkets, u"TWFX_QG_QFUT", 15, kFuturesSet, true, 4},
    {kBuildMarkets, u"TWFX_QG_SFUT", 16, kFuturesSet, false, 4},
    {kBuildOptions, u"TWFX_QG_QOPT", 17, kOptionSet, true, 4},
    {kBuildOptions, u"TWFX_QG_SOPT", 18, kOptionSet, false, 4},
};

using basic::q;

} // namespace

ClassTree::ClassTree() : menu_(new QMenu)
{
    FillClassTreeTexts(texts_);
    // This empty entry stands in the menu until buildWatchLists clears it and adds the real ones.
    menu_->addAction(QString());
}

ClassTree::~ClassTree() { delete menu_; }

// The three pointers are stored, not owned, so what they point to must outlive their use here. The
// images are made on the first call and kept for later ones.
void ClassTree::Attach(ClassTreeNodes* nodes, QWidget* host, const platform::WindowRegistry* receivers)
{
    nodes_ = nodes;
    host_ = host;
    receivers_ = receivers;
    if (images_.empty())
        images_ = MakeClassTreeImages();
}

QTreeWidget* ClassTree::Tree() const
{
    // The tree is found by object name, the control id in decimal, on each call. The result is
    // null before Attach or when the host has no such child.
    return host_ ? host_->findChild<QTreeWidget*>(QString::number(kTreeControlId)) : nullptr;
}

QTreeWidgetItem* ClassTree::insertItem(QTreeWidgetItem* parent, const std::u16string& text, int image)
{
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree());
    item->setText(0, q(text));
    // An index outside the image list, such as the -1 of the waiting row, leaves the item without
    // an icon.
    if (image >= 0 && image < static_cast<int>(images_.size()))
        item->setIcon(0, images_[static_cast<std::size_t>(image)]);
    return item;
}

_CLASSTREE* ClassTree::appendNode(QTreeWidgetItem* item, QTreeWidgetItem* parentItem, std::int64_t key,
                                  std::uint8_t kind)
{
    auto node = std::make_unique<_CLASSTREE>();
    node->item = item;
    node->parentItem = parentItem;
    node->key = key;
    node->kind = kind;
    nodes_->push_back(std::move(node));
    // The pointer stays good when the list grows, because the vector moves only the owning
    // pointers and not the nodes.
    return nodes_->back().get();
}

// This is a linear search, because the list is ordered by key and not by item. Items without a
// node, such as the waiting row, give null.
_CLASSTREE* ClassTree::FindItem(const QTreeWidgetItem* item) const
{
    if (!nodes_ || !item)
        return nullptr;
    for (const auto& node : *nodes_)
        if (node->item == item)
            return node.get();
    return nullptr;
}

_CLASSTREE* ClassTree::FindKey(std::int64_t key) const
{
    if (!nodes_)
        return nullptr;
    // The list is sorted by key after every build; month nodes are appended above the rest.
    const auto it = std::lower_bound(nodes_->begin(), nodes_->end(), key,
                                     [](const std::unique_ptr<_CLASSTREE>& n, std::int64_t k) { return n->key < k; });
    // Keys are not unique: roots and the first watch-list group all have key 0. For a shared key
    // the first node in list order is returned.
    return it != nodes_->end() && (*it)->key == key ? it->get() : nullptr;
}

bool ClassTree::Contains(const _CLASSTREE* node) const
{
    // Only addresses are compared, so the question may be asked about a node that has already been
    // deleted.
    return node && nodes_ &&
           std::any_of(nodes_->begin(), nodes_->end(), [node](const auto& n) { return n.get() == node; });
}

// Clears the addresses of removed nodes from the request map and the watch-list slots. It compares
// addresses without reading the nodes, which lets deleteItem call it after they are destroyed.
void ClassTree::forgetNodes(const std::vector<const _CLASSTREE*>& gone)
{
    for (auto it = requests_.begin(); it != requests_.end();)
        it = std::find(gone.begin(), gone.end(), it->second) != gone.end() ? requests_.erase(it) : std::next(it);
    if (userCom)
        for (int i = 0; i < userCom->GroupCount(); ++i)
            if (std::find(gone.begin(), gone.end(), reinterpret_cast<const _CLASSTREE*>(userCom->Slot(i))) != gone.end())
                userCom->Slot(i) = 0;
}

void ClassTree::deleteItem(QTreeWidgetItem* item)
{
    if (!item || !nodes_)
        return;
    // The whole subtree is collected before anything is deleted, because each descendant may have
    // a node of its own that has to go with it.
    std::unordered_set<const QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* i = pending.back();
        pending.pop_back();
        items.insert(i);
        for (int c = 0; c < i->childCount(); ++c)
            pending.push_back(i->child(c));
    }
    std::vector<const _CLASSTREE*> gone;
    std::erase_if(*nodes_, [&](const std::unique_ptr<_CLASSTREE>& n) {
        if (!items.count(n->item))
            return false;
        gone.push_back(n.get());
        return true;
    });
    forgetNodes(gone);
    // Qt deletes the children along with the item and takes it out of its parent or tree, so this
    // comes last, once no node refers to the subtree.
    delete item;
}

// Drops the node of this one item. The item itself stays, and so do the nodes of its children,
// unlike in deleteItem.
void ClassTree::RemoveItem(QTreeWidgetItem* item)
{
    if (!nodes_ || !item)
        return;
    const auto it = std::find_if(nodes_->begin(), nodes_->end(), [item](const auto& n) { return n->item == item; });
    if (it == nodes_->end())
        return;
    forgetNodes({it->get()});
    nodes_->erase(it);
}

void ClassTree::deleteRootsOfKind(std::uint8_t kind)
{
    QTreeWidget* tree = Tree();
    // Walks from the end, so that deleting a root does not shift the indexes still to be visited.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        if (const _CLASSTREE* node = FindItem(root); node && node->kind == kind)
            deleteItem(root);
    }
}

void ClassTree::Build(unsigned flags)
{
    QTreeWidget* tree = Tree();
    if (!tree || !nodes_)
        return;
    flags_ = flags;
    tree->setUpdatesEnabled(false);
    if (flags & kBuildClear) {
        // Every address is forgotten before the list is emptied, or a later answer to a request
        // could reach a deleted node.
        std::vector<const _CLASSTREE*> gone;
        for (const auto& n : *nodes_)
            gone.push_back(n.get());
        forgetNodes(gone);
        tree->clear();
        nodes_->clear();
    }
    if (flags & kBuildWatchLists)
        buildWatchLists();
    for (const MarketSet& set : kMarketSets) {
        if (!(flags & set.bit))
            continue;
        if (set.key)
            AddMarketSet(set.key, set.title, set.kind, set.replace, set.image);
        else
            AddTopReqGroups();
    }
    // The sort waits until all sets are added, because AddMarketSet finds its class nodes by their
    // position in the list. Being stable, it keeps the build order among nodes with equal keys.
    std::stable_sort(nodes_->begin(), nodes_->end(), [](const auto& a, const auto& b) { return a->key < b->key; });
    tree->setUpdatesEnabled(true);
    tree->show();
}

void ClassTree::buildWatchLists()
{
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* root = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !root; ++i)
        if (const _CLASSTREE* node = FindItem(tree->topLevelItem(i)); node && node->kind == kWatchRoot)
            root = node->item;
    // An existing root is kept and only its children are replaced, so a repeated build without
    // kBuildClear does not add a second one.
    if (!root) {
        root = insertItem(nullptr, texts_.GetText(kTextPortfolio), 0);
        appendNode(root, nullptr, 0, kWatchRoot);
    }
    while (root->childCount() > 0)
        deleteItem(root->child(0));

    menu_->clear();
    bool positions = false;
    for (const auto& n : *nodes_)
        positions = positions || n->kind == kPositionRoot;
    // The positions root is added once and then left alone by later builds that do not clear the
    // tree.
    if (!positions)
        appendNode(insertItem(nullptr, texts_.GetText(kTextPosition), 0), nullptr, 0, kPositionRoot);

    // The last group is the positions list and gets no item of its own.
    const int groups = userCom ? userCom->GroupCount() : 0;
    // With four groups, items are made for 0, 1 and 2, and group 3 is left out.
    for (int i = 0; i + 1 < groups; ++i) {
        const std::u16string& name = userCom->GroupName(i);
        QTreeWidgetItem* item = insertItem(root, name, 0);
        _CLASSTREE* node = appendNode(item, root, i, kWatchGroup);
        node->loaded = 1;
        // The slot holds the node's address as an integer; forgetNodes sets it back to 0 when the
        // node goes.
        if (storeNodes)
            userCom->Slot(i) = reinterpret_cast<std::intptr_t>(node);
        QAction* entry = menu_->addAction(q(name));
        // The command id carries the group index, and CheckUserComItem compares against the same
        // sum. The edit entry below is not checkable, so it is passed over there.
        entry->setData(ID_USERCOM_FIRST + i);
        entry->setCheckable(true);
        node->handles = HandlesOfSymbols(quonda, userCom->Symbols(i));
    }
    menu_->addSeparator();
    menu_->addAction(q(texts_.GetText(kTextSetUserCom)))->setData(ID_USERCOM_EDIT);
}

void ClassTree::CheckUserComItem(int group)
{
    for (QAction* a : menu_->actions())
        if (a->isCheckable())
            a->setChecked(group >= 0 && group <= 2 && a->data().toInt() == ID_USERCOM_FIRST + group);
}

void ClassTree::AddMarketSet(const std::u16string& setKey, int title, std::uint8_t kind, bool replace, int image)
{
    if (!Tree() || !nodes_)
        return;
    if (replace)
        deleteRootsOfKind(kind);
    std::int64_t handle = 0;
    qtegrpAux.EnumClassify(true, setKey, &handle);
    QTreeWidgetItem* root = insertItem(nullptr, texts_.GetText(title), image);
    appendNode(root, nullptr, 0, kind);
    // Position in the list of the node that belongs to the first field entry tried below. With the
    // root at index 10, an option set starts at 11, its first class, and any other set at 10, the
    // root itself.
    const std::size_t searchFrom = nodes_->size() - (kind == kOptionSet ? 0 : 1);

    // One walk over the set's records: classes become nodes at once, groups wait for the
    // second pass. Each class's match fields are read once, so matching costs no dispatch calls.
    struct Record {
        std::int64_t handle;
        std::u16string name;
    };
    struct ClassFields {
        std::int32_t sgrp;
        std::uint16_t exch, grptp;
    };
    std::vector<Record> groups;
    std::vector<ClassFields> fields{{-1, 0, 0}};   // the root's (key 0) never match a group
    for (;;) {
        std::u16string name = qtegrpAux.EnumClassify(false, setKey, &handle);
        if (!handle)
            break;
        // An id of -1 marks a class; anything else is a group, kept only when its Fcode is 0.
        // Groups are set aside because a group's class may come later in the walk.
        if (qtegrpAux.GetGrpID(handle) != -1) {
            if (qtegrpAux.GetFcode(handle) == 0)
                groups.push_back({handle, std::move(name)});
            continue;
        }
        // A class node takes the same kind as its root. deleteRootsOfKind still removes only whole
        // sets, since it looks at top-level items alone.
        appendNode(insertItem(root, name, image), kind == kOptionSet ? root : nullptr, handle, kind);
        // One entry is added for each class node, in the same order, so an index into fields also
        // gives the node's position.
        fields.push_back({qtegrpAux.GetSgrp(handle), qtegrpAux.GetExch(handle), qtegrpAux.GetGrptp(handle)});
    }
    const std::size_t firstField = kind == kOptionSet ? 1 : 0;
    for (const Record& g : groups) {
        const ClassFields mine{qtegrpAux.GetSgrp(g.handle), qtegrpAux.GetExch(g.handle), qtegrpAux.GetGrptp(g.handle)};
        for (std::size_t f = firstField; f < fields.size(); ++f) {
            if (fields[f].sgrp != mine.sgrp || fields[f].exch != mine.exch || fields[f].grptp != mine.grptp)
                continue;
            // With the root at index 10 and f = 1, an option set gives 11 + 1 - 1 and the others
            // 10 + 1 - 0, both the first class at 11. Groups are appended behind the classes, so
            // these positions hold during the loop.
            QTreeWidgetItem* classItem = (*nodes_)[searchFrom + f - firstField]->item;
            QTreeWidgetItem* item = insertItem(classItem, g.name, image);
            // The waiting row gives the group a child, so it can be expanded before its months are
            // known. It has no node, and LoadGroup deletes it.
            if (kind == kOptionSet)
                insertItem(item, texts_.GetText(kTextWaiting), -1);
            appendNode(item, classItem, g.handle, kind == kOptionSet ? kOptionGroup : kMarketGroup);
            // The first class that matches in all three fields takes the group; a group that
            // matches none gets no item.
            break;
        }
    }
}

void ClassTree::AddTopReqGroups()
{
    if (!Tree() || !nodes_)
        return;
    deleteRootsOfKind(kRankingRoot);
    QTreeWidgetItem* root = insertItem(nullptr, texts_.GetText(kTextRanking), 3);
    appendNode(root, nullptr, 0, kRankingRoot);
    if (!topReqKeys)
        return;
    const int count = topReqKeys->GetCount();
    // Both columns are read once up front, because the nested loops below compare them for every
    // pair of rows.
    std::vector<std::u16string> ctypes(static_cast<std::size_t>(count)), cids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ctypes[static_cast<std::size_t>(i)] = topReqKeys->Field(i, u"ctype");
        cids[static_cast<std::size_t>(i)] = topReqKeys->Field(i, u"cid");
    }
    for (int i = 0; i < count; ++i) {
        // A cid of -1 marks a heading; the other rows go under the heading with the same ctype.
        if (cids[static_cast<std::size_t>(i)] != u"-1")
            continue;
        const std::uint16_t language = platform::userUiLanguage();
        QTreeWidgetItem* heading = insertItem(root, TopReqShownName(topReqKeys->Field(i, u"cn"), language), 3);
        // The key records the catalogue row: row 3 gets 10000987324, and rankingIndexOf turns that
        // back into 3.
        appendNode(heading, nullptr, kRankingKeyBase + i, kRankingRoot);
        for (int j = 0; j < count; ++j) {
            if (j == i || cids[static_cast<std::size_t>(j)] == u"-1" ||
                ctypes[static_cast<std::size_t>(j)] != ctypes[static_cast<std::size_t>(i)])
                continue;
            appendNode(insertItem(heading, TopReqShownName(topReqKeys->Field(j, u"cn"), language), 3), nullptr,
                       kRankingKeyBase + j, kRanking);
        }
    }
}

// A setm of 202403 gives "03-24", month first and then the last digits of the year. With a setmAux
// of 2 it becomes "03-24 2" followed by the weekly text.
std::u16string ClassTree::MonthLabel(std::int32_t setm, std::int32_t setmAux)
{
    char text[64];
    if (setmAux == 0)
        std::snprintf(text, sizeof text, "%02d-%d", setm % 100, setm / 100 % 100);
    else
        std::snprintf(text, sizeof text, "%02d-%d %d", setm % 100, setm / 100 % 100, setmAux);
    std::u16string label = QString::fromLatin1(text).toStdU16String();
    if (setmAux != 0)
        label += texts_.GetText(kTextWeekly);
    return label;
}

// Fills a group from its key. A market group gets its members and is sent to the receivers; an
// option group gets one child node for each settlement month and nothing is sent. Other kinds are
// ignored.
void ClassTree::LoadGroup(std::int64_t key)
{
    if (!Tree())
        return;
    _CLASSTREE* node = FindKey(key);
    if (!node)
        return;
    if (node->kind == kMarketGroup) {
        qtegrpAux.put_Handle(key);
        qtegrpAux.UpDate();
        node->handles = qtegrpAux.members();
        node->loaded = 1;
        SendGroup(node);
        return;
    }
    if (node->kind != kOptionGroup)
        return;
    QTreeWidgetItem* groupItem = node->item;
    // Clears the waiting row or the months of an earlier load, so loading again does not double
    // them.
    while (groupItem->childCount() > 0)
        deleteItem(groupItem->child(0));
    for (SettlementGroup& month : SplitBySettlement(qtegrpAux, symbolAux, key)) {
        // Each month takes the last key plus one, which keeps the list sorted without another
        // sort. If the last key is 10000987330, the months get 10000987331, 10000987332 and so on.
        const std::int64_t monthKey = nodes_->back()->key + 1;
        _CLASSTREE* m = appendNode(insertItem(groupItem, MonthLabel(month.setm, month.setmAux), 4), groupItem,
                                   monthKey, kOptionMonth);
        m->handles = std::move(month.handles);
        m->loaded = 1;
    }
    node->loaded = 1;
}

// A node keeps one id for as long as it lives, so repeated requests for the same ranking share it.
std::uint32_t ClassTree::RequestId(const _CLASSTREE* node)
{
    for (const auto& [id, n] : requests_)
        if (n == node)
            return id;
    const std::uint32_t id = NextRequestId();
    requests_[id] = node;
    return id;
}

_CLASSTREE* ClassTree::RequestNode(std::uint32_t id) const
{
    const auto it = requests_.find(id);
    // Null means the id was never given out or its node has since been removed, so a late answer
    // finds nothing to fill.
    return it == requests_.end() ? nullptr : const_cast<_CLASSTREE*>(it->second);
}

void ClassTree::UpdateTopGroup(_CLASSTREE* node)
{
    if (!Tree() || !node || !quonda)
        return;
    const std::int64_t* handles = nullptr;
    // The call receives the address of the local pointer as an integer and returns the count; the
    // handles are then copied into the node.
    const std::int32_t n = quonda->GetNexcTop(
        RequestId(node), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&handles)));
    node->handles.clear();
    if (n > 0 && handles)
        node->handles.assign(handles, handles + n);
    // The node is sent even when the call gave nothing, so receivers see the emptied list.
    SendGroup(node);
}

void ClassTree::SendGroup(_CLASSTREE* node) const
{
    if (!receivers_)
        return;
    // The event lives on this stack frame and points at the node itself, so receivers may use both
    // only while they handle the message.
    platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), node};
    // The loop runs over its own copy of the window list, so a receiver that registers or leaves
    // while handling the message does not disturb it.
    const std::vector<platform::HWND> windows = receivers_->windows();
    for (platform::HWND hwnd : windows)
        platform::sendMessage(hwnd, platform::WM_BUSREPOST, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
}

} // namespace tessel
